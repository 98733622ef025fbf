/*
 * Splits delimited text into records and writes fields back under the same quoting. parse_csv
 * drives parse_csv_record with one shared position until the text is used up. csv_join builds a
 * line from csv_escape, whose quotes the parser takes off again.
 */
#include "engine/io/csv.h"

namespace engine {

std::vector<std::string> parse_csv_record(std::string_view text, size_t& pos, char delim) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool was_quoted = false;
  while (pos < text.size()) {
    char c = text[pos];
    if (quoted) {
      if (c == '"') {
        // A doubled quote is one literal quote and the field stays open: "a""b" reads as a"b.
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          field.push_back('"');
          pos += 2;
          continue;
        }
        quoted = false;
        ++pos;
        continue;
      }
      field.push_back(c);
      ++pos;
      continue;
    }
    // Quoting can open only at the start of a field; in ab"c the quote is kept as an ordinary
    // character.
    if (c == '"' && (field.empty() && !was_quoted)) {
      quoted = true;
      was_quoted = true;
      ++pos;
      continue;
    }
    if (c == delim) {
      fields.push_back(std::move(field));
      field.clear();
      was_quoted = false;
      ++pos;
      continue;
    }
    if (c == '\n' || c == '\r') {
      // CRLF is stepped over as one break, or its LF would yield an extra blank record.
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      ++pos;
      fields.push_back(std::move(field));
      return fields;
    }
    field.push_back(c);
    ++pos;
  }
  // Reached without a final line break; "a," gives two fields, the second empty.
  fields.push_back(std::move(field));
  return fields;
}

std::vector<std::vector<std::string>> parse_csv(std::string_view text, char delim) {
  std::vector<std::vector<std::string>> rows;
  size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) rows.push_back(parse_csv_record(text, pos, delim));
  return rows;
}

std::string csv_escape(std::string_view field, char delim) {
  bool needs = field.find_first_of(std::string{delim, '"', '\n', '\r'}) != std::string_view::npos;
  if (!field.empty() && (field.front() == ' ' || field.back() == ' ')) needs = true;
  if (!needs) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string csv_join(const std::vector<std::string>& fields, char delim) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(delim);
    out += csv_escape(fields[i], delim);
  }
  return out;
}

}  // namespace engine
