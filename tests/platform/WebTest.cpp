/*
 * Drives the web client from a frame loop against an HTTP server on this machine and checks how
 * requests end. Building a WebFixture sets up the routes, starts the server and opens a screen
 * that carries a Fetcher. Calling fetch starts a routine that waits for the answer, and until then
 * runs frames until the routine has stored it in got. Results are read only after got is known to
 * be filled, since the frame run may also end on its time limit.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/Web.h"
#include "tests/support/LocalHttp.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::LocalHttp;

namespace {

// Waits for one request in a routine and keeps what it got.
struct Fetcher : Component {
  // Empty until the awaited request has ended, so its presence doubles as the signal that the
  // frame run waits for.
  std::optional<WebResponse> got;
  // Frame number at which the routine went on after its wait.
  uint64_t resumedAt = 0;
  int requests = 0;
  void fetch(const std::string& url, std::optional<WebLimits> limits = std::nullopt) {
    startRoutine(run(url, limits));
  }
  // The address is taken by value because a coroutine keeps copies of its value parameters. A
  // reference could outlive the temporary string that the tests pass to fetch.
  Routine run(std::string url, std::optional<WebLimits> limits) {
    ++requests;
    WebResponse r;
    if (limits) r = co_await WebRequest::get(url, *limits);
    else r = co_await WebRequest::get(url);
    resumedAt = Engine::current().clock().frameCount();
    // Stored last, so whoever finds got filled also finds resumedAt set.
    got = std::move(r);
  }
};

// The server is a member and the engine belongs to the base, so on destruction the server goes
// first, while the engine still exists.
struct WebFixture : EngineFixture {
  LocalHttp http;
  Fetcher* fetcher = nullptr;
  WebFixture() {
    auto& s = http.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("[\"hi\"]", "text/plain"); });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"]", "text/plain");
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 24u << 20 is 25165824 bytes, 24 MiB in one piece, whose length the server library
      // announces up front.
      res.set_content(std::string(24u << 20, 'x'), "application/octet-stream");
    });
    // No length announced: the cap must hold while the body streams in.
    s.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        std::string block(1 << 20, 'y');
        // Twenty-four blocks of 1 MiB make the same 24 MiB as the plain route. A write that fails,
        // as when the client hangs up at its cap, ends the sending.
        for (int i = 0; i < 24; ++i)
          if (!sink.write(block.data(), block.size())) return false;
        // Marks the end of the chunked body; without it the library would call the provider again
        // for more.
        sink.done();
        return true;
      });
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Two hops, /twice to /once to /hello, so the final answer must be that of /hello.
    s.Get("/twice", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/once"); });
    s.Get("/once", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    http.start();
    // The screen's builder hands out the pointer, so fetcher is null until the screen has been
    // built. The element owns the component and the fixture does not delete it.
    engine->registerScreen("Web", [this](Element& root) { fetcher = root.addChild("Host")->addComponent<Fetcher>(); });
    driver->open("Web");
  }
  // May return with got still empty when the time runs out, so callers assert got before they read
  // it. The returned number is what the stall test takes as its longest frame.
  double until(double seconds = 10) {
    return testing_support::runFramesUntil(*driver, [this] { return fetcher->got.has_value(); }, seconds);
  }
};

}  // namespace

TEST(Web, AnswersResumeTheRoutineInTheFrameLoop) {
  WebFixture f;
  // Taken before the request, so that resuming within the same frame would fail the strict
  // comparison below.
  uint64_t asked = f.engine->clock().frameCount();
  f.fetcher->fetch(f.http.base() + "/hello");
  EXPECT_FALSE(f.fetcher->got) << "a request never completes inside the call that starts it";
  f.until();
  ASSERT_TRUE(f.fetcher->got);
  EXPECT_TRUE(f.fetcher->got->ok());
  EXPECT_EQ(f.fetcher->got->status, 200);
  EXPECT_EQ(f.fetcher->got->body, "[\"hi\"]");
  EXPECT_GT(f.fetcher->resumedAt, asked);
  EXPECT_EQ(f.engine->web().activeTransfers(), 0);
}

TEST(Web, StatusesRedirectsAndFailures) {
  struct Case {
    std::string path;  // or a whole address
    WebResponse::Outcome outcome;
    long status;
    std::string body;
  };
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::refusedPort()) + "/x";
  const std::vector<Case> cases = {
      {"/fail", WebResponse::Outcome::Answered, 500, "[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"]"},
      {"/missing", WebResponse::Outcome::Answered, 404, ""},
      {"/twice", WebResponse::Outcome::Answered, 200, "[\"hi\"]"},  // two redirects are followed
      {"/loop", WebResponse::Outcome::NoAnswer, 0, ""},             // endless ones are not
      {"/elsewhere", WebResponse::Outcome::NoAnswer, 0, ""},        // nor ones off the web
      {"/huge", WebResponse::Outcome::TooLarge, 0, ""},
      {"/stream", WebResponse::Outcome::TooLarge, 0, ""},
      {refused, WebResponse::Outcome::NoAnswer, 0, ""},
      {"ftp://127.0.0.1/x", WebResponse::Outcome::NoAnswer, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A new engine and server for each row, so no transfer or result carries over to the next.
    WebFixture f;
    // Rows that start with a slash are paths on the local server; the others are whole addresses
    // and are used as they stand.
    f.fetcher->fetch(c.path[0] == '/' ? f.http.base() + c.path : c.path);
    f.until();
    ASSERT_TRUE(f.fetcher->got);
    EXPECT_EQ(f.fetcher->got->outcome, c.outcome) << f.fetcher->got->error;
    EXPECT_EQ(f.fetcher->got->status, c.status);
    // No route sets a body for the missing page, so the text of a 404 is left unchecked.
    if (c.outcome == WebResponse::Outcome::Answered && c.status != 404) {
      EXPECT_EQ(f.fetcher->got->body, c.body);
    }
    if (c.outcome != WebResponse::Outcome::Answered) {
      EXPECT_TRUE(f.fetcher->got->body.empty()) << "nothing of a refused answer is kept";
      EXPECT_FALSE(f.fetcher->got->error.empty());
    }
  }
}

TEST(Web, ASilentServerNeverStallsTheFrames) {
  WebFixture f;
  testing_support::SilentPort silent;
  WebLimits limits;
  // The wait has to end at 1.2 seconds, well inside the ten that until allows. More than 100
  // frames in that time means under 12 ms for each on average.
  limits.totalTimeoutMs = 1200;
  f.fetcher->fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/", limits);
  uint64_t before = f.engine->clock().frameCount();
  double longest = f.until();
  ASSERT_TRUE(f.fetcher->got) << "the whole-transfer timeout ends the wait";
  EXPECT_EQ(f.fetcher->got->outcome, WebResponse::Outcome::NoAnswer);
  // Frames went on all along, none of them held up by the request.
  EXPECT_GT(f.engine->clock().frameCount() - before, 100u);
  EXPECT_LT(longest, 100.0);
}

TEST(Web, LeavingTheScreenCancelsTheRequest) {
  WebFixture f;
  testing_support::SilentPort silent;
  f.fetcher->fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
  f.driver->frames(2);
  // Shows that a transfer is really under way; otherwise the zero at the end would prove nothing
  // about cancelling.
  EXPECT_EQ(f.engine->web().activeTransfers(), 1);
  f.engine->registerScreen("Other", [](Element&) {});
  // Replaces the screen that holds the Fetcher, so f.fetcher must not be used from here on.
  f.driver->open("Other");
  f.driver->frames(2);
  EXPECT_EQ(f.engine->web().activeTransfers(), 0);
}

TEST(Web, NoAddressAsksNothing) {
  WebFixture f;
  f.fetcher->fetch("");
  // No frame has run yet, so the routine must have gone from start to end inside the call to
  // fetch.
  ASSERT_TRUE(f.fetcher->got) << "an empty address does not wait";
  EXPECT_EQ(f.fetcher->got->outcome, WebResponse::Outcome::NotStarted);
  EXPECT_EQ(f.engine->web().startedTransfers(), 0);
}

TEST(Web, QueryValuesArePercentEncoded) {
  EXPECT_EQ(WebClient::escape("com.vorla.trivia"), "com.vorla.trivia");
  // A space becomes %20 and not a plus sign, and a real plus becomes %2B, so the two cannot be
  // confused.
  EXPECT_EQ(WebClient::escape("a b&c=d#e?f/g+h"), "a%20b%26c%3Dd%23e%3Ff%2Fg%2Bh");
  // Escaping works byte by byte: the two UTF-8 bytes of one letter give two escapes, while ~, _
  // and - stay as they are.
  EXPECT_EQ(WebClient::escape("\xC3\xA9~_-"), "%C3%A9~_-");
}
