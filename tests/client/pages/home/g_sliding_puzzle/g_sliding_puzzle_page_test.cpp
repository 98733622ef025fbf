// The Sliding Puzzle page in the whole app: Load offered for an unfinished save and not for a
// finished one, a loaded move that lands in the score and the saved game, and the page drawn
// headless in every locale mid-move with an orb lifted, and at its end panel.
// SLIDING_PUZZLE_SCREENSHOT_DIR names the folder of the pictures (docs/ for the README's shot).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_sliding_puzzle/g_sliding_puzzle_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using State = Game::State;

// FIRE at (0,0), (0,1) and (1,2): dragging (1,2) up to (0,2) makes a FIRE line of three. The rest
// is a checkerboard of WATER and LIGHT, against a FIRE enemy of 100.
const char* kSave =
    "40\n30\n0\n0\n100\n"
    "0,0,3,1,3,1,3,1,0,3,1,3,3,1,3,1,3,1,1,3,1,3,1,3,3,1,3,1,3,1\n";

class GSlidingPuzzlePageTest : public testsupport::AppTest,
                               public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    std::filesystem::create_directories(dir.file("saves"));
    std::ofstream(dir.file("saves/g_sliding_puzzle.sav")) << save_text;
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(GetParam());
    page =
        dynamic_cast<GSlidingPuzzlePage*>(Page::open_first_page(tree(), "/home/g_sliding_puzzle"));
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
    const char* out = std::getenv("SLIDING_PUZZLE_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
  bool wait_for(State s) {
    for (int i = 0; i < 3000 && page->_game->state() != s; ++i) frames(1);
    return page->_game->state() == s;
  }

  std::string save_text = kSave;
  GSlidingPuzzlePage* page = nullptr;
};

TEST_P(GSlidingPuzzlePageTest, LoadAMoveMidDragAndTheEnd) {
  SpConfigOverlay* config = page->_sp_config_overlay;
  ASSERT_TRUE(config->get_snapshot());
  EXPECT_FALSE(config->_load_button->is_disabled());
  config->_load_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  seconds(0.5);
  EXPECT_EQ(page->_score_label->get_text(), "40");
  SpBoard* board = page->_board;

  // Lifted and one cell up: the line is made, the move not yet released.
  board->pick_up(8);
  frames(1);
  board->set_pointer({300, 60});
  seconds(0.3);
  ASSERT_NE(board->get_dragged_orb(), nullptr);
  EXPECT_TRUE(board->has_swapped());
  save("g_sliding_puzzle");

  SpOrb* held = board->get_dragged_orb();
  held->mouse_up.emit(held);
  // The line popping: sparks on the field, hit particles on their way to the enemy.
  frames(2);
  save("g_sliding_puzzle_pop");
  for (int i = 0; i < 600 && board->is_locked(); ++i) frames(1);
  seconds(0.5);
  // Three FIRE against FIRE: 6, plus whatever the refill cascaded.
  const int64_t score = page->_game->score();
  EXPECT_GE(score, 46);
  EXPECT_EQ(page->_score_label->get_text(), std::to_string(score));
  const std::string saved = testsupport::read_file(dir.file("saves/g_sliding_puzzle.sav"));
  EXPECT_EQ(saved.substr(0, saved.find('\n')), std::to_string(score));

  // Held until the countdown runs out: the end panel, with the revive offered.
  board->pick_up(29);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  EXPECT_TRUE(page->_sp_endgame_overlay->_revive_button->is_visible())
      << page->_game->has_revived << " " << page->_sp_endgame_overlay->is_visible() << " "
      << int(page->_game->state());
  save("g_sliding_puzzle_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GSlidingPuzzlePageTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GSlidingPuzzleConfigTest, AFinishedSaveIsNotOffered) {
  SpConfigOverlay config;
  auto s = engine::make_ref<SpSnapshot>();
  s->countdown = 0;
  config.set_snapshot(s);
  EXPECT_FALSE(config.get_snapshot());
  EXPECT_TRUE(config._load_button->is_disabled());
  s->countdown = 0.5;
  config.set_snapshot(s);
  EXPECT_TRUE(config.get_snapshot());
  EXPECT_FALSE(config._load_button->is_disabled());
}

}  // namespace
}  // namespace app
