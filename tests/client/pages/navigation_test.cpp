// Page paths, the change of page behind the curtain, navigation while a change runs, and the
// back rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/app_scenes.h"
#include "client/pages/placeholder_page.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/label.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "page_fixture.h"

namespace app::page_test {
namespace {

TEST(PagePaths, FollowTheFoldersBelowThePagesRoot) {
  struct Case {
    const char* in;
    const char* normalized;
    const char* scene;
    const char* parent;
  };
  const Case cases[] = {
      {"/home/g_2048", "/home/g_2048", "client/pages/home/g_2048/g_2048_page", "/home"},
      {"home/g_2048", "/home/g_2048", "client/pages/home/g_2048/g_2048_page", "/home"},
      {"login", "/login", "client/pages/login/login_page", "/"},
      {"/home/", "/home", "client/pages/home/home_page", "/"},
      {"//home//g_tcg", "/home/g_tcg", "client/pages/home/g_tcg/g_tcg_page", "/home"},
      {"", "/", "", "/"},
      {"/", "/", "", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Page::normalize_path(c.in), c.normalized);
    EXPECT_EQ(Page::scene_path_of(c.in), c.scene);
    EXPECT_EQ(Page::parent_path_of(c.in), c.parent);
  }
  EXPECT_EQ(Page::page_path_of("client/pages/home/g_2048/g_2048_page"), "/home/g_2048");
  EXPECT_EQ(Page::page_path_of("client/pages/login/login_page"), "/login");
  engine::LogCapture log;
  EXPECT_EQ(Page::page_path_of("global/gui/toast"), "");
  EXPECT_EQ(Page::page_path_of("client/pagesx/home/home_page"), "");
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(PageTest, TheNewPageIsReadyUnderTheCurtainBeforeTheOldOneLeaves) {
  Page* alpha = Page::open_first_page(tree(), "/alpha");
  ASSERT_NE(alpha, nullptr);
  engine::Weak<Page> old(alpha);
  seconds(0.2);
  steps().clear();

  ASSERT_TRUE(Page::change_page(tree(), "alpha/beta", SceneTransitionOverlay::PATH));
  EXPECT_TRUE(Page::is_transitioning(&tree()));
  // Wait for the curtain to start moving, then time the rest.
  int frame = 0;
  SceneTransitionOverlay* curtain = nullptr;
  while (!(curtain = find_curtain(tree())) || !curtain->is_visible()) {
    ASSERT_LT(++frame, 10);
    frames(1);
  }
  EXPECT_EQ(curtain->get_layer(), 10);
  EXPECT_LT(curtain->get_offset().y, -1000);  // one screen height above
  int swap_frame = -1;
  for (int f = 1; f <= 90 && Page::is_transitioning(&tree()); ++f) {
    frames(1);
    if (swap_frame < 0 && current_path() == "/alpha/beta") swap_frame = f;
  }
  EXPECT_FALSE(Page::is_transitioning(&tree()));
  // About 0.5 s in, behind a curtain at rest; about 1 s in all.
  EXPECT_GE(swap_frame, 29);
  EXPECT_LE(swap_frame, 33);
  EXPECT_TRUE(curtain_at_ready().present);
  EXPECT_TRUE(curtain_at_ready().visible);
  EXPECT_NEAR(curtain_at_ready().offset.y, 0, 0.5);

  const std::vector<std::string> want{"/alpha/beta enter", "/alpha/beta ready", "/alpha exit"};
  EXPECT_EQ(steps(), want);
  // The old page and the curtain are gone.
  frames(1);
  EXPECT_FALSE(old.is_valid());
  EXPECT_EQ(find_curtain(tree()), nullptr);
  EXPECT_EQ(tree().get_current_scene()->get_parent(), root());
}

TEST_F(PageTest, ANavigationDuringAChangeOfPageIsIgnoredAndLoggedAsInfo) {
  Page* alpha = Page::open_first_page(tree(), "/alpha");
  alpha->navigate_relative("beta");
  frames(20);
  ASSERT_TRUE(Page::is_transitioning(&tree()));
  {
    engine::LogCapture log;
    alpha->navigate_absolute("/alpha/gamma");
    frames(40);
    current()->navigate_back();  // the new page, mid-change
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.contains("Navigation to /alpha/gamma ignored"));
    EXPECT_TRUE(log.contains("Navigation to /alpha ignored"));
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/alpha/beta");
  // Once it has ended, the next one runs.
  current()->navigate_absolute("/alpha/gamma");
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/alpha/gamma");
}

TEST_F(PageTest, AnUnknownPathStartsNothing) {
  Page* alpha = Page::open_first_page(tree(), "/alpha");
  engine::LogCapture log;
  alpha->navigate_relative("nowhere");
  EXPECT_FALSE(Page::is_transitioning(&tree()));
  EXPECT_TRUE(log.contains("Failed to open page /alpha/nowhere"));
  frames(3);
  EXPECT_EQ(find_curtain(tree()), nullptr);
  EXPECT_EQ(Page::open_first_page(tree(), "/nowhere"), nullptr);
}

const Toast* showing_toast(ToastManager* toasts) {
  return toasts->get_child_count() ? dynamic_cast<const Toast*>(toasts->get_child(0)) : nullptr;
}

TEST_F(PageTest, BackOnATopPagePromptsAndABackWhileTheToastShowsQuits) {
  ASSERT_NE(Page::open_first_page(tree(), "/alpha"), nullptr);

  // For the first second the back key does nothing.
  seconds(0.9);
  input().back();
  frames(2);
  EXPECT_FALSE(toasts->is_displaying_toast());
  EXPECT_FALSE(current()->is_back_connected());

  seconds(0.2);
  EXPECT_TRUE(current()->is_back_connected());
  input().back();
  frames(2);
  ASSERT_TRUE(toasts->is_displaying_toast());
  EXPECT_EQ(showing_toast(toasts)->_label->get_displayed_text(), "Press back again to quit");
  EXPECT_FALSE(tree().is_quit_requested());
  EXPECT_FALSE(Page::is_transitioning(&tree()));

  // Once the prompt has gone, the next back prompts again; a second one within its life quits.
  for (int i = 0; i < 120 && toasts->is_displaying_toast(); ++i) frames(1);
  ASSERT_FALSE(toasts->is_displaying_toast());
  input().back();
  frames(2);
  EXPECT_TRUE(toasts->is_displaying_toast());
  EXPECT_FALSE(tree().is_quit_requested());
  seconds(1.0);
  input().back();
  frames(1);
  EXPECT_TRUE(tree().is_quit_requested());
}

TEST_F(PageTest, BackOnAChildPageOpensItsParentButNotInItsFirstSecond) {
  ASSERT_NE(Page::open_first_page(tree(), "/alpha/beta"), nullptr);
  seconds(0.5);
  input().back();
  frames(2);
  EXPECT_FALSE(Page::is_transitioning(&tree()));
  EXPECT_EQ(current_path(), "/alpha/beta");

  seconds(0.6);
  input().back();
  frames(2);
  EXPECT_TRUE(Page::is_transitioning(&tree()));
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/alpha");
  EXPECT_FALSE(toasts->is_displaying_toast());

  // Back within a second of arriving on the top page does nothing either.
  input().back();
  frames(2);
  EXPECT_FALSE(toasts->is_displaying_toast());
}

TEST_F(PageTest, APlaceholderShowsItsPathAndItsBackButtonLeadsToTheParent) {
  ASSERT_NE(Page::open_first_page(tree(), "/alpha/delta"), nullptr);
  auto* child = dynamic_cast<PlaceholderPage*>(current());
  ASSERT_NE(child, nullptr);
  frames(2);
  EXPECT_EQ(child->_path_label->get_displayed_text(), "/alpha/delta");
  EXPECT_EQ(child->_title_label->get_displayed_text(), "delta");  // no title text: its folder

  // The back button needs no waiting: it is not the back key.
  tap(dynamic_cast<engine::Control*>(child->_back_button));
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/alpha");
}

TEST_F(PageTest, AGamePageNotBuiltYetStandsInWithTheGamesTitle) {
  // Sudoku's page is not built: the games tab registers a stand-in under its scene path.
  const char* scene = "client/pages/home/g_sudoku/g_sudoku_page";
  SceneRegistry::register_scene(
      scene, [scene] { return std::unique_ptr<engine::Node>(new PlaceholderPage(scene)); });
  ASSERT_NE(Page::open_first_page(tree(), "/home/g_sudoku"), nullptr);
  auto* child = dynamic_cast<PlaceholderPage*>(current());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->_path_label->get_displayed_text(), "/home/g_sudoku");
  EXPECT_EQ(child->_title_label->get_displayed_text(), engine::tr(":G_SUDOKU_TITLE"));
}

// The login page asks the login service who may pass: the whole app, on the debug channel.
class FirstPageTest : public testsupport::AppTest {};

TEST_F(FirstPageTest, TheFirstPageIsTheLoginPageWhichGoesOnToHome) {
  ASSERT_NE(Page::open_first_page(tree(), FIRST_PAGE), nullptr);
  EXPECT_EQ(current_path(), "/login");
  EXPECT_TRUE(Page::is_transitioning(&tree()));
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/home");
}

}  // namespace
}  // namespace app::page_test
