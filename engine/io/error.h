#pragma once
// Error codes of file, configuration and resource operations, with a text for the log.
namespace engine {

enum class Error {
  kOk = 0,
  kFileNotFound,  // the file (or folder) does not exist
  kCantOpen,      // it exists but cannot be opened (permissions, a folder where a file was asked)
  kCantRead,      // reading failed part way
  kCantWrite,     // writing, flushing or replacing failed; the old file is untouched
  kCantCreate,    // a folder could not be made
  kInvalidPath,   // an empty path or one that leaves its root ("user://../x")
  kParseError,    // the text is not in the expected format
  kInvalidData,   // well formed but not what was asked (a JSON array where an object belongs)
  kUnauthorized,  // an encrypted file with a wrong password or changed bytes
  kAlreadyExists,
  kUnavailable,  // no such loader, locale or other named thing
};

const char* error_string(Error error);

}  // namespace engine
