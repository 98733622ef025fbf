// The order of the page's hooks and the game's steps around each transition: on the way in
// (start, revive) the hook runs before the step, on the way out (stop, restart) the step before
// the hook; the reward is computed first, and has_revived changes only at the end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/game.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Task;
using State = Game::State;

// Writes every hook, step and state change, with the state and has_revived at that moment.
class RecordingGame : public Game {
 public:
  std::vector<std::string> log;
  // An entry reads as name, state, then optional marks, as in "step stop STOPPING revived
  // +reward". The marks are taken at the moment of the call, which lets a plain list comparison
  // prove when has_revived and the reward change.
  void note(const std::string& what, const Dictionary& d = {}) {
    log.push_back(what + " " + state_name(state()) + (has_revived ? " revived" : "") +
                  (d.has("reward") ? " +reward" : ""));
  }
  // Has to be called before the operations that are to be logged. The lambdas hold this, which is
  // fine as they are stored in the same object.
  void wire() {
    on_starting = [this](Dictionary d) { note("hook starting", d); };
    on_stopping = [this](Dictionary d) { note("hook stopping", d); };
    on_reviving = [this](Dictionary d) { note("hook reviving", d); };
    on_restarting = [this](Dictionary d) { note("hook restarting", d); };
    state_changed.connect([this](State, State to) {
      // The flag is read inside the signal, so "-> STARTED revived" proves it was already set when
      // listeners heard of the new state.
      log.push_back(std::string("-> ") + state_name(to) + (has_revived ? " revived" : ""));
    });
  }

 protected:
  Dictionary _get_reward(const Dictionary& d) override {
    // Noted before the base class computes anything, so this entry has no " +reward", while the
    // later stop entries do.
    note("reward", d);
    return Game::_get_reward(d);
  }
  // This step and the three below finish without waiting, so a whole transition completes inside
  // the call that began it and the test can read the log at once.
  Task<> _do_start_async(Dictionary d) override {
    note("step start", d);
    co_return;
  }
  Task<> _do_stop_async(Dictionary d) override {
    note("step stop", d);
    co_return;
  }
  Task<> _do_revive_async(Dictionary d) override {
    note("step revive", d);
    co_return;
  }
  Task<> _do_restart_async(Dictionary d) override {
    note("step restart", d);
    co_return;
  }
};

enum class Op { kStart, kPause, kStop, kRevive, kRestart };

void run(Game& g, Op op) {
  switch (op) {
    case Op::kStart:
      // The task is detached because run() is no coroutine and cannot await it; pause() is a plain
      // call.
      g.start_async().detach();
      break;
    case Op::kPause:
      g.pause();
      break;
    case Op::kStop:
      g.stop_async().detach();
      break;
    case Op::kRevive:
      g.revive_async().detach();
      break;
    case Op::kRestart:
      g.restart_async().detach();
      break;
  }
}

// One row of the table: the operations in before are replayed first, then op is run and only its
// entries are compared with log.
struct OrderCase {
  const char* label;
  std::vector<Op> before;  // brings the game to the state the case starts from
  Op op;
  std::vector<std::string> log;
};
// GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of the
// struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.label;
}

class GameOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GameOrderTest, HooksAndStepsRunInTheirOrder) {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  // Added ahead of the game, whose setup on entering the tree merges its stored record.
  ht.root()->add_new_child<RecordManager>();
  auto g = std::make_unique<RecordingGame>();
  // Must be set before add_child(): a game that enters the tree without its info is not set up and
  // has no state machine.
  g->game_info = engine::make_ref<GameInfo>();
  g->game_info->set_name("g_order");
  // The tree takes ownership, so only the plain pointer remains to reach the game.
  RecordingGame* game = ht.root()->add_child(std::move(g));
  game->wire();
  for (Op op : GetParam().before) run(*game, op);
  // Drops the entries from the preparation, or each case would have to list them too.
  game->log.clear();
  run(*game, GetParam().op);
  EXPECT_EQ(game->log, GetParam().log);
}

// The paired cases show when the marks move. In Stop, "reward" has no mark but the step and the
// hook after it have " +reward". In RestartAfterARevive, " revived" lasts through RESTARTING and
// is gone by "-> CONFIGURING". The labels become test names, so they must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Transitions, GameOrderTest,
    ::testing::Values(OrderCase{"Start",
                                {},
                                Op::kStart,
                                {"-> STARTING", "hook starting STARTING", "step start STARTING",
                                 "-> STARTED"}},
                      OrderCase{"Stop",
                                {Op::kStart},
                                Op::kStop,
                                {"-> STOPPING", "reward STOPPING", "step stop STOPPING +reward",
                                 "hook stopping STOPPING +reward", "-> STOPPED"}},
                      OrderCase{"Revive",
                                {Op::kStart, Op::kStop},
                                Op::kRevive,
                                {"-> REVIVING", "hook reviving REVIVING", "step revive REVIVING",
                                 "-> STARTED revived"}},
                      OrderCase{"StopAfterARevive",
                                {Op::kStart, Op::kStop, Op::kRevive},
                                Op::kStop,
                                {"-> STOPPING revived", "reward STOPPING revived",
                                 "step stop STOPPING revived +reward",
                                 "hook stopping STOPPING revived +reward", "-> STOPPED revived"}},
                      OrderCase{"RestartAfterARevive",
                                {Op::kStart, Op::kStop, Op::kRevive, Op::kStop},
                                Op::kRestart,
                                {"-> RESTARTING revived", "step restart RESTARTING revived",
                                 "hook restarting RESTARTING revived", "-> CONFIGURING"}},
                      OrderCase{"RestartFromAPause",
                                {Op::kStart, Op::kPause},
                                Op::kRestart,
                                {"-> RESTARTING", "step restart RESTARTING",
                                 "hook restarting RESTARTING", "-> CONFIGURING"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace app
