/*
 * Shows a playing card as two button faces, one visible at a time, and turns it by squeezing one
 * face away and widening the other. On first entering the tree the card fills both faces with
 * tinted layers from the selected skin and the current palette. A face merges its layers into one
 * picture at its pixel size and shares it with other cards through a cache. flip_async waits on
 * the signal _turned, which both the end of the tween and flip emit.
 */
#include "game/card/card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/render_device.h"
#include "engine/util/easing.h"
#include "game/card/card_skin_preset.h"
#include "global/gui/layer_composite.h"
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
    // g is 4: the frame reaches 4 beyond the card on each side, which is why its corner radius is
    // 14 + 4 = 18.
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

namespace {
// Composed faces of every card, by layers and size: a deal shares one picture per face, and a
// lifted run's larger pictures stay for the next lift.
CompositeCache& face_pictures() {
  static CompositeCache pictures(256);
  return pictures;
}
}  // namespace

void CardFace::clear_layers() {
  _layers.clear();
  // Starting again from 0 lets the same layers, added in the same order, reach the same key and
  // find the cached picture.
  _layers_key = 0;
  _picture = nullptr;
  _picture_pixels = _last_pixels = _frame_pixels = {};
  queue_redraw();
}

void CardFace::add_layer(Ref<engine::Texture> texture, Color tint, std::string path) {
  if (!texture) return;
  // Texture and tint make up the key, the path does not; a texture is known by its address.
  _layers_key = hash_mix(_layers_key, uint64_t(reinterpret_cast<uintptr_t>(texture.get())));
  _layers_key = hash_mix_color(_layers_key, tint);
  _layers.push_back({std::move(texture), tint, std::move(path)});
  _picture = nullptr;
  _picture_pixels = _last_pixels = _frame_pixels = {};
  queue_redraw();
}

// The body is drawn apart from the composed picture, so a new colour costs a redraw but no new
// picture.
void CardFace::set_body_color(Color color) {
  if (_body->get_bg_color() == color) return;
  _body->set_bg_color(color);
  queue_redraw();
}

void CardFace::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  canvas.draw_style_box(*_body, Rect2(Vector2(), size));
  if (_layers.empty()) return;
  if (canvas.is_measuring()) {
    // Where it lands is asked: no picture is chosen (the choice counts the frames drawn).
    canvas.draw_rect(Rect2(Vector2(), size), engine::colors::kWhite);
    return;
  }
  if (!engine::is_draw_cache_enabled()) {
    _draw_layers(canvas);
    return;
  }
  // The face's size in pixels without its own scale, so a turn (which squeezes the face) keeps
  // the picture it had.
  const Vector2 on_screen = canvas.get_screen_transform().get_scale();
  const Vector2 own = get_scale();
  // In the middle of a turn the width is close to 0 and the division below would blow up.
  if (own.x <= 1e-3f || own.y <= 1e-3f) return;
  // A face 100 wide on a screen scale of 2, squeezed to 0.5, has a total scale of 1: 100 * 1 / 0.5
  // gives the same 200 pixels as at rest.
  const engine::Vector2i pixels{int(std::lround(size.x * on_screen.x / own.x)),
                                int(std::lround(size.y * on_screen.y / own.y))};
  if (pixels.x <= 0 || pixels.y <= 0) return;
  // Off the screen (most of a wide preview, a stock out of sight) nothing is composed yet.
  if (!_on_screen(canvas)) return;
  if (pixels.x > 2048 || pixels.y > 2048) {
    _draw_layers(canvas);
    return;
  }
  // Moves on once per frame, so several draws in one frame do not pass for a size that has
  // settled.
  if (const uint64_t frame = get_tree() ? get_tree()->get_frame() : 0; frame != _pixels_frame) {
    _last_pixels = _frame_pixels;
    _pixels_frame = frame;
  }
  _frame_pixels = pixels;
  if (pixels != _picture_pixels) {
    const uint64_t key = hash_mix(hash_mix(_layers_key, uint64_t(pixels.x)), uint64_t(pixels.y));
    Ref<engine::Texture> found = face_pictures().find(key);
    // A size that changes from frame to frame is an animation: stretch the last picture.
    if (!found && (!_picture || pixels == _last_pixels)) {
      found = _compose(pixels);
      // The keys hold texture addresses, so the textures go along with the picture: if one were
      // freed and its address reused, a key could match the wrong face.
      std::vector<Ref<engine::Texture>> sources;
      for (const Layer& layer : _layers) sources.push_back(layer.texture);
      face_pictures().put(key, found, std::move(sources));
    }
    if (found) {
      _picture = std::move(found);
      _picture_pixels = pixels;
    }
  }
  if (!_picture) {
    _draw_layers(canvas);
    return;
  }
  canvas.draw_texture_rect(_picture.get(), Rect2(Vector2(), size));
  // When the size stops changing nothing else need ask for a redraw, and the stretched picture
  // would stay.
  if (_picture_pixels != pixels) _redraw_next_frame();
}

bool CardFace::_on_screen(engine::Canvas& canvas) const {
  const engine::Transform2D& xf = canvas.get_screen_transform();
  const Vector2 size = get_size();
  // Tests the box around the four transformed corners, so a rotated face may count as visible when
  // only its box touches the screen; merely sharing an edge does not count.
  Vector2 lo = xf.xform({0, 0}), hi = lo;
  for (Vector2 corner : {Vector2(size.x, 0), Vector2(0, size.y), size}) {
    const Vector2 p = xf.xform(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const engine::Vector2i output = canvas.device().get_output_size();
  Rect2 visible(Vector2(), Vector2(float(output.x), float(output.y)));
  if (canvas.has_clip()) visible = visible.intersection(canvas.get_clip_rect_pixels());
  return hi.x > visible.position.x && hi.y > visible.position.y && lo.x < visible.end().x &&
         lo.y < visible.end().y;
}

void CardFace::_draw_layers(engine::Canvas& canvas) const {
  const Vector2 size = get_size();
  for (const Layer& layer : _layers) {
    // Layers keep their own size and are centred: one 60 wide on a face 100 wide starts at 20.
    const Vector2 t = layer.texture->get_size();
    canvas.draw_texture(layer.texture.get(), (size - t) * 0.5f, layer.tint);
  }
}

Ref<engine::Texture> CardFace::_compose(engine::Vector2i pixels) const {
  const Vector2 size = get_size();
  // The caller has ruled out a pixel size of 0, so neither side of the face is 0 here. With 200
  // pixels for a width of 100, kx is 2, and a layer 60 wide becomes 120 pixels starting at 40.
  const float kx = float(pixels.x) / size.x, ky = float(pixels.y) / size.y;
  LayerComposite composite(pixels);
  for (const Layer& layer : _layers) {
    const Vector2 t = layer.texture->get_size();
    const int w = int(std::lround(t.x * kx)), h = int(std::lround(t.y * ky));
    if (w <= 0 || h <= 0) continue;
    const engine::Vector2i at{int(std::lround((size.x - t.x) * 0.5f * kx)),
                              int(std::lround((size.y - t.y) * 0.5f * ky))};
    composite.add(*LayerComposite::rasterise(layer.path, *layer.texture, w, h), at, layer.tint);
  }
  return composite.to_texture();
}

void CardFace::_redraw_next_frame() {
  engine::SceneTree* tree = get_tree();
  // One pending connection is enough, however often the face is drawn before the next frame.
  if (_redraw_pending || !tree) return;
  _redraw_pending = true;
  tree->process_frame.connect(
      this,
      [this] {
        _redraw_pending = false;
        queue_redraw();
      },
      engine::kConnectOneShot);
}

Card::Card() : Control("Card") {
  set_size(DEFAULT_SIZE);
  set_mouse_filter(kMouseFilterPass);
  // Both faces pass their button signals on, so a listener on the card need not know which side is
  // up. The pivot in the centre makes a turn squeeze towards the middle, and the highlight is
  // added last to lie on top.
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
  // Suit and rank are set before the card enters the tree, where _draw_faces reads them; the side
  // is shown again because the constructor used the default.
  const card::CardId id = card::from_value(v);
  c->suit = id.suit;
  c->rank = id.rank;
  c->is_face_up = id.face_up;
  c->_show_side();
  return c;
}

void Card::_enter_tree() {
  // A card moved to another parent enters the tree again and keeps its faces.
  if (!_drawn) _draw_faces();
}

void Card::_draw_faces() {
  // Set even if no card skin is found; the faces then show only their bodies.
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
    if (layer)
      face->add_layer(layer->get_texture(), layer_color(layer->color, palette),
                      layer->texture_path);
  };
  if (Ref<TextureGroup> group = preset.get_texture_group(s, r, large))
    for (const auto& layer : group->layers) add(layer);
  if (with_text) add(preset.get_text_layer(r, large));
}

Color Card::layer_color(int index, const Palette* palette) const {
  // Replaces one colour index by another, and a negative color_override_to switches this off. An
  // index outside the palette's range gives white, which leaves the texture's own colours.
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
    // A killed tween does not reach its last callback, so _turned is emitted below; otherwise a
    // coroutine waiting in flip_async would hang. The scales are reset because the kill can leave
    // a face half squeezed.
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
  // The state changes at the start of the turn, while the old face is still the one on screen.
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
  // The new face gets width 0 before it is shown, or it would flash at full width; the old one
  // gets its full width back while hidden, ready for a later turn.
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
    // Cleared before the signal, so that a listener starting another turn finds none running.
    _turn = nullptr;
    _turned.emit();
  });
  co_await _turned;
}

void Card::set_disabled(bool disabled) {
  _disabled = disabled;
  // Both faces are set, so a turn does not change how a disabled card looks or answers.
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
  // The rectangle is that of the face for the current side, taken with Control's own version of
  // the method.
  return (is_face_up ? _front : _back)->Control::get_global_rect();
}

void Card::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  // The frame is drawn in white, so the modulate colour comes out unchanged.
  _highlight->set_modulate(palette->color_1);
  const Color body = Palette::modulate_against(palette->background_color, 0.12f);
  for (CardFace* face : {_front, _back}) face->set_body_color(body);
}

}  // namespace app
