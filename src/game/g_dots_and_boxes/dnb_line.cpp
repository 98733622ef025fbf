/*
 * Builds a line as a bar that ignores the mouse itself and a wider child button whose presses are
 * passed on through `pressed`. Drawing, reverting and unfocusing all end in `_tween_async`, which
 * keeps the running tween in `_tween` and kills it before starting another, so two animations
 * never pull on the scale together. Colour lives in the self-modulate, not in the drawing.
 */
#include "game/g_dots_and_boxes/dnb_line.h"

#include "engine/render/canvas.h"
#include "game/g_dots_and_boxes/dnb_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/tween_manager.h"

namespace app {

namespace {

// Falls back to a default-built palette when there is no manager or no palette in force.
engine::Color color_4() {
  const PaletteManager* pm = PaletteManager::instance();
  const engine::Ref<Palette> palette = pm ? pm->get_palette_in_force() : engine::Ref<Palette>();
  return palette ? palette->color_4 : Palette().color_4;
}

}  // namespace

DnbLine::DnbLine(int dir) : Control(dir == V ? "VLine" : "HLine"), direction(dir) {
  set_mouse_filter(kMouseFilterIgnore);
  const engine::Vector2 size =
      dir == V ? engine::Vector2(THICKNESS, LENGTH) : engine::Vector2(LENGTH, THICKNESS);
  set_size(size);
  set_custom_minimum_size(size);
  // Scaling about the centre keeps the enlarged bar midway between its dots.
  set_pivot_offset(size / 2.0f);
  set_self_modulate(Palette().color_4);
  _oversized_button = add_new_child<engine::BaseButton>("Button");
  _oversized_button->set_play_click(false);
  const engine::Vector2 grow = dir == V ? engine::Vector2(REACH, 0) : engine::Vector2(0, REACH);
  // The button grows on both sides but only across the bar: a vertical line's is 16 + 2 × 22 = 60
  // wide and still 88 high.
  _oversized_button->set_position(-grow);
  _oversized_button->set_size(size + grow * 2.0f);
  _oversized_button->pressed.connect(this, [this] { pressed.emit(); });
}

DnbLine::~DnbLine() {
  if (_tween) _tween->kill();
  cancel_tasks();
}

engine::Task<> DnbLine::_tween_async(float scale, const engine::Color* color) {
  if (_tween) _tween->kill();
  _tween.reset();
  TweenManager* tm = TweenManager::instance();
  // With nothing to animate, the end state is set at once, so callers reach the same scale and
  // colour either way.
  if (!tm || !is_inside_tree() || tm->duration_of(anim_time) <= 0) {
    set_scale({scale, scale});
    if (color) set_self_modulate(*color);
    co_return;
  }
  engine::Ref<engine::Tween> tween = create_tween();
  _tween = tween;
  tween->set_parallel(true);
  tween->set_trans(engine::Transition::kBack)->set_ease(engine::EaseType::kOut);
  if (color)
    tween->tween_property(this, &engine::CanvasItem::get_self_modulate,
                          &engine::CanvasItem::set_self_modulate, *color,
                          tm->duration_of(anim_time));
  co_await tm->tween_property_async(tween, this, &engine::CanvasItem::get_scale,
                                    &engine::CanvasItem::set_scale, engine::Vector2(scale, scale),
                                    anim_time);
}

engine::Task<> DnbLine::set_player_async(int p) {
  player = p;
  // The tint changes at once; the null colour below leaves it out of the tween.
  set_self_modulate(DnbPlayerUtils::get_modulate(p));
  co_await _tween_async(zoom_scale, nullptr);
}

engine::Task<> DnbLine::revert_player_async() {
  player = Player::NONE;
  // Kept in this coroutine's frame, so the pointer stays valid until the awaited tween is done.
  const engine::Color c = color_4();
  co_await _tween_async(1.0f, &c);
}

engine::Task<> DnbLine::unfocus_async() {
  co_await _tween_async(1.0f, nullptr);
}

void DnbLine::_draw(engine::Canvas& canvas) {
  // A bar a little thinner than a dot, with round ends; white for the modulate to tint.
  const engine::Vector2 size = get_size();
  const float t = THICKNESS * 0.5f;
  const engine::Rect2 bar = direction == V ? engine::Rect2((size.x - t) / 2, 0, t, size.y)
                                           : engine::Rect2(0, (size.y - t) / 2, size.x, t);
  canvas.draw_rect(bar, engine::colors::kWhite, true);
}

}  // namespace app
