#pragma once
// Base64 (standard alphabet, padded) for pictures handed to share plugins as text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64_encode(std::span<const uint8_t> bytes);
std::string base64_encode(std::string_view bytes);
// Nothing for text that is not valid padded base64 (whitespace is not skipped).
std::optional<std::vector<uint8_t>> base64_decode(std::string_view text);

}  // namespace engine
