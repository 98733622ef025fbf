/*
 * Joins whole-file reading and atomic writing to the JSON parser, turning a failure into an empty
 * result or an Error plus a log line; a missing file is the one failure that stays silent.
 */
#include "engine/io/json_file.h"

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

std::optional<Variant> load_json_file(const std::string& path, Error* error) {
  Error err = Error::kOk;
  auto text = read_file(path, &err);
  if (!text) {
    if (err != Error::kFileNotFound) log_error("Failed to read %s: %s", path, error_string(err));
    if (error) *error = err;
    return std::nullopt;
  }
  std::string message;
  auto value = parse_json(*text, &message);
  if (!value) {
    log_error("Failed to parse JSON in %s: %s", path, message);
    if (error) *error = Error::kParseError;
    return std::nullopt;
  }
  if (error) *error = Error::kOk;
  return value;
}

Dictionary load_json_object(const std::string& path, Error* error) {
  Error err = Error::kOk;
  auto value = load_json_file(path, &err);
  // A failed load has already set err and left value empty. The text [1] loads well and becomes
  // kInvalidData only here.
  if (value && !value->is_dictionary()) {
    log_error("Expected a JSON object in %s, got %s", path, value->type_name());
    err = Error::kInvalidData;
  }
  if (error) *error = err;
  // err is kOk only when value holds a dictionary, so an empty value is never read.
  return err == Error::kOk ? value->as_dictionary() : Dictionary();
}

Dictionary parse_json_object_logged(std::string_view text, const std::string& what) {
  std::string message;
  Dictionary dict = parse_json_object(text, &message);
  // The message, not the returned dictionary, tells failure: {} is valid and empty too.
  if (!message.empty()) log_error("Invalid JSON object in %s: %s", what, message);
  return dict;
}

Error save_json_file(const std::string& path, const Variant& value, bool pretty) {
  Error err = write_file_atomic(path, to_json_text(value, pretty));
  if (err != Error::kOk) log_error("Failed to write %s: %s", path, error_string(err));
  return err;
}

}  // namespace engine
