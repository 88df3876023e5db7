#pragma once
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Driver.h"

namespace testing_support {

// A real HTTP server on 127.0.0.1 and a free port, serving from its own
// thread while the test runs the game's frame loop.
class LocalHttp {
 public:
  LocalHttp();
  ~LocalHttp();
  httplib::Server& server() { return server_; }
  // Starts serving (after the handlers are set).
  void start();
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Path and query of every request answered so far.
  std::vector<std::string> requests() const;
  std::vector<std::string> paramsOf(const std::string& key) const;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<httplib::Params> params_;
};

// A port where a server accepts connections and never answers: the socket
// listens but nobody reads.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port nothing listens on.
int refusedPort();

// Runs frames until done() holds or `realSeconds` of real time pass;
// answers the longest frame in milliseconds.
double runFramesUntil(platform::Driver& driver, const std::function<bool()>& done, double realSeconds = 10);

}  // namespace testing_support
