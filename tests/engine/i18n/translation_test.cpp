/*
 * Checks text lookup by locale in the shared TranslationServer, from small CSV tables written in
 * the tests and from the tables that ship with the app. Lookup falls back to the key itself, which
 * makes a missing translation visible but easy to overlook. The last part therefore scans the
 * app's sources for key literals and requires each one in all three locales. The scanner has its
 * own test on a temporary directory.
 */
#include "engine/i18n/translation_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

// The server is one instance for the whole process, so tables and locale are reset both before and
// after each test; otherwise they would carry over into the next one.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.clear();
    ts.set_locale("en");
  }
  void TearDown() override {
    ts.clear();
    ts.set_locale("en");
  }
  TranslationServer& ts = TranslationServer::get();
};

TEST_F(TranslationTest, MissingKeysFallBackToTheKey) {
  // In the last row the quotes let a comma and a line break be part of a cell.
  ASSERT_EQ(ts.load_csv_text("key,en,zh_CN\n"
                             ":HELLO,Hello,你好\n"
                             ":ONLY_EN,Only,\n"
                             "\":QUOTED\",\"a, b\",\"两\n行\"\n",
                             "test"),
            Error::kOk);
  EXPECT_EQ(tr(":HELLO"), "Hello");
  EXPECT_EQ(tr(":MISSING"), ":MISSING");
  EXPECT_EQ(tr(""), "");
  ts.set_locale("zh_CN");
  EXPECT_EQ(tr(":HELLO"), "你好");
  EXPECT_EQ(tr(":QUOTED"), "两\n行");
  EXPECT_EQ(tr(":ONLY_EN"), ":ONLY_EN");  // an empty cell is a missing translation
  // No loaded table shares this language, so even a key with English text comes back as the key.
  ts.set_locale("fr");
  EXPECT_EQ(tr(":HELLO"), ":HELLO");
  EXPECT_EQ(ts.get_loaded_locales(), (std::vector<std::string>{"en", "zh_CN"}));
}

TEST_F(TranslationTest, LocaleChangesAreAnnouncedOnceAndMatchByLanguage) {
  ts.load_csv_text("key,en,zh_CN,zh_HK\n:EASY,Easy,简单,簡單\n", "test");
  std::vector<std::string> seen;
  auto id = ts.locale_changed.connect([&](const std::string& l) { seen.push_back(l); });
  ts.set_locale("zh_HK");
  ts.set_locale("zh_HK");
  EXPECT_EQ(tr(":EASY"), "簡單");
  // The table has zh_CN before zh_HK, so zh_CN is used. The requested locale is still what
  // get_locale reports.
  ts.set_locale("zh_TW");  // no table of its own: the first of its language
  EXPECT_EQ(tr(":EASY"), "简单");
  EXPECT_EQ(ts.get_locale(), "zh_TW");
  EXPECT_EQ(seen, (std::vector<std::string>{"zh_HK", "zh_TW"}));
  // The server outlives this test, and the handler writes to the local vector, so it has to be
  // disconnected here.
  ts.locale_changed.disconnect(id);
}

// In order: a first column not called key, a header with no locale, an empty text and a missing
// file. Each logs one error and adds no text.
TEST_F(TranslationTest, BadTablesAreRefused) {
  LogCapture log;
  EXPECT_EQ(ts.load_csv_text("name,en\n:A,a\n", "t1"), Error::kParseError);
  EXPECT_EQ(ts.load_csv_text("key\n:A\n", "t2"), Error::kParseError);
  EXPECT_EQ(ts.load_csv_text("", "t3"), Error::kParseError);
  EXPECT_EQ(ts.load_csv("res://i18n/none.csv"), Error::kFileNotFound);
  EXPECT_EQ(log.errors().size(), 4u);
  EXPECT_EQ(tr(":A"), ":A");
}

TEST_F(TranslationTest, ShippedTablesHaveEveryLocaleAndTheBaseKeys) {
  ASSERT_GE(ts.load_dir(), 1);
  for (const char* locale : {"en", "zh_CN", "zh_HK"})
    EXPECT_NE(std::find(ts.get_loaded_locales().begin(), ts.get_loaded_locales().end(), locale),
              ts.get_loaded_locales().end())
        << locale;
  struct Case {
    const char* key;
    const char* en;
    const char* zh_cn;
    const char* zh_hk;
  } cases[] = {
      {":EASY", "Easy", "简单", "簡單"},
      {":MODERATE", "Moderate", "中等", "中等"},
      {":HARD", "Hard", "困难", "困難"},
  };
  for (const auto& c : cases) {
    ts.set_locale("en");
    EXPECT_EQ(tr(c.key), c.en);
    ts.set_locale("zh_CN");
    EXPECT_EQ(tr(c.key), c.zh_cn);
    ts.set_locale("zh_HK");
    EXPECT_EQ(tr(c.key), c.zh_hk);
  }
}

// Every ":UPPER_CASE" text literal in the app's code must be translated in every locale.
std::set<std::string> keys_used_in(const std::filesystem::path& root) {
  std::set<std::string> keys;
  // With an error code the file system calls report failure instead of throwing, and the loop ends
  // on the first error.
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return keys;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    auto ext = it->path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    for (size_t pos = text.find("\":"); pos != std::string::npos; pos = text.find("\":", pos + 1)) {
      // Skips the quote and the colon. For ":K2" in quotes found at 0, end stops at 4, and the key
      // is the 3 characters from 1.
      size_t end = pos + 2;
      while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') ||
                                   (text[end] >= '0' && text[end] <= '9') || text[end] == '_'))
        ++end;
      bool upper_start = pos + 2 < text.size() && text[pos + 2] >= 'A' && text[pos + 2] <= 'Z';
      // The closing quote must follow at once, so a longer sentence that merely begins like a key
      // is left out.
      if (upper_start && end < text.size() && text[end] == '"')
        keys.insert(text.substr(pos + 1, end - pos - 1));
    }
  }
  return keys;
}

TEST_F(TranslationTest, EveryKeyUsedInCodeIsInEveryLocale) {
  ts.load_dir();
  // APP_SOURCE_DIR has to be defined by the build.
  std::set<std::string> keys = keys_used_in(std::filesystem::path(APP_SOURCE_DIR) / "src");
  for (const std::string& key : keys)
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " has no " << locale << " text";
}

TEST(TranslationScanTest, FindsKeysInLiteralsOnly) {
  auto dir = std::filesystem::temp_directory_path() / "i18n_scan_test";
  std::filesystem::create_directories(dir / "sub");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // scan.
  std::ofstream(dir / "sub" / "a.cpp") << "toast(\":INSUFFICIENT_COINS\"); x = \":lower\";\n"
                                          "y = \"a:NOT\"; z = \":TWO_WORDS and\"; w = \":K2\";\n";
  // Holds a well-formed key, but the extension keeps it out of the scan.
  std::ofstream(dir / "b.txt") << "\":IGNORED\"";
  EXPECT_EQ(keys_used_in(dir), (std::set<std::string>{":INSUFFICIENT_COINS", ":K2"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
