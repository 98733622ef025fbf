#pragma once
// Shared by the fuzz targets: the invariant check, a scratch user folder and the first byte
// that picks the reader of a target with several.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/io/paths.h"

namespace fuzz {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A fresh folder behind user:// for the whole run (in memory where /dev/shm exists), removed at
// exit. Every reader of user files reads from it.
inline const std::string& scratch_user_dir() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "zelq-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    engine::set_user_dir(tmpl);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(engine::user_dir(), ec);
    });
    return tmpl;
  }();
  return dir;
}

// Writes `bytes` to user://<name> (folders made as needed).
inline void put_user_file(const std::string& name, std::string_view bytes) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(scratch_user_dir()) / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));
}

inline void remove_user_file(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(scratch_user_dir()) / name, ec);
}

// Runs the reader the first byte picks ('0' the first, '1' the next, ..., any byte picks one) on
// the rest of the input.
using Reader = void (*)(std::string_view rest);
inline void run_picked(const uint8_t* data, size_t size, std::initializer_list<Reader> readers) {
  if (size == 0) return;
  const unsigned which = unsigned(uint8_t(data[0] - '0')) % readers.size();
  readers.begin()[which](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
}

}  // namespace fuzz
