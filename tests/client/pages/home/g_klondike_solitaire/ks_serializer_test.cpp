// The Klondike saved game: three fixtures read and write back byte for byte; the tolerant reads
// within well-formed numbers; every malformed or missing line makes the file no saved game.
#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

std::string fixture(const std::string& name) {
  return testsupport::fixture_file("g_klondike_solitaire/" + name);
}

// Each instance stands for one save file on disk and the loads and saves made through it; the
// tests build a new one per case, so no case sees text left by the one before.
struct Fixture : testsupport::SaveGameFixture<KSSerializer, KSSnapshot> {
  Fixture() : SaveGameFixture("g_klondike_solitaire") {}
};

TEST(KSSerializerTest, FixturesReadAndWriteBackByteForByte) {
  for (const char* name : {"empty_waste.sav", "empty_stock.sav", "mid_game.sav"}) {
    SCOPED_TRACE(name);
    Fixture f;
    const std::string text = fixture(name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<KSSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    // With the loaded file gone, the comparison below can only pass on text that save wrote anew.
    std::filesystem::remove(f.path());
    f.save(snap);
    // The save is queued, so the file may not be on disk until the queue is flushed.
    engine::flush_file_writes();
    EXPECT_EQ(read_file(f.path()), text);
  }
  // A round trip alone would also pass if reading and writing mixed up the same two fields, so
  // single values are pinned here.
  Fixture f;
  f.write(fixture("mid_game.sav"));
  Ref<KSSnapshot> s = f.load();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->header.difficulty, 0);
  EXPECT_EQ(s->header.score, 487);
  EXPECT_DOUBLE_EQ(s->header.time, 73.25);
  EXPECT_EQ(s->decks[0], (std::vector<int>{-18, 40, 32}));
  EXPECT_TRUE(s->decks[1].empty());
  EXPECT_EQ(s->piles, (std::array<int, 4>{3, 0, 1, 0}));
  EXPECT_EQ(s->stock_side, (std::vector<int>{7, 35, 5, 4, 42, 26, 10, 21}));
}

TEST(KSSerializerTest, TimeIsWrittenAsTheShortestTextThatReadsBack) {
  KSSnapshot s;
  s.header.time = 73.3;
  const std::string text = KSSerializer::to_text(s);
  // Difficulty, score and time, then seven blank lines for the empty columns, the four ranks, and
  // a blank line each for stock and waste. 73.3 has no exact double, so printing at full precision
  // would give a longer text.
  EXPECT_EQ(text, "0\n0\n73.3\n\n\n\n\n\n\n\n0,0,0,0\n\n\n");
}

struct TolerantCase {
  const char* name;
  const char* foundations;
  std::array<int, 4> piles;
};

TEST(KSSerializerTest, FoundationRanksAreClampedAndPadded) {
  const TolerantCase cases[] = {
      {"a king short", "13,13,13,12", {13, 13, 13, 12}},
      {"rank 20 is a king", "20,0,0,0", {13, 0, 0, 0}},
      {"below 0 is empty", "-4,2,0,0", {0, 2, 0, 0}},
      {"a short line leaves the rest empty", "5", {5, 0, 0, 0}},
      {"extra ranks are ignored", "1,2,3,4,5", {1, 2, 3, 4}},
  };
  for (const TolerantCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Everything but the rank line is well formed, so the resulting piles depend on that line
    // alone.
    f.write(std::string("1\n500\n0\n\n\n\n\n\n\n\n") + c.foundations + "\n\n\n");
    Ref<KSSnapshot> s = f.load();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->piles, c.piles);
  }
}

TEST(KSSerializerTest, MalformedFilesAreNoSavedGame) {
  const std::string good = fixture("mid_game.sav");
  // A blank line is a valid empty pile, but it must be there: without the last newline the waste
  // is missing. Between commas, as in 1,,2, a blank is refused.
  const char* cases[] = {
      "",
      "1\n500\n0\n",                                 // the body is missing
      "1\n500\n0\n\n\n\n\n\n\n\n0,0,0,0\n\n",        // no waste line
      "1\n500\nabc\n\n\n\n\n\n\n\n0,0,0,0\n\n\n",    // time not a number
      "1\n500\n0\n1,x\n\n\n\n\n\n\n0,0,0,0\n\n\n",   // a column field not a number
      "1\n500\n0\n\n\n\n\n\n\n\n1.5,0,0,0\n\n\n",    // a rank not whole
      "1\n500\n0\n\n\n\n\n\n\n\n0,0,0,0\n1,,2\n\n",  // an empty field
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Fixture f;
    f.expect_damaged(text);
  }
}

}  // namespace
}  // namespace app
