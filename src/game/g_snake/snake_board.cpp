/*
 * Draws the checkered board and the fruit sprite, both as white pictures tinted by the palette.
 * Where the fruit lies is kept by the snake's rules: generate_fruit asks them for a cell and moves
 * the sprite there, and show_fruit then makes it visible if the rules hold a fruit. Hiding touches
 * the sprite alone.
 */
#include "game/g_snake/snake_board.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// A white board with every other cell a shade lighter, for the palette to tint.
std::string board_svg() {
  const int w = int(SnakeBoard::WIDTH), h = int(SnakeBoard::HEIGHT), s = int(SnakeBoard::SIZE);
  std::string svg;
  svg.reserve(16384);
  auto num = [&svg](int v) { svg.append(std::to_string(v)); };
  svg.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  num(w);
  svg.append("\" height=\"");
  num(h);
  svg.append("\"><rect width=\"");
  num(w);
  svg.append("\" height=\"");
  num(h);
  svg.append(
      "\" rx=\"8\" fill=\"#fff\" fill-opacity=\".28\"/><path fill=\"#fff\" fill-opacity=\".12\" "
      "d=\"");
  // Odd rows start one column in, which gives the checkered pattern. The cell at row 1, column 1
  // becomes "M36 36h36v36h-36z".
  for (int r = 0; r < SnakeRules::ROW_COUNT; ++r)
    for (int c = r % 2; c < SnakeRules::COL_COUNT; c += 2) {
      svg.push_back('M');
      num(c * s);
      svg.push_back(' ');
      num(r * s);
      svg.push_back('h');
      num(s);
      svg.push_back('v');
      num(s);
      svg.append("h-");
      num(s);
      svg.push_back('z');
    }
  svg.append("\"/></svg>");
  return svg;
}

}  // namespace

const engine::Ref<engine::Texture>& SnakeBoard::board_texture() {
  // Rasterised on the first call and shared by every board.
  static engine::Ref<engine::Texture> t =
      engine::Texture::from_svg_text(board_svg(), int(WIDTH), int(HEIGHT));
  return t;
}

const engine::Ref<engine::Texture>& SnakeBoard::fruit_texture() {
  static engine::Ref<engine::Texture> t = engine::Texture::load_svg(
      engine::globalize_path("res://game/g_snake/fruit.svg"), int(SIZE), int(SIZE));
  return t;
}

SnakeBoard::SnakeBoard() : Sprite2D("SnakeBoard") {
  set_texture(board_texture());
  _fruit = add_new_child<engine::Sprite2D>("Fruit");
  _fruit->set_texture(fruit_texture());
  _fruit->hide();
  const Palette defaults;
  set_self_modulate(defaults.color_4);
  _fruit->set_self_modulate(defaults.color_1);
}

bool SnakeBoard::has_fruit() const {
  const Snake* s = snake.get();
  return s && s->rules().fruit().has_value();
}

void SnakeBoard::generate_fruit() {
  Snake* s = snake.get();
  if (!s) {
    engine::log_error("SnakeBoard has no snake.");
    return;
  }
  // A generator given to set_random is not owned and must outlive its use here; without one, the
  // board's own is used.
  const auto cell = s->rules().place_fruit(_random ? *_random : _own_random);
  if (!cell) {
    _fruit->hide();
    return;
  }
  _fruit_position = *cell;
  // Cell (0, 0) is the node's centre, so cell (-8, 13) lands at (-288, 468). The sprite's
  // visibility is left to show_fruit.
  _fruit->set_position({float(cell->x) * SIZE, float(cell->y) * SIZE});
}

void SnakeBoard::hide_fruit() {
  _fruit->hide();
}

void SnakeBoard::show_fruit() {
  _fruit->set_visible(has_fruit());
}

void SnakeBoard::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  set_self_modulate(palette->color_4);
  _fruit->set_self_modulate(palette->color_1);
}

}  // namespace app
