/*
 * Runs a toast's life from one coroutine: _ready sets the text and starts it, and it then waits
 * for the layout, grows the panel from scale zero, holds it, shrinks it and frees the node. The
 * constructor styles the panel with a default-built palette, so it has colours before
 * apply_palette recolours the same style box and label.
 */
#include "global/gui/toast.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/util/tween.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Vector2;

namespace {
// Longer messages wrap at this width.
constexpr float kMaxTextWidth = 560;
// Where toasts rest: centred, a little below the middle of the screen.
constexpr float kRestAnchorY = 0.78f;
}  // namespace

Toast::Toast() : PanelContainer("Toast") {
  set_process_mode(engine::ProcessMode::kAlways);
  set_mouse_filter(kMouseFilterIgnore);
  const Palette defaults;
  _style = gui_style::rounded(defaults.text_color, 999, 0);
  _style->set_content_margin(engine::kSideLeft, 36);
  _style->set_content_margin(engine::kSideRight, 36);
  _style->set_content_margin(engine::kSideTop, 18);
  _style->set_content_margin(engine::kSideBottom, 18);
  _style->set_shadow_color({0, 0, 0, 0.3f});
  _style->set_shadow_size(10);
  _style->set_shadow_offset({0, 4});
  add_theme_stylebox_override("panel", _style);

  _label = add_new_child<engine::Label>("Label");
  _label->set_mouse_filter(kMouseFilterIgnore);
  _label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _label->add_theme_color_override("font_color", defaults.background_color);

  // Left and right share one anchor, as do top and bottom, so the rectangle starts with no size of
  // its own. Growing in both directions then keeps it centred on that point for a message of any
  // length.
  set_anchor_and_offset(engine::kSideLeft, 0.5f, 0);
  set_anchor_and_offset(engine::kSideRight, 0.5f, 0);
  set_anchor_and_offset(engine::kSideTop, kRestAnchorY, 0);
  set_anchor_and_offset(engine::kSideBottom, kRestAnchorY, 0);
  set_h_grow_direction(engine::GrowDirection::kBoth);
  set_v_grow_direction(engine::GrowDirection::kBoth);
}

void Toast::_enter_tree() {
  // Zero scale keeps the toast unseen during the frames _live_async spends waiting for the layout.
  set_scale({0, 0});
}

void Toast::_ready() {
  _label->set_text(message);
  // The width is measured before wrapping is turned on: a 300-wide message keeps its own width,
  // while a 700-wide one is wrapped at 560.
  if (_label->get_combined_minimum_size().x > kMaxTextWidth) {
    _label->set_autowrap(true);
    _label->set_custom_minimum_size({kMaxTextWidth, 0});
  }
  _live_async().detach();
}

engine::Task<> Toast::_live_async() {
  engine::SceneTree* tree = get_tree();
  // Two frames for the layout, so the pivot is the centre of the final size.
  co_await tree->process_frame;
  co_await tree->process_frame;
  set_pivot_offset(get_size() / 2.0f);
  // Applied only after the layout frames, when the position to add to is known.
  set_position(get_position() + offset);

  engine::Ref<engine::Tween> grow = create_tween();
  grow->set_pause_mode(engine::TweenPauseMode::kProcess);
  grow->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2(1, 1),
                       TWEEN_TIME)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  co_await grow;

  // A NaN, infinite, zero or negative duration becomes 0, which skips the timer, so the shrink
  // follows the growth directly.
  const double stay = std::isfinite(duration) && duration > 0 ? duration : 0.0;
  if (stay > 0) co_await tree->create_timer(stay);

  engine::Ref<engine::Tween> shrink = create_tween();
  shrink->set_pause_mode(engine::TweenPauseMode::kProcess);
  shrink
      ->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2(0, 0),
                       TWEEN_TIME)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kIn);
  co_await shrink;
  queue_free();
}

void Toast::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette leaves the current colours in place.
  if (!palette) return;
  _style->set_bg_color(palette->text_color);
  _label->add_theme_color_override("font_color", palette->background_color);
  queue_redraw();
}

}  // namespace app
