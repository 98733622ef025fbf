// Dispatch order, pause rules, handled events, the GUI hook and the back request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Records what it receives; optionally handles one kind of pass.
class Probe : public Node {
 public:
  // The log is borrowed and shared by the probes of a test, so its lines show the order across
  // nodes.
  Probe(std::string name, Log* log) : Node(std::move(name)), _log(log) {}
  bool handle_input = false;
  bool handle_unhandled = false;
  void _input(InputEvent& e) override {
    // Logged before the event is marked, so the node that takes it is itself the last entry.
    _log->push_back(get_name() + ":input");
    if (handle_input) e.set_handled();
  }
  void _unhandled_input(InputEvent& e) override {
    _log->push_back(get_name() + ":unhandled");
    if (handle_unhandled) e.set_handled();
  }

 private:
  Log* _log;
};

// Nodes named "layerN" start a canvas layer N for their subtree, as scene2d's layers do.
int test_layer_of(Node* n, int parent_layer) {
  const std::string& name = n->get_name();
  // "layer5" gives 5. A name without digits after "layer" would make std::stoi throw. Other nodes
  // stay on their parent's layer.
  if (name.rfind("layer", 0) == 0) return std::stoi(name.substr(5));
  return parent_layer;
}

// Members are built in the order they are declared, and that order matters: the dispatcher takes
// the tree, and the injector takes the dispatcher. Injected events wait in the queue until frame()
// steps the tree.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() : input(tree), inject(input) { input.layer_of = test_layer_of; }
  Probe* probe(Node* parent, const std::string& name) {
    // The tree owns the probe; the returned pointer is only borrowed.
    return parent->add_child(std::make_unique<Probe>(name, &log));
  }
  Node* root() { return tree.get_root(); }
  void frame() { tree.step(1.0 / 60); }

  SceneTree tree;
  InputDispatcher input;
  InputInjector inject;
  Log log;
};

// The node on layer 5 is added before b but still comes first, so the layer outranks the sibling
// order. Within a layer the last child goes first, and children go before their parent.
TEST_F(DispatchTest, TopLayerFirstThenLastChildFirstThenGuiThenUnhandled) {
  Probe* a = probe(root(), "a");
  probe(a, "a1");
  probe(a, "a2");
  Node* top = root()->add_child(std::make_unique<Node>("layer5"));
  probe(top, "t");
  probe(root(), "b");
  // Returning false leaves the event unhandled, so the third pass still runs.
  input.gui_input = [&](InputEvent&) {
    log.push_back("gui");
    return false;
  };

  inject.key_tap("Space");
  // A tap is a press and a release.
  EXPECT_EQ(input.queued_count(), 2);
  frame();
  EXPECT_EQ(input.queued_count(), 0);
  const Log one = {"t:input",      "b:input",      "a2:input",    "a1:input",
                   "a:input",      "gui",          "t:unhandled", "b:unhandled",
                   "a2:unhandled", "a1:unhandled", "a:unhandled"};
  // Each of the two events makes the full round of 11 entries, so the log holds 22; the first half
  // belongs to the press.
  ASSERT_EQ(log.size(), 2 * one.size());
  EXPECT_EQ(Log(log.begin(), log.begin() + long(one.size())), one);
}

// b is the last child and sees each pass before a. Once an event is taken, neither the remaining
// nodes of that pass nor the later passes get it.
TEST_F(DispatchTest, HandledEventStopsWhereverItIsTaken) {
  struct Case {
    const char* taker;  // "a:input", "gui", "a:unhandled"
    Log expected;
  };
  const Case cases[] = {
      {"b:input", {"b:input"}},
      {"gui", {"b:input", "a:input", "gui"}},
      {"b:unhandled", {"b:input", "a:input", "gui", "b:unhandled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taker);
    // A fresh tree, dispatcher and log for each row, so nothing carries over from the one before.
    SceneTree t;
    InputDispatcher d(t);
    Log l;
    auto* a = t.get_root()->add_child(std::make_unique<Probe>("a", &l));
    auto* b = t.get_root()->add_child(std::make_unique<Probe>("b", &l));
    const std::string taker = c.taker;
    b->handle_input = taker == "b:input";
    b->handle_unhandled = taker == "b:unhandled";
    (void)a;
    d.gui_input = [&](InputEvent&) {
      l.push_back("gui");
      // Returning true has the same effect as a node marking the event handled.
      return taker == "gui";
    };
    InputEventText ev("x");
    // Dispatched directly, without the queue, so the test can ask its own event afterwards whether
    // it was handled.
    d.dispatch(ev);
    EXPECT_TRUE(ev.is_handled());
    EXPECT_EQ(l, c.expected);
  }
}

// Children on inherit follow their parent's mode: "inherits" drops out with the pausable node,
// while "under_always" keeps receiving. "off" and "disabled" get nothing in either state.
TEST_F(DispatchTest, PausedNodesAndNodesWithInputOffGetNothing) {
  Probe* pausable = probe(root(), "pausable");
  Probe* child_of_pausable = probe(pausable, "inherits");
  Probe* always = probe(root(), "always");
  always->set_process_mode(ProcessMode::kAlways);
  Probe* under_always = probe(always, "under_always");
  Probe* when_paused = probe(root(), "when_paused");
  when_paused->set_process_mode(ProcessMode::kWhenPaused);
  Probe* off = probe(root(), "off");
  off->set_process_input(false);
  Probe* disabled = probe(root(), "disabled");
  disabled->set_process_mode(ProcessMode::kDisabled);
  (void)child_of_pausable;
  (void)under_always;

  struct Case {
    bool paused;
    Log expected;
  };
  const Case cases[] = {
      {false, {"always:input", "under_always:input", "pausable:input", "inherits:input"}},
      {true, {"when_paused:input", "always:input", "under_always:input"}},
  };
  for (const Case& c : cases) {
    tree.set_paused(c.paused);
    log.clear();
    inject.tap({10, 10});
    frame();
    // Keep the press only; sort out the order check from the membership check.
    Log press(log.begin(), log.begin() + long(log.size() / 2));
    // The log also has lines from the unhandled pass; only the input pass is compared.
    Log got;
    for (auto& s : press)
      if (s.find(":input") != std::string::npos) got.push_back(s);
    Log want = c.expected;
    // Both lists are sorted because this test is about who receives the event. The order has its
    // own test above.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "paused=" << c.paused;
  }
}

// Whether a node may process is decided just before it is called, not once per event, so a pause
// takes effect on the nodes still waiting.
TEST_F(DispatchTest, PausingInsideAHandlerStopsPausableNodesForTheSameEvent) {
  class Pauser : public Node {
   public:
    void _input(InputEvent&) override { get_tree()->set_paused(true); }
  };
  Probe* game = probe(root(), "game");
  // Added after game, so it is called first.
  auto* pauser = root()->add_child(std::make_unique<Pauser>());
  pauser->set_process_mode(ProcessMode::kAlways);
  inject.text("x");
  frame();
  EXPECT_TRUE(tree.is_paused());
  // The message is built only when the check fails, and then the log has a first entry.
  EXPECT_TRUE(log.empty()) << log.front();
  (void)game;
}

TEST_F(DispatchTest, NodeFreedByAnEarlierHandlerIsSkipped) {
  Probe* victim = probe(root(), "victim");
  class Killer : public Node {
   public:
    Node* victim = nullptr;
    void _input(InputEvent&) override {
      // Ownership comes back from remove_child and is dropped at once, so the node dies in the
      // middle of the dispatch, before its own turn.
      if (victim) get_parent()->remove_child(victim).reset();
      // Cleared so that a later event does not use the dead pointer.
      victim = nullptr;
    }
  };
  // Added after the victim, so it is called first.
  auto* killer = root()->add_child(std::make_unique<Killer>());
  killer->victim = victim;
  inject.text("x");
  frame();
  EXPECT_TRUE(log.empty());
}

// A back request needs a fresh press of one of the two keys that no node took. A key repeat, a
// handled press and any other key give none.
TEST_F(DispatchTest, BackRequestComesFromUnhandledEscapeOrBackKeyPresses) {
  int backs = 0;
  input.on_go_back = [&] { ++backs; };
  Probe* p = probe(root(), "p");

  struct Case {
    const char* key;
    bool echo;
    bool handled_by_node;
    int backs;
  };
  const Case cases[] = {
      {"Escape", false, false, 1}, {"AC Back", false, false, 1}, {"Escape", true, false, 0},
      {"Escape", false, true, 0},  {"Left", false, false, 0},
  };
  for (const Case& c : cases) {
    backs = 0;
    p->handle_input = c.handled_by_node;
    inject.key_press(c.key, {}, c.echo);
    // The release reaches the dispatcher as well, yet the expected count stays at 1, so only the
    // press asks to go back.
    inject.key_release(c.key);
    frame();
    EXPECT_EQ(backs, c.backs) << c.key << " echo=" << c.echo << " handled=" << c.handled_by_node;
  }
}

TEST_F(DispatchTest, MouseEventsReachOnlyNodesThatAsk) {
  class MouseProbe : public Node {
   public:
    int mouse = 0, touch = 0;
    void _input(InputEvent& e) override {
      if (e.as<InputEventMouseButton>()) ++mouse;
      if (e.as<InputEventScreenTouch>()) ++touch;
    }
  };
  auto* asks = root()->add_child(std::make_unique<MouseProbe>());
  auto* plain = root()->add_child(std::make_unique<MouseProbe>());
  // Raw mouse events are opt-in for each node; touch events need no such request.
  input.set_node_receives_mouse(asks, true);
  int gui_mouse = 0;
  input.gui_input = [&](InputEvent& e) {
    gui_mouse += e.as<InputEventMouseButton>() ? 1 : 0;
    return false;
  };

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 5;
  e.button.y = 6;
  input.push_sdl_event(e);
  e.type = SDL_MOUSEBUTTONUP;
  input.push_sdl_event(e);
  // Delivers the press and the release together, so each counter that is reached goes to 2.
  frame();
  EXPECT_EQ(asks->mouse, 2);
  EXPECT_EQ(plain->mouse, 0);
  // The GUI hook gets no mouse button events, even while a node asks for them.
  EXPECT_EQ(gui_mouse, 0);
  // The same clicks also arrive as touches, and those go to both nodes.
  EXPECT_EQ(asks->touch, 2);
  EXPECT_EQ(plain->touch, 2);

  // Nobody asks: no mouse events are made at all.
  input.set_node_receives_mouse(asks, false);
  e.type = SDL_MOUSEBUTTONDOWN;
  input.push_sdl_event(e);
  // Only the touch made from this press is waiting.
  EXPECT_EQ(input.queued_count(), 1);
}

TEST_F(DispatchTest, KeysByNameCarrySdlNamesModifiersAndState) {
  struct KeyProbe : Node {
    std::vector<InputEventKey> keys;
    void _input(InputEvent& e) override {
      // Keeps a copy so that the fields can be checked after the frame.
      if (auto* k = e.as<InputEventKey>()) keys.push_back(*k);
    }
  };
  auto* k = root()->add_child(std::make_unique<KeyProbe>());
  // Names are matched without regard to case, and the event carries SDL's own spelling, "Left".
  ASSERT_TRUE(inject.key_press("left", {.shift = true}));
  // The pressed state changes as soon as the key is injected, before a frame has delivered the
  // event.
  EXPECT_TRUE(input.is_key_pressed("Left"));
  ASSERT_TRUE(inject.key_release("Left"));
  EXPECT_FALSE(input.is_key_pressed("Left"));
  ASSERT_TRUE(inject.key_tap("a"));
  frame();
  // Press and release of Left, then press and release of A.
  ASSERT_EQ(k->keys.size(), 4u);
  EXPECT_EQ(k->keys[0].key_name, "Left");
  EXPECT_EQ(k->keys[0].keycode, SDLK_LEFT);
  EXPECT_TRUE(k->keys[0].pressed);
  EXPECT_TRUE(k->keys[0].modifiers.shift);
  EXPECT_TRUE(k->keys[0].is_key("LEFT"));
  EXPECT_FALSE(k->keys[1].pressed);
  EXPECT_EQ(k->keys[2].key_name, "A");

  LogCapture capture;
  // An unknown name is logged and refused, and it queues nothing: the count below rises only by
  // the SDL event.
  EXPECT_FALSE(inject.key_press("NoSuchKey"));
  EXPECT_TRUE(capture.contains("Unknown key name: NoSuchKey"));

  // SDL key repeat arrives as an echo.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  // The left Ctrl key alone is enough to set the general ctrl flag.
  e.key.keysym.mod = KMOD_LCTRL;
  e.key.repeat = 1;
  input.push_sdl_event(e);
  frame();
  ASSERT_EQ(k->keys.size(), 5u);
  EXPECT_EQ(k->keys[4].key_name, "Right");
  EXPECT_TRUE(k->keys[4].echo);
  EXPECT_TRUE(k->keys[4].modifiers.ctrl);
}

// A step delivers only what was queued before it began. Otherwise a handler that answers each
// event with another would keep a single frame running forever.
TEST_F(DispatchTest, EventsQueuedByHandlersWaitForTheNextFrame) {
  class Echoer : public Node {
   public:
    InputDispatcher* d = nullptr;
    int texts = 0;
    void _input(InputEvent& e) override {
      // The count is raised only for text events, and only the first one queues another, so the
      // exchange ends after two.
      if (e.as<InputEventText>() && ++texts == 1) d->text("again");
    }
  };
  auto* n = root()->add_child(std::make_unique<Echoer>());
  n->d = &input;
  inject.text("first");
  frame();
  EXPECT_EQ(n->texts, 1);
  frame();
  EXPECT_EQ(n->texts, 2);
}

}  // namespace
}  // namespace engine
