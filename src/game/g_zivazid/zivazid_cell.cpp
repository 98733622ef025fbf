#include "game/g_zivazid/zivazid_cell.h"

#include <array>
#include <utility>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/util/tween.h"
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

// One texture layer of a cell: the 240 × 240 square of the layer mapped onto the cell's face
// (origin + x·u + y·v for x, y in 0..1). The lit part is the ring from the rim inward to "sweep"
// of the way to the centre, drawn at "alpha" × "modulate".
class CellLayer : public engine::Node2D {
 public:
  CellLayer(engine::Ref<engine::Texture> texture, Vector2 origin, Vector2 u, Vector2 v)
      : Node2D("Layer"), _texture(std::move(texture)), _origin(origin), _u(u), _v(v) {}

  void _draw(engine::Canvas& canvas) override {
    const auto& m = get_material();
    if (!m || !_texture) return;
    const double sweep = m->get_float("sweep");
    const double alpha = m->get_float("alpha");
    if (alpha <= 0 || sweep <= 0) return;
    Color c = m->get_color("modulate");
    c.a *= float(alpha > 1 ? 1 : alpha);
    const float w = float(sweep >= 1 ? 0.5 : sweep * 0.5);
    // Four strips: top, bottom, left, right (the whole square once w reaches the centre).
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
    const Color colors[1] = {c};
    canvas.draw_triangles(std::span(points.data(), size_t(n)), colors,
                          std::span(uvs.data(), size_t(n)), std::span(indices.data(), size_t(k)),
                          _texture.get());
  }

 private:
  engine::Ref<engine::Texture> _texture;
  Vector2 _origin, _u, _v;
};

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
  if (texture == _texture) return;
  _texture = texture;
  for (int i = get_child_count(); i-- > 0;)
    if (auto* layer = dynamic_cast<CellLayer*>(get_child(i))) remove_child(layer);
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
  const PaletteManager* palettes = PaletteManager::instance();
  const Palette* palette = palettes ? palettes->get_palette_in_force().get() : nullptr;
  for (const auto& layer : texture->layers) {
    if (!layer) continue;
    auto copy = engine::make_ref<engine::Material>();
    if (material)
      for (const auto& [name, value] : material->get_parameters())
        copy->set_shader_parameter(name, value);
    copy->set_shader_parameter("sweep", _sweep);
    copy->set_shader_parameter("alpha", _alpha);
    copy->set_shader_parameter("modulate", engine::ShaderParam(layer->get_tint(palette)));
    auto* node = add_new_child<CellLayer>(layer->get_texture(), origin, u, v);
    node->set_material(copy);
    // Above every outline: the static outlines then form the unchanged first part of the frame,
    // which the drawer keeps as one picture.
    node->set_z_index(1);
    _materials.push_back(std::move(copy));
  }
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
  _sweep = sweep;
  for (const auto& m : _materials) m->set_shader_parameter("sweep", sweep);
}

void ZivazidCell::_set_alpha(double alpha) {
  _alpha = alpha;
  for (const auto& m : _materials) m->set_shader_parameter("alpha", alpha);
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
