/*
 * Maps each Error code to a fixed text for the log; the texts are literals, so callers may keep
 * the pointer and must not free it.
 */
#include "engine/io/error.h"

namespace engine {

const char* error_string(Error error) {
  switch (error) {
    case Error::kOk:
      return "OK";
    case Error::kFileNotFound:
      return "File not found";
    case Error::kCantOpen:
      return "Cannot open file";
    case Error::kCantRead:
      return "Cannot read file";
    case Error::kCantWrite:
      return "Cannot write file";
    case Error::kCantCreate:
      return "Cannot create folder";
    case Error::kInvalidPath:
      return "Invalid path";
    case Error::kParseError:
      return "Parse error";
    case Error::kInvalidData:
      return "Invalid data";
    case Error::kUnauthorized:
      return "Authentication failed (wrong password or damaged file)";
    case Error::kAlreadyExists:
      return "Already exists";
    case Error::kUnavailable:
      return "Unavailable";
  }
  // Reached only by a value outside the enumerators, such as a cast integer, so the result is
  // never null.
  return "Unknown error";
}

}  // namespace engine
