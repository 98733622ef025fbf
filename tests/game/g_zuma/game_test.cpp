#include "game/g_zuma/g_zuma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "global/services/random_manager.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/skins/skin_manager.h"
#include "support/save_game_fixture.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Ref;
using engine::Vector2;
using State = Game::State;
using testsupport::read_file;

void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The whole game headless: a viewport (the notifiers need one), the record, save, random and
// skin services, and a world centred on the screen holding the board and the shooter. The one
// map skin is the fixture map (id 7, 12 balls, shooter at (0, 300) below the track's middle
// stretch along y = 0).
struct ZumaGameTest : ::testing::Test {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport{ht.tree()};
  Ref<GameInfo> info = engine::make_ref<GameInfo>();
  engine::Node2D* world = nullptr;
  ZumaBoard* board = nullptr;
  ZumaShooter* shooter = nullptr;
  GZuma* game = nullptr;
  Ref<ZumaMap> map;
  std::vector<Dictionary> stopped;
  int fired = 0;

  ZumaGameTest() {
    ZumaMap::register_type();
    const std::string root = dir.file("fixture");
    write(root + "/games/g_zuma/g_zuma.json", R"({"type": "GameInfo", "title": "Zuma"})");
    write(root + "/skins/zuma/map.json",
          R"({"type": "ASkin", "game": ")" + root +
              R"(/games/g_zuma/g_zuma.json", "category": ":MAP", "name": "Test", "resource": ")" +
              std::string(APP_SOURCE_DIR) + R"(/tests/fixtures/g_zuma/map.json"})");
    ht.root()->add_new_child<RandomManager>(53);
    ht.root()->add_new_child<RecordManager>();
    ht.root()->add_new_child<SaveGameManager>();
    auto skins = std::make_unique<SkinManager>();
    skins->resource_dir = root + "/skins";
    ht.root()->add_child(std::move(skins));
    info->set_name("g_zuma");
    add_game();
    map = game->find_map(7);
  }
  ~ZumaGameTest() override { SkinLoader::unregister_resource_kind(ZumaMap::TYPE); }

  void add_game() {
    world = ht.root()->add_new_child<engine::Node2D>("World");
    world->set_position({360, 640});
    board = world->add_new_child<ZumaBoard>();
    shooter = world->add_new_child<ZumaShooter>();
    shooter->fired.connect([this] { ++fired; });
    auto g = std::make_unique<GZuma>();
    g->game_info = info;
    g->board = board;
    g->shooter = shooter;
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
  }
  void start(Dictionary data) {
    game->start_async(std::move(data)).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
  }
  void start_new(const Ref<Mode>& mode = Mode::NORMAL, int speed = 0, int colors = 3) {
    ASSERT_TRUE(map);
    start(Dictionary{{"map", engine::Variant(map)},
                     {"mode", engine::Variant(mode)},
                     {"color_count", colors},
                     {"speed", speed},
                     {"aim", true}});
  }
  // The chain front first as segments of colour digits, e.g. "001|12".
  std::string layout() const {
    std::string out;
    for (const ZumaSnake* s : board->chain().snakes()) {
      if (s->empty()) continue;
      if (!out.empty()) out += '|';
      for (int id : s->balls) out += char('0' + board->chain().ball(id).color);
    }
    return out;
  }
  // Turns the shooter to face a track ball.
  void aim_at(int chain_id) {
    const Vector2 target = board->ball_node(chain_id)->get_global_position();
    const Vector2 d = target - shooter->get_global_position();
    shooter->set_rotation(std::atan2(d.x, -d.y));
  }
  void lose() {
    // Held there: a run the fast chain makes on its way would set the score's speed again.
    ASSERT_TRUE(ht.advance_until([&] {
      board->set_move_speed(100000);
      return game->state() == State::STOPPED;
    }));
  }
  // Back to the configuration, through a loss when the game runs.
  void restart() {
    if (game->state() == State::STARTED) lose();
    game->restart_async().detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::CONFIGURING; }));
  }
  Dictionary record_file() {
    engine::flush_file_writes();
    auto v = engine::parse_json(read_file(dir.file("records/g_zuma.json")));
    return v ? v->as_dictionary() : Dictionary{};
  }
};

TEST_F(ZumaGameTest, StartsShootsCombosLosesRevivesAndRestarts) {
  start_new();
  EXPECT_EQ(board->chain().ball_count(), 12);
  EXPECT_TRUE(board->is_updating());
  EXPECT_FALSE(shooter->is_disabled());
  ASSERT_TRUE(shooter->head_ball() && shooter->tail_ball());
  EXPECT_EQ(shooter->get_position(), Vector2(0, 300));
  EXPECT_FLOAT_EQ(game->speed(), 40);

  // A designed chain on the stretch the shooter faces: a shot of colour 0 between the two 0s
  // makes a run; the 1s on both sides then close up and vanish as the combo's second run.
  auto snap = engine::make_ref<ZumaSnapshot>();
  snap->score = 10;
  snap->map_id = 7;
  snap->color_count = 3;
  const float length = map->curve->get_baked_length();
  snap->snake_head_positions = {(1160 + 48 * 5 + 24) / length};
  snap->snake_body_colors = {{2, 1, 1, 0, 0, 1, 1, 2}};
  restart();
  stopped.clear();
  start(Dictionary{{"snapshot", engine::Variant(snap)}, {"aim", true}});
  EXPECT_EQ(layout(), "21100112");
  EXPECT_EQ(game->score(), 10);
  board->set_move_speed(0);
  const ZumaSnake* s = board->chain().snakes().front();
  aim_at(s->balls[4]);
  shooter->head_ball()->set_color_index(0);
  std::vector<int> combos;
  game->combo_updated.connect([&](int c) { combos.push_back(c); });
  shooter->shoot();
  ASSERT_TRUE(ht.advance_until([&] { return game->score() >= 10 + 3 + 8; }, 3));
  EXPECT_EQ(layout(), "2|2");
  EXPECT_EQ(game->score(), 21);
  EXPECT_EQ(combos, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fired, 1);
  // The popped balls leave within their 0.1 s, their bursts back in the pool once done.
  ht.advance_seconds(1);
  EXPECT_EQ(board->particles_available(), 20u);
  EXPECT_EQ(board->particles_created(), 20u);  // made once, reused
  int nodes = 0;
  for (const auto& c : board->curve_node()->children())
    nodes += dynamic_cast<ZumaBall*>(c.get()) ? 1 : 0;
  EXPECT_EQ(nodes, board->chain().ball_count());

  // A shot away from the chain flies off the screen and is gone.
  shooter->set_rotation(float(M_PI));
  const int before = board->chain().ball_count();
  shooter->shoot();
  ht.advance_seconds(1);
  EXPECT_TRUE(shooter->balls_in_flight().empty());
  EXPECT_EQ(board->chain().ball_count(), before);

  // Lost: sent every frame until the game stops the board, which then stands still.
  lose();
  ASSERT_EQ(stopped.size(), 1u);
  // Runs the fast chain made on its way count too.
  const int64_t final_score = game->score();
  EXPECT_GE(final_score, 21);
  EXPECT_EQ(stopped[0].get("score").as_int(), final_score);
  EXPECT_EQ(stopped[0].get("highscore").as_int(), 0);
  EXPECT_FALSE(board->is_updating());
  EXPECT_TRUE(shooter->is_disabled());
  EXPECT_FALSE(shooter->head_ball());
  const int on_track = board->chain().ball_count();
  EXPECT_GT(on_track, 0);
  EXPECT_EQ(record_file()
                .get("7")
                .as_dictionary()
                .get("normal")
                .as_dictionary()
                .get("0")
                .as_dictionary()
                .get("3")
                .as_int(),
            final_score);

  // Revive: only the balls up to the middle of the track stay, popped one every 0.1 s and
  // unscored, then the shooter reloads (two growths of 0.1 s) and the game runs on.
  std::vector<int> order;
  board->chain().ball_order(order);
  const int past_middle = int(std::count_if(
      order.begin(), order.end(), [&](int id) { return board->chain().ratio(id) > 0.5f; }));
  ASSERT_GT(past_middle, 0);
  game->revive_async().detach();
  int frames = 0;
  while (game->state() != State::STARTED && frames < 1200) {
    ht.advance_frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 6 * past_middle + 12, 3);
  EXPECT_EQ(game->score(), final_score);
  EXPECT_TRUE(board->is_updating());
  EXPECT_FALSE(shooter->is_disabled());
  EXPECT_EQ(board->chain().ball_count(), on_track - past_middle);
  board->chain().ball_order(order);
  board->set_move_speed(0);
  for (int id : order) EXPECT_LE(board->chain().ratio(id), 0.5f + 1e-3f);

  // Restart: chain, shooter and flights gone.
  lose();
  game->restart_async().detach();
  ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::CONFIGURING; }));
  EXPECT_EQ(board->chain().ball_count(), 0);
  EXPECT_TRUE(shooter->is_disabled());
  ht.advance_frames(2);
  EXPECT_EQ(board->curve_node()->get_child_count(), 0);
}

TEST_F(ZumaGameTest, FiveQuickTapsFireFourAndASwapWhileTheTailGrowsChangesNothing) {
  start_new();
  board->set_move_speed(0);
  shooter->set_rotation(float(M_PI));  // away from the chain
  ZumaBall* head = shooter->head_ball();
  ZumaBall* tail = shooter->tail_ball();
  shooter->shoot();
  // Head and tail are one ball until the new tail has grown.
  EXPECT_EQ(shooter->head_ball(), tail);
  EXPECT_EQ(shooter->tail_ball(), tail);
  shooter->swap_ball_async().detach();
  EXPECT_EQ(shooter->head_ball(), tail);
  EXPECT_EQ(shooter->tail_ball(), tail);
  ht.advance_seconds(0.5);
  EXPECT_NE(shooter->tail_ball(), tail);
  EXPECT_NE(head, nullptr);
  // Once grown, a swap trades them.
  ZumaBall* h = shooter->head_ball();
  ZumaBall* t = shooter->tail_ball();
  shooter->swap_ball_async().detach();
  EXPECT_EQ(shooter->head_ball(), t);
  EXPECT_EQ(shooter->tail_ball(), h);
  ht.advance_seconds(0.5);
  EXPECT_EQ(shooter->head_ball()->get_position(), shooter->head_marker()->get_position());

  fired = 0;
  for (int i = 0; i < 5; ++i) shooter->shoot();
  EXPECT_EQ(shooter->pending_requests(), 4);
  ht.advance_seconds(2);
  EXPECT_EQ(fired, 4);
  EXPECT_EQ(shooter->pending_requests(), 0);
}

TEST_F(ZumaGameTest, TheAimLineEndsAtTheBallItMeetsOrAfter1000Px) {
  start_new();
  board->set_move_speed(0);
  shooter->set_line_visible(true);
  // Facing a ball of the chain: the line stops at its edge.
  const int front = board->chain().front_ball();
  aim_at(front);
  ht.advance_frames(2);
  ASSERT_EQ(shooter->aim_line()->get_point_count(), 2);
  const Vector2 end = shooter->to_global(shooter->aim_line()->get_points()[1]);
  EXPECT_NEAR(end.distance_to(board->ball_node(front)->get_global_position()), ZumaBall::RADIUS,
              1.0f);
  // Facing away: the full length.
  shooter->set_rotation(float(M_PI));
  ht.advance_frames(2);
  EXPECT_NEAR(shooter->aim_line()->get_points()[1].length(), ZumaShooter::AIM_LENGTH, 0.5f);
  // Hidden: no points; without aiming the line never shows.
  shooter->set_line_visible(false);
  EXPECT_FALSE(shooter->aim_line()->is_visible());
  EXPECT_EQ(shooter->aim_line()->get_point_count(), 0);
  shooter->line_disabled = true;
  shooter->set_line_visible(true);
  ht.advance_frames(2);
  EXPECT_FALSE(shooter->aim_line()->is_visible());
}

TEST_F(ZumaGameTest, SpeedsFollowTheModeAndTheScore) {
  // Endless on option 2: 120 px/s whatever the score.
  start_new(Mode::ENDLESS, 2);
  EXPECT_FLOAT_EQ(board->move_speed(), 120);
  board->chain().set_score(500);
  EXPECT_FLOAT_EQ(board->move_speed(), 120);
  restart();

  // Normal, even with option 2 chosen: 40, then 10 more per 50 points.
  start_new(Mode::NORMAL, 2);
  EXPECT_FLOAT_EQ(board->move_speed(), 40);
  for (auto [score, speed] : {std::pair{49, 40}, {50, 50}, {275, 90}, {500, 140}}) {
    board->chain().set_score(score);
    EXPECT_FLOAT_EQ(board->move_speed(), float(speed)) << score;
  }
  lose();
  // Recorded under speed "2".
  EXPECT_EQ(record_file()
                .get("7")
                .as_dictionary()
                .get("normal")
                .as_dictionary()
                .get("2")
                .as_dictionary()
                .get("3")
                .as_int(),
            500);
}

TEST_F(ZumaGameTest, RewardsAndRecords) {
  struct Case {
    Ref<Mode> mode;
    int speed;
    int64_t score;
    int64_t coins, cards;
  };
  const Case cases[] = {
      {Mode::NORMAL, 0, 49, 0, 0},      {Mode::NORMAL, 1, 1000, 100, 2},
      {Mode::ENDLESS, 0, 120, 2, 0},    {Mode::ENDLESS, 1, 120, 6, 0},
      {Mode::ENDLESS, 2, 1000, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode->name << " " << c.speed << " " << c.score);
    stopped.clear();
    start_new(c.mode, c.speed);
    board->chain().set_score(c.score);
    lose();
    ASSERT_EQ(stopped.size(), 1u);
    const Dictionary reward = stopped[0].get("reward").as_dictionary();
    EXPECT_EQ(reward.get("coin").as_int(), c.coins);
    EXPECT_EQ(reward.get("tcg").as_int(), c.cards);
    restart();
  }

  // A loss at the record's score does not write it; a new best creates its missing levels
  // beside the others.
  std::filesystem::remove(dir.file("records/g_zuma.json"));
  game->record = Dictionary{};
  game->record["7"] = Dictionary{{"normal", Dictionary{{"0", Dictionary{{"3", 300}}}}}};
  start_new(Mode::NORMAL, 0);
  EXPECT_EQ(game->highscore(), 300);
  board->chain().set_score(300);
  lose();
  engine::flush_file_writes();
  EXPECT_FALSE(std::filesystem::exists(dir.file("records/g_zuma.json")));
  restart();
  start_new(Mode::ENDLESS, 1, 2);
  EXPECT_EQ(game->highscore(), 0);
  board->chain().set_score(80);
  lose();
  const Dictionary seven = record_file().get("7").as_dictionary();
  EXPECT_EQ(seven.get("normal").as_dictionary().get("0").as_dictionary().get("3").as_int(), 300);
  EXPECT_EQ(seven.get("endless").as_dictionary().get("1").as_dictionary().get("2").as_int(), 80);
}

TEST_F(ZumaGameTest, SavedGamesResumeAndUnknownMapsReadAsNone) {
  start_new();
  board->chain().set_score(42);
  game->save_game();
  Ref<ZumaSnapshot> snap = game->load_saved_game();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->score, 42);
  EXPECT_EQ(snap->map_id, 7);
  EXPECT_EQ(snap->snake_body_colors.size(), 1u);
  EXPECT_EQ(snap->snake_body_colors[0].size(), 12u);

  // An empty line 6: an empty chain that feeds at once.
  engine::flush_file_writes();
  write(dir.file("saves/g_zuma.sav"), "40\n7\n4\nfalse\n0\n\n");
  snap = game->load_saved_game();
  ASSERT_TRUE(snap);
  restart();
  start(Dictionary{{"snapshot", engine::Variant(snap)}});
  EXPECT_EQ(board->chain().ball_count(), 0);
  EXPECT_EQ(game->score(), 40);
  ht.advance_seconds(1.3);  // 48 px at 40 px/s
  EXPECT_EQ(board->chain().ball_count(), 1);

  engine::flush_file_writes();
  write(dir.file("saves/g_zuma.sav"), "40\n99\n4\nfalse\n0\n\n");
  engine::LogCapture cap;
  EXPECT_FALSE(game->load_saved_game());
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_NE(cap.errors()[0].find("no map has the id 99"), std::string::npos);
}

}  // namespace
}  // namespace app
