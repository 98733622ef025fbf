// The Zuma page in the whole app: the configuration panel and its start data, aiming by touch,
// the swap tap and the arrow keys, the combo badge, the saved game written every second and
// offered through Load, and the shipped maps and shooters held to their rules.
#include "client/pages/home/g_zuma/g_zuma_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/io/file_writer.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "engine/scene2d/viewport.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "global/scene_registry.h"
#include "global/services/skins/skin_manager.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

using engine::Vector2;
using State = Game::State;

class GZumaPageTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    open_page();
  }
  void open_page() {
    page = dynamic_cast<GZumaPage*>(Page::open_first_page(tree(), "/home/g_zuma"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    frames(2);
    game = page->_game;
    board = page->_board;
    shooter = page->_shooter;
    config = page->_zuma_config_overlay;
    shooter->fired.connect([this] { ++fired; });
  }
  bool wait_for(State s, int limit = 1200) {
    for (int i = 0; i < limit && game->state() != s; ++i) frames(1);
    return game->state() == s;
  }
  void start_new() {
    config->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void lose() {
    for (int i = 0; i < 1200 && game->state() != State::STOPPED; ++i) {
      board->set_move_speed(100000);
      frames(1);
    }
    ASSERT_EQ(game->state(), State::STOPPED);
  }
  // The shooter's position on the screen.
  Vector2 shooter_on_screen() const { return shooter->get_global_position(); }
  std::string save_line(size_t n) {
    engine::flush_file_writes();
    const std::string text = testsupport::read_file(dir.file("saves/g_zuma.sav"));
    size_t at = 0;
    for (size_t i = 1; i < n && at != std::string::npos; ++i) {
      at = text.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    return text.substr(at, text.find('\n', at) - at);
  }
  // The angle from the shooter to a screen point, as the shooter's rotation faces it.
  float facing_to(Vector2 screen) const {
    const Vector2 d = screen - shooter_on_screen();
    return std::atan2(d.x, -d.y);
  }
  static float turn_difference(float a, float b) {
    return std::abs(std::remainder(a - b, float(2 * M_PI)));
  }

  GZumaPage* page = nullptr;
  GZuma* game = nullptr;
  ZumaBoard* board = nullptr;
  ZumaShooter* shooter = nullptr;
  ZumaConfigOverlay* config = nullptr;
  int fired = 0;
};

TEST_F(GZumaPageTest, ConfigurationDefaultsSectionsAndStartData) {
  EXPECT_EQ(config->_color_count_slider->get_min(), 2);
  EXPECT_EQ(config->_color_count_slider->get_max(), 4);
  EXPECT_EQ(config->_color_count_slider->get_value(), 4);
  EXPECT_EQ(config->_color_count_label->get_text(), "4");
  EXPECT_TRUE(config->_aim_toggle->is_pressed());
  EXPECT_FALSE(config->_endless_toggle->is_pressed());
  EXPECT_FALSE(config->_speed_container->is_visible());
  EXPECT_EQ(config->_speed_option->get_item_count(), 3);
  EXPECT_TRUE(config->_load_button->is_disabled());
  ASSERT_EQ(config->sections().size(), 2u);
  EXPECT_EQ(config->sections()[0].first, ":MAP");
  EXPECT_EQ(config->sections()[1].first, ":SHOOTER");
  for (const auto& [category, section] : config->sections()) {
    SCOPED_TRACE(category);
    ASSERT_GE(section->get_toggles().size(), 3u);
    EXPECT_FALSE(section->get_toggles()[0]->is_locked());
    EXPECT_TRUE(section->get_toggles()[1]->is_locked());
    EXPECT_EQ(section->get_current(), section->get_toggles()[0]);
  }

  config->_color_count_slider->set_value(3);
  EXPECT_EQ(config->_color_count_label->get_text(), "3");
  config->_endless_toggle->set_pressed(true);
  EXPECT_TRUE(config->_speed_container->is_visible());
  config->_speed_option->select(2);
  config->_aim_toggle->set_pressed(false);
  start_new();
  ASSERT_TRUE(game->map());
  EXPECT_EQ(game->map()->id, 1);
  EXPECT_EQ(game->mode(), Mode::ENDLESS);
  EXPECT_EQ(game->speed_option(), 2);
  EXPECT_EQ(game->color_count(), 3);
  EXPECT_TRUE(shooter->line_disabled);
  EXPECT_EQ(shooter->get_position(), game->map()->shooter_position);
  // The free shooter's picture, at the size its markers are laid out for.
  ASSERT_TRUE(config->section(":SHOOTER")->get_selected_skin());
  EXPECT_EQ(config->section(":SHOOTER")->get_selected_skin()->get_skin_name(),
            config->section(":SHOOTER")->get_toggles()[0]->get_skin()->get_skin_name());
  EXPECT_EQ(board->chain().ball_count(), game->map()->starting_balls);
}

TEST_F(GZumaPageTest, DragAimsEveryFrameTapSwapsKeysFireAndTheBadgeScales) {
  start_new();
  board->set_move_speed(0);
  seconds(0.5);  // the shooter's balls have grown
  ASSERT_TRUE(shooter->head_ball() && shooter->tail_ball());

  // A held drag turns the shooter after the finger every frame, the aim line shown; nothing
  // leaves until the release, which fires in the last facing.
  const Vector2 s = shooter_on_screen();
  const Vector2 points[] = {s + Vector2(-200, -150), s + Vector2(0, -300), s + Vector2(180, -90)};
  input().press(points[0]);
  frames(1);
  EXPECT_LT(turn_difference(shooter->get_rotation(), facing_to(points[0])), 1e-3f);
  EXPECT_TRUE(shooter->aim_line()->is_visible());
  for (const Vector2& p : points) {
    input().move(p);
    frames(1);
    EXPECT_LT(turn_difference(shooter->get_rotation(), facing_to(p)), 1e-3f);
    EXPECT_EQ(fired, 0);
  }
  input().release(points[2]);
  frames(1);
  const float last = facing_to(points[2]);
  EXPECT_LT(turn_difference(shooter->get_rotation(), last), 1e-3f);
  EXPECT_FALSE(shooter->aim_line()->is_visible());
  for (int i = 0; i < 30 && fired == 0; ++i) frames(1);
  EXPECT_EQ(fired, 1);
  ASSERT_FALSE(shooter->balls_in_flight().empty());
  const Vector2 dir = shooter->balls_in_flight().back().direction;
  EXPECT_LT(turn_difference(std::atan2(dir.x, -dir.y), last), 1e-3f);
  seconds(1);

  // A tap on the shooter swaps its balls and fires nothing.
  ZumaBall* head = shooter->head_ball();
  ZumaBall* tail = shooter->tail_ball();
  ASSERT_TRUE(head && tail && head != tail);
  const int before = fired;
  input().tap(shooter_on_screen());
  seconds(0.5);
  EXPECT_EQ(shooter->head_ball(), tail);
  EXPECT_EQ(shooter->tail_ball(), head);
  EXPECT_EQ(fired, before);

  // Arrow keys fire in the current facing without turning the shooter; repeats fire too.
  shooter->set_rotation(float(M_PI));  // away from the chain
  for (const char* key : {"Up", "Down", "Left", "Right"}) {
    SCOPED_TRACE(key);
    const int n = fired;
    EXPECT_TRUE(input().key_tap(key));
    seconds(0.3);
    EXPECT_EQ(fired, n + 1);
    EXPECT_FLOAT_EQ(shooter->get_rotation(), float(M_PI));
  }
  const int n = fired;
  input().key_press("Up", {}, true);
  input().key_release("Up");
  seconds(0.3);
  EXPECT_EQ(fired, n + 1);

  // The badge: a combo of 12 reads x12 at twice the size; a shot that pops nothing sets the
  // combo to 0 and the badge back to its size, its text kept.
  board->set_combo(12);
  frames(1);
  EXPECT_EQ(page->_combo_label->get_text(), "x12");
  EXPECT_FLOAT_EQ(page->_combo_container->get_scale().x, 2.0f);
  EXPECT_FLOAT_EQ(page->_combo_container->get_scale().y, 2.0f);
  EXPECT_EQ(page->badge_animation(), "zoom_in");
  board->set_combo(3);
  EXPECT_EQ(page->_combo_label->get_text(), "x3");
  EXPECT_FLOAT_EQ(page->_combo_container->get_scale().x, 1.3f);
  EXPECT_TRUE(input().key_tap("Up"));
  seconds(0.3);
  EXPECT_EQ(board->combo(), 0);
  EXPECT_FLOAT_EQ(page->_combo_container->get_scale().x, 1.0f);
  EXPECT_EQ(page->_combo_label->get_text(), "x3");
  // The timer runs out 1.5 s after the last combo: the badge zooms out.
  seconds(1.5);
  EXPECT_EQ(page->badge_animation(), "zoom_out");
}

TEST_F(GZumaPageTest, SavedEverySecondAlsoInARevive) {
  start_new();
  EXPECT_TRUE(page->is_processing());
  board->chain().set_score(77);
  seconds(1.1);
  EXPECT_EQ(save_line(1), "77");
  EXPECT_EQ(save_line(2), "1");
  board->chain().set_score(78);
  seconds(1.0);
  EXPECT_EQ(save_line(1), "78");

  lose();
  EXPECT_FALSE(page->is_processing());
  game->revive_async().detach();
  bool written_in_revive = false;
  for (int i = 0; i < 600 && game->state() != State::STARTED; ++i) {
    if (page->is_processing()) {
      // Only a write made while reviving can bring the file back.
      engine::flush_file_writes();
      std::filesystem::remove(dir.file("saves/g_zuma.sav"));
      for (int f = 0; f < 90 && game->state() != State::STARTED; ++f) {
        frames(1);
        engine::flush_file_writes();
        if (std::filesystem::exists(dir.file("saves/g_zuma.sav"))) {
          written_in_revive = game->state() == State::REVIVING;
          break;
        }
      }
      break;
    }
    frames(1);
  }
  EXPECT_TRUE(written_in_revive);
  ASSERT_TRUE(wait_for(State::STARTED));
  EXPECT_TRUE(page->is_processing());
}

TEST_F(GZumaPageTest, ALossLeavesTheAutosaveForTheNextVisitAndLoadIsUsedOnce) {
  // A start without loading and a restart keep nothing from an empty folder.
  start_new();
  board->chain().set_score(55);
  seconds(1.1);
  lose();
  // The loss does not delete the saved game.
  EXPECT_EQ(save_line(1), "55");
  game->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_TRUE(config->_load_button->is_disabled());

  // The next visit offers it; a new game and a restart keep it offered.
  ASSERT_NO_FATAL_FAILURE(open_page());
  EXPECT_FALSE(config->_load_button->is_disabled());
  start_new();
  lose();
  game->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_FALSE(config->_load_button->is_disabled());

  // Load resumes it, with the aim toggle's choice; then it stays disabled, also after a restart.
  config->_aim_toggle->set_pressed(false);
  config->_load_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  EXPECT_EQ(page->_score_label->get_text(), "55");
  EXPECT_EQ(game->score(), 55);
  EXPECT_TRUE(shooter->line_disabled);
  EXPECT_TRUE(config->_load_button->is_disabled());
  lose();
  game->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_TRUE(config->_load_button->is_disabled());
}

// A window of another shape: the world's origin moves to the screen's new centre and the swap
// button with the shooter.
TEST_F(GZumaPageTest, TheWorldFollowsTheWindowsCentre) {
  start_new();
  engine::Viewport* vp = engine::Viewport::of(&tree());
  ASSERT_NE(vp, nullptr);
  const Vector2 before = vp->get_visible_size();
  vp->set_window_size({1000, 1400});
  frames(2);
  const Vector2 size = vp->get_visible_size();
  ASSERT_NE(size, before);
  EXPECT_EQ(page->_world->get_position(), size / 2);
  engine::Button* mask = page->_input_controller->_shooter_mask;
  EXPECT_EQ(mask->get_position() + mask->get_size() / 2, size / 2 + shooter->get_position());
}

// Screenshot mode, for pictures of a bare map: no shooter and no in-game display; the board
// draws the track without balls.
TEST_F(GZumaPageTest, ScreenshotModeShowsTheBareMap) {
  auto made = SceneRegistry::instantiate_as<GZumaPage>(GZumaPage::PATH);
  ASSERT_TRUE(made);
  made->screenshot_mode = true;
  page->queue_free();
  page = root()->add_child(std::move(made));
  frames(3);
  game = page->_game;
  board = page->_board;
  EXPECT_TRUE(board->screenshot_mode);
  EXPECT_FALSE(page->_shooter->is_visible());
  EXPECT_FALSE(page->_in_game_overlay->is_visible());
  page->_info_overlay->hide();
  page->_zuma_config_overlay->_start_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  seconds(0.5);
  EXPECT_EQ(board->chain().ball_count(), 0);
  EXPECT_FALSE(board->is_updating());
}

// Every shipped map keeps to the rules of a playable track; every skin has its pictures.
TEST_F(GZumaPageTest, ShippedMapsAndShootersKeepTheirRules) {
  SkinManager* skins = SkinManager::instance();
  ASSERT_NE(skins, nullptr);
  std::set<int64_t> ids;
  int maps = 0, shooters = 0;
  for (const engine::Ref<ASkin>& skin : skins->get_skins_by_game(*page->game_info)) {
    SCOPED_TRACE(skin->get_skin_name());
    const auto thumbnail = engine::Texture::load(engine::globalize_path(skin->thumbnail));
    EXPECT_TRUE(thumbnail) << skin->thumbnail;
    const bool first = (skin->category == GZuma::MAP_CATEGORY ? maps : shooters) == 0;
    EXPECT_EQ(skin->need_unlock, !first);
    if (!first) {
      EXPECT_GT(skin->unlock_cost, 0);
    }
    if (skin->category == GZuma::SHOOTER_CATEGORY) {
      ++shooters;
      // The spots of the balls in hand are left open in the picture.
      const engine::Image image =
          engine::Image::load_svg(engine::globalize_path(skin->texture), ZumaShooter::PICTURE_SIZE,
                                  ZumaShooter::PICTURE_SIZE);
      ASSERT_FALSE(image.is_empty());
      const int c = ZumaShooter::PICTURE_SIZE / 2;
      for (float y : {ZumaShooter::HEAD_MARKER_Y, ZumaShooter::TAIL_MARKER_Y})
        for (int dx : {-12, 0, 12})
          EXPECT_LT(image.get_pixel(c + dx, c + int(y)).a, 0.05f) << y << " " << dx;
      continue;
    }
    ASSERT_EQ(skin->category, GZuma::MAP_CATEGORY);
    ++maps;
    auto map = std::dynamic_pointer_cast<ZumaMap>(skin->resource);
    ASSERT_TRUE(map);
    EXPECT_TRUE(ids.insert(map->id).second) << map->id;
    EXPECT_GE(map->starting_balls, 20);
    EXPECT_LE(map->starting_balls, 40);
    const float length = map->curve->get_baked_length();
    EXPECT_GE(length, 2500);
    EXPECT_LE(length, 6000);
    const auto points = map->curve->get_baked_points();
    ASSERT_GT(points.size(), 2u);
    EXPECT_LE(points.back().length(), 200) << "the hole is off the middle";
    // Balls stay inside the design rect; the track stays clear of the shooter and of itself
    // (two stretches apart along the track are never closer than a ball).
    std::vector<float> along(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i)
      along[i] = along[i - 1] + points[i].distance_to(points[i - 1]);
    float nearest_shooter = 1e9f, nearest_self = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_LE(std::abs(points[i].x), 360 - ZumaBall::RADIUS) << i;
      EXPECT_LE(std::abs(points[i].y), 640 - ZumaBall::RADIUS) << i;
      nearest_shooter = std::min(nearest_shooter, points[i].distance_to(map->shooter_position));
      for (size_t j = i + 1; j < points.size(); ++j)
        if (along[j] - along[i] > 3 * ZumaBall::DIAMETER)
          nearest_self = std::min(nearest_self, points[i].distance_to(points[j]));
    }
    EXPECT_GE(nearest_shooter, 100);
    EXPECT_GE(nearest_self, ZumaBall::DIAMETER);
  }
  EXPECT_GE(maps, 3);
  EXPECT_GE(shooters, 3);
}

}  // namespace
}  // namespace app
