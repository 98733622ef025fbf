#pragma once
// A node that makes one HTTP request at a time and reports it on the main loop:
//   if (req->request(url) == HttpStartError::kOk) {
//     auto [result, status, headers, body] = co_await req->request_completed;
//   }
// The transfer moves once a frame while the node is in a tree (also while the tree is paused).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/os/http_client.h"

namespace engine {

class HttpRequest : public Node {
 public:
  HttpRequest() : Node("HttpRequest") {}
  // Cancels a running request; nothing is reported.
  ~HttpRequest() override;

  // Starts a request. A start error is returned (and logged) at once and nothing is reported
  // later; otherwise request_completed follows on a later frame, never inside this call.
  HttpStartError request(const std::string& url, std::vector<std::string> headers = {},
                         HttpMethod method = HttpMethod::kGet, std::string body = {});
  // Stops the running request without a report.
  void cancel_request();
  bool is_requesting() const { return _id != 0; }

  int64_t body_size_limit = 8 << 20;  // bytes; a larger body ends in kBodySizeLimitExceeded
  double timeout = 0.0;               // seconds; 0 waits as long as the server keeps sending
  int max_redirects = 8;

  // result, status code, header lines, body.
  Signal<HttpResult, int, const std::vector<std::string>&, const std::vector<uint8_t>&>
      request_completed;

  void _exit_tree() override;

 private:
  uint64_t _id = 0;
};

}  // namespace engine
