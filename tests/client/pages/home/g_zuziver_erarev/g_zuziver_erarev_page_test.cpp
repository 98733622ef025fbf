// The Zuziver Erarev page in the whole app: a new game, a resumed one whose pop saves and
// restarts the idle countdown from the new score, the ending by the countdown with the record
// written behind the old best, revive, restart, and the page drawn headless in every locale
// with an item held and the combo showing. ZUZIVER_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_zuziver_erarev/g_zuziver_erarev_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using State = Game::State;

std::string csv(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s;
}

// EASY at 1000: shelf 0 holds 0, 0 and a gap, shelf 1 starts with the third 0.
std::string easy_save() {
  std::vector<int> fronts = {0, 0, -1, 0, 1, 2};
  for (int i = 6; i < 27; ++i) fronts.push_back(i % 3 == 2 ? -1 : (i / 3) % 6);
  std::vector<int> backs(27, -1);
  for (int i = 0; i < 27; ++i) backs[size_t(i)] = (i * 5 + 1) % 6;
  return "1000\n0\n" + csv(fronts) + "\n" + csv(backs) + "\n";
}

// MODERATE: two pairs with their thirds beside them, the rest a busy shop.
std::string moderate_save() {
  std::vector<int> fronts = {3, 3, -1, 3, 5, 6, 4, 4, -1, 4, 7, 8};
  for (int i = 12; i < 36; ++i) fronts.push_back(i % 4 == 3 ? -1 : (i * 7) % 11);
  std::vector<int> backs;
  for (int i = 0; i < 36; ++i) backs.push_back(i % 5 == 4 ? -1 : (i * 3 + 2) % 11);
  return "120\n1\n" + csv(fronts) + "\n" + csv(backs) + "\n";
}

class GStorageFrenzyPageTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    std::filesystem::create_directories(dir.file("saves"));
    if (!save_text.empty()) std::ofstream(dir.file("saves/g_zuziver_erarev.sav")) << save_text;
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    if (TicketManager* tickets = TicketManager::instance()) {
      tickets->count = 3;
      tickets->available_ad_count = 5;  // limited, so the revive spends one
    }
    engine::TranslationServer::get().set_locale(locale);
    page =
        dynamic_cast<GStorageFrenzyPage*>(Page::open_first_page(tree(), "/home/g_zuziver_erarev"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  bool wait_for(State s) {
    for (int i = 0; i < 4000 && page->_game->state() != s; ++i) frames(1);
    return page->_game->state() == s;
  }
  void load() {
    SfConfigOverlay* config = page->_sf_config_overlay;
    ASSERT_TRUE(config->get_snapshot());
    ASSERT_FALSE(config->_load_button->is_disabled());
    config->_load_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
    seconds(0.5);
  }
  engine::Vector2 slot_centre(int shelf, int slot) const {
    return page->_board->shelf(shelf)->slot(slot)->get_global_rect().get_center();
  }
  void move(int shelf, int slot, int to_shelf, int to_slot) {
    SfBoard* b = page->_board;
    SfItem* item = b->shelf(shelf)->get_front_item(slot);
    ASSERT_NE(item, nullptr);
    b->press_item(item, item->get_global_center());
    b->release(slot_centre(to_shelf, to_slot));
    for (int i = 0; i < 100 && b->is_dropping(); ++i) frames(1);
    frames(2);
  }
  std::string saved() const {
    return testsupport::read_file(dir.file("saves/g_zuziver_erarev.sav"));
  }
  bool save_exists() const {
    engine::flush_file_writes();
    return std::filesystem::exists(dir.file("saves/g_zuziver_erarev.sav"));
  }

  std::string save_text = easy_save();
  std::string locale = "en";
  GStorageFrenzyPage* page = nullptr;
};

TEST_F(GStorageFrenzyPageTest, ANewGameStartsAtZeroWithThirtySeconds) {
  page->_sf_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_sf_config_overlay->_start_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  GStorageFrenzy* g = page->_game;
  EXPECT_EQ(g->score(), 0);
  EXPECT_EQ(page->_board->get_combo(), 0);
  EXPECT_EQ(page->_board->shelf_count(), 15);
  EXPECT_NEAR(g->idle_time_left, 30.0, 0.6);
  EXPECT_DOUBLE_EQ(g->idle_wait_time, 30.0);
  EXPECT_EQ(g->start_highscore(), 0);
  EXPECT_EQ(page->_best_label->get_text(), "0");
}

TEST_F(GStorageFrenzyPageTest, AResumedGamePopsSavesEndsRevivesAndRestarts) {
  load();
  GStorageFrenzy* g = page->_game;
  EXPECT_EQ(g->score(), 1000);
  EXPECT_EQ(page->_score_label->get_text(), "1000");
  EXPECT_EQ(page->_board->get_combo(), 0);
  // The first countdown is 30 s whatever the score; the bar is full while it exceeds the wait.
  EXPECT_DOUBLE_EQ(g->idle_wait_time, 20.0);
  EXPECT_GT(g->idle_time_left, 20.0);
  EXPECT_DOUBLE_EQ(page->_idle_bar->get_value(), page->_idle_bar->get_max());

  move(1, 0, 0, 2);
  EXPECT_EQ(g->score(), 1003);
  EXPECT_EQ(page->_score_label->get_text(), "1003");
  EXPECT_EQ(page->_combo_label->get_text(), "x1");
  EXPECT_NEAR(g->idle_wait_time, 30 - 10.03, 1e-9);
  const std::string text = saved();
  EXPECT_EQ(text.substr(0, text.find('\n')), "1003");

  // No pop for the whole wait: the game ends, the save goes, the record keeps the new best
  // while the panel shows the old one.
  seconds(19.0);
  EXPECT_EQ(g->state(), State::STARTED);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.0);
  EXPECT_FALSE(save_exists());
  EXPECT_EQ(g->record.get(":EASY", 0).as_int(0), 1003);
  EXPECT_EQ(page->_sf_endgame_overlay->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(page->_sf_endgame_overlay->_score_label->get_text(), "Score: 1003");
  ASSERT_TRUE(page->_sf_endgame_overlay->_revive_button->is_visible());

  page->_sf_endgame_overlay->_revive_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  EXPECT_EQ(TicketManager::instance()->count, 2);
  frames(2);
  EXPECT_GT(g->idle_time_left, 29.0 - 1.0);
  EXPECT_DOUBLE_EQ(page->_idle_bar->get_value(), page->_idle_bar->get_max());
  EXPECT_EQ(g->start_highscore(), 0);  // still the best from the start of the game

  // Runs out again; then restart: no save, Load disabled.
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.0);
  EXPECT_EQ(page->_sf_endgame_overlay->_highscore_label->get_text(), "Best: 0");
  page->_sf_endgame_overlay->_restart_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  seconds(1.0);
  EXPECT_FALSE(save_exists());
  EXPECT_TRUE(page->_sf_config_overlay->_load_button->is_disabled());
}

class GStorageFrenzyLocaleTest : public GStorageFrenzyPageTest,
                                 public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    save_text = moderate_save();
    locale = GetParam();
    GStorageFrenzyPageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("ZUZIVER_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GStorageFrenzyLocaleTest, MidGameWithAnItemHeldAndTheCombo) {
  load();
  move(1, 0, 0, 2);
  ASSERT_EQ(page->_board->get_combo(), 1);
  SfItem* item = page->_board->shelf(3)->get_front_item(0);
  ASSERT_NE(item, nullptr);
  page->_board->press_item(item, item->get_global_center());
  page->_board->drag_to(item->get_global_center() + engine::Vector2(50, -70));
  seconds(0.4);
  ASSERT_EQ(page->_board->held_item(), item);
  shot("g_zuziver_erarev");
  page->_board->release(slot_centre(2, 2));
  for (int i = 0; i < 100 && page->_board->is_dropping(); ++i) frames(1);
  EXPECT_EQ(page->_game->score(), 120 + 3 + 6);
  // The idle countdown runs out: the end panel.
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_zuziver_erarev_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GStorageFrenzyLocaleTest,
                         ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
