/*
 * Runs saved-game text through the serializer in both directions: a text is written to the
 * fixture's path and loaded into a snapshot, or a snapshot is saved and checked against what comes
 * back. A good file must give the exact score and indices, while a damaged one gives no snapshot
 * at all. A missing file gives no snapshot either, but it logs no error, so the log is what tells
 * the two apart.
 */
#include "game/g_2048/g_2048_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/g_2048/g_2048_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

std::string fixture(const std::string& name) {
  return testsupport::fixture_file("g_2048/" + name);
}

struct Fixture : testsupport::SaveGameFixture<G2048Serializer, G2048Snapshot> {
  Fixture() : SaveGameFixture("g_2048") {}
};

TEST(G2048SerializerTest, FixtureReadsAndWritesBackByteForByte) {
  for (const char* name : {"mid_game.sav", "last_move.sav"}) {
    SCOPED_TRACE(name);
    Fixture f;
    const std::string text = fixture(name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<G2048Snapshot> snap = f.load();
    ASSERT_TRUE(snap);
    // The file still holds the very text expected, so it is deleted first; otherwise a save that
    // wrote nothing would pass the comparison.
    std::filesystem::remove(f.path());
    f.saves->save(*f.info, f.serializer, engine::Variant(snap));
    EXPECT_EQ(read_file(f.path()), text);
  }
  Fixture f;
  f.write(fixture("mid_game.sav"));
  Ref<G2048Snapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->score, 2468);
  EXPECT_EQ(snap->indices, (G2048Rules::Indices{0, 1, 0, 2, 0, 0, 3, 0, 11, 0, 0, 4, 5, 6, 0, 17}));
}

TEST(G2048SerializerTest, RandomPositionsRoundTrip) {
  Fixture f;
  G2048Rules::Random rng(3);
  for (int i = 0; i < 40; ++i) {
    G2048Rules::Indices idx{};
    for (int& v : idx) v = int(rng.below(G2048Rules::MAX_INDEX + 1));
    // The score stays below 1 << 30, which is 1073741824 and fits an int.
    auto snap = G2048Snapshot::make(int(rng.below(1 << 30)), idx);
    f.saves->save(*f.info, f.serializer, engine::Variant(snap));
    Ref<G2048Snapshot> back = f.load();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->same_as(*snap));
  }
}

TEST(G2048SerializerTest, HarmlessVariantsStillRead) {
  const char* texts[] = {
      "7\n1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n\n\n",  // blank lines after
      "7\r\n1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n",  // Windows line ends
      "7\n1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1",        // no final line end
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    Fixture f;
    f.write(text);
    engine::LogCapture cap;
    Ref<G2048Snapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->score, 7);
    // The last index sits against the line end, so a carriage return left in or a missing newline
    // would spoil this field first.
    EXPECT_EQ(snap->indices[15], 1);
    EXPECT_TRUE(cap.errors().empty());
  }
}

TEST(G2048SerializerTest, DamagedSavesReadAsNoSavedGameWithOneError) {
  const std::string sixteen = "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";
  // 2147483648 is one more than a 32-bit int holds, and 18 is one past the 17 that mid_game.sav
  // carries. The noise passes its length of 4 because its zero byte would otherwise end the string
  // after two bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"score only", "12\n"},
      {"score not a number", "twelve\n" + sixteen + "\n"},
      {"negative score", "-4\n" + sixteen + "\n"},
      {"score beyond range", "2147483648\n" + sixteen + "\n"},
      {"score with a space", " 12\n" + sixteen + "\n"},
      {"fifteen indices", "12\n1,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"},
      {"seventeen indices", "12\n" + sixteen + ",0\n"},
      {"index beyond the highest tile", "12\n18,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"},
      {"negative index", "12\n-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"},
      {"empty field", "12\n1,,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n"},
      {"trailing comma", "12\n" + sixteen + ",\n"},
      {"index line missing", "12\n\n"},
      {"a third line", "12\n" + sixteen + "\n5\n"},
      {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Fixture().expect_damaged(text);
  }
}

TEST(G2048SerializerTest, NoFileIsNoSavedGameAndNoError) {
  Fixture f;
  engine::LogCapture cap;
  EXPECT_FALSE(f.load());
  EXPECT_TRUE(cap.errors().empty());
}

}  // namespace
}  // namespace app
