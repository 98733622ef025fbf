/*
 * Writes save texts to disk, loads them through the serializer and compares the snapshot, or saves
 * a snapshot and reads it back. A save is a line each for mode, texture id and score, then one
 * comma-separated line per row with -1 for the gap. The texture line may be blank, but it has to
 * be there.
 */
#include "game/g_klotski/klotski_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/g_klotski/klotski_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<KlotskiSerializer, KlotskiSnapshot> {
  Fixture() : SaveGameFixture("g_klotski") {}
};

TEST(KlotskiSerializerTest, FiveByFiveFixtureReadsAndWritesBackByteForByte) {
  Fixture f;
  const std::string text = testsupport::fixture_file("g_klotski/mid_game.sav");
  ASSERT_FALSE(text.empty());
  f.write(text);
  Ref<KlotskiSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->mode, 2);
  EXPECT_EQ(snap->texture_id, "sunrise.svg");
  EXPECT_EQ(snap->score, 17.0);
  ASSERT_EQ(snap->tiles.size(), 5u);
  EXPECT_EQ(snap->tiles[3], (std::vector<int>{15, 16, 17, -1, 19}));
  // Without this the comparison below could read the text written at the start and pass even if
  // save did nothing.
  std::filesystem::remove(f.path());
  f.saves->save(*f.info, f.serializer, engine::Variant(snap));
  EXPECT_EQ(read_file(f.path()), text);
}

TEST(KlotskiSerializerTest, NewBoardsRoundTrip) {
  Fixture f;
  KlotskiRules::Random random(11);
  // The generator runs on from board to board, so the second board of size 3 is shuffled from a
  // later state than the first.
  for (int n : {3, 3, 6, 9}) {
    const auto grid = KlotskiRules::shuffled_grid(n, random);
    auto snap = engine::make_ref<KlotskiSnapshot>(0, "", 12.345678901, grid.rows());
    f.saves->save(*f.info, f.serializer, engine::Variant(snap));
    Ref<KlotskiSnapshot> back = f.load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_as(*snap));
  }
}

TEST(KlotskiSerializerTest, DamagedSavesReadAsNoSavedGameWithOneError) {
  // These rows are valid, one slide from solved, so a case that adds a bad header to them can fail
  // only because of the header.
  const std::string rows = "0,1,2\n3,4,5\n6,-1,7\n";
  std::string ten_rows;
  // Ten columns in each row keep the table square, so row length is no reason to reject it.
  for (int r = 0; r < 10; ++r) ten_rows += "0,0,0,0,0,0,0,0,0,0\n";
  // Modes 1, 3 and 4 are refused, unlike other unexpected numbers such as the 7 in the last test.
  // 1e400 is beyond the range of a double. A blank line is refused between rows but accepted after
  // the last one.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"endless mode", "1\n\n3\n" + rows},
      {"pvp mode", "3\n\n3\n" + rows},
      {"pve mode", "4\n\n3\n" + rows},
      {"mode not a number", "x\n\n3\n" + rows},
      {"negative score", "0\n\n-1\n" + rows},
      {"nan score", "0\n\nnan\n" + rows},
      {"infinite score", "0\n\ninf\n" + rows},
      {"huge score", "0\n\n1e400\n" + rows},
      {"no rows", "0\n\n3\n"},
      {"two rows", "0\n\n3\n0,1\n2,-1\n"},
      {"ten rows", "0\n\n3\n" + ten_rows},
      {"short row", "0\n\n3\n0,1,2\n3,4\n5,6,-1\n"},
      {"repeated index", "0\n\n3\n0,1,2\n3,4,5\n6,6,-1\n"},
      {"no gap", "0\n\n3\n0,1,2\n3,4,5\n6,7,5\n"},
      {"blank line between rows", "0\n\n3\n0,1,2\n\n3,4,5\n6,-1,7\n"},
      {"word in a row", "0\n\n3\n0,1,2\n3,four,5\n6,-1,7\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // A new fixture for each case, so nothing carries over from the text before.
    Fixture().expect_damaged(text);
  }
}

TEST(KlotskiSerializerTest, OtherModeValuesReadAsNormalAndTrailingBlanksAreFine) {
  Fixture f;
  f.write("7\nwaves.svg\n2.5\n0,1,2\n3,4,5\n6,-1,7\n\n\n");
  // Has to exist before the load to catch errors logged while reading.
  engine::LogCapture cap;
  Ref<KlotskiSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->score, 2.5);
  EXPECT_TRUE(cap.errors().empty());
}

}  // namespace
}  // namespace app
