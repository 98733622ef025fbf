/*
 * Reads a text save line by line and holds each number to a range the caller gives. The first
 * failure sticks: after it the line readers take nothing more from the file and return the lower
 * bound, nullopt or an empty vector. Such a value looks like real data, so a caller must check for
 * failure before using what it read.
 */
#include "global/services/save_game_serializer.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace app {

// Only the first reason is kept, since later ones may just follow from it.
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
  // strtoll would skip leading spaces and accept them, so they are refused first.
  if (*s == '\0' || std::isspace(static_cast<unsigned char>(*s))) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it; a stale value would refuse a good number.
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  // The whole string, so a NUL byte inside the line does not end the number early.
  if (errno != 0 || end != s + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<double> SaveReader::parse_decimal(const std::string& text, double lo, double hi) {
  // Plain decimal notation only: no spaces, hex, "inf" or "nan" (and no NUL byte).
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' &&
        c != 'e' && c != 'E')
      return std::nullopt;
  double v = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading plus: "1e+5" parses, "+1.5" is refused.
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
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

// Blank lines are skipped but counted. Nullopt means either the end of the file or a bad number;
// only the latter records a failure.
std::optional<int64_t> SaveReader::optional_int_line(int64_t lo, int64_t hi) {
  if (!ok()) return std::nullopt;
  while (!_file.eof_reached()) {
    ++_line;
    std::string t = _file.get_line();
    if (t.empty()) continue;
    auto v = parse_int(t, lo, hi);
    if (!v)
      fail(engine::format("\"%s\" is not a number in %lld..%lld", t.substr(0, 32), (long long)lo,
                          (long long)hi));
    return v;
  }
  return std::nullopt;
}

double SaveReader::decimal_line(double lo, double hi) {
  std::string t = line();
  if (!ok()) return lo;
  auto v = parse_decimal(t, lo, hi);
  if (!v) {
    fail(engine::format("\"%s\" is not a number in %g..%g", t.substr(0, 32), lo, hi));
    return lo;
  }
  return *v;
}

// A negative count accepts one or more fields, or an empty line as no fields. With "1,2," the last
// field is empty, which both parsers refuse.
template <typename T, typename Parse>
std::vector<T> SaveReader::csv(int count, const char* range, Parse parse) {
  std::string t = line();
  std::vector<T> out;
  if (!ok()) return out;
  if (t.empty() && count <= 0) return out;  // an empty list
  size_t start = 0;
  while (true) {
    size_t comma = t.find(',', start);
    std::string field =
        t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto v = parse(field);
    if (!v) {
      fail(engine::format("\"%s\" is not a number in %s", field.substr(0, 32), range));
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

std::vector<int64_t> SaveReader::int_csv(int count, int64_t lo, int64_t hi) {
  const std::string range = engine::format("%lld..%lld", (long long)lo, (long long)hi);
  return csv<int64_t>(count, range.c_str(),
                      [&](const std::string& f) { return parse_int(f, lo, hi); });
}

std::vector<double> SaveReader::decimal_csv(int count, double lo, double hi) {
  const std::string range = engine::format("%g..%g", lo, hi);
  return csv<double>(count, range.c_str(),
                     [&](const std::string& f) { return parse_decimal(f, lo, hi); });
}

// Consumes lines as it looks, so call it after the last read; trailing blank lines still count as
// the end.
bool SaveReader::at_end() {
  while (!_file.eof_reached()) {
    ++_line;
    if (!_file.get_line().empty()) return false;
  }
  return true;
}

}  // namespace app
