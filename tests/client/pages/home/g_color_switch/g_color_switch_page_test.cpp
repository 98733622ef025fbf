// The Color Switch page in the whole app, on a fixture column whose sensors leave the middle
// free (x = 0), so the ball climbs only where a test sends it: the start's colour and layout,
// switchers scoring and recolouring, a sensor of another colour ending the game and one of the
// ball's own letting it through, three levels at any time, falling out below but not above, the
// rising camera, revive at the checkpoint and the two modes' records. Then the shipped levels
// drawn mid-climb in every locale (COLOR_SWITCH_SCREENSHOT_DIR names the pictures' folder).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client/pages/home/g_color_switch/g_color_switch_page.h"
#include "engine/core/json.h"
#include "engine/io/file_writer.h"
#include "engine/io/json_file.h"
#include "engine/scene2d/viewport.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;
using engine::Vector2;

// Four bars of the four colours at the sides, and a switcher inside.
CsLevelData fixture_level() {
  // Speed 0 keeps the bars where they are written, so a test can aim at one by its position. Y
  // grows downwards, so the switcher at y = 60 lies below the bars and a climbing ball meets it
  // first. With a height of 200 the level reaches 100 either side of its own position.
  const auto d = engine::parse_json(R"({"type": "CsLevel", "height": 200, "children": [
    {"spinner": {"speed": 0, "children": [
      {"sensor": {"color": 0, "position": [-330, 0], "rect": {"size": [160, 30]}}},
      {"sensor": {"color": 1, "position": [-140, 0], "rect": {"size": [160, 30]}}},
      {"sensor": {"color": 2, "position": [140, 0], "rect": {"size": [160, 30]}}},
      {"sensor": {"color": 3, "position": [330, 0], "rect": {"size": [160, 30]}}}]}},
    {"switcher": {"position": [0, 60]}}]})");
  return *CsLevelData::read(d->as_dictionary(), "fixture");
}

// The base decides the kind of run: a plain app test or one repeated per locale. Because the base
// depends on the template parameter, its members have to be reached through this->.
template <typename Base>
class CsFixture : public Base {
 protected:
  // A failed ASSERT here leaves only this method, so each SetUp asks HasFatalFailure() after
  // calling it and before using the pointers below.
  void open() {
    // Known ticket counts go in before the page opens, so that a test does not depend on what was
    // there before.
    if (TicketManager* tickets = TicketManager::instance()) {
      tickets->count = 3;
      tickets->available_ad_count = 5;
    }
    page = dynamic_cast<GColorSwitchPage*>(
        Page::open_first_page(this->tree(), "/home/g_color_switch"));
    ASSERT_NE(page, nullptr);
    this->frames(3);
    page->_info_overlay->hide();
    this->seconds(0.5);
    game = page->_game;
    player = page->_player;
    column = page->_level_generator;
  }
  // The state is checked before each frame, so a state already reached costs no frames. The final
  // comparison makes a timeout return false instead of passing unnoticed.
  bool wait_for(State s, int limit = 2000) {
    for (int i = 0; i < limit && game->state() != s; ++i) this->frames(1);
    return game->state() == s;
  }
  // The toggle is set on every call, so a normal game after an endless one does not inherit its
  // mode.
  void start(bool endless = false) {
    page->_cs_config_overlay->_endless_toggle->set_pressed(endless);
    page->_cs_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
    this->frames(2);
  }
  // Switchers in the order they were made: each pair's external one, then its level's.
  std::vector<CsSwitcher*> switchers_in_order() const {
    // This relies on the column keeping its children in the order they were added. Three fixture
    // pairs give external, inner, external, inner, external, inner.
    std::vector<CsSwitcher*> out;
    for (const auto& c : column->children()) {
      if (auto* s = dynamic_cast<CsSwitcher*>(c.get())) out.push_back(s);
      if (auto* l = dynamic_cast<CsLevel*>(c.get()))
        for (CsSwitcher* s : l->get_switchers()) out.push_back(s);
    }
    return out;
  }
  // A touched switcher leaves the column, so this gives the lowest one not yet taken, or null when
  // none is left.
  CsSwitcher* first_external() const {
    for (CsSwitcher* s : switchers_in_order())
      if (s->external) return s;
    return nullptr;
  }
  // Puts the ball at a point and lets one step find what it touches.
  void put_ball(Vector2 at) {
    // Speed left from a jump or a fall would carry the ball off the point before the contact is
    // found, so it is cleared first.
    player->set_linear_velocity({0, 0});
    player->set_global_position(at);
    this->frames(2);
  }

  GColorSwitchPage* page = nullptr;
  GColorSwitch* game = nullptr;
  CsPlayer* player = nullptr;
  CsLevelGenerator* column = nullptr;
};

class GColorSwitchPageTest : public CsFixture<testsupport::AppTest> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    open();
    if (HasFatalFailure()) return;
    // The shipped levels are replaced before any test calls start(), so every level then has
    // height 200 and one inner switcher, which the positions and scores below count on.
    column->set_levels({fixture_level()});
  }
};

TEST_F(GColorSwitchPageTest, TheStartLaysTheColumnAboveAStillBallInTheIconColour) {
  start();
  EXPECT_EQ(player->get_color(), Palette().icon_color);
  EXPECT_FALSE(player->is_freeze_enabled());
  ASSERT_EQ(column->get_live_levels().size(), 3u);
  CsSwitcher* first = first_external();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->get_position().y, -360);
  // Bottom to top: switcher, level, switcher, level... each 360 from the next edge.
  float below = first->get_position().y;
  // Worked through: the first switcher is at -360, so the first level's bottom edge is at -720,
  // its centre at -820 and its top at -920, which puts the next switcher at -1280. Each pair takes
  // 360 + 360 + 200 = 920, so after three of them the origin is -3120.
  for (CsLevel* l : column->get_live_levels()) {
    EXPECT_FLOAT_EQ(l->get_position().y + l->get_height() / 2, below - 360);
    EXPECT_EQ(l->get_notifier()->get_rect().size.y, l->get_height());
    below = l->get_position().y - l->get_height() / 2 - 360;
  }
  EXPECT_FLOAT_EQ(column->get_origin(), below);
  EXPECT_EQ(page->_score_label->get_text(), "0");
}

TEST_F(GColorSwitchPageTest, SwitchersScoreRecolourAndMarkTheCheckpoint) {
  start();
  CsSwitcher* first = first_external();
  ASSERT_NE(first, nullptr);
  // Colour and position are copied before the touch, because the switcher is gone afterwards and
  // must not be read through the old pointer.
  const engine::Color c = first->get_color();
  const Vector2 at = first->get_global_position();
  put_ball(at);
  EXPECT_EQ(game->get_score(), 1);
  EXPECT_EQ(page->_score_label->get_text(), "1");
  EXPECT_EQ(player->get_color(), c);
  EXPECT_FLOAT_EQ(game->get_checkpoint(), at.y);
  // Gone once touched.
  frames(1);
  // The lowest external switcher is now the second pair's, at -1280 instead of -360.
  EXPECT_EQ(first_external()->get_position().y < at.y, true);
  // The inner switcher scores but is no checkpoint.
  CsLevel* level = column->get_live_levels().front();
  ASSERT_EQ(level->get_switchers().size(), 1u);
  put_ball(level->get_switchers()[0]->get_global_position());
  EXPECT_EQ(game->get_score(), 2);
  EXPECT_FLOAT_EQ(game->get_checkpoint(), at.y);
  EXPECT_EQ(game->state(), State::STARTED);
}

TEST_F(GColorSwitchPageTest, ASensorOfAnotherColourEndsTheGameAndOneOfTheBallsOwnLetsItPass) {
  start();
  CsSwitcher* first = first_external();
  put_ball(first->get_global_position());
  const engine::Color worn = player->get_color();
  CsLevel* level = column->get_live_levels().front();
  CsSensor* own = nullptr;
  CsSensor* other = nullptr;
  // The conditional chooses which pointer is assigned. One of the four bars matches the ball, and
  // of the other three the last one visited stays in other.
  for (CsSensor* s : level->get_sensors()) (s->get_fill() == worn ? own : other) = s;
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  put_ball(own->get_global_position());
  EXPECT_EQ(game->state(), State::STARTED);
  put_ball(other->get_global_position());
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_TRUE(page->_cs_endgame_overlay->is_visible());
}

TEST_F(GColorSwitchPageTest, AtTheStartEverySensorEndsTheGame) {
  start();
  CsLevel* level = column->get_live_levels().front();
  // The icon colour matches none of the four bars, so a ball that has not yet touched a switcher
  // cannot pass any of them.
  for (CsSensor* s : level->get_sensors()) EXPECT_NE(s->get_fill(), player->get_color());
  put_ball(level->get_sensors()[2]->get_global_position());
  EXPECT_TRUE(wait_for(State::STOPPED));
}

TEST_F(GColorSwitchPageTest, EachSwitcherDiffersFromTheOneMadeBeforeIt) {
  // The last colour is static and outlives a column. Setting it before start() makes the first
  // switcher's expected difference from 0 a definite check.
  CsSwitcher::LAST_COLOR = 0;
  start();
  for (int round = 0; round < 40; ++round) {
    const std::vector<CsSwitcher*> made = switchers_in_order();
    ASSERT_EQ(made.size(), 6u);
    if (round == 0) {
      EXPECT_NE(made[0]->get_color_index(), 0);
    }
    for (size_t i = 1; i < made.size(); ++i)
      EXPECT_NE(made[i]->get_color_index(), made[i - 1]->get_color_index()) << round << " " << i;
    const int last = made.back()->get_color_index();
    column->reset();
    frames(1);
    // The rule also holds across a reset: the new column's first switcher is compared with the
    // last one of the column just removed.
    EXPECT_NE(switchers_in_order().front()->get_color_index(), last);
  }
}

TEST_F(GColorSwitchPageTest, LevelsLeavingTheScreenAddPairsButAResetAddsNone) {
  start();
  const float origin = column->get_origin();
  CsLevel* lowest = column->get_live_levels().front();
  // Ball and camera far up the free middle: the lowest level leaves the screen.
  page->_camera->set_position({0, -1900});
  put_ball({0, -1900});
  frames(3);
  EXPECT_EQ(column->get_live_levels().size(), 3u);
  EXPECT_EQ(std::count(column->get_live_levels().begin(), column->get_live_levels().end(), lowest),
            0);
  // Upwards is negative: replacing one level moves the origin by a pair's 920, from -3120 to
  // -4040.
  EXPECT_LT(column->get_origin(), origin);
  game->stop_async({}).detach();
  ASSERT_TRUE(wait_for(State::STOPPED));
  // The reset takes levels off the screen too. If that counted as leaving it, extra pairs would
  // appear and the origin would end above its first value.
  column->reset();
  frames(3);
  EXPECT_EQ(column->get_live_levels().size(), 3u);
  EXPECT_FLOAT_EQ(column->get_origin(), origin);
}

TEST_F(GColorSwitchPageTest, LeavingTheTopPlaysOnAndDroppingOutBelowLosesAsTheCameraRises) {
  start();
  // Far above the screen, in the free middle between the first two switchers.
  put_ball({0, -1100});
  // Frozen, the ball cannot fall back into view or onto the level during the ten frames, so only
  // its place above the screen is tested.
  player->set_freeze(true);
  frames(10);
  EXPECT_FALSE(player->get_notifier()->is_on_screen());
  EXPECT_EQ(game->state(), State::STARTED);
  player->set_freeze(false);
  put_ball({0, 0});
  // Three taps, then nothing: the camera climbs after the ball and the ball drops out below.
  float camera = page->_camera->get_position().y;
  bool rose = false;
  for (int i = 0; i < 600 && game->state() == State::STARTED; ++i) {
    // The taps come at frames 0, 12 and 24. The limit of 600 frames ends the loop even if the ball
    // never drops out.
    if (i % 12 == 0 && i < 36) game->jump();
    frames(1);
    const float y = page->_camera->get_position().y;
    // Y shrinks on the way up, so the camera may stay or climb but never sink, even while the ball
    // falls.
    ASSERT_LE(y, camera);
    rose = rose || y < camera;
    camera = y;
  }
  EXPECT_TRUE(rose);
  EXPECT_TRUE(wait_for(State::STOPPED));
  EXPECT_TRUE(page->_cs_endgame_overlay->is_visible());
}

TEST_F(GColorSwitchPageTest, ReviveStartsTheBallStillAtTheCheckpointInItsColour) {
  start();
  put_ball(first_external()->get_global_position());
  const engine::Color worn = player->get_color();
  const float checkpoint = game->get_checkpoint();
  // The jump takes the ball off the checkpoint and gives it speed, so the checks after the revive
  // show that both were set anew.
  game->jump();
  frames(5);
  put_ball({0, 3000});
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_TRUE(player->is_freeze_enabled());
  EXPECT_FALSE(player->is_visible());
  tap(page->_cs_endgame_overlay->_revive_button);
  ASSERT_TRUE(wait_for(State::STARTED));
  frames(1);
  EXPECT_TRUE(player->is_visible());
  EXPECT_FALSE(player->is_freeze_enabled());
  // The ball is already unfrozen and has begun to fall, hence the tolerance of 2.
  EXPECT_NEAR(player->get_position().y, checkpoint, 2);
  EXPECT_FLOAT_EQ(game->get_camera_height(), checkpoint);
  EXPECT_EQ(player->get_color(), worn);
  // The score survives the revive, and starting at the checkpoint does not count its switcher a
  // second time.
  EXPECT_EQ(game->get_score(), 1);
}

TEST_F(GColorSwitchPageTest, NormalAndEndlessKeepSeparateRecords) {
  for (bool endless : {false, true}) {
    start(endless);
    EXPECT_EQ(game->get_mode(), endless ? Mode::ENDLESS : Mode::NORMAL);
    put_ball(first_external()->get_global_position());
    // The endless game takes one switcher more, so the records are 1 and 2 and a mix-up of the two
    // modes would show.
    if (endless)
      put_ball(column->get_live_levels().front()->get_switchers()[0]->get_global_position());
    put_ball({0, 3000});
    ASSERT_TRUE(wait_for(State::STOPPED));
    game->restart_async().detach();
    ASSERT_TRUE(wait_for(State::CONFIGURING));
    seconds(0.5);
  }
  // Writes may still be waiting, so they are flushed before the file is read. The default of -1
  // then tells a missing record from a score of zero.
  engine::flush_file_writes();
  const engine::Dictionary rec = engine::load_json_object("user://records/g_color_switch.json");
  EXPECT_EQ(rec.get("normal").as_int(-1), 1);
  EXPECT_EQ(rec.get("endless").as_int(-1), 2);
}

TEST_F(GColorSwitchPageTest, APauseStopsTheBallAndTheRisingCamera) {
  start();
  game->jump();
  frames(10);
  // The camera must have climbed already, or its standing still during the pause would prove
  // nothing.
  ASSERT_LT(page->_camera->get_position().y, 0);
  const Vector2 ball = player->get_position();
  const Vector2 camera = page->_camera->get_position();
  tree().set_paused(true);
  frames(30);
  EXPECT_EQ(player->get_position(), ball);
  EXPECT_EQ(page->_camera->get_position(), camera);
  tree().set_paused(false);
}

TEST_F(GColorSwitchPageTest, SpaceAndTheButtonJumpInAnyStateButAFrozenBallStays) {
  // Configuring: the ball is frozen, so nothing moves.
  const Vector2 still = player->get_position();
  engine::InputEventKey space;
  space.key_name = "Space";
  space.pressed = true;
  page->_input(space);
  frames(3);
  EXPECT_EQ(player->get_position(), still);
  start();
  // A repeat event from a held key has to jump as well, so echo is set on the event.
  space.echo = true;
  engine::InputEventKey repeat = space;
  page->_input(repeat);
  frames(1);
  EXPECT_LT(player->get_linear_velocity().y, -500);
  // These frames let gravity use up the first jump, so that the speed checked next comes from the
  // button.
  frames(20);
  page->_jump_button->button_down.emit();
  frames(1);
  EXPECT_LT(player->get_linear_velocity().y, -500);
}

// This fixture leaves the shipped levels in place, so its tests cannot rely on the fixture's
// positions beyond the first switcher.
class GColorSwitchScreenshotTest : public CsFixture<testsupport::LocaleShotTest> {
 protected:
  void SetUp() override {
    LocaleShotTest::SetUp();
    if (HasFatalFailure()) return;
    open();
  }
};

TEST_P(GColorSwitchScreenshotTest, MidClimbOverTheShippedLevels) {
  start();
  // Up past the first switcher, short of the first level.
  for (int i = 0; i < 4; ++i) {
    game->jump();
    seconds(0.3);
  }
  EXPECT_EQ(game->state(), State::STARTED);
  // A score of exactly 1 confirms that the four jumps passed the first switcher and reached no
  // other before the picture is taken.
  EXPECT_EQ(game->get_score(), 1);
  save_screen("g_color_switch", "COLOR_SWITCH_SCREENSHOT_DIR");
}

TEST_P(GColorSwitchScreenshotTest, TheConfigurationAndEndPanels) {
  page->_cs_config_overlay->show();
  seconds(1);
  save_screen("g_color_switch_config", "COLOR_SWITCH_SCREENSHOT_DIR");
  start(true);
  put_ball({0, 3000});
  ASSERT_TRUE(wait_for(State::STOPPED));
  // The end panel gets time to settle before it is drawn.
  seconds(1.5);
  EXPECT_TRUE(page->_cs_endgame_overlay->is_visible());
  save_screen("g_color_switch_end", "COLOR_SWITCH_SCREENSHOT_DIR");
}

INSTANTIATE_TEST_SUITE_P(Locales, GColorSwitchScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
