/*
 * Checks base64 in both directions with known pairs and all 256 byte values, then feeds the
 * decoder malformed text, which gives an empty result.
 */
#include "engine/os/base64.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Base64Test, EncodesStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(base64_encode(std::string_view(plain)), encoded);
    auto back = base64_decode(encoded);
    ASSERT_TRUE(back) << encoded;
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
}

TEST(Base64Test, BinaryRoundTripsAndBadTextIsRefused) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(uint8_t(255 - i));
  std::string text = base64_encode(bytes);
  EXPECT_EQ(
      text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);
  EXPECT_EQ(base64_decode(text), bytes);
  // In order: a character outside the alphabet, a length that isn't a multiple of four, text after
  // the padding, and a space inside.
  for (const char* bad : {"Zm9v!", "Zg=", "Zm9vYg=x", "Zm 9v"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

}  // namespace engine
