/*
 * Puts together one dot cell and animates its box when the owner changes. The constructor builds
 * all parts, set_cell gives the cell and its lines their place, and _ready then hides the parts
 * that the board's edge cuts off, so place and board size must be known by then. Presses and owner
 * changes leave the cell as signals.
 */
#include "game/g_dots_and_boxes/dnb_cell.h"

#include <memory>

#include "engine/render/canvas.h"
#include "game/g_dots_and_boxes/dnb_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

namespace {

// A disc filling the control (the dot), white for the palette to tint.
class Disc : public engine::Control {
 public:
  explicit Disc(std::string name) : Control(std::move(name)) {
    set_mouse_filter(kMouseFilterIgnore);
  }
  void _draw(engine::Canvas& canvas) override {
    const engine::Vector2 size = get_size();
    canvas.draw_circle(size / 2.0f, std::min(size.x, size.y) / 2, engine::colors::kWhite, true, -1,
                       true);
  }
};

// The box fill: a square with a margin, white for the owner's colour to tint.
class Fill : public engine::Control {
 public:
  Fill() : Control("Fill") { set_mouse_filter(kMouseFilterIgnore); }
  void _draw(engine::Canvas& canvas) override {
    canvas.draw_rect(engine::Rect2({0, 0}, get_size()), engine::colors::kWhite, true);
  }
};

constexpr float kFillMargin = 6;

}  // namespace

DnbCell::DnbCell() : GridContainer("DnbCell") {
  set_mouse_filter(kMouseFilterIgnore);
  add_theme_constant_override("h_separation", 0);
  add_theme_constant_override("v_separation", 0);
  // The order of the children is the layout: the grid fills its two columns row by row, dot and
  // right line first, then lower line and box.
  _dot = add_child(std::make_unique<Disc>("Dot"));
  _dot->set_custom_minimum_size({DOT, DOT});
  hline = add_child(std::make_unique<DnbLine>(DnbLine::H));
  vline = add_child(std::make_unique<DnbLine>(DnbLine::V));
  // The grid lays out its direct children itself, so the fill sits inside a plain holder, where
  // its margin and scale stay its own.
  _fill_holder = add_new_child<engine::Control>("FillHolder");
  _fill_holder->set_mouse_filter(kMouseFilterIgnore);
  _fill_holder->set_custom_minimum_size({BOX, BOX});
  _fill = _fill_holder->add_child(std::make_unique<Fill>());
  const float side = BOX - 2 * kFillMargin;
  _fill->set_position({kFillMargin, kFillMargin});
  _fill->set_size({side, side});
  // The pivot in the middle makes the fill grow from its centre; scale 0 is the look of an unowned
  // box.
  _fill->set_pivot_offset({side / 2, side / 2});
  _fill->set_scale({0, 0});
  for (DnbLine* l : {hline, vline})
    l->pressed.connect(this, [this, l] {
      if (l->player == Player::NONE) line_selected.emit(l);
    });
  const Palette defaults;
  _dot->set_self_modulate(defaults.color_4);
}

DnbCell::~DnbCell() {
  // The tween writes to the fill, so it must stop before the cell goes.
  if (_tween) _tween->kill();
  cancel_tasks();
}

void DnbCell::set_cell(int r, int c) {
  row = hline->row = vline->row = r;
  col = hline->col = vline->col = c;
  set_name("Cell_" + std::to_string(r) + "_" + std::to_string(c));
}

// With 5 × 5 boxes, a cell in column 5 shows its dot above its lower line in one column, a cell in
// row 5 shows its dot beside its right line, and the corner (5, 5) shows the dot alone.
void DnbCell::_ready() {
  const bool right = col < col_count;
  const bool below = row < row_count;
  hline->set_visible(right);
  vline->set_visible(below);
  _fill_holder->set_visible(right && below);
  set_columns(right ? 2 : 1);
}

engine::Task<> DnbCell::play_async(int p, int direction) {
  co_await line(direction)->set_player_async(p);
}

engine::Task<> DnbCell::revert_async(int direction) {
  co_await line(direction)->revert_player_async();
}

engine::Task<> DnbCell::set_player_async(int p) {
  if (p == player) co_return;
  const int from = player;
  // Set before the animation, so a repeated call for the same owner returns at once and readers
  // see the new owner while the fill still moves.
  player = p;
  _fill->set_self_modulate(DnbPlayerUtils::get_modulate(p));
  const float to = p == Player::NONE ? 0.0f : 1.0f;
  // An earlier tween still running would write the same scale as the new one.
  if (_tween) _tween->kill();
  _tween.reset();
  TweenManager* tm = TweenManager::instance();
  // With no tween manager, outside a tree or with a duration of zero, the fill jumps to its final
  // scale, and player_changed still follows.
  if (!tm || !is_inside_tree() || tm->duration_of(tween_time) <= 0) {
    _fill->set_scale({to, to});
  } else {
    _tween = create_tween();
    _tween->set_trans(engine::Transition::kBack)->set_ease(engine::EaseType::kOut);
    co_await tm->tween_property_async(_tween, _fill, &engine::CanvasItem::get_scale,
                                      &engine::CanvasItem::set_scale, engine::Vector2(to, to),
                                      tween_time);
  }
  // The old owner was saved because `player` already holds the new one; the board needs both to
  // move the point from one seat to the other.
  player_changed.emit(this, from, p);
}

void DnbCell::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _dot->set_self_modulate(palette->color_4);
  // Drawn lines are skipped, so that a new palette does not paint them as undrawn.
  for (DnbLine* l : {hline, vline})
    if (l->player == Player::NONE) l->set_self_modulate(palette->color_4);
}

}  // namespace app
