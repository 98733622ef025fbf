/*
 * Scrolls background layers at their own rates and repeats them across the view. The scroll is not
 * stored in a layer's position: get_transform() works it out on each call from the parent
 * background's total scroll, so a moved camera needs no update here. When an axis is mirrored, the
 * wrapped origin lies at or before the view's left or top edge, and _draw() adds copies from there
 * to the far edge. Setters that change a value mark the canvas dirty.
 */
#include "engine/scene2d/parallax.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/viewport.h"

namespace engine {

namespace {
// Wraps `v` into (-period, 0].
float wrap(float v, float period) {
  // fmod keeps the sign of v, so a positive rest moves back one period: with period 100, 30 gives
  // -70, -130 gives -30 and 200 gives 0.
  float w = std::fmod(v, period);
  if (w > 0) w -= period;
  return w;
}

// Draws the items below `node` with the canvas at `node`'s coordinates.
void draw_below(Node* node, Canvas& canvas) {
  for (const auto& owned : node->children()) {
    auto* item = dynamic_cast<CanvasItem*>(owned.get());
    if (!item || !item->is_visible()) continue;
    canvas.push();
    canvas.transform_by(item->get_transform());
    canvas.modulate_by(item->get_modulate());
    // The inner push confines the self modulate and blend mode to the item's own drawing; the
    // transform and modulate of the outer push also reach its children.
    canvas.push();
    canvas.modulate_by(item->get_self_modulate());
    canvas.set_blend_mode(item->get_blend_mode());
    item->_draw(canvas);
    canvas.pop();
    draw_below(item, canvas);
    canvas.pop();
  }
}
}  // namespace

void ParallaxBackground::set_scroll_offset(Vector2 offset) {
  if (offset == _scroll) return;
  _scroll = offset;
  mark_canvas_dirty();
}

Vector2 ParallaxBackground::get_total_scroll() const {
  const Viewport* v = Viewport::of(get_tree());
  return _scroll + (v ? v->get_world_transform().origin : Vector2{});
}

void ParallaxLayer::set_motion_scale(Vector2 scale) {
  if (scale == _motion_scale) return;
  _motion_scale = scale;
  mark_canvas_dirty();
}

void ParallaxLayer::set_motion_offset(Vector2 offset) {
  if (offset == _motion_offset) return;
  _motion_offset = offset;
  mark_canvas_dirty();
}

void ParallaxLayer::set_mirroring(Vector2 mirroring) {
  mirroring = {std::max(0.f, mirroring.x), std::max(0.f, mirroring.y)};
  if (mirroring == _mirroring) return;
  _mirroring = mirroring;
  mark_canvas_dirty();
}

Transform2D ParallaxLayer::get_transform() const {
  Transform2D t = Node2D::get_transform();
  const auto* bg = dynamic_cast<const ParallaxBackground*>(get_parent());
  // Scroll and motion offset apply only directly below a ParallaxBackground; under another parent
  // the layer still wraps its plain position.
  if (bg) t.origin = t.origin + bg->get_total_scroll() * _motion_scale + _motion_offset;
  // The period on the layer's axes, in the parent's units.
  const float px = _mirroring.x * t.x.length(), py = _mirroring.y * t.y.length();
  if (px > 0) t.origin.x = wrap(t.origin.x, px);
  if (py > 0) t.origin.y = wrap(t.origin.y, py);
  return t;
}

void ParallaxLayer::_draw(Canvas& canvas) {
  if (!(_mirroring.x > 0) && !(_mirroring.y > 0)) return;
  const Viewport* v = Viewport::of(get_tree());
  if (!v) return;
  // Copies along each axis until the period after the wrapped position passes the view's end.
  const Transform2D t = get_transform();
  const Vector2 view = v->get_visible_size();
  const float px = _mirroring.x * t.x.length(), py = _mirroring.y * t.y.length();
  // With a view 1000 wide, origin -70 and period 300, ceil(1070 / 300) = 4 copies start at -70,
  // 230, 530 and 830 and end at 1130. An axis without mirroring gets one pass.
  const int nx = px > 0 ? int(std::ceil((view.x - t.origin.x) / px)) : 1;
  const int ny = py > 0 ? int(std::ceil((view.y - t.origin.y) / py)) : 1;
  canvas.set_modulate(get_inherited_modulate());
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (i == 0 && j == 0) continue;  // the children draw themselves there
      canvas.push();
      // The shift is in local units, unlike px and py: at scale 2 a mirroring of 100 makes px 200,
      // but the step here stays 100.
      canvas.transform_by(
          Transform2D({1, 0}, {0, 1}, {_mirroring.x * float(i), _mirroring.y * float(j)}));
      draw_below(this, canvas);
      canvas.pop();
    }
}

}  // namespace engine
