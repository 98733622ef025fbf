#pragma once
// Comma-separated text: fields may be quoted ("a, b"), a quote inside a quoted field is doubled,
// and a quoted field may hold line breaks.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads one record starting at `pos` and moves `pos` past its line end. An unterminated quote
// takes the rest of the text. CRLF and LF both end a record.
std::vector<std::string> parse_csv_record(std::string_view text, size_t& pos, char delim = ',');
// Every record of the text (a leading UTF-8 byte-order mark is skipped; blank lines are kept as
// one empty field, like any reader that goes line by line).
std::vector<std::vector<std::string>> parse_csv(std::string_view text, char delim = ',');

// The field as it must be written: quoted when it holds the delimiter, a quote or a line break,
// or starts or ends with a space.
std::string csv_escape(std::string_view field, char delim = ',');
std::string csv_join(const std::vector<std::string>& fields, char delim = ',');

}  // namespace engine
