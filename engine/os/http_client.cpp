/*
 * Runs HTTP transfers on one libcurl multi handle that advances when poll() is called. start()
 * checks the URL, sets up a Transfer and puts it in the active list; libcurl then fills its
 * response through the body and header functions while poll() drives the handle. Finished
 * transfers move to a second list before their callbacks run, so those callbacks can start or
 * cancel others without disturbing the loop. A transfer's id stays valid for cancel() until its
 * callback begins.
 */
#include "engine/os/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace engine {

const char* http_result_string(HttpResult r) {
  switch (r) {
    case HttpResult::kSuccess:
      return "success";
    case HttpResult::kCantConnect:
      return "can't connect";
    case HttpResult::kCantResolve:
      return "can't resolve host";
    case HttpResult::kConnectionError:
      return "connection error";
    case HttpResult::kTlsHandshakeError:
      return "TLS handshake error";
    case HttpResult::kNoResponse:
      return "no response";
    case HttpResult::kBodySizeLimitExceeded:
      return "body size limit exceeded";
    case HttpResult::kRequestFailed:
      return "request failed";
    case HttpResult::kRedirectLimitReached:
      return "redirect limit reached";
    case HttpResult::kTimeout:
      return "timeout";
  }
  return "unknown";
}

const char* http_start_error_string(HttpStartError e) {
  switch (e) {
    case HttpStartError::kOk:
      return "ok";
    case HttpStartError::kInvalidUrl:
      return "invalid URL";
    case HttpStartError::kUnsupportedScheme:
      return "only http and https URLs are allowed";
    case HttpStartError::kBusy:
      return "a request is already running";
    case HttpStartError::kCantStart:
      return "the request could not be started";
    case HttpStartError::kNotInTree:
      return "the request node is not inside a scene tree";
  }
  return "unknown";
}

namespace {

// curl_global_init must run before other libcurl use. Both the client's constructor and
// validate_http_url come through here, as a URL may be checked before a client exists.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The cap is tested first because libcurl reports an aborted body as a mere write error, which
// would otherwise end up as kRequestFailed.
HttpResult map_result(CURLcode code, bool cap_hit) {
  if (cap_hit) return HttpResult::kBodySizeLimitExceeded;
  switch (code) {
    case CURLE_OK:
      return HttpResult::kSuccess;
    case CURLE_COULDNT_CONNECT:
      return HttpResult::kCantConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpResult::kCantResolve;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::kTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return HttpResult::kTlsHandshakeError;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpResult::kRedirectLimitReached;
    case CURLE_GOT_NOTHING:
      return HttpResult::kNoResponse;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpResult::kBodySizeLimitExceeded;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpResult::kConnectionError;
    default:
      return HttpResult::kRequestFailed;
  }
}

}  // namespace

// Checks the scheme by hand before libcurl parses the rest, so a well-formed foreign scheme is
// told apart from a malformed URL. "mailto:x" gives kUnsupportedScheme and ":x" gives kInvalidUrl.
// A bare "localhost:80" also gives kUnsupportedScheme, because the text before the colon reads as
// a scheme.
HttpStartError validate_http_url(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return HttpStartError::kInvalidUrl;
  std::string scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return HttpStartError::kInvalidUrl;
  for (char& c : scheme) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return HttpStartError::kInvalidUrl;
    // Schemes ignore case, so "HTTPS" passes the comparison below.
    c = char(std::tolower(u));
  }
  if (scheme != "http" && scheme != "https") return HttpStartError::kUnsupportedScheme;
  global_init();
  CURLU* u = curl_url();
  if (!u) return HttpStartError::kCantStart;
  HttpStartError result = HttpStartError::kOk;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    result = HttpStartError::kInvalidUrl;
  } else {
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
      result = HttpStartError::kInvalidUrl;
    }
    // The host string belongs to the caller once fetched; curl_free accepts null, which covers a
    // failed fetch.
    curl_free(host);
  }
  curl_url_cleanup(u);
  return result;
}

// One request with everything libcurl points into while it runs. It lives behind a unique_ptr so
// that its address stays the same when it moves from one list to the other.
struct HttpClient::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Callback done;
  HttpResponse response;
  int64_t cap = -1;
  bool cap_hit = false;
  char error[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. A handle that was added
  // to the multi handle must be removed from it before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    auto& body = t->response.body;
    // A body of exactly cap bytes is accepted. With cap = 10, 8 bytes stored and 5 arriving, 13 >
    // 10 leaves room = 2, so the body ends at 10 bytes and the transfer stops. A negative cap
    // skips the test.
    if (t->cap >= 0 && int64_t(body.size() + n) > t->cap) {
      size_t room = size_t(t->cap) - body.size();
      body.insert(body.end(), data, data + room);
      t->cap_hit = true;
      return 0;  // aborts the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // libcurl does not end header data with a zero byte, so the length must be given.
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Each response (a redirect, a 100 Continue) starts with its status line.
    if (line.rfind("HTTP/", 0) == 0) {
      t->response.headers.clear();
    } else if (!line.empty()) {
      t->response.headers.push_back(std::move(line));
    }
    // The full count must be returned even for skipped lines; any other number makes libcurl abort
    // the transfer.
    return n;
  }
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> active;
  std::vector<std::unique_ptr<Transfer>> finishing;  // done, callbacks not yet run
  uint64_t next_id = 0;
  // Set while poll() works, so that a callback calling poll() gets 0 instead of walking the
  // finishing list a second time.
  bool polling = false;
};

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
  global_init();
  _impl->multi = curl_multi_init();
  if (!_impl->multi) log_error("Failed to create the HTTP client");
}

// Handles leave the multi handle first, are then freed with their transfers, and the multi handle
// is cleaned up last, the order libcurl asks for.
HttpClient::~HttpClient() {
  for (auto& t : _impl->active) curl_multi_remove_handle(_impl->multi, t->easy);
  _impl->active.clear();
  if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

// Only sets the transfer up; the network is first touched in a later poll(). Each early return
// goes through fail, which logs the URL without its path and query, and the unique_ptr frees a
// half-built transfer.
uint64_t HttpClient::start(const std::string& url, const HttpRequestOptions& options, Callback done,
                           HttpStartError* error) {
  auto fail = [&](HttpStartError e) -> uint64_t {
    log_error("HTTP request to %s not started: %s", url_for_log(url), http_start_error_string(e));
    if (error) *error = e;
    return 0;
  };
  HttpStartError check = validate_http_url(url);
  if (check != HttpStartError::kOk) return fail(check);
  if (!_impl->multi) return fail(HttpStartError::kCantStart);

  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return fail(HttpStartError::kCantStart);
  // Incremented before use, so the first id is 1 and 0 stays free to mean failure.
  t->id = ++_impl->next_id;
  t->done = std::move(done);
  t->cap = options.body_size_limit;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have their own protocol list, which keeps a server from sending the transfer to
  // another scheme.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // The empty string offers every encoding this libcurl supports and turns on automatic decoding.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // decoded bytes count towards the cap
  curl_easy_setopt(e, CURLOPT_USERAGENT, "engine-http/1.0");
  // With 0 redirects, following is switched off and a 3xx response comes back as a success. With a
  // positive limit, exceeding it ends in kRedirectLimitReached.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.max_redirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(options.max_redirects, 0)));
  // Without an overall timeout a dead peer still cannot hold a request forever.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
  // Less than 1 byte per second for 60 seconds ends the transfer as a timeout, so a server that
  // stays silent longer than that before answering is cut off too.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
  if (options.timeout > 0) {
    // libcurl reads 0 as no timeout, hence the floor of 1: 0.0004 s would be cut to 0 ms, while
    // 1.5 s gives 1500.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, long(options.timeout * 1000.0)));
  }
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  // Lets poll() get from a finished easy handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  for (const auto& h : options.headers) {
    // On failure the append returns null and leaves the old list intact, so the list is replaced
    // only on success.
    curl_slist* next = curl_slist_append(t->headers, h.c_str());
    if (next) t->headers = next;
  }
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  switch (options.method) {
    case HttpMethod::kGet:
      break;
    case HttpMethod::kHead:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::kPost:
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      break;
    case HttpMethod::kPut:
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case HttpMethod::kDelete:
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case HttpMethod::kPatch:
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PATCH");
      break;
  }
  // POST sends its body even when empty, giving a length of 0 instead of leaving libcurl to look
  // for data elsewhere. PUT, DELETE and PATCH attach one only when there is something to send.
  if (options.method != HttpMethod::kGet && options.method != HttpMethod::kHead &&
      (!options.body.empty() || options.method == HttpMethod::kPost)) {
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it the
    // copy would stop at the first zero byte. Copying matters because the options may be gone by
    // the time poll() sends them.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, options.body.c_str());
  }
  if (curl_multi_add_handle(_impl->multi, e) != CURLM_OK) return fail(HttpStartError::kCantStart);
  uint64_t id = t->id;
  _impl->active.push_back(std::move(t));
  if (error) *error = HttpStartError::kOk;
  return id;
}

// Looks among running transfers first, then among those whose callbacks are still due in the
// current poll().
bool HttpClient::cancel(uint64_t id) {
  auto& active = _impl->active;
  for (size_t i = 0; i < active.size(); ++i) {
    if (active[i]->id != id) continue;
    curl_multi_remove_handle(_impl->multi, active[i]->easy);
    active.erase(active.begin() + long(i));
    return true;
  }
  for (auto& t : _impl->finishing) {
    if (t && t->id == id && t->done) {
      // Clears the callback and leaves the entry in place, since poll() may be walking this list
      // by index.
      t->done = nullptr;
      return true;
    }
  }
  return false;
}

// Works in two stages: gather the finished transfers from libcurl, then run their callbacks. The
// return value also counts finished transfers whose callback was canceled.
int HttpClient::poll() {
  Impl& m = *_impl;
  if (m.active.empty() || m.polling || !m.multi) return 0;
  m.polling = true;
  int running = 0;
  curl_multi_perform(m.multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    // Copied now because the message is no longer valid once its handle has been removed from the
    // multi handle.
    CURLcode code = msg->data.result;
    auto it = std::find_if(m.active.begin(), m.active.end(),
                           [t](const std::unique_ptr<Transfer>& a) { return a.get() == t; });
    if (it == m.active.end()) continue;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = int(status);
    t->response.result = map_result(code, t->cap_hit);
    if (t->response.result != HttpResult::kSuccess) {
      // The error buffer holds the more detailed text but may be empty, in which case the generic
      // text for the code is used.
      t->response.error = t->error[0] ? std::string(t->error) : curl_easy_strerror(code);
      if (t->cap_hit) t->response.error = format("body larger than %d bytes", (long long)t->cap);
    }
    curl_multi_remove_handle(m.multi, t->easy);
    m.finishing.push_back(std::move(*it));
    m.active.erase(it);
  }
  // Callbacks run after the bookkeeping, so they may start or cancel transfers.
  int finished = 0;
  for (size_t i = 0; i < m.finishing.size(); ++i) {
    Transfer* t = m.finishing[i].get();
    ++finished;
    if (t->done) {
      // Moved out and cleared before the call, so a callback that cancels its own id gets false
      // and does not destroy the function being run.
      Callback cb = std::move(t->done);
      t->done = nullptr;
      cb(t->response);
    }
  }
  m.finishing.clear();
  m.polling = false;
  return finished;
}

// Leaves out transfers waiting for their callbacks, but counts those that callbacks have just
// started.
int HttpClient::active_count() const {
  return int(_impl->active.size());
}

std::string url_for_log(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "(a link without a scheme)";
  // Searching starts after "://", whose slashes would otherwise end the host at once: for https
  // the match is at 5 and the search begins at 8. A port is kept, and with no delimiter the rest
  // of the URL counts as host.
  size_t host_end = url.find_first_of("/?#", scheme + 3);
  std::string host = url.substr(0, host_end);
  // Credentials before '@' are dropped too.
  size_t at = host.find('@', scheme + 3);
  if (at != std::string::npos) host = host.substr(0, scheme + 3) + host.substr(at + 1);
  return host;
}

}  // namespace engine
