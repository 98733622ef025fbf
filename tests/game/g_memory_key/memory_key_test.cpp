// Memory Key: the keys and columns per difficulty, the rounds and their answers, the reward,
// and the game's playbacks and answers on a set of keys (timing, the indicators, growth,
// revive, pause, the record).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/io/file_writer.h"
#include "engine/testing/headless_tree.h"
#include "game/g_memory_key/g_memory_key.h"
#include "game/g_memory_key/memory_key_rules.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using State = Game::State;
using Sub = GMemoryKey::SubState;
using Press = memory_key::Round::Press;
namespace mk = memory_key;

// Checks the rules as plain functions first, then drives the whole game through simulated time in
// a headless tree. The game tests share one fixture, which builds the tree, starts a difficulty,
// and presses keys through the buttons' own signals. A game test moves between two sub-states:
// RECORDING, while the sequence plays back and presses do not count, and WAITING_RESPONSE, when
// answers are judged. Tests therefore wait for the second before answering, and read the final
// score from the dictionary handed over on stopping.
TEST(MemoryKeyRulesTest, KeysColumnsAndTheirColours) {
  struct Case {
    int level, keys, columns;
  } cases[] = {{0, 4, 4}, {1, 6, 3}, {2, 8, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(mk::keys_for(c.level), c.keys);
    EXPECT_EQ(mk::columns_for(c.level), c.columns);
    // The offset is the key's index over the last index, so the ends are exactly 0 and 1, and key
    // 2 of 6 gives 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(mk::gradient_offset(0, c.keys), 0.0f);
    EXPECT_FLOAT_EQ(mk::gradient_offset(c.keys - 1, c.keys), 1.0f);
  }
  EXPECT_FLOAT_EQ(mk::gradient_offset(2, 6), 0.4f);
}

TEST(MemoryKeyRulesTest, ARoundJudgesItsAnswersInOrder) {
  engine::Random random(4);
  mk::Round r;
  r.reset(4, 6, random);
  ASSERT_EQ(r.sequence().size(), 4u);
  for (int k : r.sequence()) EXPECT_TRUE(k >= 0 && k < 6);
  const std::vector<int> first = r.sequence();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.press(first[size_t(i)]), Press::kRight);
  EXPECT_EQ(r.press(first[3]), Press::kComplete);
  // After kComplete the round takes no more answers until it grows or is reset, so even a key that
  // was right is ignored.
  EXPECT_EQ(r.press(first[0]), Press::kIgnored);
  // Growing appends one drawn key, leaves the first four as they were and clears the answers, so
  // judging starts again from position 0.
  r.grow(6, random);
  ASSERT_EQ(r.sequence().size(), 5u);
  EXPECT_EQ(std::vector<int>(r.sequence().begin(), r.sequence().begin() + 4), first);
  EXPECT_TRUE(r.answers().empty());
  // Adding one modulo the key count gives a key that is in range and sure to differ from the
  // expected one.
  EXPECT_EQ(r.press((first[0] + 1) % 6), Press::kWrong);
  EXPECT_EQ(r.expected(0), first[0]);
  // Five keys have positions 0 to 4, so position 5 is past the end and yields -1.
  EXPECT_EQ(r.expected(5), -1);
  // Draws cover every key.
  std::vector<int> seen(8, 0);
  // 400 draws over 8 keys average 50 each. The floor of 20 is loose on purpose, as this looks for
  // a key left out, not for an even spread.
  r.reset(400, 8, random);
  for (int k : r.sequence()) ++seen[size_t(k)];
  for (int n : seen) EXPECT_GT(n, 20);
}

TEST(MemoryKeyRulesTest, TheReward) {
  struct Case {
    int64_t score;
    int level;
    int64_t coins, pulls;
  } cases[] = {{30, 2, 3, 0}, {14, 0, 0, 0}, {15, 0, 1, 0}, {24, 1, 2, 0}, {500, 2, 50, 1}};
  // Scores 14 and 15 at level 0 sit on either side of the first coin, which shows that part of a
  // coin is dropped. Level 2 pays a coin per ten points: 30 gives 3 and 500 gives 50.
  for (const Case& c : cases) {
    const mk::Reward r = mk::reward(c.score, c.level, 15);
    EXPECT_EQ(r.coins, c.coins) << c.score;
    EXPECT_EQ(r.pulls, c.pulls) << c.score;
  }
}

// The game over its keys and marks in a tree with the record service, in a fresh user folder.
struct Fixture {
  // Declared first, so the folder exists before the tree is built and outlasts it on destruction.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Random random{21};
  engine::GridContainer* keys = nullptr;
  engine::HFlowContainer* marks = nullptr;
  GMemoryKey* game = nullptr;
  // One entry per stop, in order, so index 0 is the first time the game ended.
  std::vector<Dictionary> stopped;

  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    keys = ht.root()->add_new_child<engine::GridContainer>("Keys");
    GMemoryKey::add_keys(keys);
    marks = ht.root()->add_new_child<engine::HFlowContainer>("Marks");
    auto g = std::make_unique<GMemoryKey>();
    // Everything the game refers to is set before it joins the tree, so it is complete when its
    // entry code runs.
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_memory_key");
    g->keys_container = keys;
    g->indicators = marks;
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
  }
  // The coroutine is detached and moves on only as the tree advances, hence the wait for STARTED.
  // A failed ASSERT here leaves this helper, not the calling test.
  void start(const engine::Ref<Difficulty>& d) {
    game->start_async(Dictionary{{"difficulty", engine::Variant(d)}}).detach();
    ASSERT_TRUE(ht.advance_until([this] { return game->state() == State::STARTED; }));
  }
  bool answering(double limit = 30) {
    return ht.advance_until([this] { return game->sub_state() == Sub::WAITING_RESPONSE; }, limit);
  }
  MKButton* key(int i) { return game->keys()[size_t(i)]; }
  // Emits the signal directly, which bypasses the button's disabled state. That lets a test
  // deliver a press during playback.
  void press(int i) { key(i)->pressed.emit(); }
  void answer(int count) {
    // A copy, so the loop goes on reading the same keys whatever the presses do to the round.
    const std::vector<int> seq = game->round().sequence();
    for (int i = 0; i < count; ++i) press(seq[size_t(i)]);
  }
  // The key after the expected one, wrapping round: with 4 keys, an expected 3 gives 0.
  int wrong(int k) { return (game->round().expected(k) + 1) % game->key_count(); }
  // Returns -1 when no key is lit, the index when exactly one is, and -2 for two or more, so
  // comparing with a key also proves that it is lit alone.
  int flashing() {
    int found = -1;
    for (MKButton* b : game->keys())
      if (b->is_flashing()) found = found == -1 ? b->index : -2;
    return found;
  }
  bool disabled() {
    for (MKButton* b : game->keys())
      if (!b->is_disabled()) return false;
    return true;
  }
};

TEST(GMemoryKeyTest, TheFirstPlaybackFlashesFourKeysHalfASecondEachAfterASecond) {
  Fixture f;
  f.start(Difficulty::EASY);
  EXPECT_EQ(f.game->sub_state(), Sub::RECORDING);
  EXPECT_EQ(f.marks->get_child_count(), 4);
  const std::vector<int> seq = f.game->round().sequence();
  ASSERT_EQ(seq.size(), 4u);
  int visible = 0;
  for (MKButton* b : f.game->keys()) visible += b->is_visible();
  EXPECT_EQ(visible, 4);
  // The keys are disabled; a press that gets through anyway is no answer.
  f.ht.advance_seconds(0.3);
  EXPECT_TRUE(f.disabled());
  f.press(seq[0]);
  EXPECT_TRUE(f.game->round().answers().empty());
  EXPECT_EQ(f.game->get_score(), 0);
  // 0.3 + 0.65 = 0.95 s since the start, just short of the first flash at 1 s.
  f.ht.advance_seconds(0.65);
  EXPECT_EQ(f.flashing(), -1);
  for (int k = 0; k < 4; ++k) {
    f.ht.advance_seconds(k == 0 ? 0.3 : 0.5);  // 1.25 s, 1.75 s, …: the middle of flash k
    EXPECT_EQ(f.flashing(), seq[size_t(k)]) << k;
    EXPECT_TRUE(f.disabled()) << k;
  }
  f.ht.advance_seconds(0.3);  // 3.05 s
  EXPECT_EQ(f.game->sub_state(), Sub::WAITING_RESPONSE);
  EXPECT_FALSE(f.disabled());
  EXPECT_EQ(f.flashing(), -1);
}

TEST(GMemoryKeyTest, AWrongFirstPressEndsWithNothingAndShowsTheExpectedKey) {
  Fixture f;
  f.start(Difficulty::EASY);
  ASSERT_TRUE(f.answering());
  const int expected = f.game->round().expected(0);
  const int pressed = f.wrong(0);
  f.press(pressed);
  EXPECT_TRUE(f.key(pressed)->is_flashing());
  auto* first = static_cast<MKIndicator*>(f.marks->get_child(0));
  // The mark shows the colour of the key that was due, not of the one pressed.
  EXPECT_EQ(first->tint(), f.game->key_color(expected));
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  ASSERT_EQ(f.stopped.size(), 1u);
  // The default of -1 makes a missing score fail instead of passing as 0.
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), 0);
}

TEST(GMemoryKeyTest, RightAnswersGrowTheSequenceKeepingItsStart) {
  Fixture f;
  f.start(Difficulty::HARD);
  ASSERT_TRUE(f.answering());
  const std::vector<int> four = f.game->round().sequence();
  f.answer(4);
  EXPECT_EQ(f.game->get_score(), 4);
  EXPECT_EQ(f.game->sub_state(), Sub::RECORDING);
  EXPECT_TRUE(f.disabled());
  f.ht.advance_seconds(0.9);
  // The fifth mark does not appear at once: 0.9 s after the last answer there are still four.
  EXPECT_EQ(f.marks->get_child_count(), 4);
  f.ht.advance_seconds(0.35);  // 1.25 s: the first flash of the new playback
  const std::vector<int> five = f.game->round().sequence();
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(std::vector<int>(five.begin(), five.begin() + 4), four);
  EXPECT_EQ(f.marks->get_child_count(), 5);
  EXPECT_EQ(f.flashing(), five[0]);
  ASSERT_TRUE(f.answering());
  f.answer(5);
  EXPECT_EQ(f.game->get_score(), 9);
}

TEST(GMemoryKeyTest, AReviveReplaysTheSameSequenceAndItsAnswersCountAgain) {
  Fixture f;
  f.start(Difficulty::MODERATE);
  ASSERT_TRUE(f.answering());
  f.answer(4);
  ASSERT_TRUE(f.answering());
  f.answer(5);
  ASSERT_TRUE(f.answering());
  const std::vector<int> six = f.game->round().sequence();
  ASSERT_EQ(six.size(), 6u);
  f.answer(2);
  f.press(f.wrong(2));
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), 11);
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  EXPECT_EQ(f.game->sub_state(), Sub::RECORDING);
  ASSERT_TRUE(f.answering());
  EXPECT_EQ(f.game->round().sequence(), six);
  f.answer(6);
  // 11 points were kept and all six answers count, including the two already given before the
  // mistake: 11 + 6 = 17.
  EXPECT_EQ(f.game->get_score(), 17);
}

TEST(GMemoryKeyTest, APauseDuringThePlaybackHoldsItAndItGoesOn) {
  Fixture f;
  f.start(Difficulty::EASY);
  const std::vector<int> seq = f.game->round().sequence();
  f.ht.advance_seconds(1.75);  // the middle of the second flash
  const int lit = f.flashing();
  ASSERT_EQ(lit, seq[1]);
  const double at = f.key(lit)->flash_position();
  f.game->pause();
  f.ht.advance_seconds(5);
  EXPECT_EQ(f.game->sub_state(), Sub::RECORDING);
  EXPECT_DOUBLE_EQ(f.key(lit)->flash_position(), at);
  f.game->unpause();
  // Half a second after the pause the playback stands at 2.25 s, the middle of the third flash, so
  // the 5 s spent paused were not counted.
  f.ht.advance_seconds(0.5);
  EXPECT_EQ(f.flashing(), seq[2]);
  ASSERT_TRUE(f.answering());
  EXPECT_FALSE(f.disabled());
  f.answer(4);
  EXPECT_EQ(f.game->get_score(), 4);
}

TEST(GMemoryKeyTest, ARestartAndAQuickStartPlayOnlyTheNewSequence) {
  Fixture f;
  f.start(Difficulty::EASY);
  // 1.6 s falls inside the second flash, so the restart has to drop a playback that is under way.
  f.ht.advance_seconds(1.6);
  f.game->pause();
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.start(Difficulty::HARD);
  ASSERT_TRUE(f.answering());
  EXPECT_EQ(f.game->round().sequence().size(), 4u);
  f.answer(4);
  EXPECT_EQ(f.game->get_score(), 4);
}

TEST(GMemoryKeyTest, ANewRecordIsStoredAndTheResultKeepsTheEarlierOne) {
  Fixture f;
  f.start(Difficulty::HARD);
  ASSERT_TRUE(f.answering());
  f.answer(2);
  f.press(f.wrong(2));
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  engine::flush_file_writes();
  EXPECT_EQ(f.stopped[0].get("highscore").as_int(-1), 0);
  // The stored record already holds the new 2 while the result still carries the earlier 0. Each
  // difficulty has its own entry, so EASY stays at 0.
  EXPECT_EQ(f.game->record.get(":HARD").as_int(-1), 2);
  EXPECT_EQ(f.game->record.get(":EASY").as_int(-1), 0);
}

}  // namespace
}  // namespace app
