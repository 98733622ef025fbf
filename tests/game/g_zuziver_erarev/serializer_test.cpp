/*
 * Checks the text form of a saved game: a score line, a difficulty line and two comma-separated
 * lists with one entry per slot. The difficulty is what decides how long the lists must be and
 * which kinds they may hold, so several cases vary it against the lists. Good files must survive a
 * load and save unchanged, and damaged ones must yield no snapshot.
 */
#include "game/g_zuziver_erarev/sf_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/g_zuziver_erarev/sf_rules.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<SfSerializer, SfSnapshot> {
  Fixture() : SaveGameFixture("g_zuziver_erarev") {}
};

// Commas go between entries only, so list(3, -1) gives "-1,-1,-1" and a count of 0 gives an empty
// string.
std::string list(int count, int value) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ',';
    s += std::to_string(value);
  }
  return s;
}

TEST(SfSerializerTest, FixturesReadAndWriteBackByteForByte) {
  for (const char* name : {"easy.sav", "hard.sav"}) {
    SCOPED_TRACE(name);
    Fixture f;
    const std::string text = testsupport::fixture_file(std::string("g_zuziver_erarev/") + name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<SfSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    const int slots = SfRules::slot_count(snap->difficulty->value);
    EXPECT_EQ(int(snap->front_item_kinds.size()), slots);
    EXPECT_EQ(int(snap->back_item_kinds.size()), slots);
    // With the loaded file gone, the text compared below can only come from save().
    std::filesystem::remove(f.path());
    f.save(snap);
    EXPECT_EQ(read_file(f.path()), text);
  }
}

TEST(SfSerializerTest, UnknownDifficultyReadsAsModerate) {
  Fixture f;
  // Difficulty 9 has no instance of its own and falls back to MODERATE, so the lists need 36
  // entries, not the 27 of EASY, and kind 10 is accepted.
  f.write("5\n9\n" + list(36, 10) + "\n" + list(36, -1) + "\n");
  Ref<SfSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->difficulty, Difficulty::MODERATE);
  EXPECT_EQ(snap->score, 5);
}

TEST(SfSerializerTest, DamagedSavesReadAsNoSavedGameWithOneError) {
  const std::string easy = list(27, 0);
  // The sound form here is score 3, difficulty 0 and two lists of 27 zeros, and the entries depart
  // from it in one way each. Difficulty 7 is not itself the damage: it reads as moderate, which
  // makes 27 entries too few.
  const std::string texts[] = {
      "3\n0\n" + easy + "\n",                                      // three lines
      "-3\n0\n" + easy + "\n" + easy + "\n",                       // negative score
      "3\n0\n" + list(26, 0) + "\n" + easy + "\n",                 // 26 entries on EASY
      "3\n0\n" + easy + "\n" + list(27, 6) + "\n",                 // kind 6 on EASY
      "3\n0\n" + easy + "\n" + list(27, -2) + "\n",                // below the empty mark
      "x\n0\n" + easy + "\n" + easy + "\n",                        // not a number
      "99999999999999999999999\n0\n" + easy + "\n" + easy + "\n",  // huge
      "3\n7\n" + easy + "\n" + easy + "\n",                        // moderate wants 36
      "3\n0\n" + easy + "\n" + easy + "\n1\n",                     // a fifth line
      "",
  };
  for (const auto& text : texts) {
    // PrintToString escapes the line breaks, which keeps the trace on one line, and the cut at 40
    // characters hides most of the long lists.
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
    Fixture f;
    f.expect_damaged(text);
  }
}

}  // namespace
}  // namespace app
