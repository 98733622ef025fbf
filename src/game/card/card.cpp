#include "game/card/card.h"

#include "engine/render/canvas.h"
#include "engine/util/easing.h"
#include "game/card/card_skin_preset.h"
#include "global/scene_registry.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Color;
using engine::Rect2;
using engine::Ref;
using engine::Vector2;

namespace {
constexpr float kCornerRadius = 14;
constexpr float kHighlightWidth = 8;

// The hint mark: a rounded frame around the card, drawn over the faces.
class HighlightMark : public engine::Control {
 public:
  HighlightMark() : Control("Highlight") {
    set_mouse_filter(kMouseFilterIgnore);
    _frame = std::make_shared<engine::StyleBoxFlat>();
    _frame->set_draw_center(false);
    _frame->set_border_width_all(kHighlightWidth);
    _frame->set_corner_radius_all(kCornerRadius + kHighlightWidth / 2);
    _frame->set_border_color(engine::colors::kWhite);
  }
  void _draw(engine::Canvas& canvas) override {
    const float g = kHighlightWidth / 2;
    canvas.draw_style_box(*_frame, Rect2(-g, -g, get_size().x + 2 * g, get_size().y + 2 * g));
  }

 private:
  std::shared_ptr<engine::StyleBoxFlat> _frame;
};
}  // namespace

CardFace::CardFace(std::string name) : BaseButton(std::move(name)) {
  set_play_click(false);
  _body = std::make_shared<engine::StyleBoxFlat>();
  _body->set_corner_radius_all(kCornerRadius);
  _body->set_bg_color(engine::colors::kWhite);
}

void CardFace::clear_layers() {
  _layers.clear();
  queue_redraw();
}

void CardFace::add_layer(Ref<engine::Texture> texture, Color tint) {
  if (!texture) return;
  _layers.push_back({std::move(texture), tint});
  queue_redraw();
}

void CardFace::set_body_color(Color color) {
  if (_body->get_bg_color() == color) return;
  _body->set_bg_color(color);
  queue_redraw();
}

void CardFace::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  canvas.draw_style_box(*_body, Rect2(Vector2(), size));
  for (const Layer& layer : _layers) {
    const Vector2 t = layer.texture->get_size();
    canvas.draw_texture(layer.texture.get(), (size - t) * 0.5f, layer.tint);
  }
}

Card::Card() : Control("Card") {
  set_size(DEFAULT_SIZE);
  set_mouse_filter(kMouseFilterPass);
  for (CardFace** face : {&_back, &_front}) {
    *face = add_new_child<CardFace>(face == &_back ? "Back" : "Front");
    (*face)->set_size(DEFAULT_SIZE);
    (*face)->set_pivot_offset(DEFAULT_SIZE * 0.5f);
    (*face)->button_down.connect(this, [this] { mouse_down.emit(); });
    (*face)->button_up.connect(this, [this] { mouse_up.emit(); });
  }
  _highlight = add_new_child<HighlightMark>();
  _highlight->set_size(DEFAULT_SIZE);
  _highlight->hide();
  _show_side();
}

std::unique_ptr<Card> Card::from_value(int v) {
  std::unique_ptr<Card> c = SceneRegistry::instantiate_as<Card>(PATH);
  if (!c) c = std::make_unique<Card>();
  const card::CardId id = card::from_value(v);
  c->suit = id.suit;
  c->rank = id.rank;
  c->is_face_up = id.face_up;
  c->_show_side();
  return c;
}

void Card::_enter_tree() {
  if (!_drawn) _draw_faces();
}

void Card::_draw_faces() {
  _drawn = true;
  _front->clear_layers();
  _back->clear_layers();
  Ref<ASkin> skin;
  if (SkinSelectionManager* selection = SkinSelectionManager::instance())
    skin = selection->get_skin(":CARD", "");
  const auto* preset = skin ? dynamic_cast<const CardSkinPreset*>(skin->resource.get()) : nullptr;
  if (preset) {
    _fill(_front, *preset, suit, rank, true);
    _fill(_back, *preset, Suit::NONE, Rank::BACK, false);
  }
  _show_side();
}

void Card::_fill(CardFace* face, const CardSkinPreset& preset, Suit s, Rank r, bool with_text) {
  const Palette* palette = nullptr;
  if (PaletteManager* palettes = PaletteManager::instance())
    palette = palettes->get_current_palette().get();
  auto add = [&](const Ref<TextureLayer>& layer) {
    if (layer) face->add_layer(layer->get_texture(), layer_color(layer->color, palette));
  };
  if (Ref<TextureGroup> group = preset.get_texture_group(s, r, large))
    for (const auto& layer : group->layers) add(layer);
  if (with_text) add(preset.get_text_layer(r, large));
}

Color Card::layer_color(int index, const Palette* palette) const {
  if (index == color_override_from && color_override_to >= 0) index = color_override_to;
  if (!palette || index < 0 || index > TextureLayer::BACKGROUND) return engine::colors::kWhite;
  return palette->get_color(index);
}

void Card::_show_side() {
  _front->set_visible(is_face_up);
  _back->set_visible(!is_face_up);
}

void Card::flip() {
  if (_turn) {
    _turn->kill();
    _turn = nullptr;
  }
  is_face_up = !is_face_up;
  for (CardFace* face : {_front, _back}) face->set_scale({1, 1});
  _show_side();
  _turned.emit();
}

engine::Task<> Card::flip_async() {
  if (_turn) flip();  // a second turn first finishes the running one at once
  CardFace* old_face = is_face_up ? _front : _back;
  CardFace* new_face = is_face_up ? _back : _front;
  is_face_up = !is_face_up;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::CARD);
  const double half =
      (TweenManager::instance() ? TweenManager::instance()->duration_of(tween_time) : tween_time) /
      2;
  auto set_scale_x = [](CardFace* face) { return [face](float x) { face->set_scale({x, 1}); }; };
  _turn = create_tween();
  _turn->tween_method(set_scale_x(old_face), 1.f, 0.f, half)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kIn);
  _turn->tween_callback([old_face, new_face] {
    old_face->hide();
    old_face->set_scale({1, 1});
    new_face->set_scale({0, 1});
    new_face->show();
  });
  _turn->tween_method(set_scale_x(new_face), 0.f, 1.f, half)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  _turn->tween_callback([this] {
    _turn = nullptr;
    _turned.emit();
  });
  co_await _turned;
}

void Card::set_disabled(bool disabled) {
  _disabled = disabled;
  for (CardFace* face : {_front, _back}) {
    face->set_disabled(disabled);
    face->set_modulate(disabled ? DISABLED_TINT : engine::colors::kWhite);
  }
}

void Card::set_highlight(bool on) {
  _highlight->set_visible(on);
}

bool Card::is_highlight() const {
  return _highlight->is_visible();
}

Rect2 Card::get_global_rect() const {
  return (is_face_up ? _front : _back)->Control::get_global_rect();
}

void Card::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  _highlight->set_modulate(palette->color_1);
  const Color body = Palette::modulate_against(palette->background_color, 0.12f);
  for (CardFace* face : {_front, _back}) face->set_body_color(body);
}

}  // namespace app
