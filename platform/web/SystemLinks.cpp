#include <emscripten.h>

#include "platform/DesktopAddress.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackend.h"

// What the page opens, copies and shares for the game: the browser does it,
// within the tap that asked for it (browsers refuse pop-ups, copies and the
// share sheet without one).

// A web address in a new tab that cannot reach back into the game's page;
// mail through a mailto: link, which the browser hands to the mail program.
EM_JS(int, vorla_open_address, (const char* url), {
  const address = UTF8ToString(url);
  if (/^mailto:/i.test(address)) {
    const a = document.createElement("a");
    a.href = address;
    a.click();
    return 1;
  }
  const w = window.open(address, "_blank");
  if (!w) return 0;  // a pop-up blocker said no
  try { w.opener = null; } catch (e) {}
  return 1;
});

// execCommand answers at once whether the text is on the clipboard; the
// focus goes back where it was (the hidden field of the phone's keyboard).
EM_JS(int, vorla_copy_text, (const char* text), {
  const t = document.createElement("textarea");
  t.value = UTF8ToString(text);
  t.setAttribute("readonly", "");
  t.style.cssText = "position:fixed;left:-9999px;top:0;opacity:0";
  const before = document.activeElement;
  document.body.appendChild(t);
  t.select();
  let ok = false;
  try { ok = document.execCommand("copy"); } catch (e) {}
  t.remove();
  if (before && before.focus) before.focus({preventScroll: true});
  return ok ? 1 : 0;
});

// The Web Share API where the browser has it. A share sheet the player
// closes is no failure; one the browser refuses leaves the text on the
// clipboard instead.
EM_JS(int, vorla_share_text, (const char* text), {
  const data = {text: UTF8ToString(text)};
  if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) return 0;
  navigator.share(data).catch((e) => {
    if (e && e.name === "AbortError") return;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(data.text).catch(() => {});
  });
  return 1;
});

namespace platform::sdl {

bool SdlBackend::openUrl(const std::string& url) {
  // The desktop's checks: web and mail addresses only, the store's market://
  // addresses as its web pages, nothing with a blank or control character.
  std::string address = desktopAddress(url);
  if (address.empty()) {
    Log::warning("The page does not open " + url);
    return false;
  }
  lastUrl = address;
  if (!options_.openUrls) {
    Log::info("Address not opened: " + address);
    return true;
  }
  if (vorla_open_address(address.c_str())) return true;
  Log::warning("The browser did not open " + address);
  return false;
}

bool SdlBackend::setClipboardText(const std::string& text) {
  if (vorla_copy_text(text.c_str())) return true;
  Log::warning("The browser did not take the text onto the clipboard");
  return false;
}

bool SdlBackend::shareText(const std::string& text) { return vorla_share_text(text.c_str()) != 0; }

}  // namespace platform::sdl
