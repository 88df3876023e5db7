#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Web.h"

// Web requests on the page go through the browser's fetch(): the answer
// arrives between frames and the web step of the next frame resumes the
// routine waiting for it, as libcurl's transfers do on the desktop.
namespace platform {

std::string WebResponse::text() const { return text::sanitize(body); }

struct WebTransfer {
  int id = 0;
  std::string url;
  WebLimits limits;
  WebResponse response;
  bool started = false;
  bool done = false;
  Component* owner = nullptr;
  std::shared_ptr<bool> ownerAlive;
  RoutineId routine = 0;
  std::weak_ptr<bool> clientAlive;
  WebClient* client = nullptr;
};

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
    if (!t || t->id != id) continue;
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

WebRequest::WebRequest(std::string url, const WebLimits& limits) : transfer_(std::make_shared<WebTransfer>()) {
  transfer_->url = std::move(url);
  transfer_->limits = limits;
}

WebRequest WebRequest::get(std::string url) {
  WebLimits limits = Engine::exists() ? WebClient::current().defaultLimits : WebLimits{};
  return WebRequest(std::move(url), limits);
}

WebRequest WebRequest::get(std::string url, const WebLimits& limits) { return WebRequest(std::move(url), limits); }

WebRequest::WebRequest(WebRequest&& o) noexcept : transfer_(std::move(o.transfer_)) {}

WebRequest::~WebRequest() {
  if (transfer_ && transfer_->client && !transfer_->clientAlive.expired()) transfer_->client->cancel(*transfer_);
}

bool WebRequest::await_ready() {
  if (transfer_->url.empty()) {
    transfer_->response.error = "no address";
    return true;
  }
  if (!Engine::exists()) {
    transfer_->response.error = "no frame loop";
    return true;
  }
  return false;
}

void WebRequest::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  WebTransfer& t = *transfer_;
  t.owner = p.owner;
  if (t.owner) {
    t.ownerAlive = t.owner->aliveToken();
    t.routine = t.owner->runningRoutine();
  }
  std::weak_ptr<WebTransfer> weak = transfer_;
  p.suspendFrame = Engine::current().clock().frameCount();
  p.until = [weak] {
    auto t = weak.lock();
    return !t || t->done;
  };
  WebClient::current().start(transfer_);
}

WebResponse WebRequest::await_resume() { return std::move(transfer_->response); }

WebClient::WebClient() = default;

WebClient::~WebClient() {
  *alive_ = false;
  for (auto& t : running_) t->owner = nullptr;
  running_.clear();
}

WebClient& WebClient::current() { return Engine::current().web(); }

std::string WebClient::escape(const std::string& value) { return text::percentEncode(value); }

void WebClient::start(const std::shared_ptr<WebTransfer>& t) {
  t->client = this;
  t->clientAlive = alive_;
  t->id = nextId++;
  t->started = true;
  ++started_;
  running_.push_back(t);
  inFlight.push_back(t);
  long cap = static_cast<long>(std::min<size_t>(t->limits.maxBodyBytes, 1u << 30));
  vorla_fetch_start(t->id, t->url.c_str(), static_cast<int>(t->limits.totalTimeoutMs), static_cast<int>(cap));
}

void WebClient::cancel(WebTransfer& t) {
  // fetch() runs on; its answer finds no transfer and is dropped.
  t.owner = nullptr;
  std::erase_if(running_, [&t](const std::shared_ptr<WebTransfer>& p) { return p.get() == &t; });
}

int WebClient::activeTransfers() const { return static_cast<int>(running_.size()); }

void WebClient::poll() {
  std::vector<std::shared_ptr<WebTransfer>> completed;
  for (auto it = running_.begin(); it != running_.end();) {
    if ((*it)->done) {
      completed.push_back(*it);
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : completed) {
    if (!t->owner || !t->ownerAlive || !*t->ownerAlive || !t->routine) continue;
    if (!t->owner->isRoutineRunning(t->routine)) continue;
    Component* owner = t->owner;
    t->owner = nullptr;
    Engine::current().resumeRoutine(owner, t->routine);
  }
}

}  // namespace platform
