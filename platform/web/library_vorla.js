// JavaScript functions of emscripten's library that SDL's audio calls from
// its own JavaScript, where the linker cannot see the reference.
mergeInto(LibraryManager.library, {
  vorla_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  vorla_web_keep: function() {},

  // Reading aloud through the browser's speech synthesis. Chromium hands
  // out its voices some time after the first getVoices() call, with a
  // voiceschanged event: they are asked for when the program loads, and
  // what is read before they are known waits for them.
  $vorlaSpeech__postset: 'vorlaSpeech.init();',
  $vorlaSpeech: {
    voices: null,     // null until the browser has said which voices it has
    voice: null,      // the voice picked for the current locale
    lang: '',         // the language the texts are read in
    waiting: [],      // texts read before the voices were known
    init: function() {
      if (typeof speechSynthesis === 'undefined') return;
      var load = function(final) {
        var list = speechSynthesis.getVoices() || [];
        if (!list.length && !final) return;
        vorlaSpeech.voices = Array.prototype.slice.call(list);
        if (vorlaSpeech.voices.length) vorlaSpeech.pick(vorlaSpeech.wanted || '');
        var texts = vorlaSpeech.waiting;
        vorlaSpeech.waiting = [];
        texts.forEach(function(t) { vorlaSpeech.say(t); });
      };
      speechSynthesis.addEventListener('voiceschanged', function() { load(true); });
      load(false);
      // A browser with no voices at all may never send the event.
      setTimeout(function() { if (!vorlaSpeech.voices) load(true); }, 3000);
      // A hidden page stops reading: a phone keeps speaking for a background tab.
      var hide = function() { if (document.hidden !== false) speechSynthesis.cancel(); };
      document.addEventListener('visibilitychange', hide);
      window.addEventListener('pagehide', function() { speechSynthesis.cancel(); });
    },
    // The voice of a locale such as "es-ES": that very one, else one of its
    // language ("es-MX"); the browser's default voice first among equals.
    pick: function(locale) {
      vorlaSpeech.wanted = locale;
      var want = locale.toLowerCase().replace(/_/g, '-');
      var language = want.split('-')[0];
      var best = null, bestScore = 0;
      (vorlaSpeech.voices || []).forEach(function(v) {
        var lang = String(v.lang || '').toLowerCase().replace(/_/g, '-');
        var score = lang === want ? 4 : lang.split('-')[0] === language ? 2 : 0;
        if (score && v['default']) score += 1;
        if (score > bestScore) { best = v; bestScore = score; }
      });
      vorlaSpeech.voice = best;
      vorlaSpeech.lang = best ? String(best.lang) : locale;
      return best;
    },
    say: function(text) {
      var u = new SpeechSynthesisUtterance(text);
      u.lang = vorlaSpeech.lang;
      if (vorlaSpeech.voice) {
        // A voice object the browser did not make is refused; the language
        // alone then picks the same voice.
        try { u.voice = vorlaSpeech.voice; } catch (e) {}
      }
      speechSynthesis.speak(u);
    },
  },

  // 2: a voice reads the locale; 1: the voices are not known yet; 0: no
  // voice for it; -1: no speech synthesis in this browser.
  vorla_speech_use__deps: ['$vorlaSpeech'],
  vorla_speech_use: function(locale) {
    if (typeof speechSynthesis === 'undefined') return -1;
    var wanted = UTF8ToString(locale);
    if (!vorlaSpeech.voices) {
      vorlaSpeech.wanted = wanted;
      vorlaSpeech.lang = wanted;
      return 1;
    }
    return vorlaSpeech.pick(wanted) ? 2 : 0;
  },

  // Queued after what is being read.
  vorla_speech_say__deps: ['$vorlaSpeech'],
  vorla_speech_say: function(text) {
    if (typeof speechSynthesis === 'undefined') return;
    var t = UTF8ToString(text);
    if (!vorlaSpeech.voices) vorlaSpeech.waiting.push(t);
    else if (vorlaSpeech.voice) vorlaSpeech.say(t);
  },

  vorla_speech_stop__deps: ['$vorlaSpeech'],
  vorla_speech_stop: function() {
    if (typeof speechSynthesis === 'undefined') return;
    vorlaSpeech.waiting = [];
    speechSynthesis.cancel();
  },

  // What the picked voice is (0: its language, 1: its name) or, for 2, the
  // name of the browser's default voice; empty when there is none.
  vorla_speech_describe__deps: ['$vorlaSpeech'],
  vorla_speech_describe: function(what, out, size) {
    var v = vorlaSpeech.voice;
    if (what === 2) v = (vorlaSpeech.voices || []).filter(function(x) { return x['default']; })[0] || null;
    var s = !v ? '' : what === 0 ? String(v.lang || '') : String(v.name || '');
    stringToUTF8(s, out, size);
  },
});
