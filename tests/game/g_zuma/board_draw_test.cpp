// The board and the shooter drawn on the software renderer: balls in their tints along the
// track, the hole at its end, the launcher with its two balls.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/viewport.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "game/g_zuma/g_zuma_board.h"
#include "game/g_zuma/g_zuma_shooter.h"
#include "support/save_game_fixture.h"

namespace app {
namespace {

TEST(ZumaBoardDrawTest, BallsShowTheirTintsWhereTheyStand) {
  engine::SceneTree tree;
  engine::Viewport viewport(tree);
  auto device = engine::RenderDevice::create_software(720, 1280);
  engine::CanvasDrawer drawer(tree, viewport, device.get());
  auto* world = tree.get_root()->add_new_child<engine::Node2D>("World");
  world->set_position({360, 640});
  auto* board = world->add_new_child<ZumaBoard>();
  auto* shooter = world->add_new_child<ZumaShooter>();
  engine::Random rng(4);
  board->set_shooter(shooter, &rng);
  const auto data = engine::parse_json(testsupport::fixture_file("g_zuma/map.json"));
  ASSERT_TRUE(data);
  auto map = ZumaMap::from_data(data->as_dictionary(), "map.json");
  ASSERT_TRUE(map);
  ZumaBall::color_count = 4;
  board->reset_async(map).detach();
  shooter->set_position(map->shooter_position);
  shooter->reset_async().detach();
  for (int i = 0; i < 90; ++i) tree.step(1.0 / 60);
  ASSERT_TRUE(board->is_updating());
  drawer.draw();
  const engine::Image shot = device->screenshot();
  auto pixel = [&](engine::Vector2 at) { return shot.get_pixel(int(at.x), int(at.y)); };
  std::vector<int> order;
  board->chain().ball_order(order);
  ASSERT_EQ(order.size(), 12u);
  for (int id : order) {
    ZumaBall* ball = board->ball_node(id);
    const engine::Color want = ball->tint();
    const engine::Color got = pixel(ball->get_global_position());
    // The shading darkens the centre a little; the hue stays the ball's own.
    EXPECT_NEAR(got.r / std::max(got.g, 0.01f), want.r / std::max(want.g, 0.01f), 0.25f) << id;
    EXPECT_NEAR(got.b / std::max(got.g, 0.01f), want.b / std::max(want.g, 0.01f), 0.25f) << id;
  }
  // The hole is dark; the head ball in hand wears its tint.
  const engine::Color hole = pixel(board->hole()->get_global_position());
  EXPECT_LT(hole.r + hole.g + hole.b, 0.6f);
  const engine::Color head = pixel(shooter->head_ball()->get_global_position());
  const engine::Color tint = shooter->head_ball()->tint();
  EXPECT_NEAR(head.b / std::max(head.g, 0.01f), tint.b / std::max(tint.g, 0.01f), 0.25f);
}

}  // namespace
}  // namespace app
