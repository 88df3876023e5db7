/*
 * Takes a request from co_await to its answer and keeps the client's list of running transfers.
 * await_suspend() records the waiting routine and starts the transfer, the backend fills in the
 * response and sets done, and resumeFinished() wakes the routine, which collects the response in
 * await_resume(). Request and client share the WebTransfer, so either can go first.
 */
#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "platform/Web.h"
#include "platform/WebTransfer.h"

// The request and the client's bookkeeping, whichever backend moves the
// bytes (libcurl on the desktop, fetch() on the page).
namespace platform {

std::string WebResponse::text() const { return text::sanitize(body); }

WebRequest::WebRequest(std::string url, const WebLimits& limits) : transfer_(std::make_shared<WebTransfer>()) {
  transfer_->url = std::move(url);
  transfer_->limits = limits;
}

WebRequest WebRequest::get(std::string url) {
  WebLimits limits = Engine::exists() ? WebClient::current().defaultLimits : WebLimits{};
  return WebRequest(std::move(url), limits);
}

WebRequest WebRequest::get(std::string url, const WebLimits& limits) { return WebRequest(std::move(url), limits); }

// Leaves the source without a transfer, so destroying it cancels nothing.
WebRequest::WebRequest(WebRequest&& o) noexcept : transfer_(std::move(o.transfer_)) {}

// client is a raw pointer set by track(), so it may be followed only while the clientAlive token
// has not expired.
WebRequest::~WebRequest() {
  if (transfer_ && transfer_->client && !transfer_->clientAlive.expired()) transfer_->client->cancel(*transfer_);
}

// Returning true skips the suspension; the outcome then keeps its default, NotStarted.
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
  // Weak, so that the condition stored in the promise does not keep the transfer alive; a transfer
  // that is gone counts as finished.
  std::weak_ptr<WebTransfer> weak = transfer_;
  p.suspendFrame = Engine::current().clock().frameCount();
  // The web step resumes the routine itself; this is the fallback for a
  // routine it cannot name.
  p.until = [weak] {
    auto t = weak.lock();
    return !t || t->done;
  };
  WebClient::current().start(transfer_);
}

// Moves the response out, so it can be taken only once.
WebResponse WebRequest::await_resume() { return std::move(transfer_->response); }

WebClient& WebClient::current() { return Engine::current().web(); }

std::string WebClient::escape(const std::string& value) { return text::percentEncode(value); }

int WebClient::activeTransfers() const { return static_cast<int>(running_.size()); }

void WebClient::track(const std::shared_ptr<WebTransfer>& t) {
  t->client = this;
  t->clientAlive = alive_;
  ++started_;
  running_.push_back(t);
}

void WebClient::forget(WebTransfer& t) {
  t.owner = nullptr;
  std::erase_if(running_, [&t](const std::shared_ptr<WebTransfer>& p) { return p.get() == &t; });
}

void WebClient::resumeFinished() {
  std::vector<std::shared_ptr<WebTransfer>> finished;
  std::erase_if(running_, [&finished](const std::shared_ptr<WebTransfer>& t) {
    if (t->done) finished.push_back(t);
    return t->done;
  });
  // Resumed after the list is settled: a routine may start the next request at once.
  for (auto& t : finished) {
    // Checked afresh for each transfer, since a routine resumed earlier in this loop may have
    // destroyed this owner or stopped its routine.
    if (!t->owner || !t->ownerAlive || !*t->ownerAlive || !t->routine) continue;
    if (!t->owner->isRoutineRunning(t->routine)) continue;
    Component* owner = t->owner;
    t->owner = nullptr;
    Engine::current().resumeRoutine(owner, t->routine);
  }
}

}  // namespace platform
