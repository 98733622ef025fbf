/*
 * Pins down how Variant values become JSON text and come back, both as text and through the JSON
 * library's own value type. Most tests make a round trip and compare exact text, so number kind,
 * key order and spacing all count. Bad input to the parser yields an empty result and an error
 * message, while values nested too deeply for conversion are cut and logged.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/json_value.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// An object with no JSON form, which is written as null.
struct Snapshot : RefCounted {};

TEST(JsonTest, TextRoundTripsKeepingKindsAndOrder) {
  using T = Variant::Type;
  struct Case {
    const char* text;
    T type;
  } cases[] = {
      {"4294967295", T::kInt},  // a record's "no best" value must stay an integer
      {"-9223372036854775808", T::kInt},
      {"9223372036854775807", T::kInt},
      {"1.0", T::kFloat},
      {"0.1", T::kFloat},
      {"-2.5e-300", T::kFloat},
      {"true", T::kBool},
      {"null", T::kNull},
      {"\"caf\xc3\xa9 \\\"q\\\" \\n\"", T::kString},
      {"[]", T::kArray},
      {"{}", T::kDictionary},
      {"{\"zeta\":1,\"alpha\":{\"y\":[1,2.5,\"x\"],\"b\":null},\"mid\":false}", T::kDictionary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to prove that a successful parse clears the message of an earlier failure.
    std::string error = "stale";
    auto v = parse_json(c.text, &error);
    ASSERT_TRUE(v.has_value()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(v->type(), c.type);
    // The text must match to the character: "1.0" written as "1" would come back as an integer.
    EXPECT_EQ(to_json_text(*v), c.text);
  }
  EXPECT_EQ(parse_json("4294967295")->as_int(), 4294967295);
  // Beyond int64: read as a float rather than failing or wrapping.
  auto big = parse_json("18446744073709551615");
  // This is 2^64 - 1, above the int64 maximum of 2^63 - 1.
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->is_float());
  EXPECT_DOUBLE_EQ(big->as_float(), 18446744073709551615.0);
}

TEST(JsonTest, FloatsRoundTripExactly) {
  // Includes the edges of the range: negative zero, the smallest subnormal 5e-324 and the largest
  // finite double.
  const double values[] = {
      0.1,    1.0 / 3.0, 1e-300, 123456.789, -0.0,
      5e-324, 1e300,     0.3,    2.0,        std::numeric_limits<double>::max()};
  for (double d : values) {
    auto back = parse_json(to_json_text(d));
    ASSERT_TRUE(back) << d;
    // Whole values need their decimal point for this: 2.0 written as "2" would be read back as an
    // int.
    ASSERT_TRUE(back->is_float()) << to_json_text(d);
    double r = back->as_float();
    // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&r, &d, sizeof d), 0) << to_json_text(d);
  }
}

TEST(JsonTest, MalformedTextGivesNulloptAndAnError) {
  std::string deep(100000, '[');  // must not overflow the stack
  // Brackets are balanced, so depth is the sole fault. With ok_deep below, which is one level
  // shallower and must parse, this fixes the limit exactly.
  std::string too_deep = std::string(kJsonMaxDepth + 1, '[') + std::string(kJsonMaxDepth + 1, ']');
  // Strings rather than char pointers, as one case holds a NUL byte. Its explicit length of 7
  // carries the text past that byte.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "[1,]",
      "{\"a\" 1}",
      "{\"a\":1,}",
      "nul",
      "1 2",
      "{\"a\":1}}",
      "'single'",
      "{a:1}",
      "NaN",
      "\"\xff\"",       // invalid UTF-8
      "\"\xc3\"",       // truncated UTF-8
      "\"\\ud800\"",    // lone surrogate
      "\"tab\there\"",  // raw control character
      "// comment\n1",
      std::string("[1,\0 2]", 7),
      deep,
      too_deep,
  };
  for (const auto& text : cases) {
    // Shortened because one case is 100000 characters long.
    SCOPED_TRACE(text.substr(0, 20));
    std::string error;
    std::optional<Variant> v;
    EXPECT_NO_THROW(v = parse_json(text, &error));
    EXPECT_FALSE(v.has_value());
    EXPECT_FALSE(error.empty());
    // The JSON library's exception prefix must not leak into the message callers see.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
  std::string ok_deep = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  EXPECT_TRUE(parse_json(ok_deep).has_value());
  EXPECT_FALSE(parse_json("{").has_value());  // no error pointer is fine too
}

TEST(JsonTest, InvalidUtf8IsReplacedOnOutput) {
  Dictionary d;
  // \xc3 opens a two-byte sequence, but "(" can't continue it. Only the stray byte turns into
  // U+FFFD (EF BF BD) and "(" survives. Keys are repaired like values.
  d["bad\xff"] = std::string("a\xc3(b");
  std::string text;
  EXPECT_NO_THROW(text = to_json_text(d));
  EXPECT_EQ(text, "{\"bad\xef\xbf\xbd\":\"a\xef\xbf\xbd(b\"}");
  EXPECT_TRUE(parse_json(text).has_value());  // what we write we can read
}

TEST(JsonTest, KindsJsonLacksHaveReadableForms) {
  Dictionary d;
  // The x component is a 32-bit float, yet it must be written as 0.1 and not as the longer digits
  // of its double value.
  d["v"] = Vector2(0.1f, 2);
  d["vi"] = Vector2i(-3, 4);
  d["r"] = Rect2(1, 2, 3.5f, 4);
  // Alpha 128 is hex 80, the last pair in "#ff000080".
  d["c"] = Color::from_rgba8(255, 0, 0, 128);
  d["obj"] = make_ref<Snapshot>();
  d["nan"] = std::nan("");
  d["inf"] = std::numeric_limits<double>::infinity();
  // JSON keys are strings, so the integer key is written as "7".
  d[7] = "int key";
  const char* expected =
      "{\"v\":[0.1,2.0],\"vi\":[-3,4],\"r\":[1.0,2.0,3.5,4.0],\"c\":\"#ff000080\",\"obj\":null,"
      "\"nan\":null,\"inf\":null,\"7\":\"int key\"}";
  EXPECT_EQ(to_json_text(d), expected);

  // The text carries no type marks: vectors and rects return as arrays and the colour as a string.
  // The as_ accessors rebuild them, so the reader has to know which type to ask for.
  Dictionary back = parse_json_object(expected);
  EXPECT_EQ(back["v"].as_vector2(), Vector2(0.1f, 2));
  EXPECT_EQ(back["vi"].as_vector2i(), Vector2i(-3, 4));
  EXPECT_EQ(back["r"].as_rect2(), Rect2(1, 2, 3.5f, 4));
  EXPECT_EQ(back["c"].as_color(), Color::from_rgba8(255, 0, 0, 128));
}

TEST(JsonTest, PrettyTextUsesTwoSpaces) {
  Dictionary d{{"name", "x"}, {"list", Array{1, Dictionary{}}}, {"empty", Array{}}};
  // Empty containers stay on one line as {} and [], even in pretty form.
  EXPECT_EQ(to_json_text(d, true),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {}\n"
            "  ],\n"
            "  \"empty\": []\n"
            "}");
}

TEST(JsonTest, SharedValuesAreWrittenWhereverTheyAreAndReadBackSeparate) {
  Dictionary shared{{"n", 1}};
  Dictionary root{{"a", shared}, {"b", shared}};
  std::string text = to_json_text(root);
  EXPECT_EQ(text, "{\"a\":{\"n\":1},\"b\":{\"n\":1}}");
  Dictionary back = parse_json_object(text);
  // Writes through one copy to show that the other no longer shares storage with it after the
  // round trip.
  back["a"].as_dictionary()["n"] = 2;
  EXPECT_EQ(back["b"].as_dictionary()["n"], 1);

  // A repeated key keeps its first place and its last value.
  Dictionary dup = parse_json_object("{\"k\":1,\"other\":0,\"k\":2}");
  EXPECT_EQ(dup.keys(), (Array{"k", "other"}));
  EXPECT_EQ(dup["k"], 2);
}

TEST(JsonTest, ParseObjectRejectsOtherTopLevelKinds) {
  struct Case {
    const char* text;
    bool ok;
    const char* error_part;
  } cases[] = {
      {"{\"a\":1}", true, ""},
      {"[1]", false, "expected a JSON object, got Array"},
      {"3", false, "expected a JSON object, got int"},
      {"{\"a\":", false, "parse error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    Dictionary d = parse_json_object(c.text, &error);
    // Failure returns an empty Dictionary. A valid "{}" would look the same, so callers tell them
    // apart by the error text.
    EXPECT_EQ(!d.empty(), c.ok);
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    if (c.ok) {
      EXPECT_TRUE(error.empty());
    }
  }
}

TEST(JsonTest, SelfContainingValueIsCutAndLogged) {
  LogCapture log;
  Array a;
  // The pushed element refers to the array itself, so writing it would descend forever without the
  // depth limit.
  a.push_back(a);
  std::string text;
  EXPECT_NO_THROW(text = to_json_text(a));
  EXPECT_NE(text.find("null"), std::string::npos);
  EXPECT_TRUE(log.contains("nested deeper"));
  // Emptying the array breaks the loop, which would otherwise let it keep its own storage alive.
  a.clear();
}

TEST(JsonValueTest, ConvertsNlohmannValuesWithTheSameRules) {
  // The ordered type keeps keys as written; the library's default object sorts them, and the z, a,
  // big order would be lost.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(
      R"({"z":4294967295,"a":[1.5,"s",null,true],"big":18446744073709551615})");
  Variant v = from_json_value(j);
  Dictionary d = v.as_dictionary();
  EXPECT_EQ(d.keys(), (Array{"z", "a", "big"}));
  EXPECT_TRUE(d["z"].is_int());
  EXPECT_TRUE(d["big"].is_float());
  EXPECT_EQ(to_json_value(v).dump(),
            R"({"z":4294967295,"a":[1.5,"s",null,true],"big":1.8446744073709552e+19})");

  LogCapture log;
  nlohmann::ordered_json deep = 1;
  // Each pass wraps one more array around the value, ending 5 levels past the limit. The
  // conversion keeps the outer arrays and cuts the rest.
  for (int i = 0; i < kJsonMaxDepth + 5; ++i) deep = nlohmann::ordered_json::array({deep});
  Variant cut = from_json_value(deep);
  EXPECT_TRUE(cut.is_array());
  EXPECT_TRUE(log.contains("nested deeper"));
}

}  // namespace
}  // namespace engine
