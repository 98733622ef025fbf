/*
 * Wraps PCRE2 to compile patterns, find matches and substitute text. compile() stores the compiled
 * code and builds a table of group names; search() and search_all() copy the subject once and hand
 * out matches that share that copy and the name table, so a match stays usable after the regex is
 * recompiled or destroyed. Without compiled code, searches find nothing and sub() returns its
 * subject. Match errors are logged and end the search, while a plain failure to match is silent.
 */
#include "engine/os/regex.h"

// Must come before pcre2.h, which uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/log.h"

namespace engine {

namespace {

using Names = std::vector<std::pair<std::string, int>>;

// One shared empty list stands in wherever a regex has no named groups, so that names() can
// dereference _names without a null check.
const std::shared_ptr<const Names>& empty_names() {
  static const std::shared_ptr<const Names> names = std::make_shared<Names>();
  return names;
}

std::string error_text(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof(buffer));
  // A negative count means PCRE2 has no text for the code or the text did not fit, so the bare
  // number is shown instead.
  if (n < 0) return format("error %d", code);
  return std::string(reinterpret_cast<const char*>(buffer), size_t(n));
}

// Length in bytes of the UTF-8 character starting at p (1 for a stray byte, so loops advance).
int utf8_char_length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Defined here so that the header needs no PCRE2 types. Code that deletes one must see this
// definition, which is why the destructor and the move assignment are in this file.
struct Regex::Code {
  pcre2_code* code = nullptr;
  ~Code() {
    if (code) pcre2_code_free(code);
  }
};

// ---------------------------------------------------------------------------------------------
std::string RegexMatch::get_string(int group) const {
  if (group < 0 || group >= int(_ranges.size()) || !_subject) return "";
  auto [s, e] = _ranges[size_t(group)];
  // A group that took no part has the range {-1, -1}, which must not reach substr as a huge
  // unsigned offset.
  if (s < 0) return "";
  return _subject->substr(size_t(s), size_t(e - s));
}

std::string RegexMatch::get_string(std::string_view name) const {
  return get_string(group_index(name));
}

int RegexMatch::get_start(int group) const {
  if (group < 0 || group >= int(_ranges.size())) return -1;
  return _ranges[size_t(group)].first;
}

int RegexMatch::get_end(int group) const {
  if (group < 0 || group >= int(_ranges.size())) return -1;
  return _ranges[size_t(group)].second;
}

int RegexMatch::group_index(std::string_view name) const {
  if (!_names) return -1;
  // With duplicate names (?J) the first group of that name that took part wins.
  int found = -1;
  // For (?J)(?<n>a)|(?<n>b) on "b", group 1 is unset and group 2 is returned. If neither took
  // part, the first index is returned, and its text is "".
  for (const auto& [n, index] : *_names) {
    if (n != name) continue;
    if (index < int(_ranges.size()) && _ranges[size_t(index)].first >= 0) return index;
    if (found < 0) found = index;
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
Regex::Regex() : _names(empty_names()) {}
Regex::~Regex() {
  delete _code;
}
Regex::Regex(Regex&& o) noexcept
    : _pattern(std::move(o._pattern)), _code(o._code), _names(std::move(o._names)) {
  // Clearing the source's pointer prevents a double delete. The source becomes an invalid regex
  // with the empty name list, and it can be compiled again.
  o._code = nullptr;
  o._names = empty_names();
}
Regex& Regex::operator=(Regex&& o) noexcept {
  if (this != &o) {
    delete _code;
    _pattern = std::move(o._pattern);
    _code = o._code;
    _names = std::move(o._names);
    o._code = nullptr;
    o._names = empty_names();
  }
  return *this;
}

Regex Regex::create(std::string_view pattern) {
  Regex r;
  std::string error;
  if (!r.compile(pattern, &error)) log_error("%s", error);
  return r;
}

bool Regex::compile(std::string_view pattern, std::string* error) {
  // The old state goes first, so a failed compile leaves an invalid regex that still holds the new
  // pattern text. Matches handed out earlier keep the old name list, because it is replaced and
  // not edited.
  delete _code;
  _code = nullptr;
  _names = empty_names();
  _pattern = std::string(pattern);

  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(_pattern.data()), _pattern.size(),
                                   PCRE2_UTF, &error_code, &error_offset, nullptr);
  if (!code) {
    if (error) {
      *error =
          format("Regex compile error at offset %d: %s", int(error_offset), error_text(error_code));
    }
    return false;
  }
  _code = new Code{code};

  uint32_t name_count = 0, entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &name_count);
  if (name_count > 0) {
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    auto names = std::make_shared<Names>();
    for (uint32_t i = 0; i < name_count; ++i) {
      const unsigned char* entry = table + size_t(i) * entry_size;
      // An entry is the group number in two bytes, high byte first, followed by the
      // zero-terminated name: bytes 0 and 2, then "year", give {"year", 2}.
      int index = (entry[0] << 8) | entry[1];
      names->emplace_back(reinterpret_cast<const char*>(entry + 2), index);
    }
    _names = std::move(names);
  }
  if (error) error->clear();
  return true;
}

int Regex::capture_count() const {
  if (!_code) return 0;
  uint32_t n = 0;
  pcre2_pattern_info(_code->code, PCRE2_INFO_CAPTURECOUNT, &n);
  return int(n);
}

namespace {

// Runs one match; returns the pcre2 result (>0 match, PCRE2_ERROR_NOMATCH, or an error).
int run_match(pcre2_code* code, const std::string& subject, size_t length, size_t offset,
              uint32_t options, pcre2_match_data* data) {
  // The subject ends at length for the matcher, so $ can match there. The text before offset stays
  // visible, so lookbehind can use it and ^ does not match at an offset above 0 merely because the
  // search starts there.
  return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), length, offset, options,
                     data, nullptr);
}

void fill_ranges(pcre2_match_data* data, int groups, std::vector<std::pair<int, int>>& ranges) {
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
  // All groups start as {-1, -1} and only those that took part are overwritten. The match data
  // must come from the same pattern, so that it has a pair for each group up to the capture count.
  ranges.assign(size_t(groups), {-1, -1});
  for (int g = 0; g < groups; ++g) {
    PCRE2_SIZE a = ov[2 * g], b = ov[2 * g + 1];
    if (a == PCRE2_UNSET) continue;
    ranges[size_t(g)] = {int(a), int(b)};
  }
}

bool check_match_result(int rc, const std::string& pattern) {
  if (rc >= 0 || rc == PCRE2_ERROR_NOMATCH) return true;
  log_error("Regex match failed for \"%s\": %s", pattern, error_text(rc));
  return false;
}

// Clamps [offset, end) to the subject; false when the range is empty or inverted.
bool clamp_range(size_t size, int offset, int end, size_t& from, size_t& to) {
  to = (end < 0 || size_t(end) > size) ? size : size_t(end);
  if (offset < 0) offset = 0;
  from = size_t(offset);
  // Equal bounds pass, so a pattern can still match the empty text at the end: for size 5, offset
  // 5 is accepted and offset 6 is not.
  return from <= to;
}

}  // namespace

std::optional<RegexMatch> Regex::search(std::string_view subject, int offset, int end) const {
  if (!_code) return std::nullopt;
  auto text = std::make_shared<const std::string>(subject);
  size_t from = 0, to = 0;
  if (!clamp_range(text->size(), offset, end, from, to)) return std::nullopt;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(_code->code, nullptr);
  int rc = run_match(_code->code, *text, to, from, 0, data);
  std::optional<RegexMatch> result;
  if (rc > 0) {
    RegexMatch m;
    m._subject = text;
    m._names = _names;
    fill_ranges(data, capture_count() + 1, m._ranges);
    result = std::move(m);
  } else {
    check_match_result(rc, _pattern);
  }
  pcre2_match_data_free(data);
  return result;
}

std::vector<RegexMatch> Regex::search_all(std::string_view subject, int offset, int end) const {
  std::vector<RegexMatch> out;
  if (!_code) return out;
  auto text = std::make_shared<const std::string>(subject);
  size_t from = 0, to = 0;
  if (!clamp_range(text->size(), offset, end, from, to)) return out;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(_code->code, nullptr);
  const int groups = capture_count() + 1;
  uint32_t options = 0;
  bool retry_not_empty = false;  // after an empty match, first try a non-empty one there
  while (from <= to) {
    // An empty match leaves from where it was, and a plain retry would find it again forever. The
    // next try therefore has to match at this very place and not be empty. For a* on "baac" the
    // results are (0,0), (1,3), (3,3) and (4,4).
    uint32_t opts = options | (retry_not_empty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0);
    int rc = run_match(_code->code, *text, to, from, opts, data);
    // The UTF check of the whole subject is done once, by the first call.
    options |= PCRE2_NO_UTF_CHECK;
    if (rc == PCRE2_ERROR_NOMATCH && retry_not_empty) {
      retry_not_empty = false;
      if (from >= to) break;
      // Nothing but the empty match exists here, so the search moves on by a whole character;
      // stopping inside a UTF-8 sequence would give the matcher an invalid offset.
      from += size_t(utf8_char_length(static_cast<unsigned char>((*text)[from])));
      if (from > to) break;
      continue;
    }
    if (rc <= 0) {
      check_match_result(rc, _pattern);
      break;
    }
    RegexMatch m;
    m._subject = text;
    m._names = _names;
    fill_ranges(data, groups, m._ranges);
    int s = m._ranges[0].first, e = m._ranges[0].second;
    out.push_back(std::move(m));
    from = size_t(e);
    retry_not_empty = (s == e);
  }
  pcre2_match_data_free(data);
  return out;
}

std::string Regex::sub(std::string_view subject, std::string_view replacement, bool all) const {
  std::string original(subject);
  if (!_code) return original;
  // The first flag makes a call whose buffer is too small report the length it needs, and the
  // second inserts "" for a group that took no part, where PCRE2 would otherwise return an error.
  uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
  if (all) options |= PCRE2_SUBSTITUTE_GLOBAL;
  // A first guess that often saves the second attempt: a 10-byte subject and a 2-byte replacement
  // get 76 bytes.
  std::string out(subject.size() + replacement.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE out_len = out.size();
    int rc = pcre2_substitute(_code->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                              subject.size(), 0, options, nullptr, nullptr,
                              reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &out_len);
    if (rc == PCRE2_ERROR_NOMEMORY && attempt == 0) {
      out.assign(out_len, '\0');  // out_len is now the size needed
      continue;
    }
    if (rc < 0) {
      log_error("Regex substitution failed for \"%s\": %s", _pattern, error_text(rc));
      return original;
    }
    // On success out_len is the length without the closing zero, so this trims the spare bytes.
    // With no match, rc is 0 and out holds a copy of the subject.
    out.resize(out_len);
    return out;
  }
  return original;
}

}  // namespace engine
