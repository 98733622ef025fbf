#pragma once
// HTTP over libcurl's multi interface, driven without blocking by poll() once a frame.
// Only http and https, TLS peers verified, response bodies capped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a request ended. The numbers appear in logs; keep them stable.
enum class HttpResult {
  kSuccess = 0,
  kCantConnect = 2,
  kCantResolve = 3,
  kConnectionError = 4,
  kTlsHandshakeError = 5,
  kNoResponse = 6,
  kBodySizeLimitExceeded = 7,
  kRequestFailed = 9,
  kRedirectLimitReached = 12,
  kTimeout = 13,
};
const char* http_result_string(HttpResult result);

// Why a request could not start.
enum class HttpStartError {
  kOk = 0,
  kInvalidUrl,         // not a URL, or no host
  kUnsupportedScheme,  // anything but http and https
  kBusy,               // the node already has a request running
  kCantStart,          // the HTTP library refused the transfer
  kNotInTree,          // a request node polls with its tree: it must be inside one
};
const char* http_start_error_string(HttpStartError error);

enum class HttpMethod { kGet, kHead, kPost, kPut, kDelete, kPatch };

struct HttpRequestOptions {
  HttpMethod method = HttpMethod::kGet;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  int64_t body_size_limit = 8 << 20;  // bytes of response body; -1 for no cap
  double timeout = 0.0;               // seconds for the whole transfer; 0 for none
  int max_redirects = 8;              // 0 returns a redirect as it is
};

struct HttpResponse {
  HttpResult result = HttpResult::kRequestFailed;
  int status = 0;                    // the final response's status, 0 when none came
  std::vector<std::string> headers;  // the final response's header lines, "Name: value"
  std::vector<uint8_t> body;         // when the cap was hit: the first body_size_limit bytes
  std::string error;                 // the HTTP library's text for a failure
};

// Checks that a URL is http(s) with a host.
HttpStartError validate_http_url(const std::string& url);

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse&)>;
  HttpClient();
  // Abandons running transfers without calling their callbacks.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client that request nodes share.
  static HttpClient& shared();

  // Starts a transfer; its callback runs inside a later poll(). Returns its id (> 0), or 0 with
  // the reason in *error (also logged).
  uint64_t start(const std::string& url, const HttpRequestOptions& options, Callback done,
                 HttpStartError* error = nullptr);
  // Stops a transfer; its callback is not run. False when it is unknown or already done.
  bool cancel(uint64_t id);
  // Moves data and runs the callbacks of finished transfers; never blocks. Returns how many
  // finished. Callbacks may start and cancel transfers.
  int poll();
  int active_count() const;

 private:
  struct Transfer;
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Scheme and host only: paths and queries of links may carry tokens, which stay out of logs.
std::string url_for_log(const std::string& url);

}  // namespace engine
