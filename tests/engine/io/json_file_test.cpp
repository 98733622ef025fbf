#include "engine/io/json_file.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"
#include "engine/io/json_util.h"

namespace engine {
namespace {

class JsonFileTest : public testing_io::UserDirTest {};

TEST_F(JsonFileTest, ObjectReadingIsTolerantAndTellsWhy) {
  struct Case {
    const char* text;  // nullptr: no file
    Error error;
    bool logged;
  } cases[] = {
      {nullptr, Error::kFileNotFound, false},  {"[1, 2]", Error::kInvalidData, true},
      {"not json", Error::kParseError, true},  {"{\"a\": 1", Error::kParseError, true},
      {"\"text\"", Error::kInvalidData, true}, {"{\"best\": 4294967295}", Error::kOk, false},
  };
  for (const auto& c : cases) {
    // Clears the previous row's file, so that the row without text really meets a missing one.
    remove_path("user://r.json");
    if (c.text) write_file_atomic("user://r.json", c.text);
    LogCapture log;
    Error err = Error::kOk;
    Dictionary d = load_json_object("user://r.json", &err);
    EXPECT_EQ(err, c.error) << (c.text ? c.text : "(none)");
    EXPECT_EQ(!log.errors().empty(), c.logged) << (c.text ? c.text : "(none)");
    if (c.error != Error::kOk) {
      EXPECT_TRUE(d.empty());
    }
  }
  // Reads the file left by the last row, so that row must stay last. The value is above the signed
  // 32-bit maximum of 2147483647 and must not be narrowed.
  EXPECT_EQ(load_json_object("user://r.json").get("best").as_int(), 4294967295);
}

TEST_F(JsonFileTest, WritesCompactOrPrettyInKeyOrder) {
  Dictionary d{{"z", 1}, {"a", Array{true, "x"}}};
  ASSERT_EQ(save_json_file("user://c.json", d), Error::kOk);
  EXPECT_EQ(read_file("user://c.json").value_or(""), R"({"z":1,"a":[true,"x"]})");
  ASSERT_EQ(save_json_file("user://p.json", d, true), Error::kOk);
  EXPECT_EQ(read_file("user://p.json").value_or(""),
            "{\n  \"z\": 1,\n  \"a\": [\n    true,\n    \"x\"\n  ]\n}");
  EXPECT_EQ(load_json_object("user://p.json"), d);
}

TEST_F(JsonFileTest, ParseLoggedNamesTheSource) {
  LogCapture log;
  EXPECT_TRUE(parse_json_object_logged("[]", "clipboard").empty());
  EXPECT_TRUE(log.contains("clipboard"));
  // Drops the first call's message so that the final check judges the second parse alone.
  log.clear();
  EXPECT_EQ(parse_json_object_logged("{\"a\":2}", "clipboard").get("a").as_int(), 2);
  EXPECT_TRUE(log.errors().empty());
}

TEST(JsonUtilTest, OrderedParseAndDumpNeverThrow) {
  EXPECT_FALSE(parse_ordered_json("{oops"));
  auto v = parse_ordered_json(R"({"b":1,"a":2})");
  ASSERT_TRUE(v);
  EXPECT_EQ(dump_json(*v), R"({"b":1,"a":2})");
  EXPECT_EQ(dump_json_pretty(*v), "{\n  \"b\": 1,\n  \"a\": 2\n}");
  // The byte 0xFF never occurs in valid UTF-8; the dump puts U+FFFD, the bytes EF BF BD, in its
  // place instead of throwing.
  nlohmann::ordered_json bad = std::string("bad \xff utf8");
  EXPECT_EQ(dump_json(bad), "\"bad \xEF\xBF\xBD utf8\"");
}

}  // namespace
}  // namespace engine
