#include "engine/io/config_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/encryption.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 64;

bool is_bare_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == ':' || c == '/' || c == '@' || c == '+' || c == '-';
}

bool is_bare_name(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_bare_char(c)) return false;
  return true;
}

// Escapes what would end or break the quoted text; bytes from 0x80 up are kept as they are, so
// UTF-8 stays readable and any other byte sequence still round-trips.
void write_quoted(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void write_name(std::string& out, std::string_view s) {
  if (is_bare_name(s)) {
    out.append(s);
  } else {
    write_quoted(out, s);
  }
}

void write_real(std::string& out, double d, bool single) {
  if (std::isnan(d)) {
    out += "nan";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-inf" : "inf";
    return;
  }
  // Shortest text that reads back to the same value, independent of the C locale.
  std::string text = single ? fmt::format("{}", static_cast<float>(d)) : fmt::format("{}", d);
  out += text;
  // A single-precision "-0" would read back as the integer 0 and lose its sign.
  bool keep_sign = single && d == 0 && std::signbit(d);
  if ((!single || keep_sign) && text.find_first_of(".e") == std::string::npos) out += ".0";
}

void write_value(std::string& out, const Variant& v, int depth, bool& lost) {
  if (depth > kMaxDepth) {
    out += "null";
    lost = true;
    return;
  }
  auto reals = [&](const char* name, std::initializer_list<float> values) {
    out += name;
    out.push_back('(');
    bool first = true;
    for (float f : values) {
      if (!first) out += ", ";
      first = false;
      write_real(out, f, true);
    }
    out.push_back(')');
  };
  switch (v.type()) {
    case Variant::Type::kNull:
      out += "null";
      break;
    case Variant::Type::kBool:
      out += *v.get_if<bool>() ? "true" : "false";
      break;
    case Variant::Type::kInt:
      out += std::to_string(*v.get_if<int64_t>());
      break;
    case Variant::Type::kFloat:
      write_real(out, *v.get_if<double>(), false);
      break;
    case Variant::Type::kString:
      write_quoted(out, *v.get_if<std::string>());
      break;
    case Variant::Type::kVector2: {
      Vector2 p = *v.get_if<Vector2>();
      reals("Vector2", {p.x, p.y});
      break;
    }
    case Variant::Type::kVector2i: {
      Vector2i p = *v.get_if<Vector2i>();
      out += "Vector2i(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      break;
    }
    case Variant::Type::kRect2: {
      Rect2 r = *v.get_if<Rect2>();
      reals("Rect2", {r.position.x, r.position.y, r.size.x, r.size.y});
      break;
    }
    case Variant::Type::kColor: {
      Color c = *v.get_if<Color>();
      reals("Color", {c.r, c.g, c.b, c.a});
      break;
    }
    case Variant::Type::kArray: {
      out.push_back('[');
      bool first = true;
      for (const Variant& item : *v.get_if<Array>()) {
        if (!first) out += ", ";
        first = false;
        write_value(out, item, depth + 1, lost);
      }
      out.push_back(']');
      break;
    }
    case Variant::Type::kDictionary: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, value] : *v.get_if<Dictionary>()) {
        if (!first) out += ", ";
        first = false;
        write_value(out, key, depth + 1, lost);
        out += ": ";
        write_value(out, value, depth + 1, lost);
      }
      out.push_back('}');
      break;
    }
    case Variant::Type::kObject:
      out += "null";
      lost = true;
      break;
  }
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : _s(text) {}

  // Calls section_sink(name) for each header and entry_sink(section, key, value) for each entry.
  template <typename SectionSink, typename EntrySink>
  bool run(SectionSink&& section_sink, EntrySink&& entry_sink) {
    if (_s.substr(0, 3) == "\xEF\xBB\xBF") _p = 3;
    std::string section;
    for (;;) {
      skip_blank_lines();
      if (at_end()) return true;
      char c = _s[_p];
      if (c == ';' || c == '#') {
        skip_to_line_end();
        continue;
      }
      if (c == '[') {
        ++_p;
        skip_spaces();
        if (!read_name(']', section)) return false;
        skip_spaces();
        if (!expect(']')) return false;
        if (!end_of_line()) return false;
        section_sink(section);
        continue;
      }
      std::string key;
      if (!read_name('=', key)) return false;
      skip_spaces();
      if (!expect('=')) return false;
      skip_spaces();
      Variant value;
      if (!read_value(value, 0)) return false;
      if (!end_of_line()) return false;
      entry_sink(section, std::move(key), std::move(value));
    }
  }

  const std::string& error() const { return _error; }

 private:
  bool at_end() const { return _p >= _s.size(); }
  char peek() const { return at_end() ? '\0' : _s[_p]; }

  bool fail(const char* what) {
    if (_error.empty()) _error = format("line %d: %s", _line, what);
    return false;
  }
  bool expect(char c) {
    if (peek() != c) {
      char msg[32];
      std::snprintf(msg, sizeof msg, "expected '%c'", c);
      return fail(msg);
    }
    ++_p;
    return true;
  }
  void skip_spaces() {
    while (!at_end() && (_s[_p] == ' ' || _s[_p] == '\t')) ++_p;
  }
  void skip_blank_lines() {
    while (!at_end()) {
      char c = _s[_p];
      if (c == '\n') {
        ++_line;
        ++_p;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++_p;
      } else {
        break;
      }
    }
  }
  // Spaces, line breaks and comments inside arrays and dictionaries.
  void skip_any_space() {
    for (;;) {
      skip_blank_lines();
      if (peek() == ';' || peek() == '#') {
        skip_to_line_end();
        continue;
      }
      return;
    }
  }
  void skip_to_line_end() {
    while (!at_end() && _s[_p] != '\n') ++_p;
  }
  // After a header or a value only spaces and a comment may follow on the line.
  bool end_of_line() {
    skip_spaces();
    if (peek() == '\r') ++_p;
    if (at_end()) return true;
    if (peek() == ';' || peek() == '#') {
      skip_to_line_end();
      return true;
    }
    if (peek() == '\n') return true;
    return fail("unexpected text after the entry");
  }

  // A quoted name, or bare text up to `stop` (trimmed) for hand-written files.
  bool read_name(char stop, std::string& out) {
    out.clear();
    if (peek() == '"') return read_string(out);
    size_t start = _p;
    while (!at_end() && _s[_p] != stop && _s[_p] != '\n') ++_p;
    std::string_view raw = _s.substr(start, _p - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r'))
      raw.remove_suffix(1);
    if (raw.empty()) return fail("empty name");
    out.assign(raw);
    return true;
  }

  bool read_hex4(uint32_t& v) {
    if (_p + 4 > _s.size()) return fail("short \\u escape");
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = _s[_p++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= c - '0';
      else if (c >= 'a' && c <= 'f')
        v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v |= c - 'A' + 10;
      else
        return fail("bad \\u escape");
    }
    return true;
  }

  bool read_string(std::string& out) {
    ++_p;  // opening quote
    for (;;) {
      if (at_end()) return fail("unterminated text");
      char c = _s[_p++];
      if (c == '"') return true;
      if (c == '\n') ++_line;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_end()) return fail("unterminated text");
      char e = _s[_p++];
      switch (e) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!read_hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && _s.substr(_p, 2) == "\\u") {
            size_t save = _p;
            _p += 2;
            uint32_t lo = 0;
            if (read_hex4(lo) && lo >= 0xDC00 && lo < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              _error.clear();
              _p = save;
            }
          }
          append_utf8(out, cp);
          break;
        }
        default:
          return fail("unknown escape in text");
      }
    }
  }

  bool read_word(std::string_view& word) {
    size_t start = _p;
    while (!at_end() && ((_s[_p] >= 'a' && _s[_p] <= 'z') || (_s[_p] >= 'A' && _s[_p] <= 'Z') ||
                         (_s[_p] >= '0' && _s[_p] <= '9') || _s[_p] == '_'))
      ++_p;
    word = _s.substr(start, _p - start);
    return !word.empty();
  }

  bool read_number(Variant& out) {
    size_t start = _p;
    bool neg = false;
    if (peek() == '-' || peek() == '+') {
      neg = peek() == '-';
      ++_p;
    }
    if (_s.substr(_p, 3) == "inf") {
      _p += 3;
      out = neg ? -HUGE_VAL : HUGE_VAL;
      return true;
    }
    if (_s.substr(_p, 3) == "nan") {
      _p += 3;
      out = std::nan("");
      return true;
    }
    bool real = false;
    size_t digits = 0;
    while (!at_end()) {
      char c = _s[_p];
      if (c >= '0' && c <= '9') {
        ++digits;
      } else if (c == '.' || c == 'e' || c == 'E') {
        real = true;
      } else if ((c == '-' || c == '+') && (_s[_p - 1] == 'e' || _s[_p - 1] == 'E')) {
      } else {
        break;
      }
      ++_p;
    }
    if (digits == 0) return fail("bad number");
    std::string_view text = _s.substr(start, _p - start);
    if (text.front() == '+') text.remove_prefix(1);
    if (!real) {
      int64_t i = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      if (ec == std::errc() && ptr == text.data() + text.size()) {
        out = i;
        return true;
      }
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ptr != text.data() + text.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range))
      return fail("bad number");
    if (ec == std::errc::result_out_of_range) {
      // Too large saturates to infinity; too small reads as zero.
      size_t e = text.find_first_of("eE");
      bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
      double magnitude = tiny ? 0.0 : HUGE_VAL;
      d = text.front() == '-' ? -magnitude : magnitude;
    }
    out = d;
    return true;
  }

  // "Name(n, n, ...)" with exactly `count` numbers.
  bool read_numbers(double* values, int count) {
    skip_any_space();
    if (!expect('(')) return false;
    for (int i = 0; i < count; ++i) {
      skip_any_space();
      Variant v;
      if (!read_number(v)) return false;
      values[i] = v.as_float();
      skip_any_space();
      if (!expect(i + 1 < count ? ',' : ')')) return false;
    }
    return true;
  }

  bool read_value(Variant& out, int depth) {
    if (depth > kMaxDepth) return fail("values nested too deeply");
    char c = peek();
    if (c == '"') {
      std::string s;
      if (!read_string(s)) return false;
      out = std::move(s);
      return true;
    }
    if (c == '[') {
      ++_p;
      Array array;
      skip_any_space();
      if (peek() == ']') {
        ++_p;
        out = array;
        return true;
      }
      for (;;) {
        skip_any_space();
        Variant item;
        if (!read_value(item, depth + 1)) return false;
        array.push_back(std::move(item));
        skip_any_space();
        if (peek() == ',') {
          ++_p;
          skip_any_space();
          if (peek() == ']') {  // trailing comma
            ++_p;
            break;
          }
          continue;
        }
        if (!expect(']')) return false;
        break;
      }
      out = array;
      return true;
    }
    if (c == '{') {
      ++_p;
      Dictionary dict;
      skip_any_space();
      if (peek() == '}') {
        ++_p;
        out = dict;
        return true;
      }
      for (;;) {
        skip_any_space();
        Variant key;
        if (!read_value(key, depth + 1)) return false;
        skip_any_space();
        if (!expect(':')) return false;
        skip_any_space();
        Variant value;
        if (!read_value(value, depth + 1)) return false;
        dict.set(key, std::move(value));
        skip_any_space();
        if (peek() == ',') {
          ++_p;
          skip_any_space();
          if (peek() == '}') {
            ++_p;
            break;
          }
          continue;
        }
        if (!expect('}')) return false;
        break;
      }
      out = dict;
      return true;
    }
    if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == '.') return read_number(out);
    std::string_view word;
    size_t start = _p;
    if (!read_word(word)) return fail("expected a value");
    if (word == "null") {
      out = Variant();
    } else if (word == "true" || word == "false") {
      out = word == "true";
    } else if (word == "inf" || word == "nan") {
      _p = start;
      return read_number(out);
    } else if (word == "Vector2") {
      double v[2];
      if (!read_numbers(v, 2)) return false;
      out = Vector2(static_cast<float>(v[0]), static_cast<float>(v[1]));
    } else if (word == "Vector2i") {
      double v[2];
      if (!read_numbers(v, 2)) return false;
      for (double x : v)
        if (!(x >= -2147483648.0 && x <= 2147483647.0)) return fail("Vector2i out of range");
      out = Vector2i{static_cast<int>(v[0]), static_cast<int>(v[1])};
    } else if (word == "Rect2") {
      double v[4];
      if (!read_numbers(v, 4)) return false;
      out = Rect2{Vector2(static_cast<float>(v[0]), static_cast<float>(v[1])),
                  Vector2(static_cast<float>(v[2]), static_cast<float>(v[3]))};
    } else if (word == "Color") {
      double v[4];
      if (!read_numbers(v, 4)) return false;
      out = Color{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                  static_cast<float>(v[3])};
    } else {
      return fail("unknown value");
    }
    return true;
  }

  std::string_view _s;
  size_t _p = 0;
  int _line = 1;
  std::string _error;
};

}  // namespace

void ConfigFile::Section::reindex() {
  index.clear();
  for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
}

void ConfigFile::reindex() {
  _index.clear();
  for (size_t i = 0; i < _sections.size(); ++i) _index.emplace(_sections[i].name, i);
}

ConfigFile::Section* ConfigFile::find_section(const std::string& name) {
  auto it = _index.find(name);
  return it == _index.end() ? nullptr : &_sections[it->second];
}

const ConfigFile::Section* ConfigFile::find_section(const std::string& name) const {
  auto it = _index.find(name);
  return it == _index.end() ? nullptr : &_sections[it->second];
}

ConfigFile::Section& ConfigFile::add_section(const std::string& name) {
  if (Section* s = find_section(name)) return *s;
  _index.emplace(name, _sections.size());
  _sections.push_back({name, {}, {}});
  return _sections.back();
}

void ConfigFile::set_value(const std::string& section, const std::string& key,
                           const Variant& value) {
  if (value.is_null()) {
    erase_section_key(section, key);
    return;
  }
  Section& s = add_section(section);
  auto [it, added] = s.index.emplace(key, s.entries.size());
  if (added) {
    s.entries.emplace_back(key, value);
  } else {
    s.entries[it->second].second = value;
  }
}

const Variant* ConfigFile::find_value(const std::string& section, const std::string& key) const {
  const Section* s = find_section(section);
  if (!s) return nullptr;
  auto it = s->index.find(key);
  return it == s->index.end() ? nullptr : &s->entries[it->second].second;
}

Variant ConfigFile::get_value(const std::string& section, const std::string& key,
                              const Variant& fallback) const {
  const Variant* v = find_value(section, key);
  return v ? *v : fallback;
}

bool ConfigFile::has_section(const std::string& section) const {
  return find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(const std::string& section, const std::string& key) const {
  return find_value(section, key) != nullptr;
}

std::vector<std::string> ConfigFile::get_sections() const {
  std::vector<std::string> names;
  names.reserve(_sections.size());
  for (const Section& s : _sections) names.push_back(s.name);
  return names;
}

std::vector<std::string> ConfigFile::get_section_keys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = find_section(section)) {
    keys.reserve(s->entries.size());
    for (const auto& entry : s->entries) keys.push_back(entry.first);
  }
  return keys;
}

void ConfigFile::erase_section(const std::string& section) {
  auto it = _index.find(section);
  if (it == _index.end()) return;
  _sections.erase(_sections.begin() + static_cast<std::ptrdiff_t>(it->second));
  reindex();
}

void ConfigFile::erase_section_key(const std::string& section, const std::string& key) {
  Section* s = find_section(section);
  if (!s) return;
  auto it = s->index.find(key);
  if (it != s->index.end()) {
    s->entries.erase(s->entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s->reindex();
  }
  if (s->entries.empty()) erase_section(section);
}

void ConfigFile::clear() {
  _sections.clear();
  _index.clear();
}

Error ConfigFile::fail(Error error, std::string text) {
  clear();
  _error_text = std::move(text);
  return error;
}

Error ConfigFile::parse(std::string_view text) {
  clear();
  _error_text.clear();
  Parser parser(text);
  // A header alone (with no entries yet) still makes the section, as written.
  bool ok = parser.run([this](const std::string& name) { add_section(name); },
                       [this](const std::string& section, std::string key, Variant value) {
                         Section& s = add_section(section);
                         auto [it, added] = s.index.emplace(key, s.entries.size());
                         if (added) {
                           s.entries.emplace_back(std::move(key), std::move(value));
                         } else {
                           s.entries[it->second].second = std::move(value);
                         }
                       });
  if (!ok) return fail(Error::kParseError, parser.error());
  return Error::kOk;
}

std::string ConfigFile::encode_to_text() const {
  std::string out;
  bool lost = false;
  for (size_t i = 0; i < _sections.size(); ++i) {
    const Section& s = _sections[i];
    if (i) out.push_back('\n');
    out.push_back('[');
    write_name(out, s.name);
    out += "]\n";
    for (const auto& [key, value] : s.entries) {
      write_name(out, key);
      out.push_back('=');
      write_value(out, value, 0, lost);
      out.push_back('\n');
    }
  }
  if (lost) log_error("Config values that cannot be stored (objects or deep nesting) became null");
  return out;
}

Error ConfigFile::load(const std::string& path) {
  Error err = Error::kOk;
  auto text = read_file(path, &err);
  if (!text) return fail(err, format("%s: %s", error_string(err), path));
  err = parse(*text);
  if (err != Error::kOk) _error_text = format("%s: %s", path, _error_text);
  return err;
}

Error ConfigFile::save(const std::string& path) const {
  return write_file_atomic(path, encode_to_text());
}

Error ConfigFile::parse_encrypted_pass(std::string_view data, const std::string& password,
                                       std::string_view role) {
  std::string plain;
  _unbound = false;
  Error err = decrypt_with_password(data, password, plain, role, &_unbound);
  if (err != Error::kOk) return fail(err, error_string(err));
  return parse(plain);
}

std::string ConfigFile::encode_encrypted_pass(const std::string& password,
                                              std::string_view role) const {
  return encrypt_with_password(encode_to_text(), password, role);
}

Error ConfigFile::load_encrypted_pass(const std::string& path, const std::string& password) {
  Error err = Error::kOk;
  auto data = read_file(path, &err);
  if (!data) return fail(err, format("%s: %s", error_string(err), path));
  err = parse_encrypted_pass(*data, password, localize_path(path));
  if (err != Error::kOk) _error_text = format("%s: %s", path, _error_text);
  return err;
}

Error ConfigFile::save_encrypted_pass(const std::string& path, const std::string& password) const {
  // Each encryption draws a new nonce, so the bytes always differ: compare what they hold. A file
  // of the older form bound to no role is written again in the new form.
  const std::string role = localize_path(path);
  std::string text = encode_to_text();
  if (auto old = read_file(path)) {
    std::string plain;
    bool unbound = false;
    if (decrypt_with_password(*old, password, plain, role, &unbound) == Error::kOk && !unbound &&
        plain == text)
      return Error::kOk;
  }
  std::string data = encrypt_with_password(text, password, role);
  if (data.empty()) return Error::kCantWrite;
  return write_file_atomic(path, data);
}

bool ConfigFile::operator==(const ConfigFile& other) const {
  if (_sections.size() != other._sections.size()) return false;
  for (size_t i = 0; i < _sections.size(); ++i) {
    const Section& a = _sections[i];
    const Section& b = other._sections[i];
    if (a.name != b.name || a.entries.size() != b.entries.size()) return false;
    for (size_t j = 0; j < a.entries.size(); ++j) {
      if (a.entries[j].first != b.entries[j].first) return false;
      const Variant& x = a.entries[j].second;
      const Variant& y = b.entries[j].second;
      // Same kind too: 1 and 1.0 are different stored values.
      if (x.type() != y.type() || x != y) {
        bool both_nan =
            x.is_float() && y.is_float() && std::isnan(x.as_float()) && std::isnan(y.as_float());
        if (!both_nan) return false;
      }
    }
  }
  return true;
}

}  // namespace engine
