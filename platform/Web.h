#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"

namespace platform {

// Bounds of one web request. Announcements and pictures are small, so a
// slow or oversized answer is refused rather than waited for.
struct WebLimits {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 20000;
  size_t maxBodyBytes = 4u << 20;
  long maxRedirects = 3;
};

struct WebResponse {
  enum class Outcome {
    Answered,    // the server answered (any HTTP status)
    NoAnswer,    // no connection, a timeout, a TLS failure, a bad address
    TooLarge,    // the body went over the cap; nothing of it is kept
    NotStarted,  // no address, or no frame loop to run it
  };
  Outcome outcome = Outcome::NotStarted;
  long status = 0;
  std::string body;
  std::string error;  // readable reason when not answered

  bool answered() const { return outcome == Outcome::Answered; }
  // Answered with a 2xx status.
  bool ok() const { return answered() && status >= 200 && status < 300; }
  // The body read as text: valid UTF-8, every broken byte as U+FFFD (the
  // body itself stays as sent, for pictures).
  std::string text() const;
};

class WebClient;
struct WebTransfer;

// A GET request that a routine waits for: `WebResponse r = co_await
// WebRequest::get(url);`. The transfer runs inside the frame loop's web
// step (libcurl's multi interface, never blocking a frame) and the routine
// resumes there when it completes. Destroying the routine cancels it.
// Await the call's result directly: g++ 12 destroys a temporary awaitable
// twice when it comes out of a conditional expression.
class WebRequest {
 public:
  static WebRequest get(std::string url);
  static WebRequest get(std::string url, const WebLimits& limits);
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) = delete;
  ~WebRequest();

  bool await_ready();
  void await_suspend(Routine::Handle h);
  WebResponse await_resume();

 private:
  WebRequest(std::string url, const WebLimits& limits);
  std::shared_ptr<WebTransfer> transfer_;
};

// The frame loop's web step: one libcurl multi handle, polled once a frame.
class WebClient {
 public:
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The engine's client (made on first use).
  static WebClient& current();

  // Limits of requests that name none (tests shorten the timeouts).
  WebLimits defaultLimits;

  // Advances every transfer without waiting and resumes the routines whose
  // request completed.
  void poll();
  int activeTransfers() const;
  // Requests started since the client was made.
  int startedTransfers() const { return started_; }

  // Percent-encodes a query value (everything but unreserved characters).
  static std::string escape(const std::string& value);

 private:
  friend class WebRequest;
  // How the backend starts and cancels a transfer.
  void start(const std::shared_ptr<WebTransfer>& t);
  void cancel(WebTransfer& t);
  // The bookkeeping both backends share: a transfer started, one dropped,
  // and the routines of the finished ones resumed.
  void track(const std::shared_ptr<WebTransfer>& t);
  void forget(WebTransfer& t);
  void resumeFinished();
  void* multi_ = nullptr;
  int started_ = 0;
  std::vector<std::shared_ptr<WebTransfer>> running_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
