/*
 * Drives a small game through its life inside a headless tree and checks its record file, its
 * state changes and the data given to hooks and steps. The record is merged when the game enters
 * the tree, so stored files and defaults have to be in place before that. Transitions are started
 * as detached tasks and normally finish within the call; a test that needs to look inside one
 * makes the start step wait for a signal and emits it later.
 */
#include "game/game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/headless_tree.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Ref;
using engine::Signal;
using engine::Task;
using State = Game::State;

// A game whose steps wait for a signal, so tests can hold it inside a transition.
class TestGame : public Game {
 public:
  Signal<> step_done;
  // Read when the start step runs, so it must be set before start_async(). Only the start step
  // honours it; stop and restart finish at once.
  bool wait_in_steps = false;
  std::vector<std::string> log;
  Dictionary defaults{{"highscore", 0}, {"played", 0}};
  Dictionary stop_data_seen;

 protected:
  Dictionary _get_default_record() override { return defaults; }
  Dictionary _get_reward(const Dictionary& d) override {
    // Whole-number division: a score of 250 gives 25 coins and 9 gives none. A missing score
    // counts as 0.
    return Dictionary{{"coin", d.get("score", 0).as_int() / 10}, {"tcg", 0.5}};
  }
  Task<> _do_start_async(Dictionary) override {
    log.push_back("start step");
    if (wait_in_steps) co_await step_done;
  }
  Task<> _do_stop_async(Dictionary d) override {
    log.push_back("stop step");
    // Kept so that a test can check with is_same() that the step got the caller's own dictionary.
    stop_data_seen = d;
    record["highscore"] = 99;  // raising the record must not change the stop data
    co_return;
  }
  Task<> _do_restart_async(Dictionary) override {
    log.push_back("restart step");
    co_return;
  }
};

struct Fixture {
  // The member order matters: the tree is declared after the directory and so is destroyed before
  // it.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  RecordManager* records;
  Ref<GameInfo> info;
  std::vector<std::pair<State, State>> changes;

  Fixture() {
    records = ht.root()->add_new_child<RecordManager>();
    info = engine::make_ref<GameInfo>();
    info->set_name("g_test");
  }
  // The setup callback runs before the game joins the tree, the last moment at which changed
  // defaults still affect the record merge. The listener is connected before that as well, so no
  // state change is missed.
  TestGame* add_game(const std::function<void(TestGame&)>& setup = {}) {
    auto g = std::make_unique<TestGame>();
    g->game_info = info;
    if (setup) setup(*g);
    g->state_changed.connect([this](State a, State b) { changes.emplace_back(a, b); });
    return ht.root()->add_child(std::move(g));
  }
  // Gives the exact bytes of the file, so tests can tell an untouched file from a rewritten one; a
  // file that cannot be opened gives an empty string.
  std::string record_text() {
    std::ifstream f(dir.file("records/g_test.json"));
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void write_record(const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before a game
    // is added.
    std::ofstream(dir.file("records/g_test.json")) << text;
  }
};

TEST(GameTest, RecordMergeFillsMissingKeysAndKeepsTheRest) {
  Fixture f;
  f.write_record(R"({"highscore": 12, "extra": "kept"})");
  TestGame* g = f.add_game();
  EXPECT_EQ(g->record.get("highscore").as_int(), 12);
  EXPECT_EQ(g->record.get("played").as_int(), 0);
  // Stored keys keep their place and missing ones go to the end, hence "played" after "extra". A
  // key without a default is kept.
  EXPECT_EQ(f.record_text(), R"({"highscore":12,"extra":"kept","played":0})");
}

TEST(GameTest, AMemberOfTheWrongKindIsReplacedByItsDefaultAndTheFileKept) {
  Fixture f;
  const std::string stored = R"({"highscore": 12.75, "played": 4, "extra": "kept"})";
  f.write_record(stored);
  engine::LogCapture cap;
  TestGame* g = f.add_game();
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_NE(cap.errors()[0].find("\"highscore\" holds 12.75"), std::string::npos);
  EXPECT_EQ(g->record.get("highscore").as_int(), 0);
  EXPECT_EQ(g->record.get("played").as_int(), 4);
  // 12.75 is no whole number, so the member is dropped and its default added, which moves
  // "highscore" to the end. The good members stay, and the .bad file holds the former text byte
  // for byte.
  EXPECT_EQ(f.record_text(), R"({"played":4,"extra":"kept","highscore":0})");
  std::ifstream kept(f.dir.file("records/g_test.json.bad"));
  std::stringstream ss;
  ss << kept.rdbuf();
  EXPECT_EQ(ss.str(), stored);
}

TEST(GameTest, CompleteRecordIsNotRewrittenAndMissingRecordGetsDefaults) {
  {
    Fixture f;
    // A rewrite would print the record without these spaces, so equal text proves that nothing was
    // written.
    const std::string stored = R"({ "played": 3,   "highscore": 5 })";  // odd spacing survives
    f.write_record(stored);
    f.add_game();
    EXPECT_EQ(f.record_text(), stored);
  }
  {
    Fixture f;
    f.add_game([](TestGame& g) { g.defaults = {}; });
    // Even with no defaults at all, a missing record file is created, as an empty object.
    EXPECT_EQ(f.record_text(), "{}");
  }
}

TEST(GameTest, WithoutGameInfoNothingIsSetUp) {
  Fixture f;
  engine::LogCapture cap;
  // Built by hand because add_game() would supply the info.
  auto g = std::make_unique<TestGame>();
  TestGame* raw = f.ht.root()->add_child(std::move(g));
  EXPECT_TRUE(cap.contains("Game is not set up."));
  EXPECT_EQ(raw->sm(), nullptr);
  raw->start_async().detach();  // no machine: nothing happens, nothing crashes
  EXPECT_TRUE(raw->log.empty());
}

TEST(GameTest, StartTwiceWhileStartingIsRefused) {
  Fixture f;
  TestGame* g = f.add_game([](TestGame& g) { g.wait_in_steps = true; });
  int hook_calls = 0;
  g->on_starting = [&](Dictionary) { ++hook_calls; };
  g->start_async().detach();
  EXPECT_EQ(g->state(), State::STARTING);
  // The first start is still held in its step, so this call must return without running the hook
  // or the step again.
  g->start_async().detach();
  EXPECT_EQ(hook_calls, 1);
  // Resumes the waiting step within this call, so STARTED can be checked right away.
  g->step_done.emit();
  EXPECT_EQ(g->state(), State::STARTED);
  EXPECT_EQ(g->log, (std::vector<std::string>{"start step"}));
}

TEST(GameTest, StopOnlyFromStartedAndStopDataCarriesTheReward) {
  Fixture f;
  TestGame* g = f.add_game();
  Dictionary hook_saw;
  g->on_stopping = [&](Dictionary d) { hook_saw = d; };
  g->stop_async().detach();  // configuring: refused
  EXPECT_EQ(g->state(), State::CONFIGURING);
  g->start_async().detach();
  g->pause();
  g->stop_async().detach();  // paused: refused
  EXPECT_EQ(g->state(), State::PAUSED);
  EXPECT_TRUE(f.ht.tree().is_paused());
  g->unpause();
  EXPECT_FALSE(f.ht.tree().is_paused());
  Dictionary data{{"score", 250}, {"highscore", 7}};
  g->stop_async(data).detach();
  EXPECT_EQ(g->state(), State::STOPPED);
  // is_same() asks for the very same dictionary, not an equal one. Hook, step and caller share it,
  // which is why the reward can be read from data afterwards.
  EXPECT_TRUE(hook_saw.is_same(data));
  EXPECT_TRUE(g->stop_data_seen.is_same(data));
  // The stop step raises the record to 99, yet the caller's 7 must remain.
  EXPECT_EQ(data.get("highscore").as_int(), 7);
  Dictionary reward = data.get("reward").as_dictionary();
  EXPECT_EQ(reward.get("coin").as_int(), 25);
  EXPECT_DOUBLE_EQ(reward.get("tcg").as_float(), 0.5);
}

TEST(GameTest, UnpauseOutsidePauseDoesNotEndATransition) {
  Fixture f;
  TestGame* g = f.add_game([](TestGame& g) { g.wait_in_steps = true; });
  g->start_async().detach();
  g->unpause();  // must not complete the start early
  EXPECT_EQ(g->state(), State::STARTING);
  g->step_done.emit();
  EXPECT_EQ(g->state(), State::STARTED);
}

TEST(GameTest, RestartFromPauseWhileThePageReleasesItsToggleEndsInConfiguring) {
  Fixture f;
  TestGame* g = f.add_game();
  g->start_async().detach();
  g->pause();
  // The page's state handler releases the pause toggle, which calls unpause().
  g->state_changed.connect([g](State, State to) {
    if (to == State::RESTARTING) g->unpause();
  });
  f.changes.clear();
  g->restart_async().detach();
  EXPECT_EQ(g->state(), State::CONFIGURING);
  EXPECT_EQ(f.changes,
            (std::vector<std::pair<State, State>>{{State::PAUSED, State::RESTARTING},
                                                  {State::RESTARTING, State::CONFIGURING}}));
  EXPECT_FALSE(f.ht.tree().is_paused());
  EXPECT_EQ(g->log.back(), "restart step");
}

TEST(GameTest, ReviveSetsHasRevivedUntilRestart) {
  Fixture f;
  TestGame* g = f.add_game();
  g->start_async().detach();
  g->stop_async().detach();
  g->revive_async().detach();
  EXPECT_EQ(g->state(), State::STARTED);
  EXPECT_TRUE(g->has_revived);
  g->stop_async().detach();
  // A second revive in the same run is allowed, even though has_revived is already true.
  g->revive_async().detach();
  EXPECT_EQ(g->state(), State::STARTED);
  g->stop_async().detach();
  g->restart_async().detach();
  EXPECT_FALSE(g->has_revived);
  // A whole run never reports a state twice in a row.
  for (auto& [from, to] : f.changes) EXPECT_NE(from, to);
  // Each change must begin in the state where the one before ended, so a skipped or unreported
  // step would break the chain.
  for (size_t i = 1; i < f.changes.size(); ++i)
    EXPECT_EQ(f.changes[i - 1].second, f.changes[i].first);
}

TEST(GameTest, LeavingTheTreeWhilePausedUnpausesIt) {
  Fixture f;
  TestGame* g = f.add_game();
  g->start_async().detach();
  g->pause();
  ASSERT_TRUE(f.ht.tree().is_paused());
  // remove_child() hands back ownership and reset() destroys the game at once; the pause belongs
  // to the tree and would otherwise outlast the game that set it.
  f.ht.root()->remove_child(g).reset();
  EXPECT_FALSE(f.ht.tree().is_paused());
}

TEST(GameTest, GameFreedDuringItsStartNeverCompletes) {
  Fixture f;
  TestGame* g = f.add_game([](TestGame& g) { g.wait_in_steps = true; });
  bool hook_after = false;
  g->on_stopping = [&](Dictionary) { hook_after = true; };
  g->start_async().detach();
  Signal<>* step = &g->step_done;
  g->queue_free();
  // queue_free() only marks the game; this frame deletes it. From here on g and step point to
  // freed memory and must not be read.
  f.ht.advance_frames(1);
  (void)step;  // the game and its signal are gone; its start task went with them (ASan-clean)
  EXPECT_FALSE(hook_after);
}

}  // namespace
}  // namespace app
