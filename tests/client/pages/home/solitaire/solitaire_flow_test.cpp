// The test board's page end to end: its scenario (tests/fixtures/solitaire/test_board.scn, kept
// out of tests/scenarios because the shipped app has no test board) run in this process, the
// reward in the wallet file afterwards; the coin reward through the wallet for the formula's
// edge cases; and pictures of the page in the three locales (SOLITAIRE_SCREENSHOT_DIR names
// their folder, else the build folder's screenshots/).
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/pages/page_scenario_steps.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/config_file.h"
#include "engine/render/render_device.h"
#include "engine/testing/scenario_runner.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "solitaire_fixture.h"

namespace app::solitaire_test {
namespace {

TEST_F(SolitaireTest, TheScenarioPlaysToAWinAndItsReward) {
  CoinManager* coins = CoinManager::instance();
  TcgManager* pulls = TcgManager::instance();
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(pulls, nullptr);
  coins->capacity = 100000;
  pulls->capacity = 100;
  const int64_t coins_before = coins->count, pulls_before = pulls->count;
  ASSERT_TRUE(open());
  engine::testing::register_builtin_scenario_steps();
  register_page_scenario_steps();
  engine::testing::ScenarioRunner runner;
  std::string error;
  const std::string file = std::string(APP_SOURCE_DIR) + "/tests/fixtures/solitaire/test_board.scn";
  ASSERT_TRUE(runner.load(file, &error)) << error;
  engine::testing::ScenarioContext ctx;
  ctx.tree = &tree();
  engine::Task<int> run = runner.run(ctx);
  for (int i = 0; i < 60 * 60 && !run.done(); ++i) frames(1);
  ASSERT_TRUE(run.done());
  ASSERT_EQ(run.result(), 0) << ctx.failure;
  // 495 after four moves and an undo, within the easy minimum time: 990, nine hundreds × 5.
  EXPECT_EQ(page->_game->record.get(":EASY", 0).as_int(0), 990);
  engine::ConfigFile wallet;
  ASSERT_EQ(wallet.load(dir.file("acquirables.cfg")), engine::Error::kOk);
  EXPECT_EQ(wallet.get_value("coin", "count").as_int(), coins_before + 45);
  EXPECT_EQ(wallet.get_value("tcg", "count").as_int(), pulls_before + 1);
  EXPECT_FALSE(has_save());
}

struct RewardCase {
  const char* name;
  int64_t board_score;
  bool won;
  int64_t coins;  // added to the wallet
};

TEST_F(SolitaireTest, RewardsReachTheWalletAlsoForLossesButNeverNegative) {
  CoinManager* coins = CoinManager::instance();
  TcgManager* pulls = TcgManager::instance();
  coins->capacity = 100000;
  pulls->capacity = 100;
  const RewardCase cases[] = {
      {"a loss gets the bonus and coins", 300, false, 30},
      {"below 100 after the bonus: nothing", 49, true, 0},
      {"a negative score: the wallet refuses, the pull is paid", -120, false, 0},
  };
  ASSERT_TRUE(open());
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    ASSERT_EQ(page->game->state(), State::STARTED);
    const int64_t coins_before = coins->count, pulls_before = pulls->count;
    end_game(c.board_score, c.won);
    EXPECT_EQ(coins->count - coins_before, c.coins);
    EXPECT_EQ(pulls->count - pulls_before, 1);
    tap(page->_solitaire_end->_restart_button);
    seconds(1.0);
  }
}

class SolitaireShotTest : public SolitaireTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    SolitaireTest::SetUp();
    engine::TranslationServer::get().set_locale(GetParam());
  }
  void TearDown() override {
    engine::TranslationServer::get().set_locale("en");
    SolitaireTest::TearDown();
  }
  void shot(const std::string& name) {
    frames(2);
    engine::Image image = driver->device()->screenshot();
    ASSERT_FALSE(image.is_empty());
    const char* out = std::getenv("SOLITAIRE_SCREENSHOT_DIR");
    const std::string dir_name = out ? out : "screenshots";
    std::filesystem::create_directories(dir_name);
    const std::string path = dir_name + "/" + name + "_" + GetParam() + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

TEST_P(SolitaireShotTest, ConfigurationTableAndEnd) {
  std::filesystem::create_directories(dir.file("saves"));
  std::ofstream(save_path()) << "0\n498\n75.5\n3,1\n-26,2\n\n";
  ASSERT_TRUE(open());
  seconds(1.0);
  shot("solitaire_frame_config");
  tap(page->_solitaire_config->_load_button);
  seconds(1.0);
  ASSERT_EQ(page->game->state(), State::STARTED);
  // A hint on the ace, and the two of spades lifted half-way to the foundation.
  page->_game->show_hint();
  Card* two = board()->deck(1)->tail();
  input().press(centre(two));
  frames(2);
  input().move(centre(two) + engine::Vector2(60, -200));
  seconds(0.4);
  shot("solitaire_frame_table");
  input().release(centre(two));
  seconds(0.5);
  board()->completed.emit(board()->get_score());
  seconds(1.5);
  shot("solitaire_frame_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, SolitaireShotTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app::solitaire_test
