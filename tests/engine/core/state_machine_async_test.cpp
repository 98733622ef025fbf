// Enter steps and actions that wait: they run in the machine's own scope, the transition ends
// at their first suspension, a state's enter step can be run by hand and awaited, and dropping
// the machine destroys what still waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/core/task.h"

namespace engine {
namespace {

enum class Seat { P1, ANIM, P2 };
struct Press {
  std::string cell;
};
struct Done {
  int next = 0;
};
using Machine = StateMachine<Seat>;

// A turn machine whose P1 enter is a bot turn (waits for `bot_go`, then sends Done) and whose
// press action animates (waits for `anim_end`, then sends Done with P2 or P1).
struct AsyncTurn : ::testing::Test {
  Signal<> bot_go;
  Signal<> anim_end;
  std::vector<std::string> log;
  bool bot_plays = true;
  std::unique_ptr<Machine> sm;

  Task<> bot_turn() {
    log.push_back("bot thinks");
    ScopeGuard guard([this] { log.push_back("bot frame gone"); });
    co_await bot_go;
    log.push_back("bot played");
    sm->handle(Done{2});
  }
  Task<> animate(const Press& p) {
    log.push_back("press " + p.cell + " in " + std::to_string(int(sm->state())));
    co_await anim_end;
    // The copy of the event outlives the sender's.
    log.push_back("animated " + p.cell);
    sm->handle(Done{1});
  }
  void build() {
    sm = std::make_unique<Machine>(
        Machine::Builder(Seat::P1)
            .on_enter([this]() -> Task<> {
              if (!bot_plays) return Task<>::completed();
              return bot_turn();
            })
            .on<Press>(Seat::ANIM, sm::action([this](const Press& p) { return animate(p); }))
            .on<Done>(Seat::P2, sm::guard([](const Done& d) { return d.next == 2; }))
            .state(Seat::ANIM)
            .on_enter([this] { log.push_back("enter anim"); })
            .on<Done>(sm::to(Seat::P1, sm::guard([](const Done& d) { return d.next == 1; })),
                      sm::to(Seat::P2))
            .state(Seat::P2)
            .on_enter([this] { log.push_back("enter p2"); })
            .on<Press>(Seat::ANIM, sm::action([this](const Press& p) { return animate(p); }))
            .build());
  }
};

TEST_F(AsyncTurn, AnActionRunsToItsFirstWaitThenTheEnterAndResumesWithACopyOfItsEvent) {
  bot_plays = false;
  build();
  {
    Press p{std::string(40, 'a')};
    EXPECT_TRUE(sm->handle(p));
    p.cell.assign(40, 'z');  // the sender's event changes and goes
  }
  EXPECT_EQ(sm->state(), Seat::ANIM);
  EXPECT_FALSE(sm->is_handling());
  // Nothing but the animation's end moves it; a second press is refused while it waits.
  EXPECT_FALSE(sm->handle(Press{"b"}));
  EXPECT_FALSE(sm->task_scope().empty());
  anim_end.emit();
  EXPECT_EQ(sm->state(), Seat::P1);
  EXPECT_TRUE(sm->task_scope().empty());
  const std::string a(40, 'a');
  EXPECT_EQ(log, (std::vector<std::string>{"press " + a + " in 1", "enter anim", "animated " + a}));
}

TEST_F(AsyncTurn, AnEnterStepRunByHandIsAwaitedAndMovesTheMachineWhenItEnds) {
  build();
  bool started_done = false;
  auto start = [&]() -> Task<> {
    log.push_back("starting");
    co_await sm->enter_async(Seat::P1);
    log.push_back("started in " + std::to_string(int(sm->state())));
    started_done = true;
  };
  start().detach();
  // Running the step by hand is no transition: the machine stays in P1 while the bot thinks.
  EXPECT_EQ(sm->state(), Seat::P1);
  EXPECT_FALSE(started_done);
  bot_go.emit();
  EXPECT_TRUE(started_done);
  EXPECT_EQ(sm->state(), Seat::P2);
  EXPECT_EQ(log, (std::vector<std::string>{"starting", "bot thinks", "bot played", "enter p2",
                                           "bot frame gone", "started in 2"}));
  // A state without an enter step, or a plain one, gives a finished task.
  EXPECT_TRUE(sm->enter_async(Seat::ANIM).done());
  EXPECT_TRUE(sm->enter_async(Seat::P2).done());
  EXPECT_EQ(sm->state(), Seat::P2);
  // A machine with no states gives one too.
  Machine empty;
  EXPECT_TRUE(empty.enter_async(Seat::P1).done());
}

TEST_F(AsyncTurn, EventsSentBeforeTheFirstWaitAreQueuedUntilTheTransitionEnds) {
  std::vector<bool> results;
  Machine m;
  m = Machine::Builder(Seat::P1)
          .on<Press>(Seat::ANIM, sm::action([&](const Press&) -> Task<> {
                       results.push_back(m.handle(Done{2}));  // queued: the transition runs
                       log.push_back("action sent");
                       co_await anim_end;
                       results.push_back(m.handle(Press{"again"}));  // handled at once
                     }))
          .state(Seat::ANIM)
          .on_enter([&] { log.push_back("enter anim in " + std::to_string(int(m.state()))); })
          .on<Done>(Seat::P2)
          .state(Seat::P2)
          .on_enter([&] { log.push_back("enter p2"); })
          .on<Press>(Seat::P1)
          .build();
  EXPECT_TRUE(m.handle(Press{"x"}));
  EXPECT_EQ(m.state(), Seat::P2);
  EXPECT_EQ(log, (std::vector<std::string>{"action sent", "enter anim in 1", "enter p2"}));
  anim_end.emit();
  EXPECT_EQ(m.state(), Seat::P1);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(AsyncTurn, DroppingOrReplacingTheMachineDestroysAWaitingStepWithoutResumingIt) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "dropped");
    log.clear();
    build();
    Task<> hand = sm->enter_async(Seat::P1);
    EXPECT_FALSE(hand.done());
    EXPECT_FALSE(sm->task_scope().empty());
    if (replace) {
      bot_plays = false;
      *sm = Machine::Builder(Seat::P1).build();
      bot_plays = true;
    } else {
      sm.reset();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"bot thinks", "bot frame gone"}));
    EXPECT_FALSE(hand.valid());  // the awaited step went with the scope
    bot_go.emit();               // nobody listens any more
    EXPECT_EQ(log.size(), 2u);
  }
}

TEST_F(AsyncTurn, AMovedMachineKeepsItsWaitingSteps) {
  build();
  sm->enter_async(Seat::P1).detach();
  Machine moved = std::move(*sm);
  sm.reset();  // the moved-from shell goes; the step lives on in `moved`
  EXPECT_FALSE(moved.task_scope().empty());
  // The step sends through `sm`, gone now: resume it through a machine it can reach.
  sm = std::make_unique<Machine>(std::move(moved));
  bot_go.emit();
  EXPECT_EQ(sm->state(), Seat::P2);
  EXPECT_EQ(log.back(), "bot frame gone");
}

}  // namespace
}  // namespace engine
