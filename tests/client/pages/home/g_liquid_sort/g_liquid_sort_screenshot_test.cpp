// The Liquid Sort page drawn headless in every locale: the configuration panel, a hard board in
// the middle of a pour (the tilted tube, the stream and the splash) and the end panel.
// LIQUID_SORT_SCREENSHOT_DIR names the folder of the pictures (docs/ for the README's shot).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_liquid_sort/g_liquid_sort_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "game/g_liquid_sort/liquid_stream.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

class GLiquidSortShotTest : public testsupport::AppTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    // A saved game one pour from sorted, for the end panel.
    std::filesystem::create_directories(dir.file("saves"));
    std::ofstream(dir.file("saves/g_liquid_sort.sav"))
        << "0\n3\n11\n6\n0,0,0\n1,1,1\n2,2,2\n3,3\n3\n\n0\n";
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(GetParam());
    page = dynamic_cast<GLiquidSortPage*>(Page::open_first_page(tree(), "/home/g_liquid_sort"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  void save(const std::string& name) {
    const std::string locale = GetParam();
    const char* out = std::getenv("LIQUID_SORT_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
  bool wait_for(State s) {
    for (int i = 0; i < 600 && page->_game->state() != s; ++i) frames(1);
    return page->_game->state() == s;
  }

  GLiquidSortPage* page = nullptr;
};

TEST_P(GLiquidSortShotTest, ThePanelsAndAHardBoardMidPour) {
  LiquidConfigOverlay* config = page->_liquid_config_overlay;
  config->_difficulty_slider->set_difficulty(Difficulty::HARD);
  seconds(0.3);
  save("g_liquid_sort_config");

  config->_start_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  seconds(0.5);
  LiquidBoard* board = page->_board;
  ASSERT_EQ(board->tube_count(), 15);
  // The tube with the longest top run pours into the first empty one, after a pour before it.
  int source = 0;
  for (int i = 0; i < 13; ++i)
    if (board->model.top_run_length(i) > board->model.top_run_length(source)) source = i;
  tap(board->get_tube(source == 0 ? 1 : 0));
  tap(board->get_tube(14));
  for (int i = 0; i < 240 && board->is_pumping(); ++i) frames(1);
  tap(board->get_tube(source));
  tap(board->get_tube(13));
  LiquidStream* stream = board->get_stream();
  for (int i = 0; i < 240 && !(stream->is_visible() && stream->get_progress() >= 1); ++i) frames(1);
  frames(6);
  ASSERT_TRUE(stream->is_visible());
  EXPECT_NE(board->get_tube(source)->get_rotation(), 0);
  // Every tube inside the board, below the labels and above the undo button.
  const engine::Rect2 area = board->get_global_rect();
  EXPECT_GE(area.position.y, page->_info_bar->get_global_rect().end().y);
  EXPECT_LE(area.end().y, page->_undo_button->get_global_rect().position.y);
  for (int i = 0; i < 15; ++i) {
    const engine::Rect2 r(board->home_of(i), board->get_tube(i)->get_size());
    EXPECT_GE(r.position.x, 0) << i;
    EXPECT_LE(r.end().x, area.size.x) << i;
    EXPECT_LE(r.end().y, area.size.y) << i;
  }
  save("g_liquid_sort");

  // The end panel of a saved game won in twelve moves.
  for (int i = 0; i < 240 && board->is_pumping(); ++i) frames(1);
  tap(page->_pause_toggle);
  ASSERT_TRUE(wait_for(State::PAUSED));
  page->_pause_overlay->_cancel_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  seconds(0.6);
  // The restart deleted the save: give the panel the one from the folder again.
  auto snapshot = engine::make_ref<LiquidSnapshot>(Difficulty::EASY, 11, LiquidModel());
  snapshot->model->tubes = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3}, {3}, {}};
  config->set_snapshot(snapshot);
  config->_load_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  seconds(0.3);
  tap(board->get_tube(4));
  tap(board->get_tube(3));
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  EXPECT_EQ(page->_liquid_endgame_overlay->_moves_label->get_text(), "12");
  save("g_liquid_sort_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GLiquidSortShotTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
