/*
 * Draws the winning line and animates its growth through the material's "ratio". draw_async sets
 * the end points and tweens set_ratio; each parameter change reaches _parameter_changed, which
 * queues a redraw, and _draw paints only as far as shown_end.
 */
#include "game/winner_line.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

void WinnerLineMaterial::_parameter_changed(const std::string&) {
  // The link is weak because the material is shared and can outlive the line.
  if (WinnerLine* l = line.get()) l->queue_redraw();
}

WinnerLine::WinnerLine(std::string name) : Line2D(std::move(name)) {
  _material = std::make_shared<WinnerLineMaterial>();
  // Linked before the parameters are set, so the material already knows its line when they change.
  _material->line = this;
  _material->set_shader_parameter("albedo", engine::ShaderParam(engine::colors::kWhite));
  _material->set_shader_parameter("ratio", 0.0);
  set_material(_material);
  set_width(12);
  set_antialiased(true);
}

double WinnerLine::get_ratio() const {
  return std::clamp(_material->get_float("ratio", 0), 0.0, 1.0);
}

void WinnerLine::set_ratio(double ratio) {
  _material->set_shader_parameter("ratio", ratio);
}

engine::Vector2 WinnerLine::shown_end() const {
  const auto& p = get_points();
  if (p.size() < 2) return p.empty() ? engine::Vector2() : p[0];
  // From (10, 0) to (110, 0) at ratio 0.25 this gives (35, 0).
  return p[0] + (p[1] - p[0]) * float(get_ratio());
}

engine::Task<> WinnerLine::draw_async(engine::Vector2 from, engine::Vector2 to, float extension,
                                      double time) {
  const engine::Vector2 a = to_local(from), b = to_local(to);
  const engine::Vector2 d = (b - a).normalized();
  // With an extension of 10, local points (0, 0) and (100, 0) become (-10, 0) and (110, 0).
  set_points({a - d * extension, b + d * extension});
  // Reset before show, so a line used earlier does not appear at its full length first.
  set_ratio(0);
  show();
  TweenManager* tm = TweenManager::instance();
  if (!tm || !is_inside_tree()) {
    set_ratio(1);
    co_return;
  }
  engine::Ref<engine::Tween> tween = create_tween();
  tween->set_trans(engine::Transition::kCubic)->set_ease(engine::EaseType::kOut);
  co_await tm->tween_method_async(tween, this, &WinnerLine::set_ratio, 0.0, 1.0, time);
}

void WinnerLine::_draw(engine::Canvas& canvas) {
  const auto& p = get_points();
  const double ratio = get_ratio();
  // At ratio 0 the two end circles would still paint a dot at the first point.
  if (p.size() < 2 || ratio <= 0) return;
  const engine::Color color = _material->get_color("albedo");
  const engine::Vector2 from = p[0], to = shown_end();
  const float w = get_width();
  canvas.draw_line(from, to, color, w, true);
  // Circles of half the width round off the ends: radius 6 at the width of 12 set in the
  // constructor. The second one travels with the growing end.
  canvas.draw_circle(from, w / 2, color, true, -1, true);
  canvas.draw_circle(to, w / 2, color, true, -1, true);
}

}  // namespace app
