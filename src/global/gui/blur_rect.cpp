#include "global/gui/blur_rect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/os/os.h"
#include "engine/render/canvas.h"

namespace app {

using engine::Color;
using engine::Rect2;

float BlurMaterial::veil_for_lod(double lod) {
  if (!std::isfinite(lod) || lod <= 0) return 0;
  // Ease out, so the first steps of a tween already show.
  const double t = std::min(1.0, lod / FULL_LOD);
  return float(1.0 - (1.0 - t) * (1.0 - t));
}

bool BlurMaterial::draw_rect(engine::Canvas& canvas, const Rect2& rect, Color modulate) {
  const float veil = veil_for_lod(get_float("lod"));
  if (veil <= 0) return true;  // no blur: nothing shows
  canvas.draw_rect(rect, modulate.with_alpha(modulate.a * veil));
  // A light sheen over the upper part, as frosted glass catches light.
  const Rect2 sheen(rect.position, {rect.size.x, rect.size.y * 0.35f});
  const Color top(1, 1, 1, 0.06f * veil);
  const Color clear(1, 1, 1, 0);
  const engine::Vector2 pts[4] = {sheen.position,
                                  {sheen.end().x, sheen.position.y},
                                  sheen.end(),
                                  {sheen.position.x, sheen.end().y}};
  const Color cols[4] = {top, top, clear, clear};
  canvas.draw_polygon(pts, cols);
  return true;
}

BlurRect::BlurRect(std::string name)
    : ColorRect(std::move(name), Color(0.05f, 0.05f, 0.05f, 0.7f)) {
  set_material(std::make_shared<BlurMaterial>());
}

float BlurRect::get_lod() const {
  const auto& m = get_material();
  return m ? float(m->get_float("lod", 0)) : 0.0f;
}

void BlurRect::set_lod(float amount) {
  const auto& m = get_material();
  if (!m) return;
  m->set_shader_parameter("lod", double(amount));
  queue_redraw();
}

void BlurRect::_enter_tree() {
  ColorRect::_enter_tree();
  if (engine::os().get_name() == "Web") {
    hide();
    set_material(nullptr);
  }
}

void BlurRect::_draw(engine::Canvas& canvas) {
  const auto& m = get_material();
  if (m && m->draw_rect(canvas, Rect2({}, get_size()), get_color())) return;
  ColorRect::_draw(canvas);
}

}  // namespace app
