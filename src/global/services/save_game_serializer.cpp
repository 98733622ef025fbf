#include "global/services/save_game_serializer.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/core/log.h"

namespace app {

void SaveReader::fail(const std::string& what) {
  if (_error.empty()) _error = engine::format("line %d: %s", _line, what);
}

std::string SaveReader::line() {
  if (!ok()) return {};
  if (_file.eof_reached()) {
    ++_line;
    fail("missing");
    return {};
  }
  ++_line;
  return _file.get_line();
}

std::optional<int64_t> SaveReader::parse_int(const std::string& text, int64_t lo, int64_t hi) {
  const char* s = text.c_str();
  if (*s == '\0' || std::isspace(static_cast<unsigned char>(*s))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return std::nullopt;
  return v;
}

int64_t SaveReader::int_line(int64_t lo, int64_t hi) {
  std::string t = line();
  if (!ok()) return lo;
  auto v = parse_int(t, lo, hi);
  if (!v) {
    fail(engine::format("\"%s\" is not a number in %lld..%lld", t.substr(0, 32), (long long)lo,
                        (long long)hi));
    return lo;
  }
  return *v;
}

std::vector<int64_t> SaveReader::int_csv(int count, int64_t lo, int64_t hi) {
  std::string t = line();
  std::vector<int64_t> out;
  if (!ok()) return out;
  if (t.empty() && count <= 0) return out;  // an empty list
  size_t start = 0;
  while (true) {
    size_t comma = t.find(',', start);
    std::string field =
        t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto v = parse_int(field, lo, hi);
    if (!v) {
      fail(engine::format("\"%s\" is not a number in %lld..%lld", field.substr(0, 32),
                          (long long)lo, (long long)hi));
      return {};
    }
    out.push_back(*v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (count >= 0 && int(out.size()) != count) {
    fail(engine::format("%d fields where %d belong", int(out.size()), count));
    return {};
  }
  return out;
}

bool SaveReader::at_end() {
  while (!_file.eof_reached()) {
    ++_line;
    if (!_file.get_line().empty()) return false;
  }
  return true;
}

}  // namespace app
