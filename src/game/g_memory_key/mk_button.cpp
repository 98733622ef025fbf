/*
 * Draws a key and the light that crosses it, and plays its note. A press, or a caller awaiting
 * bling_async, starts a tween that moves the material's "Position"; each step queues a redraw of
 * the flash, whose _draw hands an inset rect to the material. Each key has its own material, so
 * flashes on different keys do not disturb one another.
 */
#include "game/g_memory_key/mk_button.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;

bool MKSweepMaterial::draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                                engine::Color modulate) {
  const float band = rect.size.x * 0.45f;
  const float t = float(std::clamp(get_float("Position"), 0.0, 1.0));
  // For a width of 100 the band is 45 and its centre runs from −22.5 to 122.5, so at 0 and at 1
  // every strip is cut away and nothing shows.
  const float centre = rect.position.x - band / 2 + t * (rect.size.x + band);
  // Three strips, brightest in the middle, cut to the key.
  const float widths[] = {band, band * 0.6f, band * 0.25f};
  const float alphas[] = {0.25f, 0.3f, 0.35f};
  for (int i = 0; i < 3; ++i) {
    const float left = std::max(rect.position.x, centre - widths[i] / 2);
    const float right = std::min(rect.position.x + rect.size.x, centre + widths[i] / 2);
    if (right <= left) continue;
    engine::Color c = modulate;
    c.a *= alphas[i];
    canvas.draw_rect({{left, rect.position.y}, {right - left, rect.size.y}}, c);
  }
  return true;
}

MKFlash::MKFlash() : Control("Flash") {
  set_mouse_filter(kMouseFilterIgnore);
  set_material(std::make_shared<MKSweepMaterial>());
}

void MKFlash::_draw(engine::Canvas& canvas) {
  // Inset so the light stays inside the key's rounded corners.
  constexpr float kInset = 10;
  const engine::Vector2 size = get_size();
  if (const auto& m = get_material())
    m->draw_rect(canvas, {{kInset, kInset}, {size.x - 2 * kInset, size.y - 2 * kInset}},
                 engine::Color{1, 1, 1, 1});
}

MKButton::MKButton(int i) : Button("MKButton" + std::to_string(i)), index(i) {
  _note = "mk_note_" + std::to_string(i + 1);
  // Normal, hover and disabled share this one box, so a key looks the same while playback has it
  // disabled, and set_color recolours all three by changing it.
  _normal = gui_style::rounded(_color, 20, 4);
  _pressed = gui_style::rounded(_color, 20, 4);
  for (const char* state : {"normal", "hover", "disabled"})
    add_theme_stylebox_override(state, _normal);
  add_theme_stylebox_override("pressed", _pressed);
  add_theme_stylebox_override("hover_pressed", _pressed);
  add_theme_stylebox_override("focus", gui_style::no_focus());
  set_clip_contents(true);
  flash = add_new_child<MKFlash>();
  flash->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  flash->set_position({0, 0});
  pressed.connect(this, [this] { bling_async().detach(); });
}

MKButton::~MKButton() {
  cancel_tasks();
}

void MKButton::set_color(engine::Color color) {
  _color = color;
  _normal->set_bg_color(color);
  _pressed->set_bg_color(Palette::modulate_against(color));
  queue_redraw();
}

double MKButton::flash_position() const {
  return flash->get_material()->get_float("Position");
}

void MKButton::_set_position(double position) {
  flash->get_material()->set_shader_parameter("Position", position);
  flash->queue_redraw();
}

Task<> MKButton::bling_async() {
  // Ends the earlier flash so that two tweens do not drive the same position; the coroutine
  // waiting on it then sees it stopped and returns.
  if (_flash_tween) _flash_tween->kill();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(_note);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  // A killed flash may have left the band part-way across.
  _set_position(0);
  engine::Ref<engine::Tween> tw = create_tween();
  // The band speeds up to the middle and slows down from there; by default each half takes 0.25
  // seconds.
  tw->tween_method(this, &MKButton::_set_position, 0.0, 0.5, _bling_time)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kIn);
  tw->tween_method(this, &MKButton::_set_position, 0.5, 1.0, HALF_FLASH)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  // Kept so that the next call can kill it; the loop below watches the local tw because the member
  // may hold a later flash by then.
  _flash_tween = tw;
  // Polled rather than awaited: a flash cut by the next one never finishes.
  engine::SceneTree* tree = get_tree();
  while (tree && tw->is_running()) co_await tree->process_frame;
}

void MKButton::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) flash->set_self_modulate(palette->icon_color);
}

}  // namespace app
