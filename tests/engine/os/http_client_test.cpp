/*
 * Exercises HttpClient against a small server on this machine, so no outside network is needed. A
 * test starts a request and then calls poll() repeatedly, as a main loop would, until the callback
 * has delivered the response. The routes function decides what the server answers for each path,
 * including replies that loop, run too long or never come. Together the tests pin down how
 * transport results differ from status codes, which URLs may start, and what cancel and nested
 * requests do.
 */
#include "engine/os/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/core/log.h"
#include "local_http_server.h"

namespace engine {

namespace {

using engine::testing::LocalHttpServer;
using Clock = std::chrono::steady_clock;

// Returns the raw reply for a path, headers included. Two answers are special: "HANG" leaves the
// client waiting, and an empty string closes the connection without a reply, which is also what an
// unknown path such as /silent gets.
std::string routes(const std::string& path) {
  if (path == "/ok") return LocalHttpServer::reply(200, "OK", "hello", "X-Test: 1\r\n");
  if (path == "/missing") return LocalHttpServer::reply(404, "Not Found", "nope");
  if (path == "/empty302") return LocalHttpServer::reply(302, "Found", "");
  if (path == "/redirect") return LocalHttpServer::reply(302, "Found", "", "Location: /ok\r\n");
  if (path == "/loop") return LocalHttpServer::reply(302, "Found", "", "Location: /loop\r\n");
  if (path == "/big") return LocalHttpServer::reply(200, "OK", std::string(100000, 'x'));
  if (path == "/big-unsized") {
    // No length given: the cap must hold while the body streams in.
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(100000, 'y');
  }
  if (path == "/hang") return "HANG";
  return "";  // closes without a word
}

// Polls once a "frame" until the callback ran; the deadline guards against a hang.
std::optional<HttpResponse> run(HttpClient& client, const std::string& url,
                                HttpRequestOptions options = {}, double* seconds = nullptr) {
  std::optional<HttpResponse> out;
  auto start = Clock::now();
  // A refused URL returns at once with an empty optional, the same as a request that ran into the
  // deadline; its callback would never run.
  if (!client.start(url, options, [&](HttpResponse& r) { out = std::move(r); })) return out;
  while (!out && Clock::now() - start < std::chrono::seconds(20)) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Measured from before start(), so it covers the whole request, including the short sleeps
  // between polls.
  if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return out;
}

}  // namespace

TEST(HttpClientTest, ResponsesFromALocalServer) {
  LocalHttpServer server(routes);
  HttpClient client;
  // The result tells how the transfer went, not what the server thought of it: a 404 is a success,
  // and so is a 302 that names no target. A followed redirect reports the final reply. When a
  // limit stops the transfer, the status already received is kept, and a body of 100000 bytes
  // under a cap of 1000 is cut to exactly 1000.
  struct Case {
    const char* path;
    int64_t cap;
    HttpResult result;
    int status;
    size_t body_size;
  } cases[] = {
      {"/ok", 1 << 20, HttpResult::kSuccess, 200, 5},
      {"/missing", 1 << 20, HttpResult::kSuccess, 404, 4},
      {"/empty302", 1 << 20, HttpResult::kSuccess, 302, 0},
      {"/redirect", 1 << 20, HttpResult::kSuccess, 200, 5},
      {"/loop", 1 << 20, HttpResult::kRedirectLimitReached, 302, 0},
      {"/big", 1000, HttpResult::kBodySizeLimitExceeded, 200, 1000},
      {"/big-unsized", 1000, HttpResult::kBodySizeLimitExceeded, 200, 1000},
      {"/big", 100000, HttpResult::kSuccess, 200, 100000},  // exactly the cap is fine
      {"/silent", 1 << 20, HttpResult::kNoResponse, 0, 0},
  };
  for (const auto& c : cases) {
    HttpRequestOptions o;
    o.body_size_limit = c.cap;
    auto r = run(client, server.url(c.path), o);
    ASSERT_TRUE(r) << c.path << " never completed";
    EXPECT_EQ(r->result, c.result) << c.path << ": " << r->error;
    EXPECT_EQ(r->status, c.status) << c.path;
    EXPECT_EQ(r->body.size(), c.body_size) << c.path;
    if (c.result != HttpResult::kSuccess) {
      EXPECT_FALSE(r->error.empty()) << c.path;
    }
  }
  auto ok = run(client, server.url("/ok"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(ok->body.begin(), ok->body.end()), "hello");
  // Headers are kept as whole "Name: value" strings without the line end, so an exact match works.
  EXPECT_NE(std::find(ok->headers.begin(), ok->headers.end(), "X-Test: 1"), ok->headers.end());
  // The followed redirect's own headers are not mixed in.
  auto redirected = run(client, server.url("/redirect"));
  ASSERT_TRUE(redirected);
  for (const auto& h : redirected->headers) EXPECT_EQ(h.rfind("Location", 0), std::string::npos);
}

TEST(HttpClientTest, ClosedPortFailsQuicklyAndTimeoutsHold) {
  HttpClient client;
  double seconds = 0;
  auto r = run(client, "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/",
               {}, &seconds);
  ASSERT_TRUE(r) << "request to a closed port never completed";
  EXPECT_EQ(r->result, HttpResult::kCantConnect) << r->error;
  EXPECT_EQ(r->status, 0);
  // Far below the 20 seconds that run() allows, so the refusal itself must end the request, not
  // the test's deadline.
  EXPECT_LT(seconds, 5.0);

  LocalHttpServer server(routes);
  HttpRequestOptions o;
  // In seconds. The route never answers, so this limit is what completes the request.
  o.timeout = 0.3;
  r = run(client, server.url("/hang"), o, &seconds);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, HttpResult::kTimeout);
  EXPECT_LT(seconds, 5.0);

  // TLS is always attempted for https: a plain server cannot answer it.
  r = run(client, "https://127.0.0.1:" + std::to_string(server.port()) + "/ok");
  ASSERT_TRUE(r);
  // Which error comes back is left open, as it depends on the TLS library; what matters is that
  // the request doesn't fall back to plain HTTP.
  EXPECT_NE(r->result, HttpResult::kSuccess);
}

TEST(HttpClientTest, OnlyHttpAndHttpsUrlsStart) {
  // A URL with another scheme is unsupported, even without slashes, as in javascript:. One with no
  // scheme, no host or a space in the host is invalid. The scheme is compared without regard to
  // case, and validation connects to nothing.
  struct Case {
    const char* url;
    HttpStartError error;
  } cases[] = {
      {"ftp://127.0.0.1/file", HttpStartError::kUnsupportedScheme},
      {"file:///etc/passwd", HttpStartError::kUnsupportedScheme},
      {"javascript:alert(1)", HttpStartError::kUnsupportedScheme},
      {"", HttpStartError::kInvalidUrl},
      {"127.0.0.1/x", HttpStartError::kInvalidUrl},
      {"http://", HttpStartError::kInvalidUrl},
      {"http://exa mple.com/", HttpStartError::kInvalidUrl},
      {"HTTPS://example.com/", HttpStartError::kOk},
      {"http://127.0.0.1:8/a?b=c", HttpStartError::kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(validate_http_url(c.url), c.error) << c.url;

  HttpClient client;
  LogCapture log;
  HttpStartError error = HttpStartError::kOk;
  bool called = false;
  // A refused start returns id 0, which no running request has, and reports why through the last
  // argument. It leaves nothing active and never calls back, so callers must check the id instead
  // of waiting.
  EXPECT_EQ(client.start(
                "ftp://127.0.0.1/", {}, [&](HttpResponse&) { called = true; }, &error),
            0u);
  EXPECT_EQ(error, HttpStartError::kUnsupportedScheme);
  EXPECT_EQ(client.active_count(), 0);
  client.poll();
  EXPECT_FALSE(called);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(HttpClientTest, CancelAndRequestsStartedFromACallback) {
  LocalHttpServer server(routes);
  HttpClient client;
  bool cancelled_called = false;
  uint64_t id =
      client.start(server.url("/ok"), {}, [&](HttpResponse&) { cancelled_called = true; });
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(client.cancel(id));
  // The id is spent after the first cancel, so cancelling again reports false and does no harm.
  EXPECT_FALSE(client.cancel(id));

  // A callback starts the next request; it completes on a later poll.
  std::vector<int> statuses;
  client.start(server.url("/missing"), {}, [&](HttpResponse& first) {
    statuses.push_back(first.status);
    // Runs inside poll(), so the client must accept a new request while it is still delivering a
    // finished one.
    client.start(server.url("/ok"), {},
                 [&](HttpResponse& second) { statuses.push_back(second.status); });
  });
  auto start = Clock::now();
  while (statuses.size() < 2 && Clock::now() - start < std::chrono::seconds(20)) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The order shows that the second request completed after the first; the cancelled one, polled
  // over the same time, stays silent.
  EXPECT_EQ(statuses, (std::vector<int>{404, 200}));
  EXPECT_FALSE(cancelled_called);
  EXPECT_EQ(client.active_count(), 0);
}

}  // namespace engine
