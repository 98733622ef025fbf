#pragma once
// Base of each game's saved-game writer and reader. Readers check what they read through
// SaveReader, so a damaged file reads as "no saved game" with one error line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "engine/io/file_access.h"

namespace app {

class SaveGameSerializer {
 public:
  virtual ~SaveGameSerializer() = default;
  virtual void serialize(engine::FileAccess& file, const engine::Variant& data) {}
  // The snapshot object, or null (with last_error() saying why) when the file is not usable.
  virtual engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) { return nullptr; }
  const std::string& last_error() const { return _error; }

 protected:
  std::string _error;
};

// Checked reading of plain decimal lines and comma-separated lines. After the first failure every
// read gives a default and error() names the first problem.
class SaveReader {
 public:
  explicit SaveReader(engine::FileAccess& file) : _file(file) {}

  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }
  void fail(const std::string& what);

  std::string line();
  // One integer line within [lo, hi].
  int64_t int_line(int64_t lo, int64_t hi);
  // An integer line within [lo, hi] that a file may leave out: none when only blank lines are
  // left; a line that is there must hold such a number (else a failure, and none).
  std::optional<int64_t> optional_int_line(int64_t lo, int64_t hi);
  // A comma-separated line of integers within [lo, hi]; `count` fields exactly (any when < 0).
  std::vector<int64_t> int_csv(int count, int64_t lo, int64_t hi);
  // One decimal number line ("-12.5", "3e2") within [lo, hi]; never nan or infinite.
  double decimal_line(double lo, double hi);
  // A comma-separated line of decimal numbers within [lo, hi]; `count` as for int_csv.
  std::vector<double> decimal_csv(int count, double lo, double hi);
  // Nothing but blank lines left.
  bool at_end();
  int line_number() const { return _line; }

 private:
  std::optional<int64_t> parse_int(const std::string& text, int64_t lo, int64_t hi);
  std::optional<double> parse_decimal(const std::string& text, double lo, double hi);
  // Splits a line at commas and parses each field; empty (after fail) on a bad field or count.
  template <typename T, typename Parse>
  std::vector<T> csv(int count, const char* range, Parse parse);
  engine::FileAccess& _file;
  std::string _error;
  int _line = 0;
};

}  // namespace app
