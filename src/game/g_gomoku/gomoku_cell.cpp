/*
 * Draws one board cell and animates its stone. The stone stays a child node for the cell's whole
 * life and is shown or hidden by its scale, from 0 to 1. player changes at once while the scale
 * follows through a single tween, so a press is judged by the new state even during an animation.
 */
#include "game/g_gomoku/gomoku_cell.h"

#include <memory>

#include "engine/render/canvas.h"
#include "game/g_gomoku/gomoku_player_utils.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

namespace {

constexpr float kGap = 2;

// The stone: a disc filling the control, white for the cell to tint.
class Stone : public engine::Control {
 public:
  // The disc must not catch the mouse, and being white it takes on exactly the colour set as its
  // self-modulate.
  Stone() : Control("Fill") { set_mouse_filter(kMouseFilterIgnore); }
  void _draw(engine::Canvas& canvas) override {
    const engine::Vector2 size = get_size();
    canvas.draw_circle(size / 2.0f, std::min(size.x, size.y) / 2, engine::colors::kWhite, true, -1,
                       true);
  }
};

}  // namespace

GomokuCell::GomokuCell(int r, int c)
    : Control("Cell_" + std::to_string(r) + "_" + std::to_string(c)), row(r), col(c) {
  set_mouse_filter(kMouseFilterIgnore);
  set_size({SIZE, SIZE});
  set_custom_minimum_size({SIZE, SIZE});
  const Palette defaults;
  _box = engine::make_ref<engine::StyleBoxFlat>();
  _box->set_corner_radius_all(8);
  _box->set_bg_color(Palette::modulate_towards(defaults.color_4));
  _box->set_border_color(defaults.color_4);
  _box->set_border_width_all(2);

  // 52 × 0.76 gives a disc 39.52 wide with a margin of 6.24 on each side. The pivot in its middle
  // makes it grow from the centre.
  const float stone = SIZE * STONE_RATIO;
  auto fill = std::make_unique<Stone>();
  _fill = add_child(std::move(fill));
  _fill->set_position({(SIZE - stone) / 2, (SIZE - stone) / 2});
  _fill->set_size({stone, stone});
  _fill->set_pivot_offset({stone / 2, stone / 2});
  _fill->set_scale({0, 0});

  // Added after the stone, the button lies above it and covers the full cell, including the gap
  // around the drawn box.
  _button = add_new_child<engine::BaseButton>("Button");
  _button->set_play_click(false);
  _button->set_position({0, 0});
  _button->set_size({SIZE, SIZE});
  _button->pressed.connect(this, [this] {
    if (player == Player::NONE) pressed.emit(this);
  });
}

GomokuCell::~GomokuCell() {
  // The tween works on _fill, so it is stopped before the children go.
  if (_tween) _tween->kill();
  cancel_tasks();
}

engine::Task<> GomokuCell::_scale_to_async(float to, engine::Transition trans) {
  if (_tween) _tween->kill();
  TweenManager* tm = TweenManager::instance();
  // Without a manager, outside the tree or with a duration of zero, the scale is set directly and
  // the awaiting caller goes on without a wait.
  if (!tm || !is_inside_tree() || tm->duration_of(fill_time) <= 0) {
    _tween.reset();
    _fill->set_scale({to, to});
    co_return;
  }
  _tween = create_tween();
  _tween->set_trans(trans)->set_ease(engine::EaseType::kOut);
  co_await tm->tween_property_async(_tween, _fill, &engine::CanvasItem::get_scale,
                                    &engine::CanvasItem::set_scale, engine::Vector2(to, to),
                                    fill_time);
}

engine::Task<> GomokuCell::set_player_async(int p) {
  player = p;
  _fill->set_self_modulate(GomokuPlayerUtils::get_modulate(p));
  co_await _scale_to_async(p == Player::NONE ? 0.0f : 1.0f, engine::Transition::kBack);
  // Emitted after the scaling, so listeners hear of the change later than player shows it.
  player_changed.emit(this, p);
}

void GomokuCell::reset() {
  if (_tween) _tween->kill();
  _tween.reset();
  player = Player::NONE;
  _fill->set_scale({0, 0});
}

engine::Task<> GomokuCell::reset_async() {
  if (player == Player::NONE) co_return;
  // The tint is left alone, so the stone shrinks away in its seat's colour.
  player = Player::NONE;
  co_await _scale_to_async(0.0f, engine::Transition::kCubic);
}

void GomokuCell::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _box->set_border_color(palette->color_4);
  _box->set_bg_color(Palette::modulate_towards(palette->color_4));
  // The style box is changed in place, so the redraw has to be asked for.
  queue_redraw();
}

void GomokuCell::_draw(engine::Canvas& canvas) {
  // The box is 48 wide inside the 52 of the cell, which leaves 4 between neighbouring boxes.
  canvas.draw_style_box(*_box, engine::Rect2(kGap, kGap, SIZE - 2 * kGap, SIZE - 2 * kGap));
}

}  // namespace app
