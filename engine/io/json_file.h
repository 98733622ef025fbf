#pragma once
// JSON files as Variants. Nothing throws; failures are logged and give empty results.
// (Code that works with nlohmann values directly uses engine/io/json_util.h.)
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/variant.h"
#include "engine/io/error.h"

namespace engine {

// The parsed value; nullopt when the file is missing (kFileNotFound, not logged) or unreadable or
// not JSON (logged, kParseError).
std::optional<Variant> load_json_file(const std::string& path, Error* error = nullptr);
// The top-level object, or an empty Dictionary when the file is missing (not logged), unreadable,
// not JSON or not an object (logged; kInvalidData for a valid non-object).
Dictionary load_json_object(const std::string& path, Error* error = nullptr);
// Parses text that must hold an object; an error or a non-object gives an empty Dictionary and an
// error line naming `what` (a path or a description).
Dictionary parse_json_object_logged(std::string_view text, const std::string& what);
// Writes compact (or 2-space indented) JSON atomically.
Error save_json_file(const std::string& path, const Variant& value, bool pretty = false);

}  // namespace engine
