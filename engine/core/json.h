#pragma once
// JSON text to and from Variant, without exceptions.
//
// Reading: objects become Dictionaries in the text's key order (a repeated key keeps its first
// place and its last value), arrays become Arrays, integers stay int64 (4294967295 reads back as
// an integer), integers beyond int64 become floats, numbers with a fraction or exponent are
// floats. Text that is not valid JSON, not valid UTF-8, or nested deeper than kJsonMaxDepth gives
// nullopt and an error message; nothing throws.
//
// Writing: Dictionary key order is kept; non-string keys are written as their to_string() text.
// Kinds JSON lacks have these forms (Variant::as_vector2/as_vector2i/as_rect2/as_color read them
// back):
//   Vector2, Vector2i  [x, y]
//   Rect2              [x, y, width, height]
//   Color              "#rrggbbaa" (8 bits per channel)
//   object reference   null
// NaN and infinite floats are written as null. Invalid UTF-8 in strings is replaced by U+FFFD.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace engine {

constexpr int kJsonMaxDepth = 512;

// pretty: two-space indentation, one member per line.
std::string to_json_text(const Variant& value, bool pretty = false);

std::optional<Variant> parse_json(std::string_view text, std::string* error = nullptr);

// The top-level object, or an empty Dictionary when the text is not valid JSON or not an object
// (error says which); the caller decides whether to log it.
Dictionary parse_json_object(std::string_view text, std::string* error = nullptr);

}  // namespace engine
