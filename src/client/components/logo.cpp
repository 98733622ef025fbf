/*
 * Draws a logo from four white shapes and colours them through their self-modulate. LogoDecal
 * scales its shape to the largest centred square that fits its control, while Logo places four
 * decals by anchors, so the whole block follows the logo's size. Because the shapes are drawn in
 * white, a palette change needs just a new tint and no change to the drawing code.
 */
#include "client/components/logo.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

LogoDecal::LogoDecal(std::string name, Shape shape) : Control(std::move(name)), _shape(shape) {
  set_mouse_filter(kMouseFilterIgnore);
}

void LogoDecal::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  // s is the side of the square, o its top left corner and c its centre. A control of 200 by 100
  // gives s = 100, o = (50, 0) and c = (100, 50), so shapes keep their proportions.
  const float s = std::min(size.x, size.y);
  const Vector2 o = (size - Vector2(s, s)) * 0.5f;
  const Vector2 c = size * 0.5f;
  const Color w = engine::colors::kWhite;
  switch (_shape) {
    case Shape::kRing:
      // The radius runs to the middle of the stroke: 0.36 s with a width of 0.2 s covers 0.26 s to
      // 0.46 s, which stays inside the square's half side.
      canvas.draw_arc(c, s * 0.36f, 0, float(2 * M_PI), 0, w, s * 0.2f, true);
      break;
    case Shape::kSquare: {
      engine::StyleBoxFlat box;
      box.set_bg_color(w);
      box.set_corner_radius_all(s * 0.16f);
      box.set_anti_aliased(true);
      // An inset of 0.12 s on both sides leaves 0.76 s for the box.
      canvas.draw_style_box(box, Rect2(o + Vector2(s, s) * 0.12f, Vector2(s, s) * 0.76f));
      break;
    }
    case Shape::kTriangle: {
      const Vector2 pts[3] = {o + Vector2(s * 0.5f, s * 0.1f), o + Vector2(s * 0.92f, s * 0.86f),
                              o + Vector2(s * 0.08f, s * 0.86f)};
      canvas.draw_colored_polygon(pts, w, {}, nullptr, true);
      break;
    }
    case Shape::kPlus: {
      // Two crossing bars of thickness t and length l; they overlap at the centre, which does not
      // show in opaque white.
      const float t = s * 0.26f;
      const float l = s * 0.84f;
      canvas.draw_rect(Rect2(c.x - l / 2, c.y - t / 2, l, t), w);
      canvas.draw_rect(Rect2(c.x - t / 2, c.y - l / 2, t, l), w);
      break;
    }
  }
}

Logo::Logo(std::string name, float size) : Control(std::move(name)) {
  set_custom_minimum_size({size, size});
  set_mouse_filter(kMouseFilterIgnore);
  const LogoDecal::Shape shapes[4] = {LogoDecal::Shape::kRing, LogoDecal::Shape::kSquare,
                                      LogoDecal::Shape::kTriangle, LogoDecal::Shape::kPlus};
  const Palette defaults;
  for (int i = 0; i < 4; ++i) {
    auto* d = add_child(std::make_unique<LogoDecal>("Decal" + std::to_string(i + 1), shapes[i]));
    // A quarter each, with a gap between them.
    const float x = float(i % 2) * 0.5f, y = float(i / 2) * 0.5f;
    // Anchors are fractions of the logo. For i = 3, x and y are both 0.5 and the decal spans 0.53
    // to 0.97; its neighbour ends at 0.47, leaving a gap of 0.06, about 11.5 units at the default
    // size of 192.
    d->set_anchor_and_offset(engine::kSideLeft, x + 0.03f, 0);
    d->set_anchor_and_offset(engine::kSideTop, y + 0.03f, 0);
    d->set_anchor_and_offset(engine::kSideRight, x + 0.47f, 0);
    d->set_anchor_and_offset(engine::kSideBottom, y + 0.47f, 0);
    d->set_self_modulate(defaults.get_color(i));
    decals[size_t(i)] = d;
  }
}

void Logo::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (int i = 0; i < 4; ++i)
    if (decals[size_t(i)]) decals[size_t(i)]->set_self_modulate(palette->get_color(i));
}

}  // namespace app
