#pragma once
// One Arrow piece on the board: discs joined by thick lines along its path and an arrowhead on
// its head cell, drawn in code. It takes a press only within reach of one of its cells' centres,
// so presses on the empty corners of its box fall through to the pieces below. It slides out
// along its own chain (the snake's motion) step by step, or bumps a little way forward and back.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/g_arrow/arrow_piece_data.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Random;
}

namespace app {

class ArrowPiece : public engine::Control, public PaletteReceiver {
 public:
  using Cell = ArrowPieceData::Cell;
  static constexpr float DISC_RATIO = 0.34f;
  static constexpr float LINE_RATIO = 0.38f;
  static constexpr float HEAD_RATIO = 0.18f;
  static constexpr float TAP_RATIO = 0.48f;
  static constexpr double STEP_TIME = 0.09;
  static constexpr float BUMP_RATIO = 0.3f;
  static constexpr double BUMP_TIME = 0.08;

  explicit ArrowPiece(std::string name = "ArrowPiece");

  std::shared_ptr<ArrowPieceData> piece_data;
  float cell_size = 64;
  Cell origin_cell;
  int color_index = -1;

  engine::Signal<ArrowPiece*> pressed;

  // Binds the data, places the control over its cells' box and sizes it.
  void setup(std::shared_ptr<ArrowPieceData> data, float size);
  // Draws from the index (an index outside 0 to 3 is replaced by one drawn from `random`).
  void set_color_index(int index, engine::Random* random = nullptr);
  bool is_highlighted() const { return _highlighted; }
  void set_highlighted(bool on);
  engine::Color body_color() const { return _body; }
  engine::Color head_color() const { return _head; }

  // The slide-out over a grid of that size; the control hides after the last step.
  void play_escape(int columns, int rows);
  bool is_escaping() const { return _steps > 0; }
  // The bump; a bump under way starts again from the resting place.
  void play_collision();
  bool is_bumping() const { return _bump_left > 0; }
  engine::Vector2 rest_position() const;
  // The head cell's rect on the control (a tap there always lands on the piece).
  engine::Rect2 head_rect() const;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  bool _has_point(engine::Vector2 local) const override;
  void _gui_input(engine::InputEvent& event) override;
  void _process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Vector2 _centre(engine::Vector2 cell) const;
  void _recolor();
  void _update_escape_positions(double fraction);

  engine::Color _body;
  engine::Color _head;
  engine::Color _palette_colors[4];
  engine::Color _icon_color;
  bool _highlighted = false;
  // While sliding out: cell positions (fractional), the step under way and the steps in all.
  std::vector<engine::Vector2> _escape;
  int _step = 0;
  int _steps = 0;
  double _step_time = 0;
  double _step_length = STEP_TIME;
  double _bump_left = 0;
  double _bump_length = BUMP_TIME;
};

}  // namespace app
