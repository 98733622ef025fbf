#include "engine/os/http_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "local_http_server.h"

namespace engine {

namespace {

using engine::testing::LocalHttpServer;

struct Completed {
  HttpResult result;
  int status;
  std::vector<std::string> headers;
  std::vector<uint8_t> body;
};

Task<> fetch(HttpRequest* req, std::string url, std::optional<Completed>* out,
             HttpStartError* start) {
  *start = req->request(url);
  if (*start != HttpStartError::kOk) co_return;
  auto [result, status, headers, body] = co_await req->request_completed;
  *out = Completed{result, status, std::move(headers), std::move(body)};
}

class HttpRequestTest : public ::testing::Test {
 protected:
  // Frames of real time: the server answers in its own thread.
  bool run_until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      tree.step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  SceneTree tree;
};

std::string routes(const std::string& path) {
  if (path == "/page") return LocalHttpServer::reply(200, "OK", "<span>1.2.3</span>");
  if (path == "/missing") return LocalHttpServer::reply(404, "Not Found", "");
  if (path == "/avatar") return LocalHttpServer::reply(302, "Found", "");
  if (path == "/big") return LocalHttpServer::reply(200, "OK", std::string(5000, 'z'));
  return "";
}

}  // namespace

TEST_F(HttpRequestTest, CompletesOnALaterFrameWithTheResponse) {
  LocalHttpServer server(routes);
  auto* req = tree.get_root()->add_new_child<HttpRequest>();
  std::optional<Completed> got;
  HttpStartError start;
  Task<> t = fetch(req, server.url("/page"), &got, &start);
  ASSERT_EQ(start, HttpStartError::kOk);
  EXPECT_FALSE(got);  // never inside request()
  EXPECT_TRUE(req->is_requesting());
  // Busy until it completes.
  LogCapture log;
  EXPECT_EQ(req->request(server.url("/page")), HttpStartError::kBusy);
  ASSERT_TRUE(run_until([&] { return got.has_value(); }));
  EXPECT_EQ(got->result, HttpResult::kSuccess);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(std::string(got->body.begin(), got->body.end()), "<span>1.2.3</span>");
  EXPECT_FALSE(req->is_requesting());

  // The same node serves the next request; statuses and empty bodies come through as they are.
  struct Case {
    const char* path;
    int status;
  } cases[] = {{"/missing", 404}, {"/avatar", 302}};
  for (const auto& c : cases) {
    got.reset();
    Task<> again = fetch(req, server.url(c.path), &got, &start);
    ASSERT_TRUE(run_until([&] { return got.has_value(); })) << c.path;
    EXPECT_EQ(got->result, HttpResult::kSuccess);
    EXPECT_EQ(got->status, c.status);
    EXPECT_TRUE(got->body.empty());
  }
}

TEST_F(HttpRequestTest, FailuresAreReportedAndNeverHang) {
  LocalHttpServer server(routes);
  auto* req = tree.get_root()->add_new_child<HttpRequest>();
  std::optional<Completed> got;
  HttpStartError start;

  Task<> closed = fetch(req, "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()),
                        &got, &start);
  ASSERT_EQ(start, HttpStartError::kOk);
  ASSERT_TRUE(run_until([&] { return got.has_value(); }));
  EXPECT_EQ(got->result, HttpResult::kCantConnect);

  got.reset();
  req->body_size_limit = 1024;
  Task<> big = fetch(req, server.url("/big"), &got, &start);
  ASSERT_TRUE(run_until([&] { return got.has_value(); }));
  EXPECT_EQ(got->result, HttpResult::kBodySizeLimitExceeded);
  EXPECT_EQ(got->body.size(), 1024u);

  // A URL that is not http(s) is refused at once, and nothing is reported later.
  LogCapture log;
  got.reset();
  Task<> bad = fetch(req, "file:///etc/passwd", &got, &start);
  EXPECT_EQ(start, HttpStartError::kUnsupportedScheme);
  EXPECT_EQ(log.errors().size(), 1u);
  for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
  EXPECT_FALSE(got);
}

TEST_F(HttpRequestTest, NodeOutsideTheTreeOrFreedMidRequest) {
  LogCapture log;
  HttpRequest loose;
  EXPECT_EQ(loose.request("http://127.0.0.1:1/"), HttpStartError::kNotInTree);

  LocalHttpServer server([](const std::string&) { return std::string("HANG"); });
  auto* req = tree.get_root()->add_new_child<HttpRequest>();
  bool resumed = false;
  auto wait = [](HttpRequest* r, std::string url, bool* resumed) -> Task<> {
    if (r->request(url) != HttpStartError::kOk) co_return;
    co_await r->request_completed;
    *resumed = true;
  };
  Task<> t = wait(req, server.url("/slow"), &resumed);
  tree.step(1.0 / 60);
  EXPECT_EQ(HttpClient::shared().active_count(), 1);
  // Freeing the node ends the transfer and the task that waited on it.
  req->queue_free();
  tree.step(1.0 / 60);
  EXPECT_EQ(HttpClient::shared().active_count(), 0);
  for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
  EXPECT_FALSE(resumed);
}

}  // namespace engine
