#pragma once
// Conversion between Variant and nlohmann's ordered_json, for code that already works with
// nlohmann values. Include only from .cpp files: nlohmann/json.hpp is slow to compile.
#include <nlohmann/json.hpp>

#include "engine/core/variant.h"

namespace engine {

// Same forms as to_json_text (see json.h); values nested deeper than kJsonMaxDepth become null
// with an error in the log.
nlohmann::ordered_json to_json_value(const Variant& value);
// Same rules as parse_json; deeper nesting than kJsonMaxDepth becomes null with a logged error.
Variant from_json_value(const nlohmann::ordered_json& value);

}  // namespace engine
