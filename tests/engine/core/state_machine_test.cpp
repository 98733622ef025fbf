/*
 * Drives StateMachine through small machines made with its builder and checks which events are
 * accepted, which state results and which hooks ran. A transition runs exit, then the action, then
 * enter, and the state already reads as the target when the action runs. An event sent from inside
 * a hook is queued, returns false to its sender and is handled after the current transition,
 * before the outermost handle returns. Where a hook calls its own machine, the variable is
 * declared first and the built machine assigned to it, so that the hook can refer to it.
 */
#include "engine/core/state_machine.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// --- The game lifecycle --------------------------------------------------------------------

enum class State {
  // The order matters: journal lines and traces print the numeric values, and the restart test
  // spells out 3 for PAUSED, 7 for RESTARTING and 0 for CONFIGURING.
  CONFIGURING,
  STARTING,
  STARTED,
  PAUSED,
  STOPPING,
  STOPPED,
  REVIVING,
  RESTARTING
};
// A new state has to be added here too: make_lifecycle installs the journal hooks from this list
// and the table test takes its starting states from it.
constexpr State kAllStates[] = {State::CONFIGURING, State::STARTING,  State::STARTED,
                                State::PAUSED,      State::STOPPING,  State::STOPPED,
                                State::REVIVING,    State::RESTARTING};

struct StartEvent {};
struct PauseEvent {};
struct StopEvent {};
struct ReviveEvent {};
struct RestartEvent {};
struct CompleteEvent {};

enum class Ev { Start, Pause, Stop, Revive, Restart, Complete };
constexpr Ev kAllEvents[] = {Ev::Start, Ev::Pause, Ev::Stop, Ev::Revive, Ev::Restart, Ev::Complete};

using Lifecycle = StateMachine<State>;

// Returns what handle returns: true when a transition was taken, false when the event was refused,
// or when it was only queued because the machine is already handling one.
bool send(Lifecycle& sm, Ev ev) {
  switch (ev) {
    case Ev::Start:
      return sm.handle(StartEvent{});
    case Ev::Pause:
      return sm.handle(PauseEvent{});
    case Ev::Stop:
      return sm.handle(StopEvent{});
    case Ev::Revive:
      return sm.handle(ReviveEvent{});
    case Ev::Restart:
      return sm.handle(RestartEvent{});
    case Ev::Complete:
      return sm.handle(CompleteEvent{});
  }
  return false;
}

// Records every enter and exit with the state the machine reports at that moment.
struct Journal {
  std::vector<std::string> lines;
  std::map<State, int> entered;
  void enter(State s, State seen) {
    ++entered[s];
    lines.push_back("enter " + std::to_string(int(s)) + " sees " + std::to_string(int(seen)));
  }
  void exit(State s, State seen) {
    lines.push_back("exit " + std::to_string(int(s)) + " sees " + std::to_string(int(seen)));
  }
};

// The lifecycle machine as the game base builds it; every state journals its enter and exit.
// `extra_enter` lets a test add behaviour to one state's enter.
Lifecycle make_lifecycle(State initial, Journal& j, Lifecycle& self,
                         std::map<State, std::function<void()>> extra_enter = {}) {
  // The hooks keep references to j and self, so self must be the very variable the result is
  // assigned to, and both must outlive the machine. A hook that read another machine would journal
  // the wrong state.
  Lifecycle::Builder b(initial);
  for (State s : kAllStates) {
    // A state without an extra gets an empty function inserted by operator[], which the enter hook
    // tests for before calling.
    auto extra = extra_enter[s];
    b.state(s)
        .on_enter([&j, &self, s, extra] {
          j.enter(s, self.state());
          if (extra) extra();
        })
        .on_exit([&j, &self, s] { j.exit(s, self.state()); });
  }
  // Selecting a state again adds transitions to it and keeps the hooks set in the loop above.
  b.state(State::CONFIGURING).on<StartEvent>(State::STARTING);
  b.state(State::STARTING).on<CompleteEvent>(State::STARTED);
  b.state(State::STARTED).on<PauseEvent>(State::PAUSED).on<StopEvent>(State::STOPPING);
  // CompleteEvent leads to STARTED here but to STOPPED from STOPPING, so a late completion is
  // judged by the state it finds, not the one it was sent for.
  b.state(State::PAUSED).on<CompleteEvent>(State::STARTED).on<RestartEvent>(State::RESTARTING);
  b.state(State::STOPPING).on<CompleteEvent>(State::STOPPED);
  b.state(State::STOPPED).on<ReviveEvent>(State::REVIVING).on<RestartEvent>(State::RESTARTING);
  b.state(State::REVIVING).on<CompleteEvent>(State::STARTED);
  b.state(State::RESTARTING).on<CompleteEvent>(State::CONFIGURING);
  return b.build();
}

struct Accepted {
  State from;
  Ev event;
  State to;
};
// The whole transition table; every pair not listed is refused.
const Accepted kLifecycleTable[] = {
    {State::CONFIGURING, Ev::Start, State::STARTING},
    {State::STARTING, Ev::Complete, State::STARTED},
    {State::STARTED, Ev::Pause, State::PAUSED},
    {State::STARTED, Ev::Stop, State::STOPPING},
    {State::PAUSED, Ev::Complete, State::STARTED},
    {State::PAUSED, Ev::Restart, State::RESTARTING},
    {State::STOPPING, Ev::Complete, State::STOPPED},
    {State::STOPPED, Ev::Revive, State::REVIVING},
    {State::STOPPED, Ev::Restart, State::RESTARTING},
    {State::REVIVING, Ev::Complete, State::STARTED},
    {State::RESTARTING, Ev::Complete, State::CONFIGURING},
};

// Scans for the pair and returns nullopt when no row has it, which the test reads as a refusal.
// The first match wins, so a pair must have one row only.
std::optional<State> expected_target(State from, Ev ev) {
  for (const Accepted& a : kLifecycleTable) {
    if (a.from == from && a.event == ev) return a.to;
  }
  return std::nullopt;
}

// Tries 8 states with 6 events, 48 pairs, of which 11 are accepted and 37 must leave state and
// journal untouched. Each pair gets a new machine started directly in that state, so no pair
// depends on an earlier one.
TEST(StateMachineLifecycle, EveryStateAndEventFollowsTheTable) {
  int accepted = 0;
  for (State from : kAllStates) {
    for (Ev ev : kAllEvents) {
      SCOPED_TRACE("from " + std::to_string(int(from)) + " event " + std::to_string(int(ev)));
      Journal j;
      Lifecycle sm;
      sm = make_lifecycle(from, j, sm);
      ASSERT_EQ(sm.state(), from);
      const std::optional<State> want = expected_target(from, ev);
      EXPECT_EQ(send(sm, ev), want.has_value());
      if (want) {
        ++accepted;
        EXPECT_EQ(sm.state(), *want);
        // Exit still sees the old state; enter already sees the new one.
        const std::vector<std::string> lines = {
            "exit " + std::to_string(int(from)) + " sees " + std::to_string(int(from)),
            "enter " + std::to_string(int(*want)) + " sees " + std::to_string(int(*want))};
        EXPECT_EQ(j.lines, lines);
      } else {
        EXPECT_EQ(sm.state(), from);
        // front() is reached only when the expectation fails, since GoogleTest evaluates the
        // streamed message only then, and at that point the journal has at least one line.
        EXPECT_TRUE(j.lines.empty()) << "a refused event ran " << j.lines.front();
      }
    }
  }
  // Equals the number of table rows. It would be lower if a row named a state or event absent from
  // the two lists, which the loops alone would not notice.
  EXPECT_EQ(accepted, 11);
}

TEST(StateMachineLifecycle, InitialEnterDoesNotRunAndAWholeCycleEntersEachStepOnce) {
  Journal j;
  Lifecycle sm;
  sm = make_lifecycle(State::CONFIGURING, j, sm);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_EQ(sm.state(), State::CONFIGURING);

  // Passes through STARTING, STARTED, PAUSED, STARTED, STOPPING, STOPPED, REVIVING, STARTED,
  // STOPPING, STOPPED, RESTARTING and CONFIGURING. That gives three enters of STARTED, two of
  // STOPPED and one of CONFIGURING, because starting there did not count as an enter.
  const Ev cycle[] = {Ev::Start,  Ev::Complete, Ev::Pause, Ev::Complete, Ev::Stop,    Ev::Complete,
                      Ev::Revive, Ev::Complete, Ev::Stop,  Ev::Complete, Ev::Restart, Ev::Complete};
  for (Ev ev : cycle) EXPECT_TRUE(send(sm, ev)) << int(ev);
  EXPECT_EQ(sm.state(), State::CONFIGURING);
  EXPECT_EQ(j.entered[State::CONFIGURING], 1);
  EXPECT_EQ(j.entered[State::STARTED], 3);
  EXPECT_EQ(j.entered[State::STOPPED], 2);
  // A second start while starting is refused.
  EXPECT_TRUE(send(sm, Ev::Start));
  EXPECT_FALSE(send(sm, Ev::Start));
  EXPECT_FALSE(send(sm, Ev::Stop));
  EXPECT_EQ(sm.state(), State::STARTING);
}

// The page releases its pause toggle while the game enters RESTARTING from PAUSED: the release
// sends CompleteEvent from inside the enter step. It is queued, then ends the restart.
TEST(StateMachineLifecycle, CompleteSentFromRestartingEnterEndsInConfiguringEnteringEachOnce) {
  Journal j;
  Lifecycle sm;
  std::vector<bool> nested_results;
  sm =
      make_lifecycle(State::PAUSED, j, sm, {{State::RESTARTING, [&] {
                                               // False here means queued, not refused: the outer
                                               // handle is still running. A caller that sends from
                                               // a hook can't learn from the result whether the
                                               // event was accepted later.
                                               nested_results.push_back(sm.handle(CompleteEvent{}));
                                               // Still RESTARTING: the queued event waits.
                                               EXPECT_EQ(sm.state(), State::RESTARTING);
                                             }}});
  EXPECT_TRUE(sm.handle(RestartEvent{}));
  EXPECT_EQ(sm.state(), State::CONFIGURING);
  EXPECT_EQ(nested_results, std::vector<bool>{false});
  EXPECT_EQ(j.entered[State::RESTARTING], 1);
  EXPECT_EQ(j.entered[State::CONFIGURING], 1);
  // A completion handled while still in PAUSED would have led to STARTED; zero enters shows that
  // it waited for RESTARTING.
  EXPECT_EQ(j.entered[State::STARTED], 0);
  const std::vector<std::string> lines = {"exit 3 sees 3", "enter 7 sees 7", "exit 7 sees 7",
                                          "enter 0 sees 0"};
  EXPECT_EQ(j.lines, lines);
  // The restart's own completion, sent later, is refused and changes nothing.
  EXPECT_FALSE(sm.handle(CompleteEvent{}));
  EXPECT_EQ(sm.state(), State::CONFIGURING);
}

// --- Queued events --------------------------------------------------------------------------

enum class Q { A, B, C };
struct Go {
  int id;
};

// Go{0} moves A to B, while its exit, action and enter queue 1, 2 and 3. Go{1} then takes B to C,
// and 2 and 3 arrive in C as self-transitions, which gives the order in want.
TEST(StateMachineQueue, EventsSentFromExitActionAndEnterRunInOrderAfterTheTransition) {
  std::vector<std::string> log;
  StateMachine<Q> sm;
  // Calls made before the first state() apply to the initial state given to the builder, here A.
  sm = StateMachine<Q>::Builder(Q::A)
           .on_exit([&] {
             log.push_back("exit A");
             sm.handle(Go{1});
           })
           .on<Go>(Q::B, sm::action([&](const Go& g) {
                     log.push_back("action " + std::to_string(g.id));
                     sm.handle(Go{2});
                   }))
           .state(Q::B)
           .on_enter([&] {
             log.push_back("enter B");
             sm.handle(Go{3});
           })
           .on<Go>(Q::C,
                   sm::action([&](const Go& g) { log.push_back("to C " + std::to_string(g.id)); }))
           .state(Q::C)
           .on<Go>(Q::C,
                   sm::action([&](const Go& g) { log.push_back("C " + std::to_string(g.id)); }))
           .build();
  EXPECT_TRUE(sm.handle(Go{0}));
  const std::vector<std::string> want = {"exit A", "action 0", "enter B", "to C 1", "C 2", "C 3"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(sm.state(), Q::C);
  EXPECT_FALSE(sm.is_handling());
}

// Each enter of B but the last sends the next event, so one outer call performs 100000
// transitions. If handle recursed for nested events, the stack would grow with each of them; the
// queue keeps the depth constant.
TEST(StateMachineQueue, LongChainsOfSelfSentEventsRunAsALoop) {
  int count = 0;
  StateMachine<Q> sm;
  sm = StateMachine<Q>::Builder(Q::A)
           .on<Go>(Q::B)
           .state(Q::B)
           .on_enter([&] {
             if (++count < 100000) sm.handle(Go{count});
           })
           .on<Go>(Q::B)
           .build();
  EXPECT_TRUE(sm.handle(Go{0}));
  EXPECT_EQ(count, 100000);
}

TEST(StateMachineQueue, DestroyedFromItsOwnActionStopsQuietly) {
  int entered = 0;
  auto owner = std::make_unique<StateMachine<Q>>();
  *owner = StateMachine<Q>::Builder(Q::A)
               .on<Go>(Q::B, sm::action([&] {
                         owner->handle(Go{1});  // queued, then dropped with the machine
                         // This destroys the machine in the middle of its own handle call. After
                         // the action returns, handle must not touch the machine: neither the
                         // enter of B nor the queued Go{1} may run.
                         owner.reset();
                       }))
               .state(Q::B)
               .on_enter([&] { ++entered; })
               .build();
  EXPECT_TRUE(owner->handle(Go{0}));
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(entered, 0);
}

// Assigning to sm inside its own hook ends the old run: the fresh machine starts in A with an
// empty queue. Had Go{1} been carried over, the fresh machine would have moved to C and logged
// fresh 1.
TEST(StateMachineQueue, ReplacedFromItsOwnEnterStopsTheOldOne) {
  std::vector<std::string> log;
  StateMachine<Q> sm;
  auto make_fresh = [&] {
    return StateMachine<Q>::Builder(Q::A)
        .on<Go>(Q::C,
                sm::action([&](const Go& g) { log.push_back("fresh " + std::to_string(g.id)); }))
        .build();
  };
  sm = StateMachine<Q>::Builder(Q::A)
           .on<Go>(Q::B)
           .state(Q::B)
           .on_enter([&] {
             sm.handle(Go{1});  // belongs to the old machine and goes with it
             sm = make_fresh();
             log.push_back("replaced");
           })
           .build();
  EXPECT_TRUE(sm.handle(Go{0}));
  EXPECT_EQ(log, std::vector<std::string>{"replaced"});
  EXPECT_EQ(sm.state(), Q::A);
  EXPECT_TRUE(sm.handle(Go{2}));
  EXPECT_EQ(log.back(), "fresh 2");
}

TEST(StateMachineQueue, DefaultMachineRefusesEverything) {
  StateMachine<Q> sm;
  EXPECT_FALSE(sm.handle(Go{0}));
  EXPECT_EQ(sm.state(), Q::A);
}

// --- 2048's move machine: tests with side effects, IDLE re-sends its play event ----------------

enum class Move { SPAWN, IDLE, PLAY, UNDO };
struct PlayEvent {};
struct UndoEvent {};

struct FakeBoard {
  std::vector<char> blocked;  // directions that cannot be played
  std::vector<char> played;
  bool can_play(char d) const {
    for (char b : blocked) {
      if (b == d) return false;
    }
    return true;
  }
};

// The queue holds the moves still to play, and the machine works through it by itself: IDLE's
// guard looks at the front move, PLAY's enter takes it off and sends CompleteEvent, and IDLE's
// enter sends PlayEvent again while moves remain.
struct MoveMachineFixture : ::testing::Test {
  FakeBoard board;
  std::deque<char> queue;
  std::vector<bool> resend_results;
  StateMachine<Move> sm;

  void SetUp() override {
    sm = StateMachine<Move>::Builder(Move::IDLE)
             .on_enter([this] {
               // Sent during handling, so it is queued and the recorded result is false. The
               // initial IDLE runs no enter, so the first PlayEvent has to come from outside.
               if (!queue.empty()) resend_results.push_back(sm.handle(PlayEvent{}));
             })
             .on<PlayEvent>(Move::PLAY, sm::guard([this] {
                              // The guard does more than answer: a refusal empties the queue. That
                              // also stops the loop, because a refused event causes no enter of
                              // IDLE and hence no new PlayEvent.
                              if (!queue.empty() && board.can_play(queue.front())) return true;
                              queue.clear();  // a move that cannot be played drops the rest
                              return false;
                            }))
             .state(Move::PLAY)
             .on_enter([this] {
               // front() is valid here because the guard has just found the queue non-empty, and
               // PLAY is entered only through that guard. The move must be popped before IDLE is
               // entered, or it would be played again.
               board.played.push_back(queue.front());
               queue.pop_front();
               sm.handle(CompleteEvent{});
             })
             .on<CompleteEvent>(Move::IDLE)
             .build();
  }
  bool play(char d) {
    queue.push_back(d);
    return sm.handle(PlayEvent{});
  }
};

TEST_F(MoveMachineFixture, QueuedMovesPlayOneAfterAnother) {
  queue = {'L', 'U', 'R'};
  // One event from outside plays all three: L and U each leave moves behind and cause a re-send, R
  // leaves none, so there are two re-sends.
  EXPECT_TRUE(sm.handle(PlayEvent{}));
  EXPECT_EQ(board.played, (std::vector<char>{'L', 'U', 'R'}));
  EXPECT_EQ(sm.state(), Move::IDLE);
  EXPECT_TRUE(queue.empty());
  // The two re-sent play events were queued, so handle returned false for them.
  EXPECT_EQ(resend_results, (std::vector<bool>{false, false}));
}

TEST_F(MoveMachineFixture, AMoveThatCannotBePlayedDropsTheRestOfTheQueue) {
  board.blocked = {'D'};
  queue = {'L', 'D', 'R'};
  // L is played and the re-sent event meets D, whose refusal drops D and R together. The result is
  // still true, since it speaks only for the first event.
  EXPECT_TRUE(sm.handle(PlayEvent{}));
  EXPECT_EQ(board.played, std::vector<char>{'L'});
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(sm.state(), Move::IDLE);
  // A blocked first move is refused at once.
  EXPECT_FALSE(play('D'));
  EXPECT_TRUE(play('R'));
  EXPECT_EQ(board.played, (std::vector<char>{'L', 'R'}));
}

// --- The two-player turn machine: several targets, guards and actions -----------------------

enum class Turn { P1, ANIM, P2, UNDO };
struct CellPressEvent {
  int cell;
};
struct AnimCompleteEvent {
  int next_player;
};
struct AiTurnCompleteEvent {};

// sm is unconfigured until a test calls make_pvp or make_pve or builds its own. Guards read person
// and play_stack when an event arrives, so changing those members affects a machine already built.
struct TurnFixture : ::testing::Test {
  std::vector<int> play_stack;
  std::vector<std::string> log;
  int person = 1;  // the person's seat against the bot
  StateMachine<Turn> sm;

  void play(const CellPressEvent& e) {
    // The action runs with the machine already in ANIM.
    log.push_back("play " + std::to_string(e.cell) + " in " + std::to_string(int(sm.state())));
    play_stack.push_back(e.cell);
  }
  // Builds the two guarded targets for the end of an animation; a next_player other than 1 or 2
  // matches neither, so the event is refused.
  auto by_next_player() {
    return std::make_tuple(
        sm::to(Turn::P1, sm::guard([](const AnimCompleteEvent& e) { return e.next_player == 1; })),
        sm::to(Turn::P2, sm::guard([](const AnimCompleteEvent& e) { return e.next_player == 2; })));
  }
  // Two people on one device.
  void make_pvp() {
    auto [to_p1, to_p2] = by_next_player();
    // A second pair for UNDO, because the first is moved into ANIM's transition and can't be used
    // again.
    auto [to_p1b, to_p2b] = by_next_player();
    sm = StateMachine<Turn>::Builder(Turn::P1)
             .on_enter([this] { log.push_back("switched 1"); })
             .on<CellPressEvent>(Turn::ANIM,
                                 sm::action([this](const CellPressEvent& e) { play(e); }))
             .on<UndoEvent>(Turn::UNDO, sm::guard([this] { return !play_stack.empty(); }))
             .state(Turn::ANIM)
             .on<AnimCompleteEvent>(std::move(to_p1), std::move(to_p2))
             .state(Turn::P2)
             .on_enter([this] { log.push_back("switched 2"); })
             .on<CellPressEvent>(Turn::ANIM,
                                 sm::action([this](const CellPressEvent& e) { play(e); }))
             .on<UndoEvent>(Turn::UNDO, sm::guard([this] { return !play_stack.empty(); }))
             .state(Turn::UNDO)
             .on_enter([this] {
               // back() needs a move on the stack; both ways into UNDO are guarded by a non-empty
               // play_stack.
               log.push_back("undo " + std::to_string(play_stack.back()));
               play_stack.pop_back();
             })
             .on<AnimCompleteEvent>(std::move(to_p1b), std::move(to_p2b))
             .build();
  }
  // Against the bot: selections and undo only in the person's seat.
  void make_pve() {
    // seat is copied into the guard while person is read through this at each event, so mine(1)
    // accepts in P1 only while the person holds seat 1.
    auto mine = [this](int seat) { return sm::guard([this, seat] { return person == seat; }); };
    auto undo_ok = [this](int seat) {
      return sm::guard([this, seat] { return person == seat && !play_stack.empty(); });
    };
    auto [to_p1, to_p2] = by_next_player();
    sm = StateMachine<Turn>::Builder(Turn::P1)
             .on<CellPressEvent>(Turn::ANIM, mine(1),
                                 sm::action([this](const CellPressEvent& e) { play(e); }))
             .on<AiTurnCompleteEvent>(Turn::P2, sm::guard([this] { return person != 1; }))
             .on<UndoEvent>(Turn::UNDO, undo_ok(1))
             .state(Turn::ANIM)
             .on<AnimCompleteEvent>(std::move(to_p1), std::move(to_p2))
             .state(Turn::P2)
             .on<CellPressEvent>(Turn::ANIM, mine(2),
                                 sm::action([this](const CellPressEvent& e) { play(e); }))
             .on<AiTurnCompleteEvent>(Turn::P1, sm::guard([this] { return person != 2; }))
             .on<UndoEvent>(Turn::UNDO, undo_ok(2))
             .build();
  }
};

TEST_F(TurnFixture, TwoPeopleTakeTurnsAndUndoOnlyWithAMoveToTakeBack) {
  make_pvp();
  EXPECT_TRUE(log.empty());  // no enter at build time
  EXPECT_FALSE(sm.handle(UndoEvent{}));
  EXPECT_TRUE(sm.handle(CellPressEvent{7}));
  EXPECT_EQ(sm.state(), Turn::ANIM);
  // Nothing but the end of the animation is accepted while animating.
  EXPECT_FALSE(sm.handle(CellPressEvent{8}));
  EXPECT_FALSE(sm.handle(UndoEvent{}));
  EXPECT_TRUE(sm.handle(AnimCompleteEvent{2}));
  EXPECT_EQ(sm.state(), Turn::P2);
  EXPECT_TRUE(sm.handle(UndoEvent{}));
  EXPECT_EQ(sm.state(), Turn::UNDO);
  EXPECT_FALSE(sm.handle(AnimCompleteEvent{0}));  // no target's guard accepts
  EXPECT_EQ(sm.state(), Turn::UNDO);
  EXPECT_TRUE(sm.handle(AnimCompleteEvent{1}));
  EXPECT_EQ(sm.state(), Turn::P1);
  const std::vector<std::string> want = {"play 7 in 1", "switched 2", "undo 7", "switched 1"};
  EXPECT_EQ(log, want);
  EXPECT_TRUE(play_stack.empty());
}

// Covers 2 seats, 2 states and 3 probes, 12 cases. P1 and P2 mirror each other: the person's own
// seat takes selection and undo, the other seat takes only the bot's completion.
TEST_F(TurnFixture, AgainstTheBotOnlyThePersonsSeatTakesSelectionsAndUndo) {
  enum Probe { kSelect, kUndo, kAiDone };
  struct Case {
    int person;
    Turn state;
    Probe probe;
    std::optional<Turn> to;  // refused when empty
  };
  const Case cases[] = {
      {1, Turn::P1, kSelect, Turn::ANIM},   {1, Turn::P1, kUndo, Turn::UNDO},
      {1, Turn::P1, kAiDone, std::nullopt}, {1, Turn::P2, kSelect, std::nullopt},
      {1, Turn::P2, kUndo, std::nullopt},   {1, Turn::P2, kAiDone, Turn::P1},
      {2, Turn::P1, kSelect, std::nullopt}, {2, Turn::P1, kUndo, std::nullopt},
      {2, Turn::P1, kAiDone, Turn::P2},     {2, Turn::P2, kSelect, Turn::ANIM},
      {2, Turn::P2, kUndo, Turn::UNDO},     {2, Turn::P2, kAiDone, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("person " + std::to_string(c.person) + " state " + std::to_string(int(c.state)) +
                 " probe " + std::to_string(int(c.probe)));
    person = c.person;
    // One move is already on the stack, so a refused undo can only be due to the seat.
    play_stack = {3};
    make_pve();
    if (c.state == Turn::P2) {
      // Reach P2 by a move of P1's seat: the person's selection or the bot's turn.
      if (c.person == 1) {
        ASSERT_TRUE(sm.handle(CellPressEvent{1}));
        ASSERT_TRUE(sm.handle(AnimCompleteEvent{2}));
      } else {
        ASSERT_TRUE(sm.handle(AiTurnCompleteEvent{}));
      }
    }
    ASSERT_EQ(sm.state(), c.state);
    bool taken = false;
    switch (c.probe) {
      case kSelect:
        taken = sm.handle(CellPressEvent{5});
        break;
      case kUndo:
        taken = sm.handle(UndoEvent{});
        break;
      case kAiDone:
        taken = sm.handle(AiTurnCompleteEvent{});
        break;
    }
    EXPECT_EQ(taken, c.to.has_value());
    EXPECT_EQ(sm.state(), c.to.value_or(c.state));
  }
  // Undo with nothing to take back is refused even in the person's seat.
  person = 1;
  play_stack.clear();
  make_pve();
  EXPECT_FALSE(sm.handle(UndoEvent{}));
}

// The condition is evaluated once per event, before the targets are tried in order: three events
// give three tests, though the last one has to look at both targets.
TEST_F(TurnFixture, ATestConditionRunsOnceBeforeItsTargets) {
  int tested = 0;
  sm = StateMachine<Turn>::Builder(Turn::P1)
           .on<AnimCompleteEvent>(sm::test([&](const AnimCompleteEvent& e) {
                                    ++tested;
                                    return e.next_player != 0;
                                  }),
                                  sm::to(Turn::P1, sm::guard([](const AnimCompleteEvent& e) {
                                           return e.next_player == 1;
                                         })),
                                  sm::to(Turn::P2, sm::action([this] { log.push_back("to 2"); })))
           .build();
  EXPECT_FALSE(sm.handle(AnimCompleteEvent{0}));
  EXPECT_EQ(tested, 1);
  EXPECT_TRUE(sm.handle(AnimCompleteEvent{1}));  // self-transition to P1
  EXPECT_EQ(sm.state(), Turn::P1);
  EXPECT_TRUE(sm.handle(AnimCompleteEvent{2}));  // first guard refuses, second target has none
  EXPECT_EQ(sm.state(), Turn::P2);
  EXPECT_EQ(tested, 3);
  EXPECT_EQ(log, std::vector<std::string>{"to 2"});
}

// --- Tests over a base event type and over any event ---------------------------------------

struct BaseEvent {
  virtual ~BaseEvent() = default;
  int weight = 0;
};
struct Light : BaseEvent {};
struct Heavy : BaseEvent {
  Heavy() { weight = 10; }
};
struct Loose {};

TEST(StateMachineEvents, ATestOnTheBaseTypeSeesEveryDerivedEvent) {
  using Machine = StateMachine<Q, BaseEvent>;
  std::vector<std::string> log;
  Machine m =
      Machine::Builder(Q::A)
          .on<Heavy>(Q::C)  // tried first: the exact type
          .on<BaseEvent>(
              Q::B, sm::guard([](const BaseEvent& e) { return e.weight < 5; }),
              sm::action([&](const BaseEvent& e) { log.push_back(std::to_string(e.weight)); }))
          .state(Q::B)
          .on_any(Q::A, sm::guard([&](const Machine::Event& e) {
                    log.push_back(e.is<Loose>() ? "loose" : "other");
                    return e.is<Loose>();
                  }))
          .build();
  EXPECT_FALSE(m.handle(Loose{}));  // not a BaseEvent: no test in A accepts it
  EXPECT_TRUE(m.handle(Light{}));
  EXPECT_EQ(m.state(), Q::B);
  EXPECT_FALSE(m.handle(Heavy{}));
  EXPECT_TRUE(m.handle(Loose{}));
  EXPECT_EQ(m.state(), Q::A);
  // Its weight of 10 would fail the guard on BaseEvent, so only the exact Heavy test can lead on
  // from A.
  EXPECT_TRUE(m.handle(Heavy{}));
  EXPECT_EQ(m.state(), Q::C);
  // The first entry is Light's weight, 0; the refused Loose in A left nothing, as no guard ran for
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"0", "other", "loose"}));
}

struct Named {
  std::string text;
};

TEST(StateMachineEvents, QueuedEventsKeepTheirDataAfterTheSenderIsGone) {
  std::vector<std::string> seen;
  StateMachine<Q> sm;
  sm = StateMachine<Q>::Builder(Q::A)
           .on<Named>(Q::B)
           .state(Q::B)
           .on_enter([&] {
             std::string text(40, 'x');  // gone before the queued event is handled
             sm.handle(Named{text});
             // Overwrites the sender's string, so an event that merely referred to it would
             // deliver y characters or freed memory instead of 40 x.
             text.assign(40, 'y');
           })
           .on<Named>(Q::C, sm::action([&](const Named& n) { seen.push_back(n.text); }))
           .build();
  EXPECT_TRUE(sm.handle(Named{"first"}));
  EXPECT_EQ(seen, std::vector<std::string>{std::string(40, 'x')});
  EXPECT_EQ(sm.state(), Q::C);
}

}  // namespace
}  // namespace engine
