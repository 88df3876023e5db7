#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "platform/WebTransfer.h"

// Web requests on the page go through the browser's fetch(): the answer
// arrives between frames and the web step of the next frame resumes the
// routine waiting for it, as libcurl's transfers do on the desktop.
namespace platform {

struct WebTransfer::Native {
  int id = 0;
};

WebTransfer::WebTransfer() : native(std::make_unique<Native>()) {}
WebTransfer::~WebTransfer() = default;

namespace {
std::vector<std::weak_ptr<WebTransfer>> inFlight;
int nextId = 1;
}  // namespace

}  // namespace platform

// Only http and https, no credentials, a time limit and a cap on the body
// read as it streams in (an oversized answer is cut off, not kept).
EM_JS(void, vorla_fetch_start, (int id, const char* url, int timeoutMs, int maxBytes), {
  const address = UTF8ToString(url);
  const done = (status, bytes, outcome, error) => {
    let ptr = 0;
    if (bytes && bytes.length) {
      ptr = _malloc(bytes.length);
      HEAPU8.set(bytes, ptr);
    }
    const e = allocateUTF8(error || "");
    _vorla_fetch_done(id, status, ptr, bytes ? bytes.length : 0, outcome, e);
    _free(e);
  };
  let scheme = "";
  try { scheme = new URL(address, location.href).protocol; } catch (e) {}
  if (scheme !== "http:" && scheme !== "https:") { done(0, null, 1, "not a web address"); return; }
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  (async () => {
    try {
      const r = await fetch(address, {signal: abort.signal, credentials: "omit", redirect: "follow"});
      // A length announced over the cap is refused before its body comes.
      if (Number(r.headers.get("Content-Length")) > maxBytes) {
        abort.abort();
        done(0, null, 2, "answer larger than " + maxBytes + " bytes");
        return;
      }
      const reader = r.body ? r.body.getReader() : null;
      const parts = [];
      let size = 0;
      while (reader) {
        const {done: end, value} = await reader.read();
        if (end) break;
        size += value.length;
        if (size > maxBytes) { abort.abort(); done(0, null, 2, "answer larger than " + maxBytes + " bytes"); return; }
        parts.push(value);
      }
      const body = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { body.set(p, at); at += p.length; }
      done(r.status, body, 0, "");
    } catch (e) {
      done(0, null, 1, abort.signal.aborted ? "timed out" : String(e && e.message || e));
    } finally {
      clearTimeout(timer);
    }
  })();
});

extern "C" EMSCRIPTEN_KEEPALIVE void vorla_fetch_done(int id, int status, char* body, int length, int outcome,
                                                      const char* error) {
  using namespace platform;
  for (auto& w : inFlight) {
    auto t = w.lock();
    if (!t || t->native->id != id) continue;
    t->done = true;
    if (outcome == 0) {
      t->response.outcome = WebResponse::Outcome::Answered;
      t->response.status = status;
      t->response.body.assign(body ? body : "", body ? length : 0);
    } else {
      t->response.outcome = outcome == 2 ? WebResponse::Outcome::TooLarge : WebResponse::Outcome::NoAnswer;
      t->response.error = error;
    }
  }
  std::free(body);
  std::erase_if(platform::inFlight, [](auto& w) {
    auto t = w.lock();
    return !t || t->done;
  });
}

namespace platform {

WebClient::WebClient() = default;

WebClient::~WebClient() {
  *alive_ = false;
  for (auto& t : running_) t->owner = nullptr;
  running_.clear();
}

void WebClient::start(const std::shared_ptr<WebTransfer>& t) {
  t->native->id = nextId++;
  track(t);
  inFlight.push_back(t);
  long cap = static_cast<long>(std::min<size_t>(t->limits.maxBodyBytes, 1u << 30));
  vorla_fetch_start(t->native->id, t->url.c_str(), static_cast<int>(t->limits.totalTimeoutMs), static_cast<int>(cap));
}

// fetch() runs on; its answer finds no transfer and is dropped.
void WebClient::cancel(WebTransfer& t) { forget(t); }

void WebClient::poll() { resumeFinished(); }

}  // namespace platform
