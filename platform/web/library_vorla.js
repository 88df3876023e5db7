// JavaScript functions of emscripten's library that SDL's audio calls from
// its own JavaScript, where the linker cannot see the reference.
mergeInto(LibraryManager.library, {
  vorla_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  vorla_web_keep: function() {},
});
