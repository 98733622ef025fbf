/*
 * Checks the CSV reader against a table of texts and expected rows, then joins awkward fields into
 * one record and reads them back.
 */
#include "engine/io/csv.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A final line end adds no extra row, while a lone newline is one row with one empty field. An
// unclosed quote runs to the end of the text.
TEST(CsvTest, ParsesQuotedFieldsAndLineEnds) {
  struct Case {
    std::string text;
    Rows rows;
  } cases[] = {
      {"a,b,c", {{"a", "b", "c"}}},
      {"a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"\"x, y\",z", {{"x, y", "z"}}},
      {"\"say \"\"hi\"\"\",2", {{"say \"hi\"", "2"}}},
      {"\"two\nlines\",end\nnext", {{"two\nlines", "end"}, {"next"}}},
      {"a,,", {{"a", "", ""}}},
      {"\n", {{""}}},
      {"\xEF\xBB\xBFkey,en", {{"key", "en"}}},
      {"\"unterminated,x\nmore", {{"unterminated,x\nmore"}}},
      {"a\"b,c", {{"a\"b", "c"}}},  // a quote inside a bare field is kept
  };
  for (const auto& c : cases) EXPECT_EQ(parse_csv(c.text), c.rows) << c.text;
}

TEST(CsvTest, EscapedFieldsReadBack) {
  std::vector<std::string> fields = {"plain", "a,b",   "q\"q", "line\nbreak",
                                     "",      " lead", "中文", "\r"};
  std::string line = csv_join(fields);
  size_t pos = 0;
  EXPECT_EQ(parse_csv_record(line, pos), fields);
  // The position is advanced past the record, here to the end.
  EXPECT_EQ(pos, line.size());
  EXPECT_EQ(csv_escape("plain"), "plain");
  EXPECT_EQ(csv_escape("a;b", ';'), "\"a;b\"");
}

}  // namespace
}  // namespace engine
