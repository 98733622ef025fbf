/*
 * Parses CSV tables into one key-to-text map per locale and answers lookups from the map picked
 * for the current locale. Loading a folder or a file ends in load_csv_text, which checks the whole
 * header before it stores anything. _current is a cached pointer into _tables, so loading,
 * clearing and switching locale each have to renew it.
 */
#include "engine/i18n/translation_server.h"

#include "engine/core/log.h"
#include "engine/io/csv.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

// Cuts at the first underscore or hyphen: "zh_CN" and "zh-HK" both give "zh", while "en" stays
// whole.
std::string language_of(const std::string& locale) {
  size_t cut = locale.find_first_of("_-");
  return cut == std::string::npos ? locale : locale.substr(0, cut);
}

}  // namespace

TranslationServer& TranslationServer::get() {
  static TranslationServer server;
  return server;
}

Error TranslationServer::load_csv(const std::string& path) {
  Error err = Error::kOk;
  auto text = read_file(path, &err);
  if (!text) {
    log_error("Failed to load translations %s: %s", path, error_string(err));
    return err;
  }
  return load_csv_text(*text, path);
}

Error TranslationServer::load_csv_text(std::string_view text, const std::string& what) {
  auto rows = parse_csv(text);
  if (rows.empty() || rows[0].empty() || rows[0][0] != "key" || rows[0].size() < 2) {
    log_error("Translation table %s must start with a \"key\" column and locale columns", what);
    return Error::kParseError;
  }
  const std::vector<std::string>& header = rows[0];
  for (size_t c = 1; c < header.size(); ++c) {
    if (header[c].empty()) {
      log_error("Translation table %s has an unnamed column %d", what, (int)c);
      return Error::kParseError;
    }
  }
  for (size_t c = 1; c < header.size(); ++c) {
    // Must test before the operator[] below creates the table; a locale named by two columns or
    // two files is then listed once.
    if (!_tables.count(header[c])) _locales.push_back(header[c]);
    _tables[header[c]];
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (row.empty() || row[0].empty()) continue;  // blank line
    if (row.size() > header.size())
      log_warning("Translation table %s: row %d has more fields than columns", what, (int)r + 1);
    const std::string& key = row[0];
    if (!_known_keys.count(key)) {
      _known_keys[key] = true;
      _keys.push_back(key);
    }
    // A short row leaves its later locales without the key, and an empty cell does not erase text
    // from an earlier table.
    for (size_t c = 1; c < header.size() && c < row.size(); ++c) {
      if (!row[c].empty()) _tables[header[c]][key] = row[c];
    }
  }
  // The new table may match better: with "zh_TW" set and zh_CN standing in, loading a zh_TW column
  // moves _current to it.
  _current = find_table(_locale);
  return Error::kOk;
}

int TranslationServer::load_dir(const std::string& dir) {
  int count = 0;
  for (const std::string& name : list_files(dir)) {
    if (path_get_extension(name) != "csv") continue;
    if (load_csv(path_join(dir, name)) == Error::kOk) ++count;
  }
  return count;
}

void TranslationServer::clear() {
  _tables.clear();
  _locales.clear();
  _keys.clear();
  _known_keys.clear();
  _current = nullptr;
}

const TranslationServer::Table* TranslationServer::find_table(const std::string& locale) const {
  if (auto it = _tables.find(locale); it != _tables.end()) return &it->second;
  std::string language = language_of(locale);
  for (const std::string& l : _locales)
    if (language_of(l) == language) return &_tables.at(l);
  return nullptr;
}

void TranslationServer::set_locale(const std::string& locale) {
  if (locale == _locale) {
    _current = find_table(_locale);
    return;
  }
  _locale = locale;
  _current = find_table(_locale);
  if (!_current && !_tables.empty()) log_warning("No translations for locale %s", locale);
  // Handlers get a reference to this copy, so a nested set_locale does not change the text they
  // hold.
  std::string copy = _locale;
  locale_changed.emit(copy);
}

std::string TranslationServer::translate_in(const std::string& locale,
                                            const std::string& key) const {
  if (const Table* table = find_table(locale)) {
    auto it = table->find(key);
    if (it != table->end()) return it->second;
  }
  return key;
}

std::string TranslationServer::translate(const std::string& key) const {
  if (_current) {
    auto it = _current->find(key);
    if (it != _current->end()) return it->second;
  }
  return key;
}

bool TranslationServer::has_translation(const std::string& locale, const std::string& key) const {
  // Exact locale only, without find_table's language fallback: with just zh_CN loaded, "zh_TW"
  // gives false here.
  auto it = _tables.find(locale);
  return it != _tables.end() && it->second.count(key) > 0;
}

}  // namespace engine
