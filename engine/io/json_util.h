#pragma once
// nlohmann JSON without exceptions, for code that needs ordered_json (formats whose key order
// matters). Include only from .cpp files: nlohmann/json.hpp is slow to compile.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// nullopt (and the reason in `error`) for text that is not JSON.
std::optional<nlohmann::ordered_json> parse_ordered_json(std::string_view text,
                                                         std::string* error = nullptr);
// indent < 0: compact; otherwise that many spaces per level. Invalid UTF-8 is replaced.
std::string dump_json(const nlohmann::ordered_json& value, int indent = -1);
inline std::string dump_json_pretty(const nlohmann::ordered_json& value) {
  return dump_json(value, 2);
}

}  // namespace engine
