// The saved Tetris well: fixtures read and written back byte for byte, the optional mode line,
// and damaged files that read as no saved game with the file left as it was.
#include "game/g_tetris/g_tetris_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/g_tetris/g_tetris_snapshot.h"
#include "game/mode.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

std::string fixture(const std::string& name) {
  return testsupport::fixture_file("g_tetris/" + name);
}

struct Fixture : testsupport::SaveGameFixture<TetrisSerializer, TetrisSnapshot> {
  Fixture() : SaveGameFixture("g_tetris") {}
};

// The text of a well: the score line, 20 row lines, and `tail` after them.
std::string well(const std::string& score, const std::string& tail, int rows = 20,
                 const std::string& row = "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1") {
  std::string text = score + "\n";
  for (int r = 0; r < rows; ++r) text += row + "\n";
  return text + tail;
}

TEST(TetrisSerializerTest, FixturesReadAndWriteBackByteForByte) {
  struct Case {
    const char* name;
    int64_t score;
    int mode;
    int bottom_left;
  } cases[] = {{"mid_game.sav", 170, 0, 1}, {"endless.sav", 1230, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const std::string text = fixture(c.name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<TetrisSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->score, c.score);
    EXPECT_EQ(snap->mode, c.mode);
    EXPECT_EQ(snap->board[0][0], c.bottom_left);
    std::filesystem::remove(f.path());
    f.save(snap);
    EXPECT_EQ(read_file(f.path()), text);
  }
}

TEST(TetrisSerializerTest, TheModeLineIsOptional) {
  struct Case {
    std::string tail;
    int mode;
  } cases[] = {{"", 0}, {"\n\n", 0}, {"0\n", 0}, {"1\n", 1}, {"1", 1}, {"77\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    Fixture f;
    f.write(well("450", c.tail));
    Ref<TetrisSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->score, 450);
    EXPECT_EQ(snap->mode, c.mode);
    EXPECT_EQ(Mode::from_value(snap->mode) == Mode::ENDLESS, c.mode == 1);
  }
}

TEST(TetrisSerializerTest, DamagedFilesReadAsNone) {
  const std::string ok_row = "0,1,2,3,4,5,6,-1,-1,-1";
  const std::string cases[] = {
      "",                                               // empty
      "12\n",                                           // cut short after the score
      well("12", "", 19),                               // cut short in the rows
      well("12", "", 20, "0,1,2,3,4,5,7,-1,-1,-1"),     // a 7
      well("12", "", 20, "0,1,2,3,4,5,6,-1,-1"),        // a row of 9 values
      well("12", "", 20, "0,1,2,3,4,5,6,-1,-1,-1,-1"),  // a row of 11 values
      well("12", "", 20, "0,1,2,3,4,5,-2,-1,-1,-1"),    // below -1
      well("twelve", ""),                               // a word for the score
      well("-5", ""),                                   // a negative score
      well("12", "endless\n"),                          // a word for the mode
      well("12", "0\n3\n"),                             // a line too many
      well("12", "", 20, "0, 1,2,3,4,5,6,-1,-1,-1"),    // a space inside
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    Fixture f;
    f.expect_damaged(text);
  }
  Fixture f;
  f.write(well("12", "0\n", 20, ok_row));
  EXPECT_TRUE(f.load());
}

TEST(TetrisSerializerTest, NothingToSaveKeepsTheFile) {
  Fixture f;
  const std::string text = fixture("mid_game.sav");
  f.write(text);
  f.saves->save(*f.info, f.serializer, engine::Variant());
  EXPECT_EQ(read_file(f.path()), text);
}

}  // namespace
}  // namespace app
