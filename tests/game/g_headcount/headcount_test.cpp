// Headcount: the draws of a wave, the places, the entry and the reward, and the game's waves
// on a stage (who arrives and leaves, the answer, pauses, revives, restarts, the record).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/file_writer.h"
#include "engine/testing/headless_tree.h"
#include "game/g_headcount/g_headcount.h"
#include "game/g_headcount/headcount_rules.h"
#include "game/g_headcount/headcount_stage.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using headcount::Type;
using State = Game::State;
using Sub = GHeadcount::SubState;

// The first counts 3, 5 and 7 return below as the sizes of the first wave on EASY, MODERATE and
// HARD, so a change to this table also changes those game tests.
TEST(HeadcountRulesTest, TheDifficultyTables) {
  struct Case {
    int level, first;
    double chimney, alien, factor;
  } cases[] = {{0, 3, 0.1, 0.01, 1.0}, {1, 5, 0.2, 0.05, 1.25}, {2, 7, 0.3, 0.1, 1.5}};
  for (const Case& c : cases) {
    EXPECT_EQ(headcount::first_spawn_count(c.level), c.first) << c.level;
    EXPECT_DOUBLE_EQ(headcount::chimney_chance(c.level), c.chimney) << c.level;
    EXPECT_DOUBLE_EQ(headcount::alien_chance(c.level), c.alien) << c.level;
    EXPECT_DOUBLE_EQ(headcount::reward_factor(c.level), c.factor) << c.level;
  }
}

// The draw is a share of those inside, cut down to a whole number: 0.5 of 5 is 2.5 and gives 2,
// 0.9999999 of 5 gives 4. As the draw stays below 1, at least one person remains.
TEST(HeadcountRulesTest, LeaversAreNeverEveryoneInside) {
  EXPECT_EQ(headcount::leavers(0.99, 0), 0);
  EXPECT_EQ(headcount::leavers(0.0, 5), 0);
  EXPECT_EQ(headcount::leavers(0.5, 5), 2);
  EXPECT_EQ(headcount::leavers(0.9999999, 5), 4);
  engine::Random random(3);
  for (int i = 0; i < 5000; ++i) {
    // From 1 to 30 people; with a single person inside the only valid result is 0.
    const int inside = int(random.below(30)) + 1;
    const int n = headcount::leavers(random.unit(), inside);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, inside);
  }
}

TEST(HeadcountRulesTest, TheTypeDrawFollowsItsThresholds) {
  struct Case {
    double v, p;
    Type expected;
  } cases[] = {{0.0, 0.1, Type::ALIEN_FEMALE},    {0.0499, 0.1, Type::ALIEN_FEMALE},
               {0.05, 0.1, Type::ALIEN_MALE},     {0.0999, 0.1, Type::ALIEN_MALE},
               {0.1, 0.1, Type::NORMAL_FEMALE},   {0.5499, 0.1, Type::NORMAL_FEMALE},
               {0.55, 0.1, Type::NORMAL_MALE},    {0.999, 0.1, Type::NORMAL_MALE},
               {0.004, 0.01, Type::ALIEN_FEMALE}, {0.504, 0.01, Type::NORMAL_FEMALE},
               {0.506, 0.01, Type::NORMAL_MALE}};
  for (const Case& c : cases)
    EXPECT_EQ(headcount::type_for(c.v, c.p), c.expected) << c.v << " " << c.p;
  // Over many draws the shares come out near the chances.
  engine::Random random(11);
  const std::vector<Type> types = headcount::draw_types(20000, 0.1, random);
  int aliens = 0;
  for (Type t : types) aliens += !headcount::is_normal(t);
  EXPECT_NEAR(aliens / 20000.0, 0.1, 0.01);
}

TEST(HeadcountRulesTest, PlacesFollowTheVisibleSizeWithHalvesRoundedDown) {
  // Both sides are odd on purpose: 721 / 2 gives 360 and 1281 / 2 gives 640. Door, house and exit
  // share the height 780, and the chimney stands over the house at x 473, so walks along the
  // ground are level and the drop is vertical.
  const headcount::Places p = headcount::places_for({721, 1281});
  EXPECT_EQ(p.door, engine::Vector2(-60, 640 + 140));
  EXPECT_EQ(p.chimney, engine::Vector2(360 + 113, -20));
  EXPECT_EQ(p.house, engine::Vector2(473, 780));
  EXPECT_EQ(p.exit, engine::Vector2(721 + 60, 780));
}

TEST(HeadcountRulesTest, TheEntryTakesFourDigitsAndReadsLeadingZeros) {
  headcount::Entry e;
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(e.value(), 0);
  // Leading zeros take up places: three zeros and a 5 fill the entry although its value is only 5.
  for (int d : {0, 0, 0, 5}) EXPECT_TRUE(e.append(d));
  EXPECT_FALSE(e.append(7));  // full
  EXPECT_FALSE(e.append(10));
  EXPECT_EQ(e.text(), "0005");
  EXPECT_EQ(e.value(), 5);
  e.backspace();
  EXPECT_EQ(e.text(), "000");
  // Three digits are left, so the last two calls meet an empty entry and must leave it empty.
  for (int i = 0; i < 5; ++i) e.backspace();
  EXPECT_TRUE(e.empty());
}

TEST(HeadcountRulesTest, TheRewardWeighsTheDifficulty) {
  // Coins are the score times the difficulty's factor, divided by the 10 passed in and cut down: 7
  // * 1.5 = 10.5 gives 1, 16 * 1.25 = 20 gives 2, and 400 * 1.5 = 600 gives 60. Without the
  // factor, the first case would give nothing.
  struct Case {
    int64_t score;
    int level;
    int64_t coins, pulls;
  } cases[] = {{7, 2, 1, 0},  {9, 0, 0, 0},    {10, 0, 1, 0},
               {16, 1, 2, 0}, {400, 2, 60, 1}, {0, 2, 0, 0}};
  for (const Case& c : cases) {
    const headcount::Reward r = headcount::reward(c.score, c.level, 10);
    EXPECT_EQ(r.coins, c.coins) << c.score << " " << c.level;
    EXPECT_EQ(r.pulls, c.pulls) << c.score << " " << c.level;
  }
}

// The game on its stage in a tree with the record service, in a fresh user folder.
struct Fixture {
  // Members are destroyed in reverse order, so the folder declared first outlives the tree and the
  // record service in it.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Random random{5};
  // Both pointers only refer to nodes that the tree owns; they are valid as long as ht is.
  HeadcountStage* stage = nullptr;
  GHeadcount* game = nullptr;
  std::vector<Dictionary> stopped;
  int completed = 0;

  // The game gets its info, stage, generator and stopping callback before it enters the tree.
  // After the move g is empty, and the game is reached through the returned pointer.
  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    stage = ht.root()->add_new_child<HeadcountStage>();
    auto g = std::make_unique<GHeadcount>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_headcount");
    g->stage = stage;
    g->set_random(&random);
    // This callback and the one on spawn_completed capture this, so a Fixture must stay where it
    // was built and not be copied or moved.
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->spawn_completed.connect([this] { ++completed; });
  }
  // Returns once the round is STARTED, with the first wave still under way. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void start(const engine::Ref<Difficulty>& d) {
    game->start_async(Dictionary{{"difficulty", engine::Variant(d)}}).detach();
    ASSERT_TRUE(ht.advance_until([this] { return game->state() == State::STARTED; }));
  }
  // Waits for the next completion after the call, whatever the count was before. Call it while the
  // wave is still running: a wave that ended earlier is not seen, and the wait then ends with
  // false at the limit.
  bool wave(double limit = 60) {
    const int before = completed;
    return ht.advance_until([&] { return completed > before; }, limit);
  }
  // People under the house node have arrived, so only the children of the other three groups count
  // as on their way.
  int walking() const {
    return stage->door->get_child_count() + stage->chimney->get_child_count() +
           stage->exit->get_child_count();
  }
};

TEST(GHeadcountTest, TheFirstWaveBringsItsCountAndNobodyLeaves) {
  struct Case {
    engine::Ref<Difficulty> d;
    int first;
  } cases[] = {{Difficulty::EASY, 3}, {Difficulty::MODERATE, 5}, {Difficulty::HARD, 7}};
  for (const Case& c : cases) {
    Fixture f;
    f.start(c.d);
    EXPECT_EQ(f.game->sub_state(), Sub::SPAWNING);
    ASSERT_TRUE(f.wave()) << c.first;
    EXPECT_EQ(f.game->everyone_inside(), c.first);
    EXPECT_EQ(f.stage->exit->get_child_count(), 0);
    EXPECT_EQ(f.walking(), 0);
    EXPECT_EQ(f.game->sub_state(), Sub::WAITING_RESPONSE);
    // Once a wave is complete, the spawn count already holds the size of the following one: 4
    // after a first wave of 3.
    EXPECT_EQ(f.game->spawn_count(), c.first + 1);
  }
}

TEST(GHeadcountTest, RightAnswersScoreEveryoneButCountOnlyOrdinaryPeople) {
  Fixture f;
  f.start(Difficulty::EASY);
  ASSERT_TRUE(f.wave());
  // An alien slips in: it is not part of the answer, but it is part of the score.
  f.stage->house->add_child(std::make_unique<HeadcountCharacter>(Type::ALIEN_FEMALE, &f.random));
  const int normal = f.game->normal_inside();
  const int everyone = f.game->everyone_inside();
  // Also shows that seed 5 brought no alien in the first wave; one among those three would make
  // the difference 2.
  EXPECT_EQ(everyone, normal + 1);
  f.game->check_response(normal + 1);  // counting the alien is wrong
  f.ht.advance_frames(2);
  ASSERT_EQ(f.stopped.size(), 1u);
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), 0);

  // The wrong answer ended the first round, so the right answer needs a game of its own.
  Fixture g;
  g.start(Difficulty::EASY);
  ASSERT_TRUE(g.wave());
  g.stage->house->add_child(std::make_unique<HeadcountCharacter>(Type::ALIEN_MALE, &g.random));
  const int n = g.game->normal_inside();
  const int all = g.game->everyone_inside();
  g.game->check_response(n);
  EXPECT_TRUE(g.stopped.empty());
  // Three ordinary people and one alien score 4, while the label shows the 3 that was answered.
  EXPECT_EQ(g.game->get_score(), all);
  EXPECT_EQ(g.stage->count_label->get_text(), std::to_string(n));
}

TEST(GHeadcountTest, WavesGrowAndTheHouseKeepsTrackOfLeavers) {
  struct Case {
    engine::Ref<Difficulty> d;
    int first;
  } cases[] = {{Difficulty::EASY, 3}, {Difficulty::MODERATE, 5}, {Difficulty::HARD, 7}};
  for (const Case& c : cases) {
    Fixture f;
    f.start(c.d);
    int64_t score = 0;
    for (int w = 0; w < 4; ++w) {
      const int before = f.game->everyone_inside();
      ASSERT_TRUE(f.wave()) << w;
      const int after = f.game->everyone_inside();
      // Leavers are fewer than everyone: at least one of those inside stays.
      EXPECT_GE(after, c.first + w + (before > 0 ? 1 : 0)) << w;
      // Reached when nobody leaves. On EASY the second wave brings 4 to the 3 inside, so the house
      // ends with 5 to 7 people.
      EXPECT_LE(after, before + c.first + w) << w;
      EXPECT_EQ(f.game->spawn_count(), c.first + w + 1);
      // Each right answer adds the whole house, so people who stay are scored again in every later
      // wave.
      score += after;
      EXPECT_EQ(f.game->sub_state(), Sub::WAITING_RESPONSE);
      // Read before answering, because a right answer starts the next wave at once and the house
      // may change from then on.
      const int normal = f.game->normal_inside();
      f.game->check_response(normal);
      EXPECT_EQ(f.game->get_score(), score);
      EXPECT_EQ(f.stage->count_label->get_text(), std::to_string(normal));
      EXPECT_EQ(f.game->sub_state(), Sub::SPAWNING);
      f.game->check_response(normal);  // while people move: ignored
      EXPECT_EQ(f.game->get_score(), score);
    }
    EXPECT_TRUE(f.stopped.empty());
  }
}

TEST(GHeadcountTest, APauseHaltsTheWalksAndTheWaitsAndTheWaveGoesOn) {
  Fixture f;
  f.start(Difficulty::HARD);
  f.ht.advance_seconds(0.8);
  ASSERT_GT(f.walking(), 0);
  // Nobody leaves in the first wave, so a walker must be under the door or the chimney, and
  // whichever group is chosen has a child 0.
  auto* first = static_cast<engine::Node2D*>(
      (f.stage->door->get_child_count() ? f.stage->door : f.stage->chimney)->get_child(0));
  const engine::Vector2 at = first->get_global_position();
  const int walkers = f.walking();
  f.game->pause();
  ASSERT_EQ(f.game->state(), State::PAUSED);
  f.ht.advance_seconds(5);
  EXPECT_EQ(first->get_global_position(), at);
  EXPECT_EQ(f.walking(), walkers);  // nobody new set off
  EXPECT_EQ(f.completed, 0);
  f.game->unpause();
  ASSERT_TRUE(f.wave());
  // All seven arrive: the pause neither lost a person nor sent one in twice.
  EXPECT_EQ(f.game->everyone_inside(), 7);
}

TEST(GHeadcountTest, AReviveEmptiesTheHouseKeepsTheScoreAndTheCount) {
  Fixture f;
  f.start(Difficulty::EASY);
  ASSERT_TRUE(f.wave());
  f.game->check_response(f.game->normal_inside());
  const int64_t score = f.game->get_score();
  ASSERT_TRUE(f.wave());
  // Waves of 3 and 4 are done, so the next one brings 5, and the lost round must not change that.
  EXPECT_EQ(f.game->spawn_count(), 5);
  // At most 7 people can be inside, so this answer is surely wrong.
  f.game->check_response(9999);
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  EXPECT_EQ(f.game->everyone_inside(), 0);
  EXPECT_EQ(f.stage->count_label->get_text(), "0");
  ASSERT_TRUE(f.wave());
  EXPECT_EQ(f.game->everyone_inside(), 5);  // the wave after the lost one, in an empty house
  EXPECT_EQ(f.game->get_score(), score);
  EXPECT_EQ(f.game->spawn_count(), 6);
}

TEST(GHeadcountTest, ARestartAndAQuickStartRunOnlyTheNewWave) {
  Fixture f;
  f.start(Difficulty::HARD);
  f.ht.advance_seconds(1.0);  // the old wave is sending people in
  f.game->pause();            // the pause panel's restart
  f.game->restart_async().detach();
  // The new start waits until the restart has brought the game back to CONFIGURING.
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.start(Difficulty::EASY);
  ASSERT_TRUE(f.wave());
  // Gives anything left of the HARD wave time to show itself, either as a second completion or as
  // more than three people inside.
  f.ht.advance_seconds(3);
  EXPECT_EQ(f.completed, 1);
  EXPECT_EQ(f.game->everyone_inside(), 3);
  EXPECT_EQ(f.game->spawn_count(), 4);
}

TEST(GHeadcountTest, ANewBestIsStoredWhileTheHighscoreKeepsTheOldUntilTheNextStart) {
  Fixture f;
  f.start(Difficulty::MODERATE);
  ASSERT_TRUE(f.wave());
  f.game->check_response(f.game->normal_inside());
  const int64_t score = f.game->get_score();
  ASSERT_TRUE(f.wave());
  // A count is never negative, so this ends the round whatever the wave brought.
  f.game->check_response(-1);
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  engine::flush_file_writes();
  ASSERT_EQ(f.stopped.size(), 1u);
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), score);
  // The stopping data carries the best from before this round, so the new score can be compared
  // with it; the record below already holds the new one, under its own difficulty only.
  EXPECT_EQ(f.stopped[0].get("highscore").as_int(-1), 0);
  EXPECT_EQ(f.game->record.get(":MODERATE").as_int(-1), score);
  EXPECT_EQ(f.game->record.get(":EASY").as_int(-1), 0);
  EXPECT_EQ(f.game->get_highscore(), 0);
  // Starting the same difficulty again is what makes the stored best the highscore.
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.start(Difficulty::MODERATE);
  EXPECT_EQ(f.game->get_highscore(), score);
}

TEST(HeadcountStageTest, TheGroupsFollowTheSizeAndItsChanges) {
  engine::testing::HeadlessTree ht;
  auto* stage = ht.root()->add_new_child<HeadcountStage>();
  // One stage is laid out twice, so the second call must replace the first positions and not add
  // to them. The odd second size brings in the rounding as well.
  for (engine::Vector2 size : {engine::Vector2{720, 1280}, engine::Vector2{801, 1501}}) {
    stage->layout(size);
    const headcount::Places p = headcount::places_for(size);
    EXPECT_EQ(stage->door->get_position(), p.door);
    EXPECT_EQ(stage->chimney->get_position(), p.chimney);
    EXPECT_EQ(stage->house->get_position(), p.house);
    EXPECT_EQ(stage->exit->get_position(), p.exit);
  }
}

}  // namespace
}  // namespace app
