/*
 * Paints the backdrop from white shapes whose colour comes from tinting. The constructor builds
 * the parts and gives them default colours; apply_palette later repeats the tint and the dim with
 * a new palette. _set_dim hands the dim to the parts, and BackgroundPart::_draw mixes it into the
 * tint before drawing. get_content_key hashes the same colours, so a changed palette gives a
 * different key.
 */
#include "client/components/background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

// A white disc whose alpha falls off smoothly to its rim, drawn scaled for every glow.
const engine::Ref<engine::Texture>& glow_texture() {
  // Built on the first call and then kept, so the glows share one texture.
  static engine::Ref<engine::Texture> texture = [] {
    constexpr int kSize = 128;
    engine::Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres mapped to -1..1 across the image: x = 0 gives about -0.992 and x = 127
        // about 0.992, so the disc is symmetric.
        const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
        // The corners lie up to about 1.4 from the centre. Without the clamp the falloff below
        // would rise again there and leave visible corners; with it their alpha is 0.
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float a = (1 - d) * (1 - d) * (1 + 2 * d);  // smoothstep down to the rim
        img.set_pixel(x, y, Color(1, 1, 1, a * 0.55f));
      }
    return engine::Texture::create(std::move(img));
  }();
  return texture;
}

// Fixed scatters of dots, the same on every run.
std::vector<BackgroundPart::Spot> scatter(uint32_t seed, int count, float r0, float r1) {
  std::vector<BackgroundPart::Spot> out;
  uint32_t s = seed;
  // Steps the state with 32-bit wraparound and returns its top 24 bits as a float in [0, 1); 24
  // bits fit a float exactly, so 1 is never reached.
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    // Each dot takes three draws in a fixed order: x, y, radius. Reordering them moves the dots,
    // while a larger count keeps the earlier ones in place.
    const float x = next(), y = next();
    out.push_back({{x, y}, r0 + (r1 - r0) * next()});
  }
  return out;
}

// Returns its argument, so it can wrap the add_child call that creates the control.
engine::Control* full_rect(engine::Control* c) {
  c->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  c->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return c;
}

}  // namespace

void tint_item(engine::CanvasItem* item, const Color& color) {
  if (!item) return;
  if (auto* rect = dynamic_cast<engine::ColorRect*>(item))
    rect->set_color(color);
  else
    item->set_self_modulate(color);
}

BackgroundPart::BackgroundPart(std::string name, Kind kind, std::vector<Spot> spots)
    : Control(std::move(name)), _kind(kind), _spots(std::move(spots)) {}

void BackgroundPart::set_dim(const Color& color, float amount) {
  // An unchanged dim asks for no redraw, so applying the same palette twice costs none here.
  if (color == _dim && amount == _dim_amount) return;
  _dim = color;
  _dim_amount = amount;
  queue_redraw();
}

void BackgroundPart::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  // A dim of alpha a over a part blended with alpha g gives c (1 - a) g + dim a g + under
  // (1 - g) with `under` dimmed alike: the part drawn in c mixed towards the dim by a.
  const Color c = canvas.get_modulate();
  // Mixes the colour channels and keeps alpha: red 1.0 with a dim of 0.2 and amount 0.5 gives 0.6.
  // The shapes below are drawn white, so this modulate alone decides their colour.
  canvas.set_modulate(Color(c.r + (_dim.r - c.r) * _dim_amount, c.g + (_dim.g - c.g) * _dim_amount,
                            c.b + (_dim.b - c.b) * _dim_amount, c.a));
  if (_kind == Kind::kFill) {
    canvas.draw_rect(Rect2(Vector2(), size), engine::colors::kWhite);
    return;
  }
  if (_kind == Kind::kGlow) {
    engine::Texture* tex = glow_texture().get();
    for (const Spot& s : _spots) {
      // Both axes use the width, so a glow stays round on any screen shape: radius 0.62 on a width
      // of 1000 is 620. A centre slightly beyond 1 still shows the near side of its glow.
      const float r = s.radius * size.x;
      const Vector2 c = s.center * size;
      canvas.draw_texture_rect(tex, Rect2(c - Vector2(r, r), Vector2(r, r) * 2));
    }
    return;
  }
  for (const Spot& s : _spots)
    canvas.draw_circle(s.center * size, s.radius, Color(1, 1, 1, 0.8f), true, -1, true);
}

Background::Background(std::string name) : CanvasLayer(std::move(name), LAYER) {
  // Nothing here moves: the drawer keeps the layer as one picture.
  set_static(true);
  const Palette defaults;
  using Kind = BackgroundPart::Kind;
  // Added before the other parts so that it lies behind them, although its place in `parts` is
  // under BACKGROUND_COLOR.
  auto* base =
      full_rect(add_child(std::make_unique<BackgroundPart>("BackgroundColor", Kind::kFill)));
  const std::vector<BackgroundPart::Spot> glows[4] = {
      {{{0.08f, 0.06f}, 0.62f}},
      {{{1.02f, 0.36f}, 0.5f}},
      {{{0.0f, 0.74f}, 0.56f}},
      {{{0.92f, 1.02f}, 0.66f}},
  };
  for (int i = 0; i < 4; ++i)
    parts[size_t(i)] = full_rect(add_child(
        std::make_unique<BackgroundPart>("Color" + std::to_string(i + 1), Kind::kGlow, glows[i])));
  parts[Palette::TEXT_COLOR] = full_rect(add_child(
      std::make_unique<BackgroundPart>("TextDots", Kind::kDots, scatter(7, 22, 1.5f, 3))));
  parts[Palette::ICON_COLOR] = full_rect(add_child(
      std::make_unique<BackgroundPart>("IconDots", Kind::kDots, scatter(29, 14, 2.5f, 4.5f))));
  parts[Palette::BACKGROUND_COLOR] = base;
  dim_rect = add_new_child<engine::ColorRect>("Dim");
  full_rect(dim_rect);
  dim_rect->set_modulate(Color(1, 1, 1, DIM_ALPHA));
  dim_rect->hide();  // the parts draw it
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) tint_item(parts[size_t(i)], defaults.get_color(i));
  // Must come after the parts and dim_rect exist, since _set_dim writes to both.
  _set_dim(Palette::modulate_towards(defaults.background_color, modulate_factor));
}

// Keeps the rectangle's colour and the parts' dim in step; get_content_key reads the rectangle
// alone, so a dim changed elsewhere would not alter the key. Needs a non-null dim_rect. An opaque
// colour gives an amount of 0.5, and entries that are null or not a BackgroundPart are skipped.
void Background::_set_dim(const Color& color) {
  dim_rect->set_color(color);
  for (engine::CanvasItem* part : parts)
    if (auto* p = dynamic_cast<BackgroundPart*>(part)) p->set_dim(color, DIM_ALPHA * color.a);
}

uint64_t Background::get_content_key() const {
  uint64_t h = 0xb4c6;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    // Mixing in the previous hash makes the order count, so two parts swapping colours normally
    // change the key.
    h ^= bits + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  };
  for (const engine::CanvasItem* part : parts) {
    if (!part) continue;
    // Reads the colour from where tint_item stores it for each kind of item.
    const Color c = dynamic_cast<const engine::ColorRect*>(part)
                        ? static_cast<const engine::ColorRect*>(part)->get_color()
                        : part->get_self_modulate();
    for (float f : {c.r, c.g, c.b, c.a, part->is_visible() ? 1.0f : 0.0f}) mix(f);
  }
  if (dim_rect)
    for (float f : {dim_rect->get_color().r, dim_rect->get_color().g, dim_rect->get_color().b,
                    dim_rect->get_color().a})
      mix(f);
  return h;
}

void Background::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette leaves the present colours in place.
  if (!palette) return;
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) tint_item(parts[size_t(i)], palette->get_color(i));
  if (dim_rect) _set_dim(Palette::modulate_towards(palette->background_color, modulate_factor));
}

}  // namespace app
