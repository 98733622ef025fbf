/*
 * Checks the line-based text format of Zuma saves in both directions: fixtures and built snapshots
 * must survive a load and save unchanged, small variations in line ends must still read, and
 * damaged text must count as no saved game. The fixture writes raw text or a snapshot to the save
 * path, and load reads that same file back. The lines hold, in order, score, map id, colour count,
 * endless flag, speed option and head ratios, then one line of colours per ratio.
 */
#include "game/g_zuma/g_zuma_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/g_zuma/g_zuma_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

struct Fixture : testsupport::SaveGameFixture<ZumaSerializer, ZumaSnapshot> {
  Fixture() : SaveGameFixture("g_zuma") {}
};

TEST(ZumaSerializerTest, FixturesReadAndWriteBackByteForByte) {
  struct Case {
    const char* name;
    bool endless;
    size_t segments;
  };
  for (const Case& c : {Case{"mid_game.sav", true, 2}, Case{"empty_track.sav", false, 0}}) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const std::string text = testsupport::fixture_file(std::string("g_zuma/") + c.name);
    ASSERT_FALSE(text.empty());
    f.write(text);
    Ref<ZumaSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->endless_mode, c.endless);
    EXPECT_EQ(snap->snake_head_positions.size(), c.segments);
    EXPECT_EQ(snap->snake_body_colors.size(), c.segments);
    // With the loaded file gone, the text compared below can only come from save.
    std::filesystem::remove(f.path());
    f.save(snap);
    EXPECT_EQ(read_file(f.path()), text);
  }
  Fixture f;
  f.write(testsupport::fixture_file("g_zuma/mid_game.sav"));
  Ref<ZumaSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->score, 275);
  EXPECT_EQ(snap->map_id, 7);
  EXPECT_EQ(snap->color_count, 3);
  EXPECT_EQ(snap->speed_option, 2);
  // Both ratios are exact binary fractions, so comparing doubles with == is sound here.
  EXPECT_EQ(snap->snake_head_positions, (std::vector<double>{0.5, 0.125}));
  EXPECT_EQ(snap->snake_body_colors, (std::vector<std::vector<int>>{{0, 1, 1, 2}, {2, 0}}));
}

TEST(ZumaSerializerTest, ArbitraryRatiosRoundTripExactly) {
  Fixture f;
  auto snap = engine::make_ref<ZumaSnapshot>();
  snap->score = 123456;
  snap->map_id = -3;
  snap->color_count = 2;
  // 1/3 and 0.1 have no exact binary form, so they come back equal only if save writes enough
  // digits. 0 and 1 are the ends of the accepted range; values beyond them are refused as damage
  // below.
  snap->snake_head_positions = {1.0 / 3, 0.1, 0, 1};
  snap->snake_body_colors = {{1}, {0, 1}, {1, 1, 0}, {0}};
  f.save(snap);
  Ref<ZumaSnapshot> back = f.load();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->same_as(*snap));
}

TEST(ZumaSerializerTest, LineFourIsEndlessOnlyWhenItReadsTrue) {
  // None of these is damage: the save still loads, with the flag off. The empty string leaves line
  // four blank, and the blank line at the end is the ratio line of an empty track.
  for (const char* flag : {"True", "1", "yes", ""}) {
    Fixture f;
    f.write(std::string("5\n1\n2\n") + flag + "\n0\n\n");
    Ref<ZumaSnapshot> snap = f.load();
    ASSERT_TRUE(snap) << flag;
    EXPECT_FALSE(snap->endless_mode) << flag;
  }
}

TEST(ZumaSerializerTest, AMissingFinalLineBreakAndWindowsLineEndsStillRead) {
  for (const char* text :
       {"5\n1\n2\ntrue\n0\n0.5\n0,1", "5\r\n1\r\n2\r\ntrue\r\n0\r\n0.5\r\n0,1\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    Fixture f;
    f.write(text);
    engine::LogCapture cap;
    Ref<ZumaSnapshot> snap = f.load();
    ASSERT_TRUE(snap);
    // Also catches a carriage return left on the line: "true\r" would not match and would quietly
    // read as false.
    EXPECT_TRUE(snap->endless_mode);
    EXPECT_EQ(snap->snake_body_colors, (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_TRUE(cap.errors().empty());
  }
}

TEST(ZumaSerializerTest, DamagedSavesReadAsNoSavedGameWithOneError) {
  // Five valid lines with three colours and speed option 1. The break after the last one does not
  // count as a blank sixth line, so head alone is damaged, while head plus one more break would be
  // a valid empty track.
  const std::string head = "5\n1\n3\nfalse\n1\n";
  // Limits are probed just outside the valid range: with a colour count of 3 the colours run from
  // 0 to 2, so "0,3" fails. The binary case passes its length of 4 explicitly, since its zero byte
  // would otherwise end the string early.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"stops after the mode", "5\n1\n3\nfalse\n"},
      {"no ratio line", head},
      {"score not a number", "five\n1\n3\nfalse\n1\n\n"},
      {"negative score", "-5\n1\n3\nfalse\n1\n\n"},
      {"map id a decimal", "5\n1.5\n3\nfalse\n1\n\n"},
      {"one colour", "5\n1\n1\nfalse\n1\n\n"},
      {"five colours", "5\n1\n5\nfalse\n1\n\n"},
      {"speed index 3", "5\n1\n3\nfalse\n3\n\n"},
      {"speed index a decimal", "5\n1\n3\nfalse\n1.0\n\n"},
      {"ratio above 1", head + "1.5\n0\n"},
      {"negative ratio", head + "-0.1\n0\n"},
      {"ratio not a number", head + "half\n0\n"},
      {"ratio nan", head + "nan\n0\n"},
      {"a ratio without its colours", head + "0.5,0.2\n0,1\n"},
      {"colours without a ratio", head + "0.5\n0,1\n2\n"},
      {"colours of an empty track", head + "\n0,1\n"},
      {"an empty colour line", head + "0.5,0.2\n\n0\n"},
      {"colour beyond the count", head + "0.5\n0,3\n"},
      {"negative colour", head + "0.5\n-1\n"},
      {"trailing comma", head + "0.5\n0,1,\n"},
      {"a blank line after the colours", head + "0.5\n0,1\n\n"},
      {"a blank line after an empty track", head + "\n\n"},
      {"binary noise", std::string("\x01\xff\x00\x7f", 4)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Fixture().expect_damaged(text);
  }
}

}  // namespace
}  // namespace app
