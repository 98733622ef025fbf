#pragma once
// Translation of texts by key with a switchable locale.
//
// Tables are CSV files (res://i18n/*.csv) whose first row is "key" followed by locale names
// (en, zh_CN, zh_HK); each further row is a key and its text per locale. Keys are usually
// ":UPPER_CASE" words. tr() of a key that the current locale lacks (or leaves empty) gives the key
// itself, so a missing translation shows up as its key instead of as nothing.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/signal.h"
#include "engine/io/error.h"

namespace engine {

class TranslationServer {
 public:
  static constexpr const char* kDefaultDir = "res://i18n";

  static TranslationServer& get();

  // Adds every row of the table; a later table's text for the same key and locale wins. A table
  // without a "key" header or with no locale column is refused (logged).
  Error load_csv(const std::string& path);
  Error load_csv_text(std::string_view text, const std::string& what);
  // Loads every .csv file of the folder, in name order. Returns how many loaded.
  int load_dir(const std::string& dir = kDefaultDir);
  void clear();

  // Switches the locale and emits locale_changed when it changed. A locale without a table takes
  // the first loaded one of its language ("zh_TW" -> "zh_CN"), else it is kept as asked (tr then
  // gives the keys).
  void set_locale(const std::string& locale);
  const std::string& get_locale() const { return _locale; }
  // Loaded locales in the order their columns first appeared.
  const std::vector<std::string>& get_loaded_locales() const { return _locales; }

  std::string translate(const std::string& key) const;
  // The key's text in another locale than the current one, or the key.
  std::string translate_in(const std::string& locale, const std::string& key) const;
  bool has_translation(const std::string& locale, const std::string& key) const;
  // Every key of every table, in first-seen order.
  const std::vector<std::string>& get_keys() const { return _keys; }

  Signal<const std::string&> locale_changed;

 private:
  using Table = std::unordered_map<std::string, std::string>;
  const Table* find_table(const std::string& locale) const;

  std::string _locale = "en";
  const Table* _current = nullptr;
  std::vector<std::string> _locales;
  std::unordered_map<std::string, Table> _tables;
  std::vector<std::string> _keys;
  std::unordered_map<std::string, bool> _known_keys;
};

// The current locale's text for the key, or the key.
inline std::string tr(const std::string& key) {
  return TranslationServer::get().translate(key);
}

}  // namespace engine
