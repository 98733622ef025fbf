/*
 * Ties transfers of the shared HttpClient to the life of a scene node. A request stores the
 * transfer's id in the node, and a process item in the tree polls the client until no transfer is
 * active. When the transfer ends, its callback finds the node through a weak reference, clears the
 * id and emits the signal. Leaving the tree or destroying the node cancels the transfer.
 */
#include "engine/os/http_request.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {

// Polls the shared client once a frame while any transfer runs; one per tree, dropped by the
// tree when idle (or with the tree).
class HttpPollItem : public TreeProcessItem {
 public:
  bool tree_process(double, bool) override {
    HttpClient& client = HttpClient::shared();
    client.poll();
    // Read after poll(), so a request started from a completion handler keeps the item alive.
    return client.active_count() > 0;
  }
};

// Weak, so it expires when the tree drops the item and the next request adds a new one.
std::weak_ptr<HttpPollItem> g_poll_item;
const SceneTree* g_poll_tree = nullptr;

void ensure_polled(SceneTree* tree) {
  auto item = g_poll_item.lock();
  // The lock is tested first: the stored tree pointer means something only while the item exists,
  // and it is compared but never followed.
  if (item && g_poll_tree == tree) return;
  item = std::make_shared<HttpPollItem>();
  tree->add_process_item(item);
  g_poll_item = item;
  g_poll_tree = tree;
}

}  // namespace

HttpRequest::~HttpRequest() {
  cancel_request();
}

void HttpRequest::_exit_tree() {
  // Out of the tree nothing polls it: a request cannot outlive its place.
  cancel_request();
}

// Does nothing without a running request, so calling it from both _exit_tree and the destructor
// does no harm.
void HttpRequest::cancel_request() {
  if (_id == 0) return;
  HttpClient::shared().cancel(_id);
  _id = 0;
}

HttpStartError HttpRequest::request(const std::string& url, std::vector<std::string> headers,
                                    HttpMethod method, std::string body) {
  if (_id != 0) {
    log_error("HTTP request to %s not started: %s", url_for_log(url),
              http_start_error_string(HttpStartError::kBusy));
    return HttpStartError::kBusy;
  }
  SceneTree* tree = get_tree();
  if (!tree) {
    log_error("HTTP request to %s not started: %s", url_for_log(url),
              http_start_error_string(HttpStartError::kNotInTree));
    return HttpStartError::kNotInTree;
  }
  HttpRequestOptions options;
  options.method = method;
  options.headers = std::move(headers);
  options.body = std::move(body);
  options.body_size_limit = body_size_limit;
  options.timeout = timeout;
  options.max_redirects = max_redirects;
  // The callback may outlast the node, so it must not hold a plain pointer to it.
  Weak<HttpRequest> self(this);
  HttpStartError error = HttpStartError::kOk;
  uint64_t id = HttpClient::shared().start(
      url, options,
      [self](HttpResponse& r) {
        HttpRequest* node = self.get();
        if (!node) return;
        // Cleared before emitting, so a handler can call request() on the same node without
        // getting kBusy.
        node->_id = 0;
        if (r.result != HttpResult::kSuccess) {
          log_info("HTTP request failed (%s): %s", http_result_string(r.result), r.error);
        }
        node->request_completed.emit(r.result, r.status, r.headers, r.body);
      },
      &error);
  // start() has already logged the reason, and no id is stored, so the node stays free for another
  // request.
  if (id == 0) return error;
  _id = id;
  ensure_polled(tree);
  return HttpStartError::kOk;
}

}  // namespace engine
