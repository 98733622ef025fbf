#pragma once
// One glass tube of the Liquid Sort board: its liquid layers in palette colours, with a level
// that can stand between whole layers while a pour plays, an override colour for the layers on
// the move, the glass and a cap that shows selection. The board places, tilts and feeds it.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/style_box.h"
#include "engine/ui/control.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class LiquidTube : public engine::Control, public PaletteReceiver {
 public:
  static constexpr float LAYER_HEIGHT = 52;
  static constexpr float RIM_HEIGHT = 20;
  static constexpr float BOTTOM_CLEARANCE = 8;
  static constexpr float INSET = 4;
  static constexpr float GLASS_TOP_RADIUS = 16;
  static constexpr float GLASS_BOTTOM_RADIUS = 18;
  static constexpr float CAP_HEIGHT = 12;
  static constexpr float CAP_WIDTH_RATIO = 0.8f;
  static constexpr float CAP_RADIUS = 4;
  static constexpr float BAND_RADIUS = 16;
  static constexpr int CORNER_STEPS = 8;
  static constexpr int MAX_GRADIENT_COLORS = 9;
  // #e667a3: every layer's colour before a palette arrives.
  static constexpr engine::Color NO_PALETTE_COLOR = engine::Color::from_rgba8(0xe6, 0x67, 0xa3);

  LiquidTube();

  int capacity = 4;
  std::vector<int> layers;
  int tube_index = 0;
  int tube_count = 0;

  // Takes the capacity; the drawn layers become `layers`, the level their count; places the
  // pivot for the current size.
  void setup(int capacity);
  // How many colours the board deals: beyond nine, the outer ones are pushed past the palette's
  // ends rather than crowded into it.
  void setup_color_span(int count);
  void set_layers(const std::vector<int>& list);
  void apply_palette(const engine::Ref<Palette>& palette) override;
  // The colours drawn during a pour and the level to draw them to.
  void begin_pour_visual(const std::vector<int>& list, float count);
  void clear_top_override();

  engine::Color layer_color(int index) const;
  int top_color() const;
  float total_height() const { return float(capacity) * LAYER_HEIGHT + RIM_HEIGHT; }
  float layer_height() const;
  engine::Rect2 liquid_rect(int i) const;
  // Screen points, through the tube's whole transform (lift and tilt included).
  engine::Vector2 rim_global_pos() const;
  engine::Vector2 surface_world_pos() const;
  // +1 when the point lies right of (or level with) the tube's point at half its width and 0.9
  // of its height, -1 when left of it.
  float tilt_toward(engine::Vector2 point) const;

  void set_visual_count(float count);
  float get_visual_count() const { return _visual_count; }
  void set_selected(bool on);
  bool is_selected() const { return _selected; }
  void set_valid_target(bool on);
  bool is_valid_target() const { return _valid_target; }
  // Drawn layers at or above `base` take `color` (transparent: no override).
  void set_top_override(engine::Color color, int base);
  engine::Color get_top_override_color() const { return _override; }
  int get_pour_base_count() const { return _pour_base; }
  const std::vector<int>& get_drawn_layers() const { return _drawn; }
  int get_color_count() const { return _color_count; }
  int get_edge_count() const { return _edge_count; }

  void _ready() override;
  void _draw(engine::Canvas& canvas) override;

 protected:
  // The pivot and the layer height follow the size.
  void _size_changed_hook() override;

 private:
  engine::Color _band_color(int i) const;
  // A band from `top` to `bottom` across the liquid, with rounded lower corners when `rounded`.
  void _band(engine::Canvas& canvas, float top, float bottom, bool rounded, engine::Color color);
  engine::Vector2 _to_screen(engine::Vector2 local) const;

  std::vector<int> _drawn;
  float _visual_count = 0;
  bool _selected = false;
  bool _valid_target = false;
  engine::Color _override{0, 0, 0, 0};
  int _pour_base = -1;
  engine::Color _outline = engine::Color::from_rgba8(0xdf, 0xdf, 0xdf);
  engine::Color _selected_color = engine::Color::from_rgba8(0xfd, 0xcd, 0x14);
  engine::Color _valid_color = engine::Color::from_rgba8(0x2c, 0xae, 0xc0);
  std::array<engine::Color, 4> _palette_colors{};
  engine::Ref<engine::Gradient> _gradient;
  int _color_count = 1;
  int _edge_count = 0;
  engine::Ref<engine::StyleBoxFlat> _glass;
  engine::Ref<engine::StyleBoxFlat> _cap;
  // Kept between draws so drawing allocates nothing.
  std::vector<engine::Vector2> _points;
};

}  // namespace app
