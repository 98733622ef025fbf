#pragma once
// Sectioned key-value files with typed values.
//
//   [section]
//   key=value
//
// Sections and keys keep insertion order. Values are null, bool, int, float, text, Vector2,
// Vector2i, Rect2, Color, arrays and dictionaries, written one entry per line. A section or key
// name that is not plain ASCII word characters is written as a quoted, escaped text, so any name
// (empty, ":CARD", Chinese, "]\n[x]", "a=b", quotes) reads back exactly and cannot forge another
// section or entry. Objects cannot be stored (they are written as null, with an error logged).
//
// The encrypted twin keeps the same text in an authenticated container bound to the file's role
// (load and save pass the path; parse and encode take it): a wrong password, any changed byte or
// a container of another role makes the load fail with kUnauthorized, and nothing of the content
// is kept. Containers of the older form, bound to no role, still load.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/io/error.h"

namespace engine {

class ConfigFile {
 public:
  // Setting a null value erases the entry (and the section once it is empty).
  void set_value(const std::string& section, const std::string& key, const Variant& value);
  Variant get_value(const std::string& section, const std::string& key,
                    const Variant& fallback = {}) const;
  // Pointer to the stored value, or nullptr.
  const Variant* find_value(const std::string& section, const std::string& key) const;

  bool has_section(const std::string& section) const;
  bool has_section_key(const std::string& section, const std::string& key) const;
  std::vector<std::string> get_sections() const;
  // Empty for a missing section.
  std::vector<std::string> get_section_keys(const std::string& section) const;
  void erase_section(const std::string& section);
  // Removes the entry; a section left empty goes too.
  void erase_section_key(const std::string& section, const std::string& key);
  void clear();
  bool empty() const { return _sections.empty(); }

  // Every load replaces the content; on failure the content is empty and get_error_text() says
  // what went wrong (kFileNotFound for a missing file, distinct from every other failure).
  Error load(const std::string& path);
  Error save(const std::string& path) const;  // atomic
  Error parse(std::string_view text);
  std::string encode_to_text() const;

  Error load_encrypted_pass(const std::string& path, const std::string& password);
  Error save_encrypted_pass(const std::string& path, const std::string& password) const;
  Error parse_encrypted_pass(std::string_view data, const std::string& password,
                             std::string_view role = {});
  // Empty when encryption failed (logged).
  std::string encode_encrypted_pass(const std::string& password, std::string_view role = {}) const;
  // Whether the last encrypted load or parse read the older form, bound to no role.
  bool read_unbound_form() const { return _unbound; }

  // Text of the last load or parse failure ("" after a success).
  const std::string& get_error_text() const { return _error_text; }

  // Same sections, keys, order and values.
  bool operator==(const ConfigFile& other) const;

 private:
  // Names are indexed, so a file of many keys parses in linear time.
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Variant>> entries;
    std::unordered_map<std::string, size_t> index;  // key -> position in entries
    void reindex();
  };
  Section* find_section(const std::string& name);
  const Section* find_section(const std::string& name) const;
  Section& add_section(const std::string& name);
  void reindex();
  Error fail(Error error, std::string text);

  std::vector<Section> _sections;
  std::unordered_map<std::string, size_t> _index;  // section name -> position in _sections
  std::string _error_text;
  bool _unbound = false;
};

}  // namespace engine
