#pragma once
// A Ludo piece: a disc in its seat's colour with a ring icon inside, under a press button that is
// on only while the piece may be chosen (then a halo shows). It hops from cell to cell: along a
// straight line with a turn towards the target's rotation (exponential ease-in-out), growing to
// `zoom_scale` over the first half and back over the second; with animations off a hop takes no
// time.
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/base_button.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class LudoCell;

class LudoPiece : public engine::Control, public PaletteReceiver {
 public:
  static constexpr float SIZE = 32;

  LudoPiece(int player, int index);
  ~LudoPiece() override;

  // --- exported ---
  int player = 1;
  float speed = 250;
  float zoom_scale = 1.5f;

  // The piece's number 0..15 (seat by seat).
  int index() const { return _index; }
  LudoCell* current_cell = nullptr;

  // --- components ---
  engine::BaseButton* _button = nullptr;

  engine::Signal<LudoPiece*> pressed;
  engine::Signal<LudoPiece*> moved;

  // On: the button takes presses and the piece pulses ("highlight"); off: back to rest ("RESET").
  void enable(bool enabled);
  bool is_enabled() const { return _enabled; }
  // Takes the target's placement at once.
  void move_to_step(LudoCell* cell);
  engine::Task<> move_to_step_async(LudoCell* cell);
  engine::Task<> move_along_cells_async(std::vector<LudoCell*> cells);
  // Puts the piece's centre at `p` (the board's frame).
  void set_centre(engine::Vector2 p);
  engine::Vector2 get_centre() const;
  bool is_hopping() const { return _hopping; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;
  // Starts the looping pulse of a choosable item (and returns it), or stops `running` and puts
  // the item back at rest.
  static engine::Ref<engine::Tween> highlight(engine::Control* item, bool on,
                                              engine::Ref<engine::Tween> running);
  // The piece's picture: a disc of `color` rimmed and marked with `icon`.
  static void draw_disc(engine::Canvas& canvas, engine::Vector2 centre, float radius,
                        engine::Color color, engine::Color icon);

 private:
  void _leave_cell();
  int _index;
  bool _enabled = false;
  bool _hopping = false;
  engine::Color _color;
  engine::Color _icon_color;
  engine::Ref<engine::Tween> _tween;
  engine::Ref<engine::Tween> _pulse;
};

}  // namespace app
