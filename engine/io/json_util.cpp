#include "engine/io/json_util.h"

namespace engine {

std::optional<nlohmann::ordered_json> parse_ordered_json(std::string_view text,
                                                         std::string* error) {
  // The callback-free, exception-free parse gives a discarded value on any error.
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) {
    if (error) *error = "invalid JSON";
    return std::nullopt;
  }
  if (error) error->clear();
  return value;
}

std::string dump_json(const nlohmann::ordered_json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
