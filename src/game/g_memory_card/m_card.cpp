#include "game/g_memory_card/m_card.h"

#include <bit>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/viewport.h"
#include "engine/util/tween.h"
#include "global/gui/layer_composite.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;

namespace {
constexpr float kRadius = 12;

// Composed faces by look and size: a grid's faces, and those of the last grids, while unused
// ones stay below the bound.
CompositeCache& face_pictures() {
  static CompositeCache pictures(128);
  return pictures;
}

// The back: draws the whole face when it is composed.
class CardBack : public engine::Panel {
 public:
  explicit CardBack(MCard& card) : Panel("Background"), _card(card) {}
  void _draw(engine::Canvas& canvas) override {
    if (_card.is_settled_face() && _card._draw_composed(canvas)) return;
    Panel::_draw(canvas);
  }
  // The composed face holds the same box as the panel draws: opaque alike. Only while not
  // turning: a squeezed box's edges are no longer where its rect says.
  bool get_opaque_rect(engine::Rect2& rect) const override {
    return get_scale() == engine::Vector2{1, 1} && style_box_opaque_rect("panel", rect);
  }

 private:
  MCard& _card;
};

// The emoji: drawn by the back while the face is composed.
class CardLabel : public engine::Label {
 public:
  explicit CardLabel(MCard& card) : Label("Label"), _card(card) {}
  void _draw(engine::Canvas& canvas) override {
    if (!_card.is_composed()) Label::_draw(canvas);
  }

 private:
  MCard& _card;
};
}  // namespace

MCard::MCard() : Control("MCard") {
  _style = engine::make_ref<engine::StyleBoxFlat>();
  _style->set_bg_color(engine::Color{1, 1, 1, 1});
  _style->set_corner_radius_all(kRadius);
  _style->set_anti_aliased(true);
  background = add_child(std::make_unique<CardBack>(*this));
  background->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  background->add_theme_stylebox_override("panel", _style);
  background->set_mouse_filter(kMouseFilterIgnore);
  label = add_child(std::make_unique<CardLabel>(*this));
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
  // The back draws the face while it is shown.
  label->visibility_changed.connect(this, [this] { background->queue_redraw(); });
  // A theme, an override or the locale may change what the face is made of.
  for (engine::Control* c :
       {static_cast<engine::Control*>(background), static_cast<engine::Control*>(label)})
    c->theme_changed.connect(this, [this] { ++_theme_serial; });
}

bool MCard::is_composed() const {
  return _face && is_settled_face();
}

bool MCard::is_settled_face() const {
  return engine::is_draw_cache_enabled() && label->is_visible() && !label->get_text().empty() &&
         background->get_scale() == engine::Vector2{1, 1} &&
         background->get_modulate() == engine::Color{1, 1, 1, 1} &&
         background->get_self_modulate() == engine::Color{1, 1, 1, 1} &&
         label->get_scale() == engine::Vector2{1, 1} && label->get_rotation() == 0;
}

engine::Texture* MCard::_face_picture(const engine::Transform2D& t, const engine::Transform2D& base,
                                      engine::Vector2i* corner) {
  // Measured and then drawn, a back asks twice a frame for the same face, and a redrawn grid
  // once more each frame. The face is made of its colour, its text and the glyphs its font holds,
  // the themes of the back and the label (a font, a size, a margin: a change counts in
  // _theme_serial), and the sizes and transforms below. A change of colour, text or size redraws
  // the back or the label: asked again with none, the last answer holds.
  const FaceCall call{t,
                      base,
                      background->get_draw_version(),
                      label->get_draw_version(),
                      _theme_serial,
                      _face_font ? _face_font->get_glyph_generation() : 0,
                      background->get_position(),
                      label->get_position()};
  if (_face_inputs != 0 && call == _face_call) {
    if (!_face) return nullptr;
    *corner = _face_corner;
    return _face.get();
  }
  engine::StyleBox* text_box = label->get_theme_stylebox("normal");
  const engine::Rect2 text_rect =
      text_box ? text_box->get_content_rect(engine::Rect2(engine::Vector2(), label->get_size()))
               : engine::Rect2();
  const auto face_inputs = [&] {
    uint64_t h = hash_mix(_theme_serial, std::hash<std::string>{}(label->get_text()));
    h = hash_mix(h, uint64_t(reinterpret_cast<uintptr_t>(text_box)));
    if (_face_font) h = hash_mix(h, _face_font->get_glyph_generation());
    const engine::Color bg = _style->get_bg_color();
    const engine::Vector2 back_size = background->get_size(), label_at = label->get_position(),
                          label_size = label->get_size();
    for (float f : {bg.r,
                    bg.g,
                    bg.b,
                    bg.a,
                    t.x.x,
                    t.x.y,
                    t.y.x,
                    t.y.y,
                    t.origin.x,
                    t.origin.y,
                    base.x.x,
                    base.y.y,
                    back_size.x,
                    back_size.y,
                    label_at.x,
                    label_at.y,
                    label_size.x,
                    label_size.y,
                    text_rect.position.x,
                    text_rect.position.y,
                    text_rect.size.x,
                    text_rect.size.y})
      h = hash_mix(h, uint64_t(std::bit_cast<uint32_t>(f)));
    return h;
  };
  const uint64_t inputs = face_inputs();
  if (inputs == _face_inputs) {
    _face_call = call;
    if (!_face) return nullptr;
    *corner = _face_corner;
    return _face.get();
  }
  _face_inputs = 0;
  const engine::Vector2 size = background->get_size();
  engine::Vector2i at;
  engine::Ref<engine::Texture> back =
      _style->get_picture(t, base, engine::Rect2(engine::Vector2(), size), &at);
  const std::shared_ptr<engine::Font> font = label->get_theme_font("font");
  _face_font = font;
  if (!back || !font) return nullptr;
  const engine::TextLayout& layout = label->get_layout();
  const float det = std::abs(t.x.x * t.y.y - t.x.y * t.y.x);
  layout.prepare(det > 1e-12f ? std::sqrt(det) : 1.0f);
  // Where the label puts its text (it may be larger than the back), and each glyph's top-left
  // in pixels, as its drawing rounds it.
  engine::Vector2 origin = label->get_position() - background->get_position();
  if (text_box) origin += text_rect.position;
  // The face covers the back's picture and every glyph's.
  int x0 = at.x, y0 = at.y, x1 = at.x + back->get_width(), y1 = at.y + back->get_height();
  uint64_t key = hash_mix(uint64_t(reinterpret_cast<uintptr_t>(back.get())), 0x6d63);
  key = hash_mix(key, uint64_t(reinterpret_cast<uintptr_t>(font.get())));
  key = hash_mix(key, font->get_glyph_generation());
  for (const engine::GlyphQuad& q : layout.get_quads()) {
    const engine::Vector2 p = t.xform(origin + q.rect.position).round();
    const int px = int(p.x), py = int(p.y);
    x0 = std::min(x0, px);
    y0 = std::min(y0, py);
    x1 = std::max(x1, px + int(std::lround(q.rect.size.x * t.x.x)));
    y1 = std::max(y1, py + int(std::lround(q.rect.size.y * t.y.y)));
    key = hash_mix(key, uint64_t(reinterpret_cast<uintptr_t>(q.texture)));
    key = hash_mix(key, uint64_t(uint32_t(px - at.x)) << 32 | uint32_t(py - at.y));
    key = hash_mix(key, uint64_t(std::lround(q.uv.position.x * 65536)) << 32 |
                            uint64_t(std::lround(q.uv.position.y * 65536)));
  }
  if (key != _face_key) {
    // A face that cannot be composed is remembered too (until its look changes).
    _face_key = key;
    _face = face_pictures().find(key);
    if (!_face) {
      _face = _compose(*back, at, {x0, y0}, {x1 - x0, y1 - y0}, origin, t);
      if (_face) face_pictures().put(key, _face, {back});
    }
  }
  _face_inputs = face_inputs();  // with the font's glyphs as now
  _face_call = call;
  _face_call.glyphs = font->get_glyph_generation();
  _face_corner = {x0, y0};
  if (!_face) return nullptr;
  *corner = {x0, y0};
  return _face.get();
}

bool MCard::_draw_composed(engine::Canvas& canvas) {
  engine::Vector2i corner;
  engine::Texture* face =
      _face_picture(canvas.get_screen_transform(), canvas.get_base_transform(), &corner);
  if (!face) return false;
  engine::Canvas::Scope scope(canvas);
  canvas.set_transform(canvas.get_base_transform().affine_inverse());  // draw in pixels
  const engine::Vector2 fs = face->get_size();
  canvas.draw_texture_rect_region(
      face, engine::Rect2(engine::Vector2(float(corner.x), float(corner.y)), fs),
      engine::Rect2(engine::Vector2(), fs));
  return true;
}

void MCard::_centre_pivot() {
  background->set_pivot_offset(background->get_size() / 2);
}

void MCard::set_emoji(const std::string& text) {
  label->set_text(text);
}

void MCard::prepare_face() {
  // The transforms the drawing will use.
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Transform2D base = vp ? vp->get_canvas_transform() : engine::Transform2D{};
  const engine::Transform2D label_t = base * label->get_global_transform_with_canvas();
  const float det = std::abs(label_t.x.x * label_t.y.y - label_t.x.y * label_t.y.x);
  label->get_layout().prepare(det > 1e-12f ? std::sqrt(det) : 1.0f);
  // And the face as it shows once turned.
  if (engine::is_draw_cache_enabled() && background->get_scale() == engine::Vector2{1, 1}) {
    engine::Vector2i corner;
    engine::Texture* face =
        _face_picture(base * background->get_global_transform_with_canvas(), base, &corner);
    // Uploaded too, so the first frame that shows it only copies it.
    const engine::CanvasDrawer* drawer = engine::CanvasDrawer::of(get_tree());
    if (engine::RenderDevice* device = drawer ? drawer->get_device() : nullptr; face && device) {
      face->get_sdl_texture(*device);
      if (device->is_software()) {
        // And as the software frame copies it.
        face->get_sdl_opaque_texture(*device);
        face->get_row_spans();
        face->get_frame_pixels();
      }
    }
  }
}

void MCard::set_font_size(int size) {
  label->add_theme_font_size_override("font_size", size);
}

void MCard::set_background_color(engine::Color color) {
  _style->set_bg_color(color);
  background->queue_redraw();
}

engine::Ref<engine::Texture> MCard::_compose(const engine::Texture& back, engine::Vector2i at,
                                             engine::Vector2i corner, engine::Vector2i pixels,
                                             engine::Vector2 origin,
                                             const engine::Transform2D& t) const {
  // Only glyphs drawn pixel for pixel (colour emoji at their size) can be composed.
  const std::span<const engine::GlyphQuad> quads = label->get_layout().get_quads();
  for (const engine::GlyphQuad& q : quads) {
    if (!q.texture || !q.colored) return nullptr;
    const engine::Image& page = q.texture->get_image();
    const float w = q.uv.size.x * float(page.get_width()),
                h = q.uv.size.y * float(page.get_height());
    if (std::abs(q.rect.size.x * t.x.x - w) > 0.05f || std::abs(q.rect.size.y * t.y.y - h) > 0.05f)
      return nullptr;
  }
  const engine::Vector2i o = corner;
  LayerComposite composite(pixels);
  composite.add(back.get_image(), at - o, engine::colors::kWhite);
  for (const engine::GlyphQuad& q : quads) {
    const engine::Image& page = q.texture->get_image();
    const float pw = float(page.get_width()), ph = float(page.get_height());
    const engine::Vector2 p = t.xform(origin + q.rect.position).round();
    composite.add(
        page.crop(int(std::lround(q.uv.position.x * pw)), int(std::lround(q.uv.position.y * ph)),
                  int(std::lround(q.uv.size.x * pw)), int(std::lround(q.uv.size.y * ph))),
        engine::Vector2i{int(p.x), int(p.y)} - o, engine::colors::kWhite);
  }
  engine::Ref<engine::Texture> face = composite.to_texture();
  if (face) {
    face->set_filter(engine::TextureFilter::kNearest);
    face->mark_opaque_rect();  // the back's inside is copied, not blended
  }
  return face;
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
