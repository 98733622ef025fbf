/*
 * Runs one fetch on the caller's request node and reports how far it got: start_error tells why it
 * did not start, and started marks that the other fields come from a finished request.
 */
#include "global/services/http_fetch.h"

namespace app {

engine::Task<HttpFetchResult> http_fetch_async(engine::HttpRequest& request, std::string url) {
  HttpFetchResult out;
  out.start_error = engine::validate_http_url(url);
  if (out.start_error != engine::HttpStartError::kOk) co_return out;
  // One request at a time per node: queue behind a running one.
  while (request.is_requesting()) co_await request.request_completed;
  // Checked after the wait, during which the node may have left the tree.
  if (!request.is_inside_tree()) {
    out.start_error = engine::HttpStartError::kNotInTree;
    co_return out;
  }
  out.start_error = request.request(url);
  if (out.start_error != engine::HttpStartError::kOk) co_return out;
  out.started = true;
  auto [result, status, headers, body] = co_await request.request_completed;
  out.result = result;
  out.status = status;
  out.body = std::move(body);
  co_return out;
}

}  // namespace app
