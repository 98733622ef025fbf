#include <gtest/gtest.h>

#include "engine/os/http_client.h"

namespace engine {
namespace {

TEST(UrlForLogTest, KeepsOnlySchemeAndHost) {
  struct Case {
    const char* url;
    const char* logged;
  } cases[] = {
      {"https://store.example.com/app/123?token=secret", "https://store.example.com"},
      {"http://user:pass@host:8080/path#frag", "http://host:8080"},
      {"https://host", "https://host"},
      {"ftp://host/file", "ftp://host"},
      {"no scheme at all?key=1", "(a link without a scheme)"},
  };
  for (auto& c : cases) EXPECT_EQ(url_for_log(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace engine
