/*
 * Gives tests local network peers: a recording HTTP server, a port that stays silent and a port
 * that refuses, plus a loop that runs game frames while they respond. LocalHttp is bound on
 * construction, so its address is known before start(), and a mutex guards what its serving
 * threads record.
 */
#include "tests/support/LocalHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

namespace {
// Port 0 lets the system choose a free one, which getsockname reads back. Answers 0 when binding
// fails; the caller closes fd either way.
int bindLoopback(int& fd) {
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}
}  // namespace

LocalHttp::LocalHttp() {
  // The query is rebuilt from the decoded parameters, sorted by key: "?b=2&a=1" is recorded as
  // "?a=1&b=2".
  server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string q;
    for (auto& [k, v] : req.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
    requests_.push_back(req.path + q);
    params_.push_back(req.params);
  });
  // One request a connection, so stopping never waits for an idle client.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
}

void LocalHttp::start() {
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttp::~LocalHttp() {
  // Stopping makes the listening call return; joining first would wait forever.
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> LocalHttp::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> LocalHttp::paramsOf(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (auto& p : params_)
    for (auto [it, end] = p.equal_range(key); it != end; ++it) out.push_back(it->second);
  return out;
}

SilentPort::SilentPort() {
  port_ = bindLoopback(fd_);
  ::listen(fd_, 8);
}

SilentPort::~SilentPort() {
  if (fd_ >= 0) ::close(fd_);
}

int refusedPort() {
  int fd = -1;
  int port = bindLoopback(fd);
  ::close(fd);  // bound, never listened: connections are refused
  return port;
}

// The deadline is checked between frames, so a slow frame can overrun it. The result does not tell
// whether done() held, and the pause is not timed.
double runFramesUntil(platform::Driver& driver, const std::function<bool()>& done, double realSeconds) {
  using clock = std::chrono::steady_clock;
  auto end = clock::now() + std::chrono::duration<double>(realSeconds);
  double longest = 0;
  while (!done() && clock::now() < end) {
    auto t0 = clock::now();
    driver.frames(1);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

}  // namespace testing_support
