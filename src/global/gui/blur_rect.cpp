#include "global/gui/blur_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/os/os.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"

namespace app {

using engine::Color;
using engine::Rect2;

float BlurMaterial::veil_for_lod(double lod) {
  if (!std::isfinite(lod) || lod <= 0) return 0;
  // Ease out, so the first steps of a tween already show.
  const double t = std::min(1.0, lod / FULL_LOD);
  return float(1.0 - (1.0 - t) * (1.0 - t));
}

engine::Image BlurMaterial::blur(const engine::Image& under, double lod) {
  if (under.is_empty() || !std::isfinite(lod) || lod <= 0) return under;
  // A mipmap level halves the picture per step: scale down by the whole steps past the
  // first, then blur what is left with two box passes per axis (close to a Gaussian).
  const double radius_px = std::min(std::exp2(std::min(lod, 8.0)), 256.0);
  const int down = std::clamp(int(std::exp2(std::floor(std::max(0.0, lod - 1)))), 1, 16);
  const int w = std::max(1, under.get_width() / down), h = std::max(1, under.get_height() / down);
  engine::Image img = down > 1 ? under.resized(w, h) : under;
  const int r = std::max(1, int(std::lround(radius_px / down / 2)));
  std::vector<float> line, out;
  auto pass = [&](bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    line.resize(size_t(n) * 4);
    out.resize(size_t(n) * 4);
    for (int l = 0; l < lines; ++l) {
      auto px = [&](int i) {
        return img.data().data() + (horizontal ? (size_t(l) * w + i) : (size_t(i) * w + l)) * 4;
      };
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) line[size_t(i) * 4 + k] = float(px(i)[k]);
      for (int rep = 0; rep < 2; ++rep) {
        // A running sum over [i - r, i + r], edges repeated.
        float sum[4] = {0, 0, 0, 0};
        auto at = [&](int i, int k) { return line[size_t(std::clamp(i, 0, n - 1)) * 4 + k]; };
        for (int i = -r; i <= r; ++i)
          for (int k = 0; k < 4; ++k) sum[k] += at(i, k);
        for (int i = 0; i < n; ++i) {
          for (int k = 0; k < 4; ++k) {
            out[size_t(i) * 4 + k] = sum[k] / float(2 * r + 1);
            sum[k] += at(i + r + 1, k) - at(i - r, k);
          }
        }
        line.swap(out);
      }
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
          px(i)[k] = uint8_t(std::clamp(int(line[size_t(i) * 4 + k] + 0.5f), 0, 255));
    }
  };
  pass(true);
  pass(false);
  return img;
}

bool BlurMaterial::draw_rect(engine::Canvas& canvas, const Rect2& rect, Color modulate) {
  const double lod = get_float("lod");
  const float veil = veil_for_lod(lod);
  if (veil <= 0) return true;  // no blur: nothing shows
  const engine::Transform2D& screen = canvas.get_screen_transform();
  if (canvas.is_measuring()) {
    // Only where it draws is asked: what lies under it is not read.
    canvas.draw_rect(rect, modulate);
    return true;
  }
  if (!_blurred || lod != _blurred_lod || screen != _blurred_screen || rect != _blurred_rect ||
      !engine::is_draw_cache_enabled()) {
    _blurred = engine::Texture::create(blur(canvas.read_pixels(rect, &_blurred_pixels), lod));
    _blurred_lod = lod;
    _blurred_screen = screen;
    _blurred_rect = rect;
  }
  if (_blurred) {
    // Drawn in pixels, where it was read.
    engine::Canvas::Scope scope(canvas);
    canvas.set_transform(canvas.get_base_transform().affine_inverse());
    canvas.draw_texture_rect(_blurred.get(), _blurred_pixels);
  }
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
  // Shown again, it blurs what lies under it then.
  visibility_changed.connect(this, [this] {
    if (auto* m = dynamic_cast<BlurMaterial*>(get_material().get())) m->invalidate();
    queue_redraw();
  });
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
  if (auto* m = dynamic_cast<BlurMaterial*>(get_material().get())) m->invalidate();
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
