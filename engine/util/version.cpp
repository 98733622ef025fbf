/*
 * Turns version texts into up to four numbers and a pre-release, and orders the results. try_parse
 * trims the text, cuts off the build part, then the pre-release, and reads what remains as
 * numbers; parse adds logging on failure. compare looks at validity first, then the numbers, then
 * the pre-release identifiers.
 */
#include "engine/util/version.h"

#include <cctype>
#include <climits>

#include "engine/core/log.h"

namespace engine {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Dot-separated non-empty identifiers.
bool valid_identifiers(std::string_view s) {
  if (s.empty()) return false;
  size_t start = 0;
  // Runs one past the end so that the last identifier is checked like the others: "a..b" and "a."
  // both fail on an empty one.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '.') {
      if (i == start) return false;
      start = i + 1;
    } else if (!is_identifier_char(s[i])) {
      return false;
    }
  }
  return true;
}

bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return !s.empty();
}

// Expects digits only. "010" against "9" becomes "10" against "9" and is higher by length; equal
// lengths compare as text. One digit is always kept, so "000" equals "0".
int compare_numeric_text(std::string_view a, std::string_view b) {
  // Big numbers compare without overflow: by length once leading zeros are gone.
  while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
  while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Cuts the first identifier off s: "beta.2" returns "beta" and leaves "2", and the last one leaves
// s empty, which ends the caller's loop.
std::string_view next_identifier(std::string_view& s) {
  size_t dot = s.find('.');
  std::string_view id = s.substr(0, dot);
  s = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  return id;
}

int compare_prerelease(std::string_view a, std::string_view b) {
  // No pre-release means a release, which ranks above any pre-release.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  while (!a.empty() && !b.empty()) {
    std::string_view x = next_identifier(a), y = next_identifier(b);
    bool nx = all_digits(x), ny = all_digits(y);
    int c;
    if (nx && ny)
      c = compare_numeric_text(x, y);
    else if (nx != ny)
      c = nx ? -1 : 1;
    else
      c = x.compare(y) < 0 ? -1 : (x.compare(y) > 0 ? 1 : 0);
    if (c != 0) return c;
  }
  // All shared identifiers were equal, so the text that ran out first is lower: "beta" comes
  // before "beta.1".
  if (a.empty() == b.empty()) return 0;
  return a.empty() ? -1 : 1;
}

}  // namespace

Version::Version(int major, int minor, int patch)
    : _valid(major >= 0 && minor >= 0 && patch >= 0), _parts{major, minor, patch, 0}, _count(3) {
  if (!_valid) _parts = {};
}

std::optional<Version> Version::try_parse(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);

  // Cut before looking for '-', since a build part may hold hyphens: in "1.2+a-b" the hyphen
  // starts no pre-release.
  size_t plus = text.find('+');
  if (plus != std::string_view::npos) {
    if (!valid_identifiers(text.substr(plus + 1))) return std::nullopt;
    text = text.substr(0, plus);
  }
  std::string_view pre;
  size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    pre = text.substr(dash + 1);
    if (!valid_identifiers(pre)) return std::nullopt;
    text = text.substr(0, dash);
  }

  Version v;
  size_t i = 0;
  while (true) {
    // Refuses a fifth number before it could be written past the end of _parts.
    if (v._count == kMaxParts) return std::nullopt;
    // Each pass needs a digit, which rejects an empty text, "1..2" and a trailing dot.
    if (i >= text.size() || !is_digit(text[i])) return std::nullopt;
    long long n = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      n = n * 10 + (text[i] - '0');
      // Checked after each digit, so n stays far below the limit of long long however long the
      // number is.
      if (n > INT_MAX) return std::nullopt;
    }
    v._parts[v._count++] = static_cast<int>(n);
    if (i == text.size()) break;
    if (text[i] != '.') return std::nullopt;
    ++i;
  }
  v._prerelease = std::string(pre);
  v._valid = true;
  return v;
}

Version Version::parse(std::string_view text) {
  if (auto v = try_parse(text)) return *v;
  constexpr size_t kShown = 64;  // the text may be a whole downloaded page
  std::string shown(text.substr(0, kShown));
  log_error("Invalid version \"%s%s\"", shown, text.size() > kShown ? "..." : "");
  return Version();
}

std::string Version::to_string() const {
  if (!_valid) return "invalid";
  std::string out;
  for (size_t i = 0; i < _count; ++i) {
    if (i) out += '.';
    out += std::to_string(_parts[i]);
  }
  if (!_prerelease.empty()) out += "-" + _prerelease;
  return out;
}

int Version::compare(const Version& other) const {
  if (!_valid || !other._valid) return _valid == other._valid ? 0 : (_valid ? 1 : -1);
  for (size_t i = 0; i < kMaxParts; ++i)
    if (_parts[i] != other._parts[i]) return _parts[i] < other._parts[i] ? -1 : 1;
  return compare_prerelease(_prerelease, other._prerelease);
}

}  // namespace engine
