/*
 * Checks that config text survives a write and a read unchanged, and that bad text is refused.
 * Most tests fill one ConfigFile, encode it, parse the text into a second and compare the two, by
 * whole-object equality or by single lookups. Others parse text written by hand, to pin down
 * syntax, error reports, ordering and lookups after erasing. The last test goes through real files
 * with load and save.
 */
#include "engine/io/config_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"

namespace engine {
namespace {

using testing_io::UserDirTest;

// Names that a naive "[name]" / "key=value" writer would mangle or use to forge entries.
const std::vector<std::string> kNames = {"",         ":CARD",      "g_2048",         "中文 名字",
                                         " spaced ", "]",          "]\n[x]",         "=",
                                         "a=b",      "\"quoted\"", "back\\slash",    "[x]",
                                         ";comment", "#hash",      "tab\there",      "ctl\x01\x7f",
                                         "cr\r",     "\xff\xfe",   "gromore.android"};

// Pairs each of the 19 names as section with each as key, giving 361 entries. The values count up
// from 0, so two entries that swapped places or merged would break the equality check.
TEST(ConfigFileTest, AnySectionOrKeyNameRoundTripsExactly) {
  ConfigFile cfg;
  int n = 0;
  for (const auto& section : kNames)
    for (const auto& key : kNames) cfg.set_value(section, key, n++);
  std::string text = cfg.encode_to_text();
  ConfigFile back;
  ASSERT_EQ(back.parse(text), Error::kOk) << back.get_error_text() << "\n" << text;
  EXPECT_TRUE(back == cfg);
  // Vector equality also checks the order, so sections must come back in the order they were first
  // set.
  EXPECT_EQ(back.get_sections(), kNames);
  EXPECT_EQ(back.get_section_keys("]\n[x]"), kNames);
  EXPECT_EQ(back.encode_to_text(), text);
}

// Written raw, the first section name would close its own header and open a section x. The key
// would add an evil entry and a section y, and the value a section w.
TEST(ConfigFileTest, NamesCannotForgeSectionsOrEntries) {
  ConfigFile cfg;
  cfg.set_value("]\n[x]", "k", 1);
  cfg.set_value("", "\nevil=1\n[y]\nz", "v\n[w]\nq=2");
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.encode_to_text()), Error::kOk);
  EXPECT_EQ(back.get_sections(), (std::vector<std::string>{"]\n[x]", ""}));
  EXPECT_FALSE(back.has_section("x"));
  EXPECT_FALSE(back.has_section("y"));
  EXPECT_FALSE(back.has_section("w"));
  EXPECT_EQ(back.get_section_keys(""), std::vector<std::string>{"\nevil=1\n[y]\nz"});
  EXPECT_EQ(back.get_value("", "\nevil=1\n[y]\nz").as_string(), "v\n[w]\nq=2");
}

TEST(ConfigFileTest, TypedValuesRoundTripWithTheirKinds) {
  // Built by a loop because the text holds a zero byte, which would cut short a string made from a
  // plain literal. It also holds bytes that are not valid UTF-8.
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  Dictionary dict{{"a", 1}, {"b", Array{true, "x"}}, {2, "int key"}};
  std::vector<Variant> values = {
      true,
      false,
      0,
      std::numeric_limits<int64_t>::max(),
      std::numeric_limits<int64_t>::min(),
      1.0,  // stays a float
      0.1,
      -0.0,
      1e300,
      5e-324,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      "",
      "text with \"quotes\" and \\ and 中文",
      every_byte,
      Vector2(0.1f, -3.5f),
      Vector2i{-2147483647 - 1, 2147483647},
      Rect2{Vector2(1, 2), Vector2(3.25f, 4)},
      Color{0.2f, 0.4f, 0.6f, 0.8f},
      Array{},
      Array{1, 2.5, "three", Array{Array{}}, Dictionary{}},
      dict,
      Vector2(-0.0f, 2),  // a single-precision zero keeps its sign too
  };
  ConfigFile cfg;
  for (size_t i = 0; i < values.size(); ++i) cfg.set_value("v", "k" + std::to_string(i), values[i]);
  // NaN is unequal to itself under floating-point rules, so it stays out of the list and gets its
  // own isnan check. The whole-file comparison at the end still covers it.
  cfg.set_value("v", "nan", std::nan(""));
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.encode_to_text()), Error::kOk) << back.get_error_text();
  for (size_t i = 0; i < values.size(); ++i) {
    Variant got = back.get_value("v", "k" + std::to_string(i));
    // Equality alone may not show a changed kind: 1.0 written as 1 would return as an integer.
    EXPECT_EQ(got.type(), values[i].type()) << i;
    EXPECT_EQ(got, values[i]) << i << ": " << got.to_string();
  }
  // k7 is the -0.0 entry, counting from 0. Since -0.0 == 0.0, only the sign bit shows a lost
  // minus. Adding a value before it in the list shifts this index.
  EXPECT_TRUE(std::signbit(back.get_value("v", "k7").as_float()));
  // Relies on the negative-zero vector staying last in the list.
  std::string last = "k" + std::to_string(values.size() - 1);
  EXPECT_TRUE(std::signbit(back.get_value("v", last).as_vector2().x));
  EXPECT_TRUE(std::isnan(back.get_value("v", "nan").as_float()));
  EXPECT_TRUE(back == cfg);
}

TEST(ConfigFileTest, SectionsAndKeysKeepInsertionOrder) {
  ConfigFile cfg;
  cfg.set_value("b", "z", 1);
  cfg.set_value("a", "y", 2);
  cfg.set_value("b", "a", 3);
  cfg.set_value("b", "z", 4);  // overwriting keeps the place
  EXPECT_EQ(cfg.get_sections(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(cfg.get_section_keys("b"), (std::vector<std::string>{"z", "a"}));
  EXPECT_EQ(cfg.get_value("b", "z").as_int(), 4);
  EXPECT_EQ(cfg.get_value("b", "missing", "dflt").as_string(), "dflt");
  EXPECT_TRUE(cfg.get_section_keys("nope").empty());

  cfg.set_value("a", "y", Variant());  // null erases, and the empty section goes
  EXPECT_FALSE(cfg.has_section("a"));
  cfg.erase_section_key("b", "z");
  EXPECT_FALSE(cfg.has_section_key("b", "z"));
  EXPECT_TRUE(cfg.has_section_key("b", "a"));
  cfg.erase_section("b");
  EXPECT_TRUE(cfg.empty());
}

TEST(ConfigFileTest, ManyKeysParseFastAndStayFindableAfterErasing) {
  // 160,000 keys once took half a minute; linear parsing takes well under a second.
  std::string text;
  for (int s = 0; s < 4; ++s) {
    text += "[s" + std::to_string(s) + "]\n";
    for (int k = 0; k < 40000; ++k)
      text += "k" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  }
  text += "[s1]\nk7=\"again\"\n";  // a repeated section and key: the last value, first place
  ConfigFile cfg;
  // The clock starts once the text is built, so the limit covers parsing alone.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(cfg.parse(text), Error::kOk);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
  EXPECT_EQ(cfg.get_sections().size(), 4u);
  EXPECT_EQ(cfg.get_section_keys("s1").size(), 40000u);
  EXPECT_EQ(cfg.get_section_keys("s1")[7], "k7");
  EXPECT_EQ(cfg.get_value("s1", "k7").as_string(), "again");
  EXPECT_EQ(cfg.get_value("s3", "k39999").as_int(), 39999);

  // Erasing shifts what follows; every name still finds its own value.
  cfg.erase_section("s0");
  cfg.erase_section_key("s2", "k0");
  EXPECT_EQ(cfg.get_sections(), (std::vector<std::string>{"s1", "s2", "s3"}));
  // A lookup that kept its old position would fail here: with k0 gone, position 1 holds k2, and
  // the result would be 2.
  EXPECT_EQ(cfg.get_value("s2", "k1").as_int(), 1);
  EXPECT_EQ(cfg.get_value("s3", "k5").as_int(), 5);
  EXPECT_FALSE(cfg.has_section_key("s2", "k0"));
  cfg.set_value("s2", "k0", 100);  // added again: at the end
  EXPECT_EQ(cfg.get_section_keys("s2").back(), "k0");
  cfg.set_value("s0", "x", 1);
  EXPECT_EQ(cfg.get_sections().back(), "s0");
  // The copy needs working name lookups of its own, not just equal contents.
  ConfigFile copy = cfg;
  EXPECT_EQ(copy.get_value("s2", "k0").as_int(), 100);
  EXPECT_TRUE(copy == cfg);
}

TEST(ConfigFileTest, ReadsHandWrittenText) {
  ConfigFile cfg;
  ASSERT_EQ(cfg.parse("; comment\n"
                      "top = 1\n"
                      "\n"
                      "[my section]  ; trailing comment\n"
                      "  spaced key   =   \"v\"\n"
                      "list = [1,\n  2, # inside\n  3,]\n"
                      "dict={\"a\": [], \"b\": {}}\n"
                      "big = 99999999999999999999\n"
                      "tiny = 1e-400\n"
                      "[my section]\n"
                      "top = 2\n"),
            Error::kOk)
      << cfg.get_error_text();
  // Lines before the first header belong to the section with the empty name. The later top = 2
  // falls under the reopened [my section], so the two do not clash.
  EXPECT_EQ(cfg.get_value("", "top").as_int(), 1);
  EXPECT_EQ(cfg.get_value("my section", "spaced key").as_string(), "v");
  EXPECT_EQ(cfg.get_value("my section", "list"), (Array{1, 2, 3}));
  EXPECT_TRUE(cfg.get_value("my section", "dict").is_dictionary());
  // About 1e20 exceeds the 64-bit integer limit of roughly 9.2e18, so the number becomes a float.
  EXPECT_TRUE(cfg.get_value("my section", "big").is_float());
  // Too small for a double, so it reads as 0.0. The fallback of 1 shows that the zero was really
  // parsed.
  EXPECT_EQ(cfg.get_value("my section", "tiny").as_float(1), 0.0);
  EXPECT_EQ(cfg.get_value("my section", "top").as_int(), 2);
  EXPECT_EQ(cfg.get_sections().size(), 2u);
}

TEST(ConfigFileTest, MalformedTextIsAnErrorWithALineNumber) {
  const char* cases[] = {
      "[unterminated", "[a]\nkey",  "k=",     "k=[1,", "k=\"abc", "k=1 2",
      "k=Vector2(1)",  "k=\"\\q\"", "k=nope", "=1",    "k={1 2}", "k=Vector2i(1e20, 0)",
  };
  for (const char* text : cases) {
    ConfigFile cfg;
    // Old content makes the empty check below meaningful: a failed parse must discard what was
    // there before.
    cfg.set_value("old", "k", 1);
    EXPECT_EQ(cfg.parse(text), Error::kParseError) << text;
    EXPECT_NE(cfg.get_error_text().find("line"), std::string::npos) << text;
    EXPECT_TRUE(cfg.empty()) << text;
  }
  // Nesting this deep must end in a parse error, not in a stack overflow from one recursive call
  // per bracket.
  std::string deep = "k=" + std::string(100000, '[');
  ConfigFile cfg;
  EXPECT_EQ(cfg.parse(deep), Error::kParseError);
}

TEST(ConfigFileTest, ObjectsAreNotStored) {
  ConfigFile cfg;
  const Variant object = Ref<RefCounted>(make_ref<RefCounted>());
  cfg.set_value("s", "obj", object);
  LogCapture log;
  ConfigFile back;
  ASSERT_EQ(back.parse(cfg.encode_to_text()), Error::kOk);
  // The key is still written, holding null, so the lookup finds it and the fallback 5 is not used.
  EXPECT_TRUE(back.get_value("s", "obj", 5).is_null());
  EXPECT_FALSE(log.errors().empty());
}

class ConfigFileFileTest : public UserDirTest {};

TEST_F(ConfigFileFileTest, LoadTellsMissingFromBroken) {
  ConfigFile cfg;
  EXPECT_EQ(cfg.load("user://none.cfg"), Error::kFileNotFound);
  EXPECT_FALSE(cfg.get_error_text().empty());
  write_file_atomic("user://broken.cfg", "[a]\nx=1\ny=[\n");
  EXPECT_EQ(cfg.load("user://broken.cfg"), Error::kParseError);
  EXPECT_NE(cfg.get_error_text().find("broken.cfg"), std::string::npos);
  // x=1 was well formed, yet it is gone too: a failed load keeps no partial result.
  EXPECT_TRUE(cfg.empty());

  cfg.set_value("favourite", "g_2048", true);
  ASSERT_EQ(cfg.save("user://info.cfg"), Error::kOk);
  ConfigFile back;
  ASSERT_EQ(back.load("user://info.cfg"), Error::kOk);
  EXPECT_TRUE(back.get_value("favourite", "g_2048").as_bool());
  EXPECT_TRUE(back.get_error_text().empty());
}

}  // namespace
}  // namespace engine
