#pragma once
// Version texts such as "1.2.3", "v1.2" and "1.2.3-beta.2", parsed and compared.
//
// Accepted: optional "v"/"V", one to four dot-separated numbers, an optional "-" pre-release
// (dot-separated identifiers of letters, digits and hyphens) and an optional "+" build part,
// which is ignored; spaces around the text are ignored. Missing numbers count as 0, so "1.2" and
// "1.2.0" are the same version. A pre-release is lower than its release, and pre-releases compare
// identifier by identifier (numbers by value, numbers below words, fewer identifiers lower).
// Anything else is an invalid version, lower than every valid one and equal to other invalid ones.
#include <array>
#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Version {
 public:
  static constexpr size_t kMaxParts = 4;

  Version() = default;  // invalid
  Version(int major, int minor, int patch);

  // nullopt for invalid text, without logging.
  static std::optional<Version> try_parse(std::string_view text);
  // An invalid version, with an error in the log, for invalid text.
  static Version parse(std::string_view text);

  bool is_valid() const { return _valid; }
  int major() const { return _parts[0]; }
  int minor() const { return _parts[1]; }
  int patch() const { return _parts[2]; }
  // Number at index (0 beyond the given ones).
  int part(size_t index) const { return index < kMaxParts ? _parts[index] : 0; }
  size_t part_count() const { return _count; }
  const std::string& prerelease() const { return _prerelease; }

  // The numbers as given, then "-" and the pre-release; "invalid" for an invalid version.
  std::string to_string() const;

  // Negative, zero or positive as this is lower than, the same as or higher than other.
  int compare(const Version& other) const;
  bool operator==(const Version& other) const { return compare(other) == 0; }
  std::strong_ordering operator<=>(const Version& other) const { return compare(other) <=> 0; }

 private:
  bool _valid = false;
  std::array<int, kMaxParts> _parts{};
  size_t _count = 0;
  std::string _prerelease;
};

}  // namespace engine
