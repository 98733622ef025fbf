#pragma once
// One cell of the Gomoku board: a rounded square (colour 4, a shade lighter or darker inside)
// under a button that covers it, and the stone, a disc tinted with its seat's colour that grows
// from the centre when placed and shrinks away when taken back.
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/base_button.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/game_values.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class GomokuCell : public engine::Control, public PaletteReceiver {
 public:
  static constexpr double FILL_TIME = 0.4;
  static constexpr float SIZE = 52;
  // The stone's share of the cell.
  static constexpr float STONE_RATIO = 0.76f;

  explicit GomokuCell(int row = 0, int col = 0);
  ~GomokuCell() override;

  // --- exported ---
  double fill_time = FILL_TIME;

  int row = 0;
  int col = 0;
  // The seat whose stone is on the cell; NONE when free.
  int player = Player::NONE;

  // --- components ---
  engine::BaseButton* _button = nullptr;
  engine::Control* _fill = nullptr;

  // A press while the cell is free.
  engine::Signal<GomokuCell*> pressed;
  // An animated change of the stone has finished.
  engine::Signal<GomokuCell*, int> player_changed;

  Cell cell() const { return {row, col}; }
  // Tints the stone with the seat's colour (white for NONE) and grows it to full size (shrinks
  // it away for NONE), back easing, over fill_time; then player_changed.
  engine::Task<> set_player_async(int player);
  // Free at once, no signal.
  void reset();
  // A stone shrinks away (cubic easing, fill_time); no signal. Nothing on a free cell.
  engine::Task<> reset_async();

  engine::Color get_stone_color() const {
    return _fill ? _fill->get_self_modulate() : engine::Color();
  }
  float get_stone_scale() const { return _fill ? _fill->get_scale().x : 0; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Task<> _scale_to_async(float to, engine::Transition trans);

  engine::Ref<engine::StyleBoxFlat> _box;
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app
