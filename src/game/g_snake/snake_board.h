#pragma once
// The board picture of Snake (17 by 27 cells of 36 px, centred on the node) and the fruit on
// it. The fruit's cell is the rules' (the snake's); the board draws it from the app's seeded
// source among the free cells, and keeps it hidden while the snake fills every cell.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/random.h"
#include "game/g_snake/snake.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SnakeBoard : public engine::Sprite2D, public PaletteReceiver {
 public:
  static constexpr float SIZE = SnakeUnit::SIZE;
  static constexpr float WIDTH = SnakeRules::COL_COUNT * SIZE;
  static constexpr float HEIGHT = SnakeRules::ROW_COUNT * SIZE;

  SnakeBoard();

  const engine::Vector2i boundary{SnakeRules::BOUND_X, SnakeRules::BOUND_Y};

  // --- references ---
  engine::Weak<Snake> snake;
  void set_random(engine::Random* random) { _random = random; }

  engine::Sprite2D* get_fruit() const { return _fruit; }
  engine::Vector2i fruit_position() const { return _fruit_position; }
  // Whether a fruit lies on the board (none on a full one).
  bool has_fruit() const;

  // A new fruit on a free cell; on a full board none, and the fruit stays hidden.
  void generate_fruit();
  void hide_fruit();
  void show_fruit();

  void apply_palette(const engine::Ref<Palette>& palette) override;

  static const engine::Ref<engine::Texture>& board_texture();
  static const engine::Ref<engine::Texture>& fruit_texture();

 private:
  engine::Sprite2D* _fruit = nullptr;
  engine::Vector2i _fruit_position;
  engine::Random* _random = nullptr;
  engine::Random _own_random{1};
};

}  // namespace app
