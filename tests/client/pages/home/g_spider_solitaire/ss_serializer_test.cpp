// The Spider saved game: fixtures read and write back byte for byte, empty lines read as empty
// holders, and every malformed file or value outside a card makes the file no saved game.
#include "client/pages/home/g_spider_solitaire/ss_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

// Checks loading in both directions: stored fixtures and a small hand-built file must give a
// snapshot, and damaged texts must not. The helper file_with starts from a loadable fifteen-line
// text and swaps a single line, so a bad value is tried in an otherwise good file. Fixture puts
// the text on disk, then either loads it for the field checks or passes it to expect_damaged.
std::string fixture(const std::string& name) {
  return testsupport::fixture_file("g_spider_solitaire/" + name);
}

struct Fixture : testsupport::SaveGameFixture<SSSerializer, SSSnapshot> {
  Fixture() : SaveGameFixture("g_spider_solitaire") {}
};

// Header, stock, ten columns and the pile line; `replace` swaps line `at` (from 0).
std::string file_with(int at, const std::string& replace) {
  // Index 3 is the stock, 4 to 13 are the columns and 14 is the pile line, so decks[1] comes from
  // index 5.
  std::vector<std::string> lines{"2", "500", "0", "-1,-2", "1", "-3,4",           "", "", "",
                                 "",  "",    "",  "",      "",  "1,2,0,0,0,0,0,0"};
  lines[size_t(at)] = replace;
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return text;
}

TEST(SSSerializerTest, FixturesReadAndWriteBackByteForByte) {
  for (const char* name : {"mid_game.sav", "empty_stock.sav"}) {
    SCOPED_TRACE(name);
    Fixture f;
    const std::string text = fixture(name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<SSSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    // With the file gone, the text compared below can only come from save().
    std::filesystem::remove(f.path());
    f.save(snap);
    // Saves are queued, so reading before the flush could find no file yet.
    engine::flush_file_writes();
    EXPECT_EQ(read_file(f.path()), text);
  }
  Fixture f;
  f.write(file_with(14, "1,2,0,0,0,0,0,0"));
  Ref<SSSnapshot> s = f.load();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->header.difficulty, 2);
  EXPECT_EQ(s->stock, (std::vector<int>{-1, -2}));
  EXPECT_EQ(s->decks[0], (std::vector<int>{1}));
  EXPECT_EQ(s->decks[1], (std::vector<int>{-3, 4}));
  EXPECT_TRUE(s->decks[2].empty());
  EXPECT_EQ(s->pile_suits, (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
  Fixture empty;
  empty.write(file_with(3, ""));
  Ref<SSSnapshot> e = empty.load();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->stock.empty());
}

TEST(SSSerializerTest, MalformedFilesAreNoSavedGame) {
  // Card sizes end at 52 and stock values must be negative: 5 fails in the stock, while 4 loads in
  // a column. The fourteen-line text cuts 16 characters, the 15 of the pile line plus its newline.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"fourteen lines", file_with(0, "2").substr(0, file_with(0, "2").size() - 16)},
      {"a stock value 0", file_with(3, "-1,0")},
      {"a face-up stock card", file_with(3, "-1,5")},
      {"a stock value of size 53", file_with(3, "-53")},
      {"a column value 0", file_with(5, "0,4")},
      {"a column value 53 (no card)", file_with(5, "53")},
      {"a column value 54 (a joker)", file_with(5, "-54")},
      {"a column field not a number", file_with(6, "1,x")},
      {"nine pile suits", file_with(14, "1,1,1,1,1,1,1,1,1")},
      {"a pile suit 5", file_with(14, "5,0,0,0,0,0,0,0")},
      {"a negative pile suit", file_with(14, "-1")},
      {"time not a number", file_with(2, "abc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.expect_damaged(c.text);
  }
}

}  // namespace
}  // namespace app
