/*
 * Moves a piece between cells and paints it. move_to_step places it at once, while
 * move_to_step_async flies it there with a tween; both release the old cell early and join the new
 * one only when the piece is in place. During a flight current_cell already names the target,
 * though that cell does not hold the piece yet. The pulse from highlight writes the same scale as
 * a hop, so both kinds of move stop it before they start.
 */
#include "game/g_ludo/ludo_piece.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/util/easing.h"
#include "game/g_ludo/ludo_cell.h"
#include "game/g_ludo/ludo_draw.h"
#include "game/g_ludo/ludo_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

LudoPiece::LudoPiece(int p, int index)
    : Control("Piece" + std::to_string(index)), player(p), _index(index) {
  set_mouse_filter(kMouseFilterIgnore);
  set_size({SIZE, SIZE});
  // The pivot is the middle, so scaling and turning leave the centre used by set_centre where it
  // is.
  set_pivot_offset({SIZE / 2, SIZE / 2});
  _button = add_new_child<engine::BaseButton>("Button");
  _button->set_play_click(false);
  // A little larger than the disc: pieces are small targets for a finger.
  _button->set_position({-6, -6});
  // With SIZE 32 the button is 44 across, 6 more on each side.
  _button->set_size({SIZE + 12, SIZE + 12});
  _button->set_disabled(true);
  _button->pressed.connect(this, [this] { pressed.emit(this); });
  // Gives the piece colours to draw with until another palette is applied. It reads player, which
  // is set by now.
  apply_palette(engine::make_ref<Palette>());
}

// The hop tween's callback uses this piece, so it must not run on after it.
LudoPiece::~LudoPiece() {
  if (_tween) _tween->kill();
  if (_pulse) _pulse->kill();
  cancel_tasks();
}

void LudoPiece::enable(bool enabled) {
  _enabled = enabled;
  _button->set_disabled(!enabled);
  _pulse = highlight(this, enabled, _pulse);
  queue_redraw();
}

// Callers keep the result and pass it back as `running` next time; null means that nothing pulses.
engine::Ref<engine::Tween> LudoPiece::highlight(engine::Control* item, bool on,
                                                engine::Ref<engine::Tween> running) {
  // Killed before the scale is reset, or the old pulse would go on changing it.
  if (running) running->kill();
  item->set_scale({1, 1});
  const double half = TweenManager::scaled(0.35);
  // Without animations the pulse would have no length: the item just stays at rest.
  if (!on || half <= 0 || !item->is_inside_tree()) return nullptr;
  engine::Ref<engine::Tween> tw = item->create_tween();
  tw->set_loops(0);
  tw->tween_property(item, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2(1.12f, 1.12f), half)
      .set_trans(engine::Transition::kSine)
      .set_ease(engine::EaseType::kInOut);
  tw->tween_property(item, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2(1, 1), half)
      .set_trans(engine::Transition::kSine)
      .set_ease(engine::EaseType::kInOut);
  return tw;
}

void LudoPiece::set_centre(engine::Vector2 p) {
  set_position(p - engine::Vector2(SIZE / 2, SIZE / 2));
}

engine::Vector2 LudoPiece::get_centre() const {
  return get_position() + engine::Vector2(SIZE / 2, SIZE / 2);
}

void LudoPiece::_leave_cell() {
  if (current_cell) current_cell->release_piece(this);
}

void LudoPiece::move_to_step(LudoCell* cell) {
  if (_tween) _tween->kill();
  _pulse = highlight(this, false, _pulse);
  _hopping = false;
  _leave_cell();
  current_cell = cell;
  // A null cell takes the piece off its old cell and leaves its placement as it was.
  if (!cell) return;
  set_centre(cell->centre());
  set_rotation(cell->get_rotation());
  set_scale({1, 1});
  // Joining comes last: outside a tree the cell arranges its row at once, and a later set_centre
  // would undo the offset.
  cell->accept_piece(this);
}

engine::Task<> LudoPiece::move_to_step_async(LudoCell* cell) {
  if (!cell) co_return;
  _pulse = highlight(this, false, _pulse);
  _leave_cell();
  current_cell = cell;
  _hopping = true;
  set_z_index(1);
  move_to_front();
  const engine::Vector2 from = get_centre();
  const engine::Vector2 to = cell->centre();
  const float r0 = get_rotation();
  // The shorter way round.
  const float turn = std::remainder(cell->get_rotation() - r0, float(2 * M_PI));
  // At speed 250 a hop of 100 units takes 0.4 seconds before scaling.
  const double duration = TweenManager::scaled(double((to - from).length() / speed));
  if (duration > 0 && is_inside_tree()) {
    if (_tween) _tween->kill();
    _tween = create_tween();
    const float zoom = zoom_scale;
    _tween->tween_method(
        [this, from, to, r0, turn, zoom](float t) {
          const float e =
              float(engine::ease(engine::Transition::kExpo, engine::EaseType::kInOut, t));
          set_centre(from + (to - from) * e);
          set_rotation(r0 + turn * e);
          // s rises from 0 to 1 and falls back. At t = 0.25 it is 0.875, so a zoom of 1.5 gives
          // scale 1.4375; at t = 0.5 the scale is the full 1.5.
          const float s =
              t < 0.5f
                  ? float(engine::ease(engine::Transition::kCubic, engine::EaseType::kOut, 2 * t))
                  : 1 - float(engine::ease(engine::Transition::kCubic, engine::EaseType::kIn,
                                           2 * t - 1));
          set_scale(engine::Vector2(1, 1) * (1 + (zoom - 1) * s));
        },
        0.0f, 1.0f, duration);
    co_await _tween;
  }
  // This is the whole move when no tween ran, and otherwise fixes the exact end placement.
  set_centre(to);
  set_rotation(cell->get_rotation());
  set_scale({1, 1});
  // Cleared before accept_piece, since arrange passes over a piece that is hopping.
  _hopping = false;
  set_z_index(0);
  cell->accept_piece(this);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::POP);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  moved.emit(this);
}

// The list is taken by value so that the coroutine owns it while it is suspended between hops.
engine::Task<> LudoPiece::move_along_cells_async(std::vector<LudoCell*> cells) {
  for (LudoCell* cell : cells) co_await move_to_step_async(cell);
}

void LudoPiece::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _color = LudoPlayerUtils::get_modulate(*palette, player);
  _icon_color = palette->icon_color;
  queue_redraw();
}

void LudoPiece::_draw(engine::Canvas& canvas) {
  const engine::Vector2 c{SIZE / 2, SIZE / 2};
  // The halo has radius 22 and is drawn first, so the disc of radius 16 leaves only its outer part
  // visible.
  if (_enabled) ludo_draw::disc(canvas, c, SIZE / 2 + 6, _color, 3, _icon_color);
  draw_disc(canvas, c, SIZE / 2, _color, _icon_color);
}

void LudoPiece::draw_disc(engine::Canvas& canvas, engine::Vector2 c, float radius,
                          engine::Color color, engine::Color icon) {
  // Widths and offsets are given for a radius of 15 and scale with it.
  const float k = radius / 15;
  // A shadow lifts the piece off the board's cells.
  ludo_draw::disc(canvas, c + engine::Vector2(0, 2.5f * k), radius + 1.5f * k,
                  engine::Color(0, 0, 0, 0.45f));
  ludo_draw::disc(canvas, c, radius, color, 2.5f * k, icon);
  ludo_draw::disc(canvas, c, radius / 2 + 1.25f * k, color, 2.5f * k, icon);
  ludo_draw::disc(canvas, c, 2.5f * k, icon);
}

}  // namespace app
