// The one rule for unusable user files: one log line, the file kept aside, defaults, and the
// other files untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"
#include "engine/io/paths.h"
#include "engine/io/user_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own user folder with one healthy file in it, the neighbour, which must come
// through every kind of damage to other files unchanged.
class UserFileTest : public testing_io::UserDirTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(write_file_atomic("user://neighbour.cfg", "[a]\nb=1\n"), Error::kOk);
  }
  // The neighbour is never touched, and no line shows where the user folder really is.
  void expect_only_the_file_changed(const LogCapture& log) {
    EXPECT_EQ(read_file("user://neighbour.cfg").value_or(""), "[a]\nb=1\n");
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find(user_dir()), std::string::npos) << line;
  }
};

// One kind of damage to a JSON file. The content is a std::string because some cases hold zero
// bytes, which a plain C string would end at.
struct Damaged {
  const char* name;
  std::string content;
  const char* reason;  // part of the one error line
};

// Builds a config with correct syntax that is just too long, so size is the one reason to refuse
// it. Each key carries the length so far, which keeps the keys distinct: the text starts at 4
// characters, so the first line is key_4=1, and the next, at 12, is key_12=1.
std::string oversized() {
  std::string text = "[s]\n";
  while (text.size() <= kMaxUserFileSize) text += "key_" + std::to_string(text.size()) + "=1\n";
  return text;
}

TEST_F(UserFileTest, AnUnusableJsonObjectIsLoggedOnceAndKeptAside) {
  // Each case reaches the same end by another road: numbers beyond the range of a double, valid
  // JSON that isn't an object, broken or empty text, and size. The last one is valid JSON and 8
  // bytes over the limit: six characters before the filling and two after it. Where the parser's
  // wording isn't pinned down, the reason is just the path.
  const Damaged cases[] = {
      {"out of range", R"({"highscore":1e309})", "number overflow"},
      {"nested out of range", R"({"a":{"b":[1,-1e400]}})", "number overflow"},
      {"NaN", R"({"highscore":NaN})", "user://r.json"},
      {"array", "[1,2,3]", "not a JSON object"},
      {"number", "12", "not a JSON object"},
      {"truncated", R"({"highscore":12)", "user://r.json"},
      {"random bytes", std::string("\x9a\x00\xff\x13{\"", 6), "user://r.json"},
      {"empty", "", "user://r.json"},
      {"too large", "{\"a\":\"" + std::string(kMaxUserFileSize, 'x') + "\"}",
       "more than the 4194304 a user file may hold"},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(write_file_atomic("user://r.json", c.content), Error::kOk);
    LogCapture log;
    // Starts with an entry in it, so the check for empty proves that a failed load clears the
    // caller's dictionary and doesn't merely leave it alone.
    Dictionary out{{"stale", 1}};
    EXPECT_EQ(load_user_json_object("user://r.json", "Failed to load record", out),
              UserFileState::kSetAside);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string line = log.errors()[0];
    // Found at position 0: the line begins with the caller's message, followed by the user path.
    EXPECT_EQ(line.find("Failed to load record: user://r.json"), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved to user://r.json.bad"), std::string::npos) << line;
    EXPECT_FALSE(file_exists("user://r.json"));
    // The fallback "?" differs from every content above, so a missing .bad file can't pass for the
    // empty case.
    EXPECT_EQ(read_file("user://r.json.bad").value_or("?"), c.content);
    expect_only_the_file_changed(log);
    // Frees the name for the next round, which would otherwise be moved to ".bad.2" and miss the
    // checks above.
    remove_path("user://r.json.bad");
  }
}

TEST_F(UserFileTest, AnUnusableConfigIsLoggedOnceAndKeptAside) {
  ConfigFile sealed;
  sealed.set_value("coin", "count", 12);
  // Encryption takes the file's path as well as the password. This text is sealed for users.cfg
  // and placed at c.cfg below, so it must be refused although the key is right.
  const std::string for_users = sealed.encode_encrypted_pass("key", "user://users.cfg");
  struct Case {
    const char* name;
    std::string content;
    const char* password;
    const char* reason;
  };
  // An empty password means a plain config. With a password, plain text is refused too, so a
  // sealed file can't be replaced by a readable one.
  const Case cases[] = {
      {"bad syntax", "[coin\ncount=1\n", "", "user://c.cfg: line 1"},
      {"random bytes", std::string("\x01\xfe=\x00\x7f", 5), "", "user://c.cfg"},
      {"too large", oversized(), "", "more than the 4194304 a user file may hold"},
      {"plain where sealed belongs", "[coin]\ncount=1\n", "key", "user://c.cfg"},
      {"sealed for another file", for_users, "key", "Authentication failed"},
      {"another key", sealed.encode_encrypted_pass("other", "user://c.cfg"), "key", "user://c.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(write_file_atomic("user://c.cfg", c.content), Error::kOk);
    LogCapture log;
    ConfigFile cfg;
    // Must be gone after the failed load: the caller gets an empty config, not old values.
    cfg.set_value("stale", "x", 1);
    EXPECT_EQ(load_user_config(cfg, "user://c.cfg", "Failed to load c", c.password),
              UserFileState::kSetAside);
    EXPECT_TRUE(cfg.empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("moved to user://c.cfg.bad"), std::string::npos);
    EXPECT_EQ(read_file("user://c.cfg.bad").value_or("?"), c.content);
    EXPECT_FALSE(file_exists("user://c.cfg"));
    expect_only_the_file_changed(log);
    remove_path("user://c.cfg.bad");
  }
}

TEST_F(UserFileTest, MissingIsQuietAndGoodFilesLoad) {
  // One capture spans the whole test, so the final check covers the missing files as well as the
  // good ones: neither may log a line.
  LogCapture log;
  ConfigFile cfg;
  EXPECT_EQ(load_user_config(cfg, "user://none.cfg", "x"), UserFileState::kMissing);
  Dictionary d;
  EXPECT_EQ(load_user_json_object("user://none.json", "x", d), UserFileState::kMissing);
  ASSERT_EQ(write_file_atomic("user://ok.json", R"({"best": 12, "name": "a"})"), Error::kOk);
  EXPECT_EQ(load_user_json_object("user://ok.json", "x", d), UserFileState::kLoaded);
  EXPECT_EQ(d.get("best").as_int(), 12);
  EXPECT_EQ(load_user_config(cfg, "user://neighbour.cfg", "x"), UserFileState::kLoaded);
  EXPECT_EQ(cfg.get_value("a", "b"), Variant(1));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserFileTest, EachFileSetAsideKeepsTheEarlierOnes) {
  for (int i = 1; i <= 3; ++i) {
    // The number in the text tells the copies apart, so the checks below show which file took
    // which name: the oldest keeps the plain ".bad".
    ASSERT_EQ(write_file_atomic("user://s.cfg", "[broken " + std::to_string(i)), Error::kOk);
    ConfigFile cfg;
    EXPECT_EQ(load_user_config(cfg, "user://s.cfg", "x"), UserFileState::kSetAside);
  }
  EXPECT_EQ(read_file("user://s.cfg.bad").value_or(""), "[broken 1");
  EXPECT_EQ(read_file("user://s.cfg.bad.2").value_or(""), "[broken 2");
  EXPECT_EQ(read_file("user://s.cfg.bad.3").value_or(""), "[broken 3");
}

TEST_F(UserFileTest, AFolderWhereTheFileBelongsIsSetAsideToo) {
  // A folder can't be read as a config, yet it blocks the path for later writes, so it gets the
  // same treatment as a damaged file.
  ASSERT_EQ(make_dir_recursive("user://d.cfg"), Error::kOk);
  LogCapture log;
  ConfigFile cfg;
  EXPECT_EQ(load_user_config(cfg, "user://d.cfg", "Failed to load d"), UserFileState::kSetAside);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(dir_exists("user://d.cfg.bad"));
}

TEST_F(UserFileTest, AFileThatCannotBeMovedStaysAndIsMarkedUnwritable) {
  // A name at the longest a folder entry may be leaves no room for ".bad": the move fails.
  const std::string path = "user://" + std::string(251, 'n') + ".cfg";
  // Written directly, not with write_file_atomic: the name already has 255 characters, and a
  // temporary name made by adding to it wouldn't fit either.
  std::ofstream(globalize_path(path)) << "[broken";
  LogCapture log;
  ConfigFile cfg;
  const UserFileState state = load_user_config(cfg, path, "Failed to load n");
  EXPECT_EQ(state, UserFileState::kKept);
  // The state tells the caller not to save: writing defaults now would destroy the one copy of the
  // content, since no .bad file exists.
  EXPECT_FALSE(user_file_writable(state));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("left as it is and not written"), std::string::npos);
  EXPECT_EQ(read_file(path).value_or(""), "[broken");
  expect_only_the_file_changed(log);
}

TEST(UnfinishedWritesTest, LeftoversAreRemovedWhenTheFolderIsFirstUsed) {
  testing_io::TempUserDir user;
  const std::string root = user_dir();
  // The cleaning happens when the folder is chosen, so the choice made by the fixture object has
  // to be undone before the leftovers are planted.
  set_user_dir("");  // the next use chooses the folder again, as a new run does
  fs::create_directories(root + "records");
  // The pattern is a leading dot, the file's name, ".tmp-" and six characters. The second entry
  // shows that subfolders are cleaned too.
  const char* leftovers[] = {".acquirables.cfg.tmp-Ab3dE9", "records/.g_2048.json.tmp-XXXXXX"};
  // Near misses that must stay: "x.tmp-123456" lacks the leading dot, and ".x.tmp-12" has two
  // characters at the end where six are needed.
  const char* kept[] = {"acquirables.cfg", ".hidden", "x.tmp-123456", ".x.tmp-12",
                        "records/g_2048.json"};
  for (const char* name : leftovers) std::ofstream(root + name) << "half";
  for (const char* name : kept) std::ofstream(root + name) << "whole";
  set_user_dir(root);
  LogCapture log;
  // This call is the first use, so it triggers the removal; the capture must already be in place
  // to see the log line.
  EXPECT_EQ(user_dir(), root);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(root + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(root + name)) << name;
  EXPECT_TRUE(log.contains("Removed 2 unfinished writes"));
}

TEST_F(UserFileTest, WriteFailuresNameTheFileByItsUserName) {
  // A folder with something in it stands at the target, so the finished file can't take its place.
  ASSERT_EQ(make_dir_recursive("user://taken/inner"), Error::kOk);
  LogCapture log;
  EXPECT_EQ(write_file_atomic("user://taken", "x"), Error::kCantWrite);
  EXPECT_EQ(write_file_atomic(user_dir() + "taken", "x"), Error::kCantWrite);
  ASSERT_EQ(log.errors().size(), 2u);
  for (const std::string& line : log.errors()) {
    EXPECT_NE(line.find("user://taken"), std::string::npos) << line;
    EXPECT_EQ(line.find(user_dir()), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace engine
