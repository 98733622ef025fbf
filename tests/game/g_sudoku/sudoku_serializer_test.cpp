// The saved game's 43 lines: a fixture read and written back byte for byte, round trips of the
// clock, and every damaged form read as no saved game with one error line.
#include "game/g_sudoku/sudoku_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "game/g_sudoku/sudoku_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<SudokuSerializer, SudokuSnapshot> {
  Fixture() : SaveGameFixture("g_sudoku") {}
};

std::string fixture() {
  return testsupport::fixture_file("g_sudoku/mid_game.sav");
}

// The fixture's text with line `n` (1 the first) replaced.
std::string with_line(int n, const std::string& replacement) {
  std::string text = fixture();
  size_t start = 0;
  // Steps over n - 1 line ends. n has to name an existing line: a failed find gives npos, and npos
  // + 1 wraps to 0, back to the first line.
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start);
  // The line end itself stays, so the line count is unchanged even for an empty replacement.
  return text.replace(start, end - start, replacement);
}

TEST(SudokuSerializerTest, FixtureReadsAndWritesBackByteForByte) {
  Fixture f;
  const std::string text = fixture();
  ASSERT_FALSE(text.empty());
  f.write(text);
  Ref<SudokuSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::HARD->value);
  EXPECT_EQ(snap->time, 83.25);
  EXPECT_EQ(snap->solution[8], (std::array<int, 9>{9, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(snap->fixed[0][0], 1);
  EXPECT_EQ(snap->filled[0][0], 0);  // a given's entry
  EXPECT_EQ(snap->filled[2][0], 8);
  EXPECT_EQ(snap->notes[2][4], 261);  // notes 1, 3 and 9
  // With the old file gone, the comparison below can pass only on what save writes.
  std::filesystem::remove(f.path());
  f.save(snap);
  EXPECT_EQ(read_file(f.path()), text);
}

TEST(SudokuSerializerTest, TheClockReadsBackExactly) {
  Fixture f;
  engine::Random random(2);
  // 1/60 has no short decimal form and 5.000000001 would lose its last digit at six significant
  // digits, so rounding on the way out shows up here.
  for (double t : {0.0, 1.0 / 60.0, 5.000000001, 3599.999, 12345678.9}) {
    auto snap = engine::make_ref<SudokuSnapshot>(Difficulty::EASY, t);
    // The reader refuses a solution digit of 0, so the snapshot needs a full grid to load back.
    snap->solution = SudokuGenerator::generate_solution(random);
    f.save(snap);
    Ref<SudokuSnapshot> back = f.load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_as(*snap)) << t;
  }
  // The shortest exact form.
  SudokuSnapshot plain(Difficulty::EASY, 0.1);
  EXPECT_EQ(SudokuSerializer::to_text(plain).substr(0, 7), "0\n\n0.1\n");
}

TEST(SudokuSerializerTest, AnyOtherDifficultyReadsAsModerate) {
  for (const char* first : {"7", "-1", "hard", ""}) {
    SCOPED_TRACE(first);
    Fixture f;
    f.write(with_line(1, first));
    engine::LogCapture cap;
    Ref<SudokuSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->difficulty, Difficulty::MODERATE->value);
    EXPECT_TRUE(cap.errors().empty());
  }
}

TEST(SudokuSerializerTest, DamagedSavesReadAsNoSavedGameWithOneError) {
  std::string short_file = fixture();
  short_file.resize(short_file.rfind("0,0,0,0,0,0,0,0,0\n"));
  // Several values sit one step past the valid range: solution digits run 1 to 9, givens and
  // entries 0 to 9, notes 0 to 511, the sum of nine bits. The noise passes its length because its
  // zero byte would otherwise end the string early.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"42 lines", short_file},
      {"time not a number", with_line(3, "soon")},
      {"negative time", with_line(3, "-3")},
      {"eight in a solution row", with_line(5, "1,2,3,4,5,6,7,8")},
      {"ten in a given row", with_line(15, "1,0,0,4,0,0,7,0,0,0")},
      {"solution digit 0", with_line(6, "0,5,6,7,8,9,1,2,3")},
      {"solution digit 10", with_line(6, "10,5,6,7,8,9,1,2,3")},
      {"given 10", with_line(15, "10,0,0,4,0,0,7,0,0")},
      {"negative entry", with_line(25, "-1,2,3,0,5,6,0,8,9")},
      {"entry 10", with_line(25, "10,2,3,0,5,6,0,8,9")},
      {"notes 512", with_line(37, "0,0,0,0,512,0,18,0,0")},
      {"negative notes", with_line(37, "0,0,0,0,-1,0,18,0,0")},
      {"a word in a row", with_line(30, "0,0,0,x,0,0,0,0,0")},
      {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Fixture().expect_damaged(text);
  }
}

TEST(SudokuSerializerTest, GridsThatDisagreeAreRestoredAsTheyStand) {
  // A given that is not the solution's digit is the file's business, not the reader's.
  Fixture f;
  // 2 is within the range for a given, and that is enough for the row to load.
  f.write(with_line(15, "2,0,0,4,0,0,7,0,0"));
  Ref<SudokuSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->fixed[0][0], 2);
  EXPECT_EQ(snap->solution[0][0], 1);
}

}  // namespace
}  // namespace app
