/*
 * Points the user folder at a unique temporary directory for as long as the object lives; the
 * fixture holds one as a member, so it exists before SetUp and goes after TearDown.
 */
#pragma once
// A fresh user:// folder for one test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/paths.h"

namespace engine::testing_io {

class TempUserDir {
 public:
  TempUserDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "io_test_XXXXXX").string();
    // mkdtemp fills in the name in place; on null, _dir stays empty and the destructor removes
    // nothing.
    char* made = ::mkdtemp(tmpl.data());
    if (made) _dir = made;
    set_user_dir(_dir);
  }
  ~TempUserDir() {
    set_user_dir("");
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
  }
  TempUserDir(const TempUserDir&) = delete;
  TempUserDir& operator=(const TempUserDir&) = delete;
  const std::string& path() const { return _dir; }

 private:
  std::string _dir;
};

class UserDirTest : public ::testing::Test {
 protected:
  TempUserDir user;
};

}  // namespace engine::testing_io
