#pragma once
// One GET through a request node, awaited, for the services that download from links they are
// given (the store page, avatars). Links that are not http or https never start, and nothing
// here logs the link: an avatar link is account data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/os/http_request.h"

namespace app {

struct HttpFetchResult {
  bool started = false;
  engine::HttpStartError start_error = engine::HttpStartError::kOk;
  engine::HttpResult result = engine::HttpResult::kRequestFailed;
  int status = 0;
  std::vector<uint8_t> body;

  // A completed request with a 2xx or 3xx status and a body.
  bool ok() const {
    return started && result == engine::HttpResult::kSuccess && status >= 200 && status < 400 &&
           !body.empty();
  }
};

// Waits until the node is free, then requests `url` with the node's timeout and body cap. Ends at
// once (not started) when the link is not http(s) or the node is outside the tree.
engine::Task<HttpFetchResult> http_fetch_async(engine::HttpRequest& request, std::string url);

}  // namespace app
