#include "engine/os/regex.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {

TEST(RegexTest, SearchFindsGroupsAndNamedGroups) {
  struct Case {
    const char* pattern;
    const char* subject;
    bool found;
    const char* whole;
    const char* group1;
  } cases[] = {
      {R"((\d+)-(\d+))", "call 010-1234 now", true, "010-1234", "010"},
      {R"(^abc$)", "xabc", false, "", ""},
      {R"((.)\1)", "abccd", true, "cc", "c"},
      // UTF mode: a dot is one code point, not one byte.
      {R"(版(.))", "当前版本号", true, "版本", "本"},
      {R"((x)?y)", "y", true, "y", ""},  // a group that did not take part reads as ""
  };
  for (const auto& c : cases) {
    Regex re = Regex::create(c.pattern);
    ASSERT_TRUE(re.is_valid()) << c.pattern;
    auto m = re.search(c.subject);
    ASSERT_EQ(m.has_value(), c.found) << c.pattern;
    if (!m) continue;
    EXPECT_EQ(m->get_string(), c.whole) << c.pattern;
    EXPECT_EQ(m->get_string(1), c.group1) << c.pattern;
  }
}

TEST(RegexTest, NamedGroupInHtmlPage) {
  Regex re = Regex::create(R"(<span.*>当前版本</span><span.*>(?<version>\d(.\d)+)</span>)");
  ASSERT_TRUE(re.is_valid());
  ASSERT_EQ(re.names().size(), 1u);
  EXPECT_EQ(re.names()[0].first, "version");
  std::string page =
      "<html><div><span class=\"k\">当前版本</span><span class=\"v\">1.2.3</span></div>\n"
      "<p>other</p></html>";
  auto m = re.search(page);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get_string("version"), "1.2.3");
  EXPECT_EQ(m->get_string("missing"), "");
  EXPECT_EQ(m->group_index("version"), 1);
  EXPECT_FALSE(re.search("<span>旧版本</span><span>1.0</span>"));
}

TEST(RegexTest, OffsetsAreBytesAndRangeIsRespected) {
  Regex re = Regex::create("b+");
  auto m = re.search("aabbbcbb", 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get_start(), 2);
  EXPECT_EQ(m->get_end(), 5);
  m = re.search("aabbbcbb", 5);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get_start(), 6);
  EXPECT_FALSE(re.search("aabbbcbb", 0, 2));
  EXPECT_FALSE(re.search("aabbbcbb", 9));  // past the end
}

TEST(RegexTest, CompileErrorsCarryTextAndOffset) {
  Regex re;
  std::string error;
  EXPECT_FALSE(re.compile("a(b", &error));
  EXPECT_FALSE(re.is_valid());
  EXPECT_NE(error.find("offset 3"), std::string::npos) << error;
  // An invalid regex matches nothing and substitutes nothing.
  EXPECT_FALSE(re.search("ab"));
  EXPECT_TRUE(re.search_all("ab").empty());
  EXPECT_EQ(re.sub("ab", "x"), "ab");

  LogCapture log;
  Regex logged = Regex::create("(?<n>a");
  EXPECT_FALSE(logged.is_valid());
  EXPECT_EQ(log.errors().size(), 1u);
  // Recompiling a failed regex makes it usable.
  EXPECT_TRUE(re.compile("b"));
  EXPECT_TRUE(re.search("ab"));
}

TEST(RegexTest, SearchAllStepsOverEmptyMatches) {
  struct Case {
    const char* pattern;
    const char* subject;
    std::vector<std::string> expected;
  } cases[] = {
      {"x*", "axb", {"", "x", "", ""}},
      {R"(\d+)", "a1b22c333", {"1", "22", "333"}},
      {"", "当前", {"", "", ""}},  // empty matches step by code point, not by byte
      {"q", "abc", {}},
  };
  for (const auto& c : cases) {
    Regex re = Regex::create(c.pattern);
    std::vector<std::string> got;
    for (const auto& m : re.search_all(c.subject)) got.push_back(m.get_string());
    EXPECT_EQ(got, c.expected) << c.pattern << " on " << c.subject;
  }
}

TEST(RegexTest, LongSubjectDoesNotExhaustTheStack) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "ab";
  Regex re = Regex::create("(?:(a)(b))+$");
  auto m = re.search(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get_end() - m->get_start(), int(text.size()));
}

TEST(RegexTest, InvalidUtf8SubjectIsAnErrorNotACrash) {
  LogCapture log;
  Regex re = Regex::create("a");
  std::string bad = "a\xff\xfe";
  EXPECT_FALSE(re.search(bad));
  EXPECT_TRUE(re.search_all(bad).empty());
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST(RegexTest, SubstitutesNumberedAndNamedGroups) {
  Regex re = Regex::create(R"((?<y>\d{4})-(\d\d))");
  EXPECT_EQ(re.sub("2026-12 and 2027-01", "$2/${y}"), "12/2026 and 2027-01");
  EXPECT_EQ(re.sub("2026-12 and 2027-01", "$2/${y}", true), "12/2026 and 01/2027");
  EXPECT_EQ(re.sub("none here", "x", true), "none here");
  EXPECT_EQ(re.sub("2026-12", "$$"), "$");
  // A long result needs a second pass with a larger buffer.
  std::string many(500, '-');
  Regex dash = Regex::create("-");
  EXPECT_EQ(dash.sub(many, "<->", true).size(), 1500u);

  LogCapture log;
  EXPECT_EQ(re.sub("2026-12", "${nope}"), "2026-12");
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace engine
