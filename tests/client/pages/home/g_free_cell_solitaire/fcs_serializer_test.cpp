// The FreeCell saved game: the fixture reads and writes back byte for byte (an emptied column as
// an empty line), and every malformed, short or out-of-range file is no saved game.
#include "client/pages/home/g_free_cell_solitaire/fcs_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<FCSSerializer, FCSSnapshot> {
  Fixture() : SaveGameFixture("g_free_cell_solitaire") {}
};

TEST(FCSSerializerTest, FixtureReadsAndWritesBackByteForByte) {
  Fixture f;
  const std::string text = testsupport::fixture_file("g_free_cell_solitaire/mid_game.sav");
  ASSERT_FALSE(text.empty());
  f.write(text);
  Ref<FCSSnapshot> s = f.load();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->header.difficulty, 1);
  EXPECT_EQ(s->header.score, 480);
  EXPECT_DOUBLE_EQ(s->header.time, 65.5);
  EXPECT_EQ(s->decks[0], (std::vector<int>{13, 25, 11}));
  EXPECT_TRUE(s->decks[2].empty());
  EXPECT_EQ(s->piles, (std::array<int, 4>{5, 0, 13, 2}));
  EXPECT_EQ(s->cells, (std::array<int, 4>{0, 46, 0, 0}));
  std::filesystem::remove(f.path());
  f.save(s);
  engine::flush_file_writes();
  EXPECT_EQ(read_file(f.path()), text);
}

TEST(FCSSerializerTest, MalformedFilesAreNoSavedGame) {
  const std::string cols = "1\n\n\n\n\n\n\n\n";  // eight column lines
  const std::string head = "1\n500\n0\n";
  const std::string cases[] = {
      "",
      head + cols + "0,0,0,0\n",                           // twelve lines
      head + "0" + cols.substr(1) + "0,0,0,0\n0,0,0,0\n",  // a card of value 0
      head + "53" + cols.substr(1) + "0,0,0,0\n0,0,0,0\n",
      head + cols + "0,0,14,0\n0,0,0,0\n",   // a rank past the king
      head + cols + "0,0,-1,0\n0,0,0,0\n",   // below empty
      head + cols + "0,0,0\n0,0,0,0\n",      // three piles
      head + cols + "0,0,0,0,0\n0,0,0,0\n",  // five piles
      head + cols + "0,0,0,0\n0,53,0,0\n",   // a cell value past the deck
      head + cols + "0,0,0,0\n0,0,0\n",      // three cells
      head + cols + "0,0,0,0\n\n",           // no cell values
      head + "1,x" + cols.substr(1) + "0,0,0,0\n0,0,0,0\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Fixture f;
    f.expect_damaged(text);
  }
  Fixture ok;
  ok.write(head + cols + "0,0,0,0\n0,0,0,0\n");
  EXPECT_TRUE(ok.load());
}

}  // namespace
}  // namespace app
