// The Ludo saved game: the lines file with its rules file beside it, written and read back, and
// every damaged form reading as no saved game with one error line.
#include "client/pages/home/g_ludo/ludo_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/g_ludo/ludo_snapshot.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Ref;
using testsupport::read_file;

constexpr const char* kRules =
    R"({"human_players":[1,4],"starting_dice_values":[6],"can_jump":false,"may_crash":true,"has_safe_zones":false})";

struct Fixture : testsupport::SaveGameFixture<LudoSerializer, LudoSnapshot> {
  Fixture() : SaveGameFixture("g_ludo") {}
  std::string rules_path() const { return LudoSerializer::settings_path(path()); }
  void write_rules(const std::string& text) {
    engine::flush_file_writes();
    std::ofstream(rules_path(), std::ios::binary) << text;
  }
};

// P1 and P3 finished, P2 on its pending cell and runway, P4 on the ring.
std::string lines(const std::string& head = "2\n4,1\n") {
  return head +
         "305\n305\n305\n305\n"
         "8\n301\n100\n103\n"
         "305\n305\n305\n305\n"
         "251\n200\n102\n103\n";
}

// The same with P1's first code replaced.
std::string first_code(const std::string& code) {
  return "1\n\n" + code + lines("1\n\n").substr(6);
}

TEST(LudoSerializerTest, SavedGameWritesAndReadsBack) {
  Fixture f;
  f.write_rules(kRules);
  f.write(lines());
  Ref<LudoSnapshot> snap = f.load();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->current_player, 2);
  EXPECT_EQ(snap->completed_players, (std::vector<int>{4, 1}));
  ASSERT_EQ(snap->pieces.size(), 16u);
  EXPECT_EQ(snap->pieces[4], 8);  // the pending cell
  EXPECT_EQ(snap->settings->human_players, (std::vector<int>{1, 4}));
  EXPECT_EQ(snap->settings->starting_dice_values, (std::vector<int>{6}));
  EXPECT_FALSE(snap->settings->can_jump);
  EXPECT_TRUE(snap->settings->may_crash);
  EXPECT_FALSE(snap->settings->has_safe_zones);

  std::filesystem::remove(f.path());
  std::filesystem::remove(f.rules_path());
  f.save(snap);
  EXPECT_EQ(read_file(f.path()), lines());
  Ref<LudoSnapshot> again = f.load();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->settings->to_json(), snap->settings->to_json());
}

TEST(LudoSerializerTest, NoFinishedSeatIsAnEmptyLine) {
  Fixture f;
  auto snap = engine::make_ref<LudoSnapshot>();
  snap->settings = engine::make_ref<LudoSettings>();
  snap->current_player = 8;
  for (int i = 0; i < 16; ++i) snap->pieces.push_back(100 + i % 4);
  f.save(snap);
  const std::string text = read_file(f.path());
  EXPECT_EQ(text.substr(0, 7), "8\n\n100\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
  Ref<LudoSnapshot> back = f.load();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->completed_players.empty());
  EXPECT_EQ(back->settings->starting_dice_values, (std::vector<int>{5, 6}));
}

TEST(LudoSerializerTest, DamagedSavesReadAsNoSavedGame) {
  const std::string good_tail = lines().substr(std::string("2\n4,1\n").size());
  const std::string texts[] = {
      "",
      "3\n\n" + good_tail,         // not a seat
      "16\n\n" + good_tail,        // not a seat
      "1\n2,2\n" + good_tail,      // a seat twice
      "1\n3\n" + good_tail,        // not a seat
      "1\n1,2,4,8\n" + good_tail,  // a finished game
      "1\n2\n" + good_tail,        // P2 "finished" with pieces off END
      "1\n\n305\n305\n",           // fewer than 16 codes
      first_code("104"),           // no fifth home cell
      first_code("252"),           // past the ring
      first_code("306"),           // past the runway
      first_code("9"),
      first_code("x"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Fixture f;
    f.write_rules(kRules);
    f.expect_damaged(text);
  }
}

TEST(LudoSerializerTest, BrokenRulesFileMeansNoSavedGame) {
  const std::string rules[] = {
      "",
      "[]",
      R"({"human_players":[],"starting_dice_values":[6],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1],"starting_dice_values":[],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1],"starting_dice_values":[7],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[3],"starting_dice_values":[6],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1,1],"starting_dice_values":[6],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1],"starting_dice_values":[6],"can_jump":1,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1],"starting_dice_values":["6"],"can_jump":true,"may_crash":true,"has_safe_zones":true})",
      R"({"human_players":[1],"starting_dice_values":[6],"may_crash":true,"has_safe_zones":true})",
  };
  for (const std::string& text : rules) {
    SCOPED_TRACE(text);
    Fixture f;
    f.write_rules(text);
    f.expect_damaged(lines());
  }
  Fixture missing;  // no rules file at all
  missing.expect_damaged(lines());
}

}  // namespace
}  // namespace app
