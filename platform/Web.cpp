/*
 * Runs GET requests through libcurl's multi interface without blocking the frame loop. start()
 * configures one easy handle per transfer and adds it to the shared multi handle, and poll()
 * advances them all. For a completed one, finish() turns libcurl's result into a WebResponse,
 * release() frees the handle, and resumeFinished() then wakes the waiting routines. libcurl holds
 * raw pointers to the WebTransfer, so running_ keeps that object alive for as long as its handle
 * is attached.
 */
#include "platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"
#include "platform/Sonames.h"
#include "platform/WebTransfer.h"

namespace platform {

// easy is non-null only while libcurl holds the transfer, which cancel() relies on. libcurl writes
// into errorBuffer directly, so the buffer has to outlive the handle. overCap tells our own abort
// from a genuine write error.
struct WebTransfer::Native {
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool overCap = false;
};

// Both are defined here because the unique_ptr needs the complete Native type to create and delete
// it.
WebTransfer::WebTransfer() : native(std::make_unique<Native>()) {}
WebTransfer::~WebTransfer() = default;

namespace {

// libcurl and the two dozen libraries it pulls in are opened with the first
// request, not at start-up.
struct Curl {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  bool ok = false;
};

// Binds once, on the first call, and keeps the result either way, so a missing library is logged a
// single time. The && chain stops at the first symbol that fails, and callers must test ok before
// using a pointer. The library object is static because the pointers are used long after the
// lambda returns.
const Curl& curl() {
  static const Curl api = [] {
    static SharedLibrary lib(VORLA_SONAME_CURL);
    Curl c;
    c.ok = VORLA_BIND(lib, c.global_init, curl_global_init) && VORLA_BIND(lib, c.easy_init, curl_easy_init) &&
           VORLA_BIND(lib, c.easy_setopt, curl_easy_setopt) && VORLA_BIND(lib, c.easy_getinfo, curl_easy_getinfo) &&
           VORLA_BIND(lib, c.easy_cleanup, curl_easy_cleanup) && VORLA_BIND(lib, c.easy_strerror, curl_easy_strerror) &&
           VORLA_BIND(lib, c.multi_init, curl_multi_init) && VORLA_BIND(lib, c.multi_add_handle, curl_multi_add_handle) &&
           VORLA_BIND(lib, c.multi_remove_handle, curl_multi_remove_handle) &&
           VORLA_BIND(lib, c.multi_perform, curl_multi_perform) && VORLA_BIND(lib, c.multi_info_read, curl_multi_info_read) &&
           VORLA_BIND(lib, c.multi_cleanup, curl_multi_cleanup);
    if (!c.ok) Log::warning("No web requests: " + lib.error());
    else c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return api;
}

// Counts the bytes really received, whether or not the server declared a length. With the default
// cap of 4194304, a body of 4190000 bytes plus a chunk of 16384 would make 4206384 and is refused;
// reaching exactly the cap is accepted.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->limits.maxBodyBytes) {
    t->native->overCap = true;
    return 0;  // makes libcurl stop with a write error
  }
  t->response.body.append(data, n);
  return n;
}

// Has to run before release(), since it reads the status from the easy handle. overCap is tested
// first because the abort in onBody() arrives as an ordinary write error and would otherwise count
// as NoAnswer. Both failure branches fall through to drop a partial body.
void finish(WebTransfer& t, CURLcode code) {
  t.done = true;
  if (t.native->overCap || code == CURLE_FILESIZE_EXCEEDED) {
    t.response.outcome = WebResponse::Outcome::TooLarge;
    t.response.error = "answer larger than " + std::to_string(t.limits.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    t.response.outcome = WebResponse::Outcome::NoAnswer;
    // libcurl leaves the buffer empty when it has no detail to give; the generic text for the code
    // then stands in.
    t.response.error = t.native->errorBuffer[0] ? t.native->errorBuffer : curl().easy_strerror(code);
  } else {
    t.response.outcome = WebResponse::Outcome::Answered;
    curl().easy_getinfo(t.native->easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    return;
  }
  t.response.body.clear();
  t.response.status = 0;
}

// The handle must leave the multi handle before it is cleaned up. Clearing the pointer makes a
// later cancel() of this transfer do nothing.
void release(CURLM* m, WebTransfer& t) {
  curl().multi_remove_handle(m, t.native->easy);
  curl().easy_cleanup(t.native->easy);
  t.native->easy = nullptr;
}

}  // namespace

// ---- the client ------------------------------------------------------------

WebClient::WebClient() = default;

WebClient::~WebClient() {
  *alive_ = false;
  CURLM* m = static_cast<CURLM*>(multi_);
  if (!m) return;  // no request was ever started
  // Transfers still running are dropped with the client.
  for (auto& t : running_) {
    release(m, *t);
    t->owner = nullptr;
  }
  running_.clear();
  curl().multi_cleanup(m);
}

// A transfer that cannot be made is marked done without being tracked, so poll() never sees it;
// the routine goes on through the condition set in await_suspend().
void WebClient::start(const std::shared_ptr<WebTransfer>& tp) {
  WebTransfer& t = *tp;
  if (!multi_ && curl().ok) multi_ = curl().multi_init();
  CURL* e = multi_ ? curl().easy_init() : nullptr;
  if (!e) {
    t.done = true;
    t.response.outcome = WebResponse::Outcome::NoAnswer;
    t.response.error = "cannot make a transfer";
    return;
  }
  t.native->easy = e;
  curl().easy_setopt(e, CURLOPT_URL, t.url.c_str());
  // Lets poll() find the transfer again from a bare easy handle.
  curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.native->errorBuffer);
  // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  // Only the web's own protocols, for the first address and every redirect.
  curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easy_setopt(e, CURLOPT_MAXREDIRS, t.limits.maxRedirects);
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.limits.connectTimeoutMs);
  curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, t.limits.totalTimeoutMs);
  // Refuses a declared length above the cap before the body is read; onBody() covers the rest.
  curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBodyBytes));
  curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
  if (Engine::exists()) {
    std::string agent = Engine::current().app().identifier() + "/" + Engine::current().app().version();
    curl().easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());  // copied by libcurl
  }
  curl().multi_add_handle(static_cast<CURLM*>(multi_), e);
  // Kept alive while libcurl runs it, even if its request goes.
  track(tp);
  int still = 0;
  // Begins the connection in this frame; a result that is ready already stays queued until poll()
  // reads it.
  curl().multi_perform(static_cast<CURLM*>(multi_), &still);
}

void WebClient::cancel(WebTransfer& t) {
  if (!t.native->easy) return;
  release(static_cast<CURLM*>(multi_), t);
  forget(t);
}

void WebClient::poll() {
  if (running_.empty()) return;
  CURLM* m = static_cast<CURLM*>(multi_);
  int still = 0;
  curl().multi_perform(m, &still);
  for (int left = 0;;) {
    CURLMsg* msg = curl().multi_info_read(m, &left);
    if (!msg) break;
    if (msg->msg != CURLMSG_DONE) continue;
    WebTransfer* t = nullptr;
    curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // The message does not survive removal of its handle, so its result is taken before release().
    finish(*t, msg->data.result);
    release(m, *t);
  }
  // Routines are resumed only after the message loop, because they may start or cancel transfers
  // themselves.
  resumeFinished();
}

}  // namespace platform
