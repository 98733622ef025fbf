// The Arrow saved game: the nine-line example byte for byte, generated puzzles written and read
// back, the kept tolerances, and every damaged case read as no saved game with one error line.
#include "game/g_arrow/arrow_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;
using Cell = ArrowSnapshot::Cell;

struct Fixture : testsupport::SaveGameFixture<ArrowSerializer, ArrowSnapshot> {
  Fixture() : SaveGameFixture("g_arrow") {}
};

TEST(ArrowSerializerTest, TheNineLineExampleReadsAndWritesBackByteForByte) {
  Fixture f;
  const std::string text = testsupport::fixture_file("g_arrow/example.sav");
  ASSERT_EQ(text, "2\n12.5\n4\n1\n3\n1,1\n2,1\n2,2\n0,-1,0\n");
  f.write(text);
  Ref<ArrowSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::HARD);
  EXPECT_EQ(snap->time, 12.5);
  EXPECT_EQ(snap->moves, 4);
  ASSERT_EQ(snap->pieces.size(), 1u);
  EXPECT_EQ(snap->pieces[0].path, (std::vector<Cell>{{1, 1}, {2, 1}, {2, 2}}));
  EXPECT_EQ(snap->pieces[0].direction, (Cell{0, -1}));
  EXPECT_FALSE(snap->pieces[0].active);

  auto made = engine::make_ref<ArrowSnapshot>();
  made->difficulty = Difficulty::HARD;
  made->time = 12.5;
  made->moves = 4;
  made->pieces.push_back({{{1, 1}, {2, 1}, {2, 2}}, {0, -1}, false});
  std::filesystem::remove(f.path());
  f.save(made);
  EXPECT_EQ(read_file(f.path()), text);
}

TEST(ArrowSerializerTest, GeneratedPuzzlesRoundTripWithTheirTimeExactly) {
  Fixture f;
  const double times[] = {0, 12.5, 0.1, 1.0 / 3.0, 86400.123456789};
  int k = 0;
  for (const auto& d : {Difficulty::EASY, Difficulty::MODERATE, Difficulty::HARD}) {
    const Cell size = ArrowSnapshot::dimensions_for(d);
    ArrowPuzzle puzzle = ArrowGenerator::generate(size.x, size.y, uint64_t(7 + k));
    auto snap = engine::make_ref<ArrowSnapshot>();
    snap->difficulty = d;
    snap->time = times[k % 5];
    snap->moves = 17 * k;
    for (size_t i = 0; i < puzzle.pieces().size(); ++i) {
      const auto& p = puzzle.pieces()[i];
      snap->pieces.push_back({p->path, p->direction, i % 3 != 0});
    }
    f.save(snap);
    Ref<ArrowSnapshot> back = f.load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_as(*snap)) << ArrowSerializer::to_text(*snap);
    ++k;
  }
}

TEST(ArrowSerializerTest, OddDifficultiesReadAsModerateAndOddActiveFieldsAsLeft) {
  Fixture f;
  f.write("7\n3\n0\n2\n1\n9,16\n1,0,5\n1\n0,0\n-1,0,1\n");
  Ref<ArrowSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::MODERATE);
  ASSERT_EQ(snap->pieces.size(), 2u);
  EXPECT_FALSE(snap->pieces[0].active);
  EXPECT_TRUE(snap->pieces[1].active);
  f.write("0\n1e2\n0\n0\n");
  snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::EASY);
  EXPECT_EQ(snap->time, 100);
  EXPECT_TRUE(snap->pieces.empty());
}

TEST(ArrowSerializerTest, FilesThatBreakTheModelReadAsNoSavedGame) {
  Fixture f;
  const char* cases[] = {
      "",                                             // nothing
      "2\n12.5\n4\n1\n0\n0,-1,0\n",                   // a piece without cells
      "0\n1\n1\n1\n1\n8,0\n0,-1,1\n",                 // outside the easy 8 x 14 grid
      "0\n1\n1\n1\n1\n0,14\n0,-1,1\n",                // outside, below
      "0\n1\n1\n1\n1\n-1,0\n0,-1,1\n",                // outside, left
      "0\n1\n1\n2\n1\n0,0\n0,-1,1\n1\n0,0\n1,0,1\n",  // a cell in two pieces
      "0\n1\n1\n1\n2\n0,0\n0,0\n0,-1,1\n",            // twice in one piece
      "0\n1\n1\n1\n1\n0,0\n1,1,1\n",                  // not a unit step
      "0\n1\n1\n1\n1\n0,0\n0,0,1\n",                  // no step at all
      "0\n1\n1\n1\n1\n0,0\n2,0,1\n",                  // two cells at once
      "0\n1\n1\n-1\n",                                // a negative count
      "0\n1\n1\n113\n",                               // more pieces than the 112 cells
      "0\n1\n1\n1\n113\n",                            // a path longer than the grid
      "0\n-0.5\n1\n0\n",                              // a negative time
      "0\n1\n-1\n0\n",                                // negative moves
      "x\n1\n1\n0\n",                                 // not a number
      "0\nnan\n1\n0\n",                               // not a plain decimal
      "0\n1\n1\n1\n1\n0;0\n0,-1,1\n",                 // a cell that does not parse
      "0\n1\n1\n1\n1\n0,0\n0,-1\n",                   // a short direction line
      "0\n1\n1\n1\n1\n0,0\n",                         // the direction line missing
      "0\n1\n1\n0\n5\n",                              // a line left over
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    f.expect_damaged(text);
  }
}

}  // namespace
}  // namespace app
