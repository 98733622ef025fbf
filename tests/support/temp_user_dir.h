/*
 * Points the engine's user directory at a uniquely named temporary folder for as long as the
 * object lives.
 */
#pragma once
// A fresh user:// folder for one test, removed afterwards.
#include <filesystem>
#include <string>

#include "engine/io/paths.h"

namespace testsupport {

class TempUserDir {
 public:
  TempUserDir() {
    auto base = std::filesystem::temp_directory_path() / "zelq-test-XXXXXX";
    std::string tmpl = base.string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer.
    char* made = mkdtemp(tmpl.data());
    _dir = made ? made : tmpl;
    engine::set_user_dir(_dir);
  }
  ~TempUserDir() {
    engine::set_user_dir("");
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  const std::string& path() const { return _dir; }
  std::string file(const std::string& rel) const { return _dir + "/" + rel; }

 private:
  std::string _dir;
};

}  // namespace testsupport
