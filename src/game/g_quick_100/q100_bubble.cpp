/*
 * Draws a numbered circle and animates it through a single tween slot. Growing in, blinking and
 * popping all drive the scale, so each kills the running tween before it starts its own. The blink
 * and the pop are coroutines that wait on their own reference to the tween, which lets them end
 * properly when another animation replaces it or the bubble is freed. A tint reaches both style
 * boxes and the label's outline through set_tint.
 */
#include "game/g_quick_100/q100_bubble.h"

#include "engine/core/scene_tree.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::CanvasItem;
using engine::Vector2;

Q100Bubble::Q100Bubble() : Button("Q100Bubble") {
  // A radius of half the side turns the square box into a circle, matching the round hit area.
  _normal = gui_style::rounded(_tint, SIZE / 2, 0);
  _pressed = gui_style::rounded(_tint, SIZE / 2, 0);
  add_theme_stylebox_override("normal", _normal);
  // Hover shares the normal box, so one recolouring covers both states and hovering changes
  // nothing visibly.
  add_theme_stylebox_override("hover", _normal);
  add_theme_stylebox_override("pressed", _pressed);
  add_theme_stylebox_override("hover_pressed", _pressed);
  add_theme_stylebox_override("focus", gui_style::no_focus());
  set_size({SIZE, SIZE});
  // Scaling happens about the pivot; without this the bubble would grow and shrink towards its
  // top-left corner.
  set_pivot_offset({SIZE / 2, SIZE / 2});
  _label = add_new_child<engine::Label>("Label");
  _label->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  // The label covers the whole button, so it must let presses through to it.
  _label->set_mouse_filter(kMouseFilterIgnore);
  _label->add_theme_font_size_override("font_size", FONT_SIZE);
  _label->add_theme_constant_override("outline_size", OUTLINE_SIZE);
  // Run last, since it writes to both boxes and the label, which must exist by then.
  set_tint(_tint);
}

Q100Bubble::~Q100Bubble() {
  cancel_tasks();
}

void Q100Bubble::set_value(int value) {
  _value = value;
  const std::string text = std::to_string(value);
  set_name("Q100Bubble" + text);
  _label->set_text(text);
}

void Q100Bubble::set_tint(engine::Color tint) {
  _tint = tint;
  _normal->set_bg_color(tint);
  _pressed->set_bg_color(Palette::modulate_against(tint));
  _label->add_theme_color_override("font_outline_color", tint);
  queue_redraw();
}

void Q100Bubble::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _label->add_theme_color_override("font_color", palette->text_color);
  // The remainder keeps the index within the four accents: 5 picks the same colour as 1.
  set_tint(palette->colors()[size_t(color_index) % 4]);
}

bool Q100Bubble::_has_point(Vector2 local) const {
  const Vector2 size = get_size();
  const Vector2 d{local.x - size.x / 2, local.y - size.y / 2};
  const float r = size.x / 2;
  // At 76 wide the radius is 38: the corner (0, 0) gives 2888 against 1444 and misses, while the
  // middle of a side gives exactly 1444 and still counts.
  return d.x * d.x + d.y * d.y <= r * r;
}

void Q100Bubble::_kill_tween() {
  if (_tween) _tween->kill();
  _tween = nullptr;
}

void Q100Bubble::appear(double time) {
  _kill_tween();
  set_scale({0, 0});
  _tween = create_tween();
  _tween
      ->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2{1, 1},
                       TweenManager::scaled(time))
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
}

bool Q100Bubble::is_appearing() const {
  // True for whichever tween holds the slot, a blink or a pop included, so it tells growing in
  // apart only while neither has been started.
  return _tween && _tween->is_running();
}

engine::Task<> Q100Bubble::blink_async() {
  _kill_tween();
  const float big = float(blink_scale);
  // The local reference keeps this tween alive for the wait even after _tween has been replaced.
  engine::Ref<engine::Tween> tw = create_tween();
  _tween = tw;
  tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2{big, big},
                     TweenManager::scaled(blink_time))
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2{1, 1},
                     TweenManager::scaled(blink_time))
      .set_trans(engine::Transition::kBounce)
      .set_ease(engine::EaseType::kOut);
  co_await _wait(tw);
}

engine::Task<> Q100Bubble::pop_async() {
  // A bubble tapped in the middle of a blink shrinks from the scale it has reached.
  _kill_tween();
  // A popping bubble takes no more presses, and those beneath it can be reached at once.
  set_mouse_filter(kMouseFilterIgnore);
  engine::Ref<engine::Tween> tw = create_tween();
  _tween = tw;
  const double t = TweenManager::scaled(pop_time);
  // Fades the modulate rather than the tint, so the number and its outline vanish along with the
  // circle.
  engine::Color clear = get_modulate();
  clear.a = 0;
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kOut);
  tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, Vector2{0, 0}, t);
  tw->parallel()->tween_property(this, &CanvasItem::get_modulate, &CanvasItem::set_modulate, clear,
                                 t);
  // Runs after the parallel shrink and fade have both ended. The weak reference covers a bubble
  // freed earlier, for example by a restart.
  tw->tween_callback([alive = engine::Weak<Q100Bubble>(this)] {
    if (Q100Bubble* b = alive.get()) b->queue_free();
  });
  co_await _wait(tw);
}

// Polls instead of awaiting the tween: a blink killed by a pop would never resume its waiter.
// Touches nothing of the bubble, which may be gone by then.
engine::Task<> Q100Bubble::_wait(engine::Ref<engine::Tween> tween) {
  // Fetched before the first wait, because the loop must not reach through the bubble afterwards.
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  while (tween->is_running()) co_await tree->process_frame;
}

}  // namespace app
