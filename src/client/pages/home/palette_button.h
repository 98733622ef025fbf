#pragma once
// The picture of a palette (PaletteGrid: two rows of swatches, the four accents over the text,
// icon and background colours) and the palette tab's tile for one palette (PaletteButton): the
// picture to tap, a flag for official and community palettes, a delete button for the user's own,
// the price while locked, and the name below.
#include <string>

#include "client/components/acquirable_overview.h"
#include "engine/core/signal.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_receiver.h"
#include "global/services/scale_receiver.h"

namespace app {

// A padlock drawn in white, for tinting.
class PaletteLockIcon : public engine::Control {
 public:
  explicit PaletteLockIcon(std::string name = "LockIcon");
  void _draw(engine::Canvas& canvas) override;
};

class PaletteGrid : public engine::Control, public ScaleReceiver {
 public:
  explicit PaletteGrid(std::string name = "PaletteGrid");

  float aspect_ratio = 2;
  float v_ratio = 3;

  const engine::Ref<Palette>& get_palette() const { return _palette; }
  // Shows the palette's seven colours (a copy of them: later edits of it need another call).
  void set_palette(const engine::Ref<Palette>& palette);
  // The swatch rects in local units, colour index order.
  engine::Rect2 swatch_rect(int color_index) const;

  void apply_scale(double scale) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _fit_height();
  engine::Ref<Palette> _palette;
  std::array<engine::Color, Palette::COLOR_COUNT> _colors{};
};

class PaletteButton : public engine::VBoxContainer, public PaletteReceiver, public ScaleReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/palette_button";

  explicit PaletteButton(std::string name = "PaletteButton");

  engine::Ref<Palette> palette;

  PaletteGrid* _grid = nullptr;
  engine::Button* _button = nullptr;
  engine::PanelContainer* _flag_panel = nullptr;
  engine::Label* _flag_label = nullptr;
  engine::Button* _delete_button = nullptr;
  engine::PanelContainer* _locked_panel = nullptr;
  engine::Label* _price_label = nullptr;
  engine::Label* _name_label = nullptr;
  AcquirableIcon* _coin_icon = nullptr;
  PaletteLockIcon* _lock_icon = nullptr;
  std::vector<engine::CanvasItem*> _icons;

  engine::Signal<> pressed;
  engine::Signal<> delete_pressed;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void apply_scale(double scale) override;
  void _enter_tree() override;
  void _ready() override;

 private:
  engine::Ref<engine::StyleBoxFlat> _flag_style, _locked_style;
};

}  // namespace app
