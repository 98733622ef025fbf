#pragma once
// The curved stream that falls from a tilted tube's mouth into another tube during a pour, with
// a faint splash where it lands. Its end points are screen positions; it maps them into its own
// space, so it may sit anywhere in the tree. `progress` is how far down the curve it reaches,
// `tail` how far its upper end has receded.
#include <array>

#include "engine/core/math.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/node_2d.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class LiquidStream : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr int SAMPLES = 25;
  static constexpr float ALPHA = 0.85f;

  LiquidStream();

  void setup(engine::Color color) { set_color(color); }
  void place(engine::Vector2 from, engine::Vector2 to);
  void apply_palette(const engine::Ref<Palette>& palette) override;

  void set_color(engine::Color color);
  engine::Color get_color() const { return _color; }
  void set_progress(float progress);
  float get_progress() const { return _progress; }
  void set_tail(float tail);
  float get_tail() const { return _tail; }
  engine::Vector2 get_from_pos() const { return _from; }
  engine::Vector2 get_to_pos() const { return _to; }

  // The point of the path at t in [0, 1], in screen positions.
  engine::Vector2 point_at(float t) const;

  void _draw(engine::Canvas& canvas) override;
  bool draws_at_transform() const override { return false; }

 private:
  engine::Color _color = engine::Color::from_rgba8(0xe6, 0x67, 0xa3);
  engine::Vector2 _from, _to;
  float _progress = 1;
  float _tail = 0;
  engine::Ref<engine::StyleBoxFlat> _splash;
  // Kept between draws so drawing allocates nothing.
  std::array<engine::Vector2, SAMPLES> _samples{};
  std::array<float, SAMPLES> _sample_t{};
};

}  // namespace app
