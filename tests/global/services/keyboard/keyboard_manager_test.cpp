// The keyboard mirror on a faked Android with a scripted keyboard height.
#include "global/services/keyboard_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/os/os.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/line_edit.h"

namespace app {
namespace {

// The platform's name and keyboard height; "" puts them back as the system gives them.
void fake_platform(const std::string& name, int keyboard_height) {
  // keyboard_height is ignored when the name is empty, since the reset undoes both settings.
  if (name.empty()) {
    engine::OS::get().reset_for_tests();
    return;
  }
  engine::os().set_name(name);
  engine::os().set_virtual_keyboard_height(keyboard_height);
}

// The platform is faked before the service is added and reset after each test, because it is
// global and would otherwise carry over into other tests.
class KeyboardManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_platform("Android", 0); }
  void TearDown() override { fake_platform("", 0); }

  KeyboardManager* start() { return _tree.root()->add_new_child<KeyboardManager>(); }
  engine::LineEdit* field(const std::string& text) {
    auto* f = _tree.root()->add_new_child<engine::LineEdit>();
    f->set_text(text);
    f->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
    return f;
  }

  // Declared before _viewport, which is built on this tree.
  engine::testing::HeadlessTree _tree;
  // 1440 x 2560 pixels show the 720 x 1280 design: two pixels a unit.
  engine::Viewport _viewport{_tree.tree(), {1440, 2560}};
  std::vector<std::string> submitted;
};

TEST_F(KeyboardManagerTest, TheMirrorFollowsTheFieldAboveTheKeyboardUntilItCloses) {
  KeyboardManager* km = start();
  engine::LineEdit* f = field("hello");
  // At the end of "hello", so the text inserted later is appended.
  f->set_caret_column(5);
  f->grab_focus();
  // Taking the focus is enough to start the edit. No frame has to pass first.
  ASSERT_EQ(km->get_editing(), f);
  EXPECT_TRUE(km->get_layer()->is_visible());
  EXPECT_EQ(km->get_layer()->get_layer(), 128);
  EXPECT_EQ(km->get_mirror()->get_text(), "hello");
  EXPECT_EQ(km->get_mirror()->get_caret_column(), 5);

  // The keyboard opens a few frames after the focus.
  _tree.advance_frames(3);
  // A height of 0 does not end the edit yet: it means closed only once the keyboard has been open.
  ASSERT_EQ(km->get_editing(), f);
  fake_platform("Android", 600);  // pixels: 300 design units
  f->insert_text_at_caret(" world");
  _tree.advance_frames(1);
  EXPECT_EQ(km->get_mirror()->get_text(), "hello world");
  const engine::Rect2 r = km->get_mirror()->get_rect();
  EXPECT_GE(r.size.y, 72.f);
  EXPECT_FLOAT_EQ(r.size.x, 720.f);
  // The mirror's bottom edge sits on the keyboard's top, at 1280 - 300 = 980 units, whatever its
  // own height is.
  EXPECT_FLOAT_EQ(r.position.y, 1280.f - 300.f - r.size.y);
  EXPECT_TRUE(submitted.empty());

  // Back to 0 after having been open: the next frame submits the text, hides the layer and clears
  // the mirror.
  fake_platform("Android", 0);
  _tree.advance_frames(1);
  EXPECT_EQ(submitted, std::vector<std::string>{"hello world"});
  EXPECT_EQ(km->get_editing(), nullptr);
  EXPECT_FALSE(km->get_layer()->is_visible());
  EXPECT_EQ(km->get_mirror()->get_text(), "");
  _tree.advance_frames(5);
  // Further frames with the keyboard closed do not submit again.
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(KeyboardManagerTest, AKeyboardThatNeverOpensEndsTheEditAfterTheTimeout) {
  KeyboardManager* km = start();
  engine::LineEdit* f = field("abc");
  f->grab_focus();
  _tree.advance_seconds(KeyboardManager::KEYBOARD_OPEN_TIMEOUT / 2);
  EXPECT_EQ(km->get_editing(), f);
  // Together with the half before it, one and a half timeouts have now passed since the focus.
  _tree.advance_seconds(KeyboardManager::KEYBOARD_OPEN_TIMEOUT);
  EXPECT_EQ(submitted, std::vector<std::string>{"abc"});
  EXPECT_FALSE(km->get_layer()->is_visible());
}

TEST_F(KeyboardManagerTest, AFieldThatLeavesEndsTheEditWithoutSubmitting) {
  KeyboardManager* km = start();
  // The keyboard is already open when the field takes the focus, so the timeout plays no part
  // here.
  fake_platform("Android", 500);
  engine::LineEdit* f = field("abc");
  f->grab_focus();
  _tree.advance_frames(1);
  // f must not be used after this line, and the service has to let go of it as well.
  _tree.root()->remove_child(f);  // freed
  _tree.advance_frames(1);
  EXPECT_EQ(km->get_editing(), nullptr);
  EXPECT_FALSE(km->get_layer()->is_visible());
  EXPECT_TRUE(submitted.empty());

  // The mirror itself never becomes the field being edited.
  km->get_mirror()->grab_focus();
  EXPECT_EQ(km->get_editing(), nullptr);
}

TEST_F(KeyboardManagerTest, OffAndroidTheServiceRemovesItself) {
  fake_platform("Linux", 500);
  start();
  engine::LineEdit* f = field("abc");
  // The service still exists right after being added and goes away during the first frame.
  ASSERT_NE(KeyboardManager::instance(), nullptr);
  _tree.advance_frames(1);
  EXPECT_EQ(KeyboardManager::instance(), nullptr);
  f->grab_focus();
  // From 500 to 0 is the change that submits on Android. Here no service is left to react to it.
  fake_platform("Linux", 0);
  _tree.advance_frames(2);
  EXPECT_TRUE(submitted.empty());
}

}  // namespace
}  // namespace app
