#pragma once
// Regular expressions over UTF-8 text (PCRE2, 8-bit code units, UTF mode).
// Offsets are byte offsets into the UTF-8 subject. Named groups are written (?<name>...).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One match: the whole match is group 0; a group that did not take part has start -1.
class RegexMatch {
 public:
  int group_count() const { return int(_ranges.size()); }  // including group 0
  // Text of a group; "" for a group that did not take part or does not exist.
  std::string get_string(int group = 0) const;
  std::string get_string(std::string_view name) const;
  int get_start(int group = 0) const;
  int get_end(int group = 0) const;
  // Number of a named group, or -1.
  int group_index(std::string_view name) const;
  const std::vector<std::pair<std::string, int>>& names() const { return *_names; }
  const std::string& subject() const { return *_subject; }

 private:
  friend class Regex;
  std::shared_ptr<const std::string> _subject;
  std::vector<std::pair<int, int>> _ranges;
  std::shared_ptr<const std::vector<std::pair<std::string, int>>> _names;
};

class Regex {
 public:
  Regex();
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Compiles or logs the error ("Regex compile error at offset %d: %s") and returns an invalid one.
  static Regex create(std::string_view pattern);

  // Replaces the pattern. On failure the regex is invalid, false is returned and the error text
  // (with its offset) goes to *error when given.
  bool compile(std::string_view pattern, std::string* error = nullptr);
  bool is_valid() const { return _code != nullptr; }
  const std::string& pattern() const { return _pattern; }
  // Capturing groups, not counting group 0.
  int capture_count() const;
  const std::vector<std::pair<std::string, int>>& names() const { return *_names; }

  // First match starting at or after `offset`, looking no further than `end` (-1: the end).
  // No match, an invalid regex, or a subject that is not valid UTF-8 (logged) give nothing.
  std::optional<RegexMatch> search(std::string_view subject, int offset = 0, int end = -1) const;
  // Every non-overlapping match, in order.
  std::vector<RegexMatch> search_all(std::string_view subject, int offset = 0, int end = -1) const;
  // Replaces the first match (or all). The replacement may use $1, ${1}, ${name} and $$.
  // On error (invalid regex or replacement) logs and returns the subject unchanged.
  std::string sub(std::string_view subject, std::string_view replacement, bool all = false) const;

 private:
  struct Code;

  std::string _pattern;
  Code* _code = nullptr;
  std::shared_ptr<const std::vector<std::pair<std::string, int>>> _names;
};

}  // namespace engine
