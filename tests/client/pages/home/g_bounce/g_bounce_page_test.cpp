// The Bounce page in the whole app: the field's layout, charging and leaping through the
// physics, the combos with both bonuses, the field sliding only in flight, a strike on a
// pillar's side and the fall to the end panel, the one-frame wait at the start, the camera
// offset after a resize, revive and restart, and the page drawn headless in every locale.
// Leaps are steered onto a chosen pillar by moving that pillar under the falling player, so
// the tests do not hang on the seeded widths. BOUNCE_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "client/pages/home/g_bounce/g_bounce_page.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/viewport.h"
#include "game/g_bounce/bounce_rules.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;
using PState = BouncePlayer::State;
using engine::Vector2;

class GBouncePageTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return draw; }
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    if (TicketManager* tickets = TicketManager::instance()) {
      tickets->count = 3;
      tickets->available_ad_count = 5;
    }
    engine::TranslationServer::get().set_locale(locale);
    page = dynamic_cast<GBouncePage*>(Page::open_first_page(tree(), "/home/g_bounce"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
    game = page->_game;
    player = page->_player;
    pillars = page->_pillar_manager;
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  bool wait_for(State s, int limit = 4000) {
    for (int i = 0; i < limit && game->state() != s; ++i) frames(1);
    return game->state() == s;
  }
  void start(const engine::Ref<Difficulty>& d = Difficulty::MODERATE) {
    page->_bounce_config_overlay->_difficulty_slider->set_difficulty(d);
    page->_bounce_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
    frames(1);
  }
  // From a running game back to the configuration panel.
  void back_to_config() {
    if (game->state() == State::CONFIGURING) return;
    if (game->state() == State::STARTED) player->die();
    ASSERT_TRUE(wait_for(State::STOPPED));
    game->restart_async().detach();
    ASSERT_TRUE(wait_for(State::CONFIGURING));
    seconds(0.5);
  }
  BouncePillar* pillar(int index) const {
    for (BouncePillar* p : pillars->get_pillars())
      if (p->absolute_index == index) return p;
    return nullptr;
  }
  int standing_index() const {
    BouncePillar* p = pillars->get_nearest_pillar(player->get_position().x);
    return p ? p->absolute_index : -1;
  }
  // Charges for `frames_held` frames and releases.
  void leap(int frames_held) {
    player->start_charging();
    frames(frames_held);
    player->release_jump();
  }
  // Flies until landing; once the player falls, pillar `target` stays under it.
  bool steer_onto(int target) {
    BouncePillar* p = pillar(target);
    if (!p) return false;
    for (int i = 0; i < 600 && player->get_state() == PState::JUMPING; ++i) {
      if (player->get_velocity().y > 0)
        p->set_position({player->get_position().x, p->get_position().y});
      frames(1);
    }
    return player->get_state() == PState::LANDED;
  }
  // A leap of `frames_held` that lands on the pillar `ahead` places from the one stood on.
  bool hop(int frames_held, int ahead) {
    const int target = standing_index() + ahead;
    leap(frames_held);
    return steer_onto(target) && standing_index() == target;
  }

  bool draw = false;
  std::string locale = "en";
  GBouncePage* page = nullptr;
  GBounce* game = nullptr;
  BouncePlayer* player = nullptr;
  PillarManager* pillars = nullptr;
};

TEST_F(GBouncePageTest, TheFieldStartsUnderThePlayerAndEachGapRunsFromAnEdgeToACentre) {
  for (const auto& d : {Difficulty::EASY, Difficulty::MODERATE, Difficulty::HARD}) {
    back_to_config();
    start(d);
    const bounce_rules::PillarRanges r = bounce_rules::ranges_for(d->value);
    const auto& row = pillars->get_pillars();
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(player->get_position(), Vector2(200, 1280 * 0.8f - 142));
    EXPECT_FLOAT_EQ(pillars->get_spawn_y(), player->get_position().y + 32);
    EXPECT_FLOAT_EQ(row[0]->get_position().x, 200);
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i]->absolute_index, int(i));
      EXPECT_FLOAT_EQ(row[i]->get_position().y, pillars->get_spawn_y());
      EXPECT_GE(row[i]->get_pillar_width(), r.width.min);
      EXPECT_LE(row[i]->get_pillar_width(), r.width.max);
      if (i == 0) continue;
      const float gap = row[i]->get_position().x - row[i - 1]->get_right_edge();
      EXPECT_GE(gap, r.gap.min - 1e-3f) << d->name << " " << i;
      EXPECT_LE(gap, r.gap.max + 1e-3f) << d->name << " " << i;
    }
    // The picture and the collision rectangle hang below the top at the pillar's true size.
    const BouncePillar* p = row[3];
    EXPECT_EQ(p->_sprite->get_material()->get_vector2("size"),
              Vector2(p->get_pillar_width(), p->get_pillar_height()));
    EXPECT_EQ(p->_collision->get_position(), Vector2(0, p->get_pillar_height() / 2));
    EXPECT_EQ(game->get_highscore(), 0);
    EXPECT_EQ(page->_score_label->get_text(), "0");
  }
}

TEST_F(GBouncePageTest, AZeroChargeJumpLandsAtTheNextStepAndScoresNothing) {
  start();
  page->_combo_label->set_text("x3");  // left over from an earlier combo
  SfxManager* sfx = SfxManager::instance();
  ASSERT_NE(sfx, nullptr);
  const int playing = sfx->get_playing_count();
  engine::LogCapture log;
  player->start_charging();
  EXPECT_DOUBLE_EQ(player->release_jump(), 0.0);
  EXPECT_EQ(player->get_state(), PState::JUMPING);
  EXPECT_EQ(player->get_velocity(), Vector2(0, 0));
  frames(1);
  EXPECT_EQ(player->get_state(), PState::LANDED);
  EXPECT_EQ(sfx->get_playing_count(), playing + 2);  // the jump's pop and the landing's
  EXPECT_EQ(game->get_score(), 0);
  EXPECT_EQ(page->_combo_label->get_text(), "");
  EXPECT_TRUE(log.contains("jump combo=0 combo_score=0 quick=0 dist=0 total_added=0 score=0"));
  // The player refuses what its state does not allow.
  EXPECT_DOUBLE_EQ(player->release_jump(), 0.0);
  player->die();
  player->start_charging();
  EXPECT_EQ(player->get_state(), PState::DEAD);
}

TEST_F(GBouncePageTest, CombosScoreTheirSquareWithTheDistanceAndQuickBonuses) {
  start();
  engine::LogCapture log;
  // A long flight back onto the pillar jumped from: no combo, no bonus, however far it went.
  ASSERT_TRUE(hop(80, 0));
  EXPECT_EQ(game->get_score(), 0);
  const float after_hop = player->get_position().x;
  EXPECT_GT(after_hop, 400);
  EXPECT_TRUE(log.contains("jump combo=0 combo_score=0 quick=0 dist=0 total_added=0 score=0"));

  // Charged 0.2 s after that landing (the landing reads the clock of its frame's start), one
  // pillar ahead: 10, the quick 7 and the travel since
  // x 200, the short hop's included.
  frames(11);
  EXPECT_NEAR(player->get_time_since_landing(), 0.2, 1e-9);
  ASSERT_TRUE(hop(30, 1));
  const int dist1 = int(std::floor((player->get_position().x - 200) / 10));
  EXPECT_GT(dist1, int(std::floor((player->get_position().x - after_hop) / 10)));
  EXPECT_EQ(game->get_score(), 10 + 7 + dist1);
  EXPECT_EQ(page->_score_label->get_text(), std::to_string(game->get_score()));
  EXPECT_TRUE(log.contains(engine::format("jump combo=1 combo_score=10 quick=7 dist=%d", dist1)));
  EXPECT_EQ(game->get_last_scoring_x(), player->get_position().x);

  // Charged 0.5 s after landing, skipping one: 40 and the travel, no quick bonus.
  int64_t before = game->get_score();
  float from = player->get_position().x;
  frames(29);
  EXPECT_NEAR(player->get_time_since_landing(), 0.5, 1e-9);
  ASSERT_TRUE(hop(30, 2));
  const int dist2 = int(std::floor((player->get_position().x - from) / 10));
  EXPECT_EQ(game->get_score() - before, 40 + dist2);
  EXPECT_TRUE(log.contains(engine::format("jump combo=2 combo_score=40 quick=0 dist=%d", dist2)));
  seconds(0.3);
  EXPECT_EQ(page->_combo_label->get_text(), "x2");
}

TEST_F(GBouncePageTest, TheComboLabelGrowsWithTheComboToAFixedLimitAndTurnsRed) {
  struct Case {
    int combo;
    float scale;
    engine::Color color;
  } cases[] = {{1, 1.04f, Palette().color_2},
               {7, 2.96f, bounce_rules::COMBO_RED},
               {8, 3.5f, bounce_rules::COMBO_RED}};
  for (const Case& c : cases) {
    back_to_config();
    start();
    engine::LogCapture log;
    ASSERT_TRUE(hop(30, c.combo));
    EXPECT_TRUE(log.contains(
        engine::format("jump combo=%d combo_score=%d ", c.combo, 10 * c.combo * c.combo)));
    seconds(0.3);
    EXPECT_EQ(page->_combo_label->get_text(), engine::format("x%d", c.combo));
    EXPECT_NEAR(page->_combo_label->get_scale().x, c.scale, 1e-4) << c.combo;
    const engine::Color color = page->_combo_label->get_theme_color("font_color");
    EXPECT_NEAR(color.r, c.color.r, 1e-5) << c.combo;
    EXPECT_NEAR(color.g, c.color.g, 1e-5) << c.combo;
    EXPECT_NEAR(color.b, c.color.b, 1e-5) << c.combo;
    // 0.8 s later it shrinks away and empties.
    seconds(1.2);
    EXPECT_EQ(page->_combo_label->get_text(), "");
    EXPECT_FLOAT_EQ(page->_combo_label->get_scale().x, 0);
  }
}

TEST_F(GBouncePageTest, TheFieldSlidesOnlyInFlight) {
  start();
  auto xs = [this] {
    std::vector<float> v;
    for (BouncePillar* p : pillars->get_pillars()) v.push_back(p->get_position().x);
    return v;
  };
  const std::vector<float> still = xs();
  player->start_charging();
  frames(30);
  EXPECT_EQ(xs(), still);  // charging
  EXPECT_GT(page->_charge_bar->get_value(), 30);
  EXPECT_DOUBLE_EQ(page->_charge_bar->get_value(), player->get_charge());
  player->release_jump();
  frames(6);
  const std::vector<float> moved = xs();
  for (size_t i = 0; i < still.size(); ++i) EXPECT_NEAR(moved[i], still[i] - 200.0f * 6 / 60, 0.01);
  ASSERT_TRUE(steer_onto(3));
  const std::vector<float> landed = xs();
  frames(20);
  EXPECT_EQ(xs(), landed);  // standing
  // While the game runs the bar follows the charge, which the landing zeroed.
  EXPECT_DOUBLE_EQ(page->_charge_bar->get_value(), 0);
}

TEST_F(GBouncePageTest, StrikingASideDropsThePlayerToTheEndWhoseBestIsTheOldOne) {
  game->record[Difficulty::HARD->name] = 5;
  start(Difficulty::HARD);
  EXPECT_EQ(page->_highscore_label->get_text(), "5");
  ASSERT_TRUE(hop(30, 1));
  const int64_t score = game->get_score();
  ASSERT_GT(score, 5);
  // Every pillar out of the way but one, whose side stands just ahead of the falling player.
  leap(60);
  BouncePillar* wall = pillar(standing_index() + 1);
  for (BouncePillar* p : pillars->get_pillars()) p->translate({5000, 0});
  bool struck = false;
  float fall_y = 0;
  for (int i = 0; i < 600 && game->state() == State::STARTED; ++i) {
    if (!struck && player->get_position().y > pillars->get_spawn_y() + 40) {
      wall->set_position({player->get_position().x + 18 + wall->get_pillar_width() / 2 + 4,
                          pillars->get_spawn_y()});
      struck = true;
    }
    fall_y = player->get_position().y;
    frames(1);
  }
  ASSERT_TRUE(struck);
  EXPECT_EQ(player->get_velocity().x, 0);
  EXPECT_EQ(player->get_state(), PState::DEAD);
  EXPECT_GT(player->get_position().y, 1280 + 200);
  EXPECT_LE(fall_y, 1280 + 200);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1);
  // The record and the page hold the new best; the panel the one before.
  EXPECT_EQ(game->record.get(":HARD", 0).as_int(0), score);
  EXPECT_EQ(page->_highscore_label->get_text(), std::to_string(score));
  EXPECT_EQ(page->_bounce_endgame_overlay->_highscore_label->get_text(), "Best: 5");
  EXPECT_EQ(page->_bounce_endgame_overlay->_score_label->get_text(),
            "Score: " + std::to_string(score));
  ASSERT_TRUE(page->_bounce_endgame_overlay->_revive_button->is_visible());

  // Revive: standing on the pillar nearest the fall, scoring from there.
  const float fell_at = player->get_position().x;
  page->_bounce_endgame_overlay->_revive_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  BouncePillar* under = pillars->get_nearest_pillar(fell_at);
  EXPECT_EQ(player->get_position(), Vector2(under->get_position().x, pillars->get_spawn_y() - 32));
  EXPECT_EQ(player->get_state(), PState::IDLE);
  EXPECT_EQ(game->get_last_scoring_x(), under->get_position().x);
  EXPECT_EQ(page->_camera->get_position(), player->get_position());
  EXPECT_EQ(game->get_score(), score);

  // Restart: back to configuring, the player at the origin.
  player->die();
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1);
  EXPECT_FALSE(page->_bounce_endgame_overlay->_revive_button->is_visible());
  page->_bounce_endgame_overlay->_restart_button->press();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_EQ(player->get_position(), Vector2(0, 0));
  EXPECT_FALSE(game->is_started());
}

// The game alone, without the page's panels, so its start runs at once up to its frame's wait.
TEST_F(GBouncePageTest, NothingSoundsOrScoresBeforeTheStartsFrameHasPassed) {
  // Set up before it enters the tree, as a page does.
  auto owned = std::make_unique<engine::Node2D>("BareWorld");
  auto* field = owned->add_new_child<PillarManager>();
  auto* jumper = owned->add_new_child<BouncePlayer>();
  auto* camera = owned->add_new_child<engine::Camera2D>();
  camera->set_enabled(false);
  auto game_node = std::make_unique<GBounce>();
  GBounce* bare = game_node.get();
  bare->game_info = GamePage::find_game_info(GBouncePage::GAME_NAME);
  bare->_player = jumper;
  bare->_pillar_manager = field;
  bare->_camera = camera;
  owned->add_child(std::move(game_node));
  engine::Node* world = root()->add_child(std::move(owned));
  frames(1);
  SfxManager* sfx = SfxManager::instance();
  const int playing = sfx->get_playing_count();
  engine::LogCapture log;
  bare->start_async({{"difficulty", engine::Variant(Difficulty::EASY)}}).detach();
  ASSERT_EQ(bare->state(), State::STARTING);
  ASSERT_EQ(jumper->get_position(), Vector2(200, 1280 * 0.8f - 142));
  jumper->start_charging();
  jumper->release_jump();
  frames(1);  // lands in this frame's step, before the wait ends
  EXPECT_EQ(jumper->get_state(), PState::LANDED);
  EXPECT_EQ(bare->state(), State::STARTED);
  EXPECT_EQ(sfx->get_playing_count(), playing);
  EXPECT_EQ(bare->get_score(), 0);
  EXPECT_FALSE(log.contains("jump combo="));
  // From then on a landing sounds and is scored.
  jumper->start_charging();
  jumper->release_jump();
  frames(1);
  EXPECT_EQ(sfx->get_playing_count(), playing + 2);
  EXPECT_TRUE(log.contains("jump combo=0 "));
  world->queue_free();
  frames(1);
}

TEST_F(GBouncePageTest, TheCameraFollowsThePlayerAcrossAndItsOffsetFollowsAResize) {
  start();
  engine::Camera2D* cam = page->_camera;
  EXPECT_EQ(cam->get_offset(), Vector2(720 * 0.25f, 1280 * -0.35f));
  EXPECT_EQ(cam->get_position(), player->get_position());
  // The player is drawn a quarter in from the left and 85 % down.
  const Vector2 on_screen = engine::Viewport::of(&tree())->world_to_screen(player->get_position());
  EXPECT_NEAR(on_screen.x, 180, 0.01);
  EXPECT_NEAR(on_screen.y, 1088, 0.01);
  leap(40);
  frames(10);
  EXPECT_EQ(cam->get_position().x, player->get_position().x);
  EXPECT_EQ(cam->get_position().y, pillars->get_spawn_y() - 32);  // not following the jump
  driver->viewport().set_window_size({720, 1600});
  frames(1);
  const Vector2 size = driver->viewport().get_visible_size();
  EXPECT_EQ(size, Vector2(720, 1600));
  EXPECT_EQ(cam->get_offset(), size * Vector2(0.25f, -0.35f));
}

TEST_F(GBouncePageTest, TheTouchAreaChargesAndLeaps) {
  start();
  const Vector2 at{360, 800};
  input().press(at);
  frames(20);
  EXPECT_EQ(player->get_state(), PState::CHARGING);
  input().release(at);
  frames(1);
  EXPECT_EQ(player->get_state(), PState::JUMPING);
  EXPECT_GT(player->get_velocity().x, 0);
}

TEST_F(GBouncePageTest, TheChromeStaysPutWhileTheCameraMovesAndKeepsItsTaps) {
  start();
  const engine::Rect2 pause_rect = page->_pause_toggle->get_global_rect();
  const engine::Rect2 score_rect = page->_score_label->get_global_rect();
  leap(60);
  frames(20);
  ASSERT_NE(page->_camera->get_position().x, 200);
  EXPECT_EQ(page->_pause_toggle->get_global_rect(), pause_rect);
  EXPECT_EQ(page->_score_label->get_global_rect(), score_rect);
  // The pause button takes its tap: no charge begins under it, and the flight stops.
  tap(page->_pause_toggle);
  EXPECT_EQ(game->state(), State::PAUSED);
  const Vector2 at = player->get_position();
  frames(10);
  EXPECT_EQ(player->get_position(), at);
  EXPECT_EQ(player->get_state(), PState::JUMPING);
}

TEST_F(GBouncePageTest, RewardsByDifficulty) {
  struct Case {
    engine::Ref<Difficulty> d;
    int64_t score, coin, tcg;
  } cases[] = {{Difficulty::HARD, 1000, 30, 1}, {Difficulty::MODERATE, 130, 3, 0}};
  for (const Case& c : cases) {
    back_to_config();
    start(c.d);
    game->set_score(c.score);
    player->die();
    ASSERT_TRUE(wait_for(State::STOPPED));
    seconds(1);
    const engine::Dictionary reward = page->_bounce_endgame_overlay->get_reward();
    EXPECT_EQ(reward.get("coin", -1).as_int(-1), c.coin) << c.d->name;
    EXPECT_EQ(reward.get("tcg", -1).as_int(-1), c.tcg) << c.d->name;
  }
}

class GBounceLocaleTest : public GBouncePageTest,
                          public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    draw = true;
    locale = GetParam();
    GBouncePageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("BOUNCE_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GBounceLocaleTest, MidGameInFlightAndTheEndPanel) {
  shot("g_bounce_config");
  start();
  // In flight over the seeded field, with a combo on show.
  game->combo_updated.emit(3);
  leap(45);
  frames(14);
  ASSERT_EQ(player->get_state(), PState::JUMPING);
  shot("g_bounce");
  game->set_score(130);  // a score that pays coins, for the panel's reward
  player->die();
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_bounce_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GBounceLocaleTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
