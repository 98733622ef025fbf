/*
 * Draws one cover, animates its size and tells a tap from a flag drag. A drag moves the flag's
 * opacity, and the release either settles the flag and signals it or restores the former picture.
 * The cover changes itself first and then signals, so whoever holds the rules can still overrule
 * it through set_has_flag. The dragging mark outlives the release by a moment, to keep the same
 * gesture from also opening the cell.
 */
#include "game/g_minesweeper/ms_button.h"

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Task;

namespace {
constexpr float kCorner = 8;
constexpr int kPictureSize = 96;
}  // namespace

const engine::Ref<engine::Texture>& ms_flag_texture() {
  // A local static: the picture is rasterised on the first call, at twice the cover's side of 48,
  // and later calls share it.
  static engine::Ref<engine::Texture> t = engine::Texture::load_svg(
      engine::globalize_path("res://game/g_minesweeper/flag.svg"), kPictureSize, kPictureSize);
  return t;
}

const engine::Ref<engine::Texture>& ms_mine_texture() {
  static engine::Ref<engine::Texture> t = engine::Texture::load_svg(
      engine::globalize_path("res://game/g_minesweeper/mine.svg"), kPictureSize, kPictureSize);
  return t;
}

MsButton::MsButton(int r, int c)
    : BaseButton("Cover_" + std::to_string(r) + "_" + std::to_string(c)), row(r), col(c) {
  set_play_click(false);
  set_size({SIZE, SIZE});
  set_pivot_offset({SIZE / 2, SIZE / 2});
  const Palette defaults;
  _flag_color = defaults.icon_color;
  _box = engine::make_ref<engine::StyleBoxFlat>();
  _box->set_corner_radius_all(kCorner);
  _box->set_bg_color(defaults.color_3);
  pressed.connect(this, [this] {
    // A release that ends a drag may also count as a press; the mark, still set then, keeps it
    // from opening the cell.
    if (_has_flag || _dragging) return;
    cover_pressed.emit(this);
  });
}

MsButton::~MsButton() {
  cancel_tasks();
}

void MsButton::set_ratio(float ratio) {
  _ratio = std::clamp(ratio, 0.0f, 1.0f);
  set_scale({_ratio, _ratio});
  // A flat cover takes no touch: the tile below gets it.
  set_mouse_filter(_ratio > 0 ? kMouseFilterStop : kMouseFilterIgnore);
}

// Emits no signal, so a listener of flagged can call it to correct the cover without starting a
// loop.
void MsButton::set_has_flag(bool flag) {
  _has_flag = flag;
  _set_flag_opacity(flag ? 1.0f : 0.0f);
}

void MsButton::_set_flag_opacity(float opacity) {
  if (opacity == _flag_opacity) return;
  _flag_opacity = opacity;
  queue_redraw();
}

Task<> MsButton::grow_async() {
  return _resize_async(1);
}

Task<> MsButton::shrink_async() {
  return _resize_async(0);
}

Task<> MsButton::_resize_async(float to) {
  if (_ratio == to) co_return;
  TweenManager* tm = TweenManager::instance();
  // Without a tween service or a tree nothing could drive the animation, so the target is set
  // directly.
  if (!tm || !is_inside_tree()) {
    set_ratio(to);
    co_return;
  }
  engine::Ref<engine::Tween> tw = create_tween();
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kOut);
  co_await tm->tween_property_async(tw, this, &MsButton::get_ratio, &MsButton::set_ratio, to,
                                    anim_time);
  // Lands exactly on the target, whatever value the tween set last.
  set_ratio(to);
}

void MsButton::_gui_input(engine::InputEvent& event) {
  // One frame after every input event the dragging mark goes.
  _clear_countdown = 2;
  set_process(true);
  if (auto* drag = event.as<engine::InputEventScreenDrag>()) {
    if (drag->index == 0 && !is_disabled()) {
      if (!_gesture && drag->relative.length() >= 1) _gesture = true;
      if (_gesture) {
        _dragging = true;
        // Measured from the cover's top edge: at y = 50 a new flag shows at 50 / 200 = 0.25 and an
        // existing one has faded to 0.75. Upward positions clamp to no change.
        const float y = drag->position.y / MAX_DRAG_DIST;
        _set_flag_opacity(_has_flag ? std::clamp(1 - y, 0.0f, 1.0f) : std::clamp(y, 0.0f, 1.0f));
      }
    }
  } else if (auto* touch = event.as<engine::InputEventScreenTouch>()) {
    if (touch->index == 0 && !touch->pressed && _gesture) {
      _gesture = false;
      const bool outside = !engine::Rect2({}, get_size()).has_point(touch->position);
      if (!_has_flag) {
        // Both conditions count: a release inside the cover cancels, and so does one above it,
        // where the opacity is 0. A release to the side at y = 24 has opacity 0.12 and sets the
        // flag.
        if (_flag_opacity > 0 && outside && !is_disabled()) {
          set_has_flag(true);
          flagged.emit(this, true);
        } else {
          _set_flag_opacity(0);
        }
      } else {
        if (_flag_opacity < 1 && outside && !is_disabled()) {
          set_has_flag(false);
          flagged.emit(this, false);
        } else {
          _set_flag_opacity(1);
        }
      }
    } else if (touch->index == 0 && touch->pressed) {
      // A new touch starts without a gesture, even if the last one never saw its release.
      _gesture = false;
    }
  }
  // Comes last, so that a press the base reports for this event already finds _dragging up to
  // date.
  BaseButton::_gui_input(event);
}

void MsButton::_process(double) {
  // From 2 the first frame leaves 1 and the second reaches 0. Each further input event starts the
  // count again, and processing stops once it has run out.
  if (_clear_countdown > 0 && --_clear_countdown == 0) {
    _dragging = false;
    set_process(false);
  }
}

void MsButton::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _box->set_bg_color(palette->color_3);
  _flag_color = palette->icon_color;
  queue_redraw();
}

void MsButton::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(*_box, engine::Rect2({}, get_size()));
  if (_flag_opacity <= 0) return;
  if (engine::Texture* flag = ms_flag_texture().get()) {
    const float inset = SIZE * 0.15f;
    engine::Color c = _flag_color;
    // The fade multiplies the palette's own alpha instead of replacing it.
    c.a *= _flag_opacity;
    canvas.draw_texture_rect(flag, engine::Rect2(inset, inset, SIZE - 2 * inset, SIZE - 2 * inset),
                             false, c);
  }
}

}  // namespace app
