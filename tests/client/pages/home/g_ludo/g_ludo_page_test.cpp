// The Ludo page in the whole app: the turn flow on the real board with the dice's results given
// by the test, the bot, the pause, the saved game and its resume, the configuration panel's
// refusals, the end panel's order, the rewards, and the page drawn headless in every locale
// mid-game. LUDO_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_ludo/g_ludo_page.h"
#include "client/pages/home/g_ludo/ludo_serializer.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using State = Game::State;
using Sub = GLudo::SubState;
constexpr int P1 = 1, P2 = 2, P3 = 4, P4 = 8;

std::string codes(const std::vector<int>& c) {
  std::string s;
  for (int v : c) s += std::to_string(v) + "\n";
  return s;
}

std::vector<int> home() {
  std::vector<int> c;
  for (int i = 0; i < 16; ++i) c.push_back(100 + i % 4);
  return c;
}

class GLudoPageTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return shots; }
  void SetUp() override {
    std::filesystem::create_directories(dir.file("saves"));
    if (!save_text.empty()) {
      std::ofstream(dir.file("saves/g_ludo.sav")) << save_text;
      std::ofstream(dir.file("saves/g_ludo.json")) << rules_text;
    }
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(locale);
    page = dynamic_cast<GLudoPage*>(Page::open_first_page(tree(), "/home/g_ludo"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  GLudo* game() const { return page->_game; }
  LudoBoard* board() const { return page->_board; }
  bool wait_for(State s) {
    for (int i = 0; i < 4000 && game()->state() != s; ++i) frames(1);
    return game()->state() == s;
  }
  bool wait_sub(Sub s, int limit = 600) {
    for (int i = 0; i < limit && game()->sub_state() != s; ++i) frames(1);
    return game()->sub_state() == s;
  }
  void start_new() {
    page->_ludo_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void load() {
    ASSERT_FALSE(page->_ludo_config_overlay->_load_button->is_disabled());
    page->_ludo_config_overlay->_load_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  // The person's roll, with the value the test chooses.
  void roll(int player, int value) {
    DiceRoller* die = game()->die_of(player);
    ASSERT_TRUE(die->is_visible());
    ASSERT_FALSE(die->is_disabled());
    die->press();
    die->stop();
    die->rolled.emit(value);
  }
  // Lets hops and the turn's pass run out.
  void settle_moves(double s = 2.0) { seconds(s); }
  int code(int player, int j) const {
    return board()->rules().layout().code_of(board()->piece(player, j)->current_cell->index());
  }
  bool save_exists() const {
    engine::flush_file_writes();
    return std::filesystem::exists(dir.file("saves/g_ludo.sav"));
  }
  std::string saved() const { return testsupport::read_file(dir.file("saves/g_ludo.sav")); }

  std::string save_text;
  std::string rules_text =
      R"({"human_players":[1],"starting_dice_values":[5,6],"can_jump":true,"may_crash":true,"has_safe_zones":true})";
  std::string locale = "en";
  bool shots = false;
  GLudoPage* page = nullptr;
};

TEST_F(GLudoPageTest, ANonStartingValueAtHomePassesAfterHalfASecond) {
  start_new();
  EXPECT_EQ(board()->current_player(), P1);
  EXPECT_TRUE(game()->die_of(P1)->is_visible());
  EXPECT_FALSE(game()->die_of(P2)->is_visible());
  roll(P1, 3);
  seconds(0.3);
  EXPECT_EQ(board()->current_player(), P1);
  seconds(0.35);
  EXPECT_EQ(board()->current_player(), P2);
  // The bots play on by themselves: P2 rolls at once.
  frames(2);
  EXPECT_TRUE(game()->die_of(P2)->is_visible());
  EXPECT_TRUE(game()->die_of(P2)->is_rolling());
  // The pass was saved: P2 to move, nobody finished, everyone at home.
  EXPECT_EQ(saved(), "2\n\n" + codes(home()));
  EXPECT_TRUE(std::filesystem::exists(dir.file("saves/g_ludo.json")));
}

TEST_F(GLudoPageTest, AStartingValueReleasesToPendingAndRollsAgain) {
  start_new();
  roll(P1, 6);
  ASSERT_TRUE(wait_sub(Sub::DECIDING));
  // Four pieces can leave home: the person chooses.
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(board()->piece(P1, j)->is_enabled());
  board()->piece(P1, 2)->_button->press();
  settle_moves();
  EXPECT_EQ(code(P1, 2), 8);
  EXPECT_EQ(board()->current_player(), P1);
  EXPECT_EQ(game()->sub_state(), Sub::P1);
  EXPECT_FALSE(game()->die_of(P1)->is_disabled());
  for (int j = 0; j < 4; ++j) EXPECT_FALSE(board()->piece(P1, j)->is_enabled());
  // The one piece that can move with a 2 moves by itself, from pending onto the ring.
  roll(P1, 2);
  settle_moves();
  EXPECT_EQ(code(P1, 2), 201);
  EXPECT_EQ(board()->current_player(), P2);
  const std::string text = saved();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
  EXPECT_EQ(text.substr(0, 2), "2\n");
}

class GLudoResumeTest : public GLudoPageTest {
 protected:
  void SetUp() override {
    // P1 three home on END and one a cell short; P2 on the ring; starting values 1 and 6.
    std::vector<int> c = home();
    c[0] = c[1] = c[2] = 305;
    c[3] = 304;
    c[4] = 210;
    save_text = "1\n\n" + codes(c);
    rules_text =
        R"({"human_players":[1,2],"starting_dice_values":[1,6],"can_jump":false,"may_crash":true,"has_safe_zones":false})";
    GLudoPageTest::SetUp();
  }
};

TEST_F(GLudoResumeTest, ResumedRulesAreTheSavedOnesAndAFinishOnARepeatPasses) {
  // The panel's toggles say otherwise; the saved rules hold.
  load();
  EXPECT_EQ(board()->settings().starting_dice_values, (std::vector<int>{1, 6}));
  EXPECT_FALSE(board()->settings().can_jump);
  EXPECT_EQ(board()->settings().human_players, (std::vector<int>{P1, P2}));
  EXPECT_FALSE(page->_finish_button->is_visible());
  // The lone movable piece reaches END with a starting value: P1 has finished on a roll that
  // grants another, so its next turn entry passes.
  roll(P1, 1);
  settle_moves();
  EXPECT_EQ(board()->completed_players(), (std::vector<int>{P1}));
  EXPECT_TRUE(page->_finish_button->is_visible());
  EXPECT_EQ(board()->current_player(), P2);
  // P2, a person: with 1 (a starting value) its lone ring piece moves, the home ones may leave.
  roll(P2, 1);
  ASSERT_TRUE(wait_sub(Sub::DECIDING));
  board()->piece(P2, 0)->_button->press();
  settle_moves();
  EXPECT_EQ(code(P2, 0), 211);
  EXPECT_EQ(board()->current_player(), P2);  // another roll

  // The finish button ends the game: P1 first, the others dimmed; 2 x 5 + 20 coins.
  page->_finish_button->press();
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1);
  const auto listed = page->_ludo_endgame_overlay->listed();
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0]->player, P1);
  EXPECT_EQ(listed[0]->get_modulate(), engine::colors::kWhite);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(listed[size_t(i)]->player, 1 << i);
    EXPECT_EQ(listed[size_t(i)]->get_modulate(), LudoEndGameOverlay::dimmed());
  }
  EXPECT_DOUBLE_EQ(page->_ludo_endgame_overlay->get_reward().get("coin").as_float(), 30);
  EXPECT_DOUBLE_EQ(page->_ludo_endgame_overlay->get_reward().get("tcg").as_float(), 1);
  EXPECT_FALSE(save_exists());
  EXPECT_TRUE(std::filesystem::exists(dir.file("saves/g_ludo.json")));  // kept until a save

  page->_ludo_endgame_overlay->_restart_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  seconds(1);
  EXPECT_TRUE(page->_ludo_config_overlay->_load_button->is_disabled());
  EXPECT_FALSE(save_exists());
}

class GLudoBotTest : public GLudoPageTest {
 protected:
  void SetUp() override {
    // P2 (a bot) to move, pieces spread out.
    std::vector<int> c = home();
    c[4] = 203;
    c[5] = 220;
    save_text = "2\n\n" + codes(c);
    GLudoPageTest::SetUp();
  }
};

TEST_F(GLudoBotTest, APauseDuringTheBotsRollHoldsItsDecision) {
  load();
  frames(2);
  // The board's picture is drawn once; the bots' rolls and hops redraw only dice and pieces.
  const uint64_t board_version = board()->get_draw_version();
  DiceRoller* die = game()->die_of(P2);
  ASSERT_TRUE(die->is_rolling());
  page->pause_game(true);
  seconds(4);
  // The roll ended in the pause; the decision waits.
  EXPECT_FALSE(die->is_rolling());
  EXPECT_EQ(game()->sub_state(), Sub::DECIDING);
  EXPECT_EQ(code(P2, 0), 203);
  EXPECT_EQ(code(P2, 1), 220);
  page->pause_game(false);
  seconds(4);
  // Both ring pieces can move with any value: one of them has.
  EXPECT_TRUE(code(P2, 0) != 203 || code(P2, 1) != 220);
  EXPECT_EQ(board()->get_draw_version(), board_version);
}

TEST_F(GLudoPageTest, TheRestartDropsAMoveUnderWay) {
  start_new();
  roll(P1, 6);
  ASSERT_TRUE(wait_sub(Sub::DECIDING));
  board()->piece(P1, 0)->_button->press();
  frames(2);  // mid-hop
  ASSERT_TRUE(board()->piece(P1, 0)->is_hopping());
  page->pause_game(true);
  frames(2);
  page->_pause_overlay->canceled.emit();  // restart from the pause panel
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  seconds(2);
  EXPECT_FALSE(save_exists());
  start_new();
  frames(3);
  EXPECT_EQ(code(P1, 0), 100);
  EXPECT_EQ(board()->current_player(), P1);
  EXPECT_EQ(game()->sub_state(), Sub::P1);
  seconds(2);
  EXPECT_EQ(code(P1, 0), 100);
  EXPECT_FALSE(save_exists());
}

TEST_F(GLudoPageTest, ThePanelKeepsAPersonAndAStartingValue) {
  LudoConfigOverlay* c = page->_ludo_config_overlay;
  EXPECT_TRUE(c->_load_button->is_disabled());  // no saved game
  for (int s = 1; s < 4; ++s) ASSERT_TRUE(c->_seat_toggles[size_t(s)]->is_pressed());
  tap(c->_seat_toggles[0]);
  frames(2);
  EXPECT_FALSE(c->_seat_toggles[0]->is_pressed());
  EXPECT_TRUE(toasted(":HUMAN_NEEDED") || toasted("At least one seat needs a person"));
  tap(c->_seat_toggles[2]);  // P3 becomes a person
  frames(1);
  tap(c->_seat_toggles[0]);  // now P1 may be a bot
  frames(1);
  EXPECT_TRUE(c->_seat_toggles[0]->is_pressed());
  // Drop 5 and then try 6, the last one.
  tap(c->_value_toggles[4]);
  tap(c->_value_toggles[5]);
  frames(1);
  EXPECT_TRUE(c->_value_toggles[5]->is_pressed());
  tap(c->_value_toggles[0]);
  tap(c->_jump_toggle);
  frames(1);
  auto s = c->build_settings();
  EXPECT_EQ(s->human_players, (std::vector<int>{P3}));
  EXPECT_EQ(s->starting_dice_values, (std::vector<int>{1, 6}));
  EXPECT_FALSE(s->can_jump);
  EXPECT_TRUE(s->may_crash);
  EXPECT_TRUE(s->has_safe_zones);
}

TEST_F(GLudoPageTest, RewardsCountPersonsAndTheirFinishes) {
  struct Case {
    std::vector<int> humans, done;
    int64_t coins;
  } cases[] = {
      {{P1, P3}, {P3}, 30},
      {{P2}, {P1, P2, P4, P3}, 25},
      {{P1}, {}, 5},
  };
  for (const Case& c : cases) {
    engine::Array humans, done;
    for (int p : c.humans) humans.push_back(int64_t(p));
    for (int p : c.done) done.push_back(int64_t(p));
    // The protected step through a member pointer: no cast to a type the game is not.
    struct Peek : GLudo {
      static auto reward() { return &Peek::_get_reward; }
    };
    const engine::Dictionary r = (game()->*Peek::reward())(
        engine::Dictionary{{"human_players", humans}, {"completed_players", done}});
    EXPECT_EQ(r.get("coin").as_int(), c.coins);
    EXPECT_EQ(r.get("tcg").as_int(), 1);
  }
}

TEST_F(GLudoPageTest, TheEndPanelListsTheFinishedFirstInTheirOrder) {
  LudoEndGameOverlay* end = page->_ludo_endgame_overlay;
  auto order = [&] {
    std::vector<int> out;
    for (LudoSeatPicture* p : end->listed()) out.push_back(p->player);
    return out;
  };
  end->render(engine::Dictionary{{"human_players", engine::Array{int64_t(P2)}},
                                 {"completed_players", engine::Array{int64_t(P3), int64_t(P1)}},
                                 {"reward", engine::Dictionary{{"coin", 0}, {"tcg", 0}}}});
  EXPECT_EQ(order(), (std::vector<int>{P3, P1, P2, P4}));
  EXPECT_EQ(end->listed()[1]->get_modulate(), engine::colors::kWhite);
  EXPECT_EQ(end->listed()[2]->get_modulate(), LudoEndGameOverlay::dimmed());
  EXPECT_EQ(end->listed()[3]->get_modulate(), LudoEndGameOverlay::dimmed());
  // A second game's render starts from the seat order again.
  end->render(engine::Dictionary{{"human_players", engine::Array{int64_t(P2)}},
                                 {"completed_players", engine::Array{int64_t(P4)}},
                                 {"reward", engine::Dictionary{{"coin", 0}, {"tcg", 0}}}});
  EXPECT_EQ(order(), (std::vector<int>{P4, P1, P2, P3}));
  EXPECT_EQ(end->listed()[1]->get_modulate(), LudoEndGameOverlay::dimmed());
}

class GLudoLocaleTest : public GLudoPageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    std::vector<int> c = home();
    c[0] = 205;
    c[1] = 8;
    c[4] = 220;
    c[5] = 221;
    c[8] = 240;
    c[12] = 302;
    c[13] = 212;
    save_text = "4\n\n" + codes(c);
    locale = GetParam();
    shots = true;
    GLudoPageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("LUDO_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GLudoLocaleTest, PanelsAndTheBoardMidRoll) {
  frames(2);
  shot("g_ludo_config");
  load();
  seconds(0.6);  // the panel is out, P3's die mid-roll
  ASSERT_TRUE(game()->die_of(P3)->is_rolling());
  shot("g_ludo");
  game()->finish();
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_ludo_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GLudoLocaleTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
