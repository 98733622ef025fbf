#include "game/g_zivazid/zivazid_cell.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/texture.h"
#include "engine/util/tween.h"
#include "global/gui/layer_composite.h"
#include "global/gui/texture_group.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"

namespace app {

using engine::Color;
using engine::Vector2;

namespace {

struct CellKey {
  std::string_view name;
  char key;
};

// Indexed by the cell's value.
constexpr CellKey kCells[ZivazidCell::kCount + 1] = {
    {"UNDEFINED", 0}, {"L_BL", 'Z'}, {"L_BR", 'X'}, {"L_TL", 'A'}, {"L_TR", 'S'},
    {"L_T", 'Q'},     {"R_BL", 'N'}, {"R_BR", 'M'}, {"R_TL", 'J'}, {"R_TR", 'K'},
    {"R_T", 'I'},     {"M_B", 'W'},  {"M_T", 'U'},
};

// The drawn part of a cell sits a little inside its outline, so neighbours stay apart.
constexpr float kInset = 0.86f;

// One texture layer of a note skin and its own copy of the cell's material.
struct NoteLayer {
  engine::Ref<engine::Texture> texture;
  engine::Ref<engine::Material> material;
};

}  // namespace

// A cell's note: every texture layer of the skin, the 240 × 240 square of the layer mapped onto
// the cell's face (origin + x·u + y·v for x, y in 0..1), each through its own material. The lit
// part is the ring from the rim inward to "sweep" of the way to the centre, drawn at "alpha" ×
// "modulate". Fully lit, the layers drawn one over another give the same pixels as their stack
// drawn once, so the stack (made once per skin and tints) is drawn instead: one textured ring
// instead of one per layer, and one batch for every lit cell. A fading note draws its layers one by
// one, since a faded stack is not the stack of the faded layers.
class ZivazidCell::Note : public engine::Node2D {
 public:
  Note(Vector2 origin, Vector2 u, Vector2 v) : Node2D("Note"), _origin(origin), _u(u), _v(v) {}

  std::vector<NoteLayer> layers;
  // The layers stacked, with the tints they were stacked with (null: none kept).
  engine::Ref<engine::Texture> stack;
  std::vector<Color> stack_tints;

  void _draw(engine::Canvas& canvas) override {
    if (layers.empty() || !layers[0].material) return;
    const engine::Material& first = *layers[0].material;
    const double sweep = first.get_float("sweep");
    const double alpha = std::min(first.get_float("alpha"), 1.0);
    if (alpha <= 0 || sweep <= 0) return;
    const float w = float(sweep >= 1 ? 0.5 : sweep * 0.5);
    if (_stack_draws(canvas, alpha)) {
      _ring(canvas, stack.get(), engine::colors::kWhite, w);
      return;
    }
    for (const NoteLayer& layer : layers) {
      if (!layer.material || !layer.texture) continue;
      const engine::Material& m = *layer.material;
      const double a = std::min(m.get_float("alpha"), 1.0), s = m.get_float("sweep");
      if (a <= 0 || s <= 0) continue;
      Color c = m.get_color("modulate");
      c.a *= float(a);
      _ring(canvas, layer.texture.get(), c, float(s >= 1 ? 0.5 : s * 0.5));
    }
  }

 private:
  // Whether the stack gives this frame's pixels: kept pictures allowed, full light (the cell's
  // and the inherited one), and every layer as it was stacked.
  bool _stack_draws(const engine::Canvas& canvas, double alpha) const {
    if (!stack || !engine::is_draw_cache_enabled() || alpha < 1 || canvas.get_modulate().a < 1)
      return false;
    if (stack_tints.size() != layers.size()) return false;
    const engine::Material& first = *layers[0].material;
    for (size_t i = 0; i < layers.size(); ++i) {
      const engine::Material* m = layers[i].material.get();
      if (!m || m->get_color("modulate") != stack_tints[i] ||
          m->get_float("alpha") != first.get_float("alpha") ||
          m->get_float("sweep") != first.get_float("sweep"))
        return false;
    }
    return true;
  }

  // The ring from the rim inward to `w` as four strips: top, bottom, left, right (the whole
  // square once w reaches the centre).
  void _ring(engine::Canvas& canvas, engine::Texture* texture, Color c, float w) const {
    const std::array<std::array<float, 4>, 4> strips{{
        {0, 0, 1, w},
        {0, 1 - w, 1, 1},
        {0, w, w, 1 - w},
        {1 - w, w, 1, 1 - w},
    }};
    std::array<Vector2, 16> points;
    std::array<Vector2, 16> uvs;
    std::array<int, 24> indices;
    int n = 0, k = 0;
    for (const auto& s : strips) {
      if (!(s[2] > s[0]) || !(s[3] > s[1])) continue;
      const std::array<Vector2, 4> corners{
          {{s[0], s[1]}, {s[2], s[1]}, {s[2], s[3]}, {s[0], s[3]}}};
      for (int i = 0; i < 4; ++i) {
        uvs[size_t(n + i)] = corners[size_t(i)];
        points[size_t(n + i)] = _origin + _u * corners[size_t(i)].x + _v * corners[size_t(i)].y;
      }
      for (int i : {0, 1, 2, 0, 2, 3}) indices[size_t(k++)] = n + i;
      n += 4;
    }
    if (k == 0) return;
    const Color colors[1] = {c};
    canvas.draw_triangles(std::span(points.data(), size_t(n)), colors,
                          std::span(uvs.data(), size_t(n)), std::span(indices.data(), size_t(k)),
                          texture);
  }

  Vector2 _origin, _u, _v;
};

namespace {

// Stacks of the skins in use, shared by the twelve cells; a few unused ones are kept.
CompositeCache& stacks() {
  static CompositeCache cache(4);
  return cache;
}

// The layers, tinted, stacked into one picture of their size; null when they differ in size.
engine::Ref<engine::Texture> stack_of(const std::vector<NoteLayer>& layers,
                                      const std::vector<Color>& tints) {
  if (layers.empty() || !layers[0].texture) return nullptr;
  const int w = layers[0].texture->get_width(), h = layers[0].texture->get_height();
  uint64_t key = hash_mix(uint64_t(w), uint64_t(h));
  for (size_t i = 0; i < layers.size(); ++i) {
    const engine::Texture* t = layers[i].texture.get();
    if (!t || t->get_width() != w || t->get_height() != h) return nullptr;
    key = hash_mix_color(hash_mix(key, uint64_t(reinterpret_cast<uintptr_t>(t))), tints[i]);
  }
  if (auto kept = stacks().find(key)) return kept;
  LayerComposite composite({w, h});
  std::vector<engine::Ref<engine::Texture>> sources;
  for (size_t i = 0; i < layers.size(); ++i) {
    composite.add(layers[i].texture->get_image(), {0, 0}, tints[i]);
    sources.push_back(layers[i].texture);
  }
  engine::Ref<engine::Texture> picture = composite.to_texture();
  stacks().put(key, picture, std::move(sources));
  return picture;
}

}  // namespace

char ZivazidCell::get_key(Id id) {
  return is_cell(id) ? kCells[id].key : 0;
}

int32_t ZivazidCell::get_keycode(Id id) {
  const char key = get_key(id);
  return key ? int32_t(key - 'A' + 'a') : 0;
}

ZivazidCell::Id ZivazidCell::from_keycode(int32_t keycode) {
  if (keycode >= 'a' && keycode <= 'z') keycode -= 'a' - 'A';
  for (int v = L_BL; v <= M_T; ++v)
    if (kCells[v].key == keycode) return Id(v);
  return UNDEFINED;
}

std::string_view ZivazidCell::get_name(Id id) {
  return is_cell(id) ? kCells[id].name : kCells[0].name;
}

ZivazidCell::ZivazidCell()
    : Node2D("ZivazidCell"), material(engine::make_ref<engine::Material>()) {}

ZivazidCell::ZivazidCell(Id id_, std::vector<Vector2> vertices) : ZivazidCell() {
  id = id_;
  set_name(std::string(get_name(id_)));
  set_vertices(std::move(vertices));
}

ZivazidCell::~ZivazidCell() = default;

void ZivazidCell::set_vertices(std::vector<Vector2> vertices) {
  _vertices = std::move(vertices);
  Vector2 centre;
  for (const Vector2& p : _vertices) centre += p;
  if (!_vertices.empty()) centre = centre / float(_vertices.size());
  set_position(centre);
  _outline.clear();
  for (const Vector2& p : _vertices) _outline.push_back((p - centre) * kInset);
  queue_redraw();
}

void ZivazidCell::_ready() {
  reset();
}

void ZivazidCell::set_texture(const engine::Ref<TextureGroup>& texture) {
  const PaletteManager* palettes = PaletteManager::instance();
  const Palette* palette = palettes ? palettes->get_palette_in_force().get() : nullptr;
  if (texture == _texture) {
    // The same skin: only the tints follow a palette changed since.
    if (!_note) return;
    std::vector<Color> tints;
    size_t i = 0;
    bool same = true;
    for (const auto& layer : texture->layers) {
      if (!layer) continue;
      tints.push_back(layer->get_tint(palette));
      same = same && i < _materials.size() && _materials[i]->get_color("modulate") == tints.back();
      ++i;
    }
    if (same) return;
    for (size_t j = 0; j < _materials.size() && j < tints.size(); ++j)
      _materials[j]->set_shader_parameter("modulate", engine::ShaderParam(tints[j]));
    _note->stack = stack_of(_note->layers, tints);
    _note->stack_tints = std::move(tints);
    _note->queue_redraw();
    return;
  }
  _texture = texture;
  if (_note) remove_child(_note);
  _note = nullptr;
  _materials.clear();
  if (!texture) return;
  // The face: a four-corner outline maps the layer's corners in order (top-left, top-right,
  // bottom-right, bottom-left); any other outline maps onto its bounding box.
  Vector2 origin, u, v;
  if (_outline.size() == 4) {
    origin = _outline[0];
    u = _outline[1] - _outline[0];
    v = _outline[3] - _outline[0];
  } else if (!_outline.empty()) {
    Vector2 lo = _outline[0], hi = _outline[0];
    for (const Vector2& p : _outline) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    origin = lo;
    u = {hi.x - lo.x, 0};
    v = {0, hi.y - lo.y};
  } else {
    origin = {-kLayerSize / 2, -kLayerSize / 2};
    u = {kLayerSize, 0};
    v = {0, kLayerSize};
  }
  auto* note = add_new_child<Note>(origin, u, v);
  // Above every outline: the static outlines then form the unchanged first part of the frame,
  // which the drawer keeps as one picture.
  note->set_z_index(1);
  std::vector<Color> tints;
  for (const auto& layer : texture->layers) {
    if (!layer) continue;
    auto copy = engine::make_ref<engine::Material>();
    if (material)
      for (const auto& [name, value] : material->get_parameters())
        copy->set_shader_parameter(name, value);
    tints.push_back(layer->get_tint(palette));
    copy->set_shader_parameter("sweep", _sweep);
    copy->set_shader_parameter("alpha", _alpha);
    copy->set_shader_parameter("modulate", engine::ShaderParam(tints.back()));
    note->layers.push_back({layer->get_texture(), copy});
    _materials.push_back(std::move(copy));
  }
  note->stack = stack_of(note->layers, tints);
  note->stack_tints = std::move(tints);
  _note = note;
}

bool ZivazidCell::is_animating() const {
  return _tween && _tween->is_valid() && !_tween->is_finished();
}

void ZivazidCell::_cut() {
  if (_tween) _tween->kill();
  _tween.reset();
}

void ZivazidCell::_clear() {
  _pending.reset();
  _set_sweep(0);
  _set_alpha(0);
}

void ZivazidCell::reset() {
  const bool running = is_animating();
  _cut();
  _clear();
  if (running) pressed.emit(id, MISSED);
}

void ZivazidCell::_expire() {
  _tween.reset();
  _clear();
  pressed.emit(id, MISSED);
}

void ZivazidCell::_set_sweep(double sweep) {
  if (sweep == _sweep) return;
  _sweep = sweep;
  for (const auto& m : _materials) m->set_shader_parameter("sweep", sweep);
  // A material's change asks for no frame by itself.
  if (_note) _note->queue_redraw();
}

void ZivazidCell::_set_alpha(double alpha) {
  if (alpha == _alpha) return;
  _alpha = alpha;
  for (const auto& m : _materials) m->set_shader_parameter("alpha", alpha);
  if (_note) _note->queue_redraw();
}

void ZivazidCell::_fade_out() {
  _tween->tween_callback([this] {
    _set_sweep(1);
    _set_alpha(1);
  });
  _tween->tween_method([this](double a) { _set_alpha(a); }, 1.0, 0.0, overhead);
  _tween->tween_callback([this] { _expire(); });
}

void ZivazidCell::play(double timestamp) {
  _cut();
  ++_shown;
  _pending = timestamp;
  _set_sweep(0);
  _set_alpha(1);
  _tween = create_tween();
  _tween->tween_method([this](double s) { _set_sweep(s); }, 0.0, 1.0, overhead);
  _fade_out();
}

void ZivazidCell::trigger() {
  _cut();
  _pending.reset();
  _set_sweep(1);
  _set_alpha(1);
  _tween = create_tween();
  _fade_out();
}

void ZivazidCell::handle_press(double timestamp) {
  if (!_pending) return;
  const Accuracy accuracy =
      ZivazidTiming::judge(timestamp, *_pending, overhead, perfect_margin, good_margin);
  _cut();
  _clear();
  pressed.emit(id, accuracy);
}

void ZivazidCell::_draw(engine::Canvas& canvas) {
  if (_outline.size() < 2) return;
  const PaletteManager* palettes = PaletteManager::instance();
  Color line = palettes && palettes->get_palette_in_force()
                   ? palettes->get_palette_in_force()->get_color(TextureLayer::TEXT)
                   : engine::colors::kWhite;
  line.a *= 0.3f;
  canvas.draw_polyline(_outline, line, 3, true, true);
}

}  // namespace app
