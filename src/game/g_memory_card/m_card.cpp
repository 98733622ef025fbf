#include "game/g_memory_card/m_card.h"

#include <cmath>

#include "engine/input/input_event.h"
#include "engine/scene2d/viewport.h"
#include "engine/util/tween.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;

namespace {
constexpr float kRadius = 12;
}

MCard::MCard() : Control("MCard") {
  _style = engine::make_ref<engine::StyleBoxFlat>();
  _style->set_bg_color(engine::Color{1, 1, 1, 1});
  _style->set_corner_radius_all(kRadius);
  _style->set_anti_aliased(true);
  background = add_new_child<engine::Panel>("Background");
  background->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  background->add_theme_stylebox_override("panel", _style);
  background->set_mouse_filter(kMouseFilterIgnore);
  label = add_new_child<engine::Label>("Label");
  label->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  label->set_mouse_filter(kMouseFilterIgnore);
  set_mouse_filter(kMouseFilterStop);
}

MCard::~MCard() {
  cancel_tasks();
}

void MCard::_ready() {
  label->hide();
  _centre_pivot();
  background->resized.connect(this, [this] { _centre_pivot(); });
}

void MCard::_centre_pivot() {
  background->set_pivot_offset(background->get_size() / 2);
}

void MCard::set_emoji(const std::string& text) {
  label->set_text(text);
}

void MCard::prepare_face() {
  // The label's scale on the screen, as the drawing will see it.
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Transform2D t = (vp ? vp->get_canvas_transform() : engine::Transform2D{}) *
                                label->get_global_transform_with_canvas();
  const float det = std::abs(t.x.x * t.y.y - t.x.y * t.y.x);
  label->get_layout().prepare(det > 1e-12f ? std::sqrt(det) : 1.0f);
}

void MCard::set_font_size(int size) {
  label->add_theme_font_size_override("font_size", size);
}

void MCard::set_background_color(engine::Color color) {
  _style->set_bg_color(color);
  background->queue_redraw();
}

void MCard::_gui_input(engine::InputEvent& event) {
  bool primary = false;
  if (auto* touch = event.as<engine::InputEventScreenTouch>())
    primary = touch->pressed && touch->index == 0;
  else if (auto* mouse = event.as<engine::InputEventMouseButton>())
    primary = mouse->pressed && mouse->button_index == engine::kMouseButtonLeft;
  if (!primary) return;
  accept_event();
  if (state != State::HIDDEN) return;
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  card_clicked.emit(card_index);
}

// Full length whatever the animation setting: the turns are the game's pace.
Task<> MCard::_turn_async(bool to_face) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("card");
  const double half = _flip_duration / 2;
  engine::Ref<engine::Tween> tw = create_tween();
  tw->tween_property(background, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2{0, 1}, half)
      .set_trans(engine::Transition::kQuad)
      .set_ease(engine::EaseType::kIn);
  tw->tween_callback([this, to_face] { label->set_visible(to_face); });
  tw->tween_property(background, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2{1, 1}, half)
      .set_trans(engine::Transition::kQuad)
      .set_ease(engine::EaseType::kOut);
  co_await tw;
}

Task<> MCard::flip_to_face_async() {
  state = State::FLIPPED;
  co_await _turn_async(true);
}

Task<> MCard::flip_to_back_async() {
  co_await _turn_async(false);
  state = State::HIDDEN;
}

Task<> MCard::set_matched_async() {
  state = State::MATCHED;
  engine::Ref<engine::Tween> tw = create_tween();
  tw->tween_property(background, &engine::CanvasItem::get_modulate,
                     &engine::CanvasItem::set_modulate, engine::Color{1, 1, 1, 0}, 0.3)
      .set_trans(engine::Transition::kQuad)
      .set_ease(engine::EaseType::kOut);
  co_await tw;
}

}  // namespace app
