// The swipe area: direction by the dominant axis within the alignment threshold, nothing for a
// tap or a diagonal, one move per arrow-key press (handled, so the page does not play it too).
#include "global/gui/swipe_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input_event.h"
#include "gui_fixture.h"

namespace app::testing {
namespace {

using engine::Direction;
using engine::Vector2;

// Builds a drag of the given length from an angle measured from the positive x axis. For example,
// 200 degrees gives about (-188, -68): left and slightly up.
Vector2 at_angle(float degrees, float length = 200) {
  const float r = degrees * float(M_PI) / 180.0f;
  return {std::cos(r) * length, std::sin(r) * length};  // y grows downward
}

TEST(SwipeDirection, DominantAxisWithinTheThreshold) {
  struct Case {
    const char* what;
    Vector2 delta;
    float threshold;
    Direction expected;
  };
  // The cases fit a limit of 1 - threshold on the dominant axis's share of the length. At 0.1 that
  // is 0.9: cos 25 is 0.906 and passes, cos 27 is 0.891 and does not. At 0.5 a 45 degree drag,
  // 0.707 on both axes, passes on either, and the horizontal wins.
  const Case cases[] = {
      {"right", {200, 0}, 0.1f, Direction::RIGHT},
      {"left", {-200, 0}, 0.1f, Direction::LEFT},
      {"up", {0, -200}, 0.1f, Direction::UP},
      {"down", {0, 200}, 0.1f, Direction::DOWN},
      {"20 degrees off the horizontal, to the left", at_angle(200), 0.1f, Direction::LEFT},
      {"25 degrees: still horizontal", at_angle(25), 0.1f, Direction::RIGHT},
      {"27 degrees: off both axes", at_angle(27), 0.1f, Direction::NONE},
      {"45 degrees: off both axes", at_angle(45), 0.1f, Direction::NONE},
      {"-45 degrees: off both axes", at_angle(-45), 0.1f, Direction::NONE},
      {"20 degrees off the vertical, downwards", at_angle(70), 0.1f, Direction::DOWN},
      {"20 degrees off the vertical, upwards", at_angle(-110), 0.1f, Direction::UP},
      {"a short flick still counts", {3, 0}, 0.1f, Direction::RIGHT},
      {"a tap", {0, 0}, 0.1f, Direction::NONE},
      {"a loose threshold takes 45 degrees as horizontal", at_angle(45), 0.5f, Direction::RIGHT},
  };
  SwipeController swipe;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    swipe.align_threshold = c.threshold;
    // A start away from the origin shows that only the difference of the two points counts. For
    // the tap both points are equal, so the length is zero and must still give NONE.
    const Vector2 from{300, 500};
    EXPECT_EQ(swipe.direction_of(from, from + c.delta), c.expected);
  }
}

TEST(SwipeDirection, MinimumDistanceTurnsShortDragsIntoTaps) {
  SwipeController swipe;
  swipe.min_distance = 20;
  // The minimum itself still counts as a tap: 20 units give nothing, 21 give a swipe.
  EXPECT_EQ(swipe.direction_of({0, 0}, {20, 0}), Direction::NONE);
  EXPECT_EQ(swipe.direction_of({0, 0}, {21, 0}), Direction::RIGHT);
}

// A page that maps the arrow keys to moves itself, around the swipe area.
class Page : public engine::Control {
 public:
  Page() : Control("Page") { set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect); }
  // Records only the key presses that nobody handled before the page, which is how the tests tell
  // whether the swipe area kept a key to itself. Releases are left out.
  void _unhandled_input(engine::InputEvent& e) override {
    if (auto* k = e.as<engine::InputEventKey>(); k && k->pressed) keys.push_back(k->key_name);
  }
  std::vector<std::string> keys;
};

class SwipeControllerTest : public GuiTest {
 protected:
  // The swipe area is a child of the page, and the tree owns both, so the pointers here are only
  // borrowed. One frame passes before the test begins.
  SwipeControllerTest() {
    page = make<Page>();
    swipe = add(std::make_unique<SwipeController>(), page);
    swipe->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    swipe->swiped.connect([this](Direction d) { sent.push_back(d); });
    frame();
  }
  Page* page = nullptr;
  SwipeController* swipe = nullptr;
  std::vector<Direction> sent;
};

TEST_F(SwipeControllerTest, ASwipeSendsItsDirectionWhenTheFingerLifts) {
  // The whole drag is (220, 20), whose horizontal share is about 0.996, well within the default
  // threshold.
  inject.press({200, 600});
  frame();
  inject.move({300, 610});
  frame();
  inject.move({420, 620});
  frame();
  EXPECT_TRUE(sent.empty()) << "nothing before the finger lifts";
  inject.release({420, 620});
  frame();
  EXPECT_EQ(sent, std::vector<Direction>{Direction::RIGHT});

  inject.drag({400, 900}, {400, 500}, 0.2);
  // The wait is twice as long as the drag, so the release has been delivered before the check. The
  // list is not cleared, so it also shows that the first swipe was not sent again.
  seconds(0.4);
  EXPECT_EQ(sent, (std::vector<Direction>{Direction::RIGHT, Direction::UP}));
}

TEST_F(SwipeControllerTest, ATapADiagonalAndAnUnfinishedDragSendNothing) {
  inject.tap({360, 640});
  frame(2);
  inject.drag({100, 100}, {400, 400}, 0.2);
  seconds(0.4);
  // A release the finger did not make (the window lost the focus) is no swipe.
  inject.press({100, 700});
  frame();
  inject.move({500, 700});
  frame();
  // The finger had gone 400 units straight to the right, which would be a swipe had it lifted;
  // cancelling must drop the drag instead of ending it.
  input.cancel_pointers();
  frame();
  EXPECT_TRUE(sent.empty());
}

TEST_F(SwipeControllerTest, OnlyTheFirstFingerCounts) {
  inject.press({360, 640}, 0);
  frame();
  inject.press({100, 300}, 1);
  frame();
  // On its own this second finger would make a clear swipe of 500 units to the right.
  inject.move({600, 300}, 1);
  frame();
  inject.release({600, 300}, 1);
  frame();
  EXPECT_TRUE(sent.empty());
  inject.release({360, 640}, 0);
  frame();
  EXPECT_TRUE(sent.empty()) << "the first finger did not move";
}

TEST_F(SwipeControllerTest, EachArrowKeyPressPlaysOnceAndThePageDoesNotSeeIt) {
  struct Key {
    const char* name;
    Direction d;
  };
  for (Key k : {Key{"Left", Direction::LEFT}, Key{"Right", Direction::RIGHT},
                Key{"Up", Direction::UP}, Key{"Down", Direction::DOWN}}) {
    SCOPED_TRACE(k.name);
    sent.clear();
    ASSERT_TRUE(inject.key_tap(k.name));
    frame();
    // A key tap is a press and a release, so a single entry also shows that the release sends
    // nothing.
    EXPECT_EQ(sent, std::vector<Direction>{k.d});
  }
  // A held key's repeats play again.
  sent.clear();
  inject.key_press("Left");
  // The last argument marks the press as a repeat of the held key. Two presses and one release
  // therefore give two moves.
  inject.key_press("Left", {}, true);
  inject.key_release("Left");
  frame();
  EXPECT_EQ(sent, (std::vector<Direction>{Direction::LEFT, Direction::LEFT}));
  // The page's list has not been cleared since the start, so this covers the four taps above as
  // well as the repeats.
  EXPECT_TRUE(page->keys.empty()) << "the page would have played the same press again";
  // Other keys are the page's.
  inject.key_tap("Space");
  frame();
  EXPECT_EQ(page->keys, std::vector<std::string>{"Space"});
}

// Hidden, the area must not mark the key as handled either, or the press would be lost to both.
TEST_F(SwipeControllerTest, AHiddenSwipeAreaLeavesTheArrowKeysToThePage) {
  swipe->hide();
  inject.key_tap("Left");
  frame();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(page->keys, std::vector<std::string>{"Left"});
}

TEST_F(SwipeControllerTest, APausedGameTakesNoSwipesAndNoKeys) {
  // The mode is set explicitly so that pausing the tree stops the area.
  swipe->set_process_mode(engine::ProcessMode::kPausable);
  tree.set_paused(true);
  inject.key_tap("Down");
  inject.drag({360, 300}, {360, 900}, 0.2);
  seconds(0.4);
  EXPECT_TRUE(sent.empty());
  tree.set_paused(false);
  inject.key_tap("Down");
  frame();
  // A single entry shows that the key and the drag made during the pause were dropped, not kept
  // and played once the game went on.
  EXPECT_EQ(sent, std::vector<Direction>{Direction::DOWN});
}

}  // namespace
}  // namespace app::testing
