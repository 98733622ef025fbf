/*
 * Converts bytes to base64 text and back through libsodium, using one variant for both directions
 * so that encoded text can be decoded again.
 */
#include "engine/os/base64.h"

#include <sodium.h>

namespace engine {

namespace {
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
}

std::string base64_encode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return "";
  // The encoded length includes the terminating zero.
  size_t len = sodium_base64_encoded_len(bytes.size(), kVariant);
  std::string out(len, '\0');
  sodium_bin2base64(out.data(), len, bytes.data(), bytes.size(), kVariant);
  out.resize(len - 1);
  return out;
}

std::string base64_encode(std::string_view bytes) {
  return base64_encode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> base64_decode(std::string_view text) {
  // Four characters give at most three bytes; the extra 3 covers the rounded-down division.
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  size_t out_len = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at a foreign character without failing, so the end must
  // be compared too.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &out_len, &end,
                        kVariant) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(out_len);
  return out;
}

}  // namespace engine
