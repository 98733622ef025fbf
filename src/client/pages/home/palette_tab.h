#pragma once
// The palette tab of the home page: the wallet counters, a preview of the palette in force, seven
// colour buttons that edit the current palette live, share, copy, paste and save, and a tile per
// palette: a tap applies an unlocked palette or offers a locked one; the user's own can be
// deleted. Editing, sharing, copying, pasting and saving need the palette editor, bought once.
//
// The tiles are made again on every `updated` of the palette service (a bought palette loses its
// lock at once); a colour edit only recolours what shows, through apply_palette.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "client/components/acquirable_overview.h"
#include "client/pages/home/color_picker_overlay.h"
#include "client/pages/home/palette_button.h"
#include "engine/core/task.h"
#include "engine/render/image.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/scroll_container.h"
#include "global/gui/tab.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class PaletteTab : public Tab, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/palette_tab";
  static constexpr int GRID_COLUMNS = 2;

  explicit PaletteTab(std::string name = "PaletteTab");

  // --- components ---
  AcquirableOverview* _acquirable_overview = nullptr;
  engine::MarginContainer* _wallet_margin_container = nullptr;
  engine::ScrollContainer* _scroll = nullptr;
  engine::GridContainer* _grid = nullptr;
  PaletteGrid* _preview = nullptr;
  PaletteLockIcon* _editor_locked_icon = nullptr;
  std::array<engine::Button*, Palette::COLOR_COUNT> _color_buttons{};
  std::array<engine::Label*, Palette::COLOR_COUNT> _color_labels{};
  engine::Button* _share_button = nullptr;
  engine::Button* _copy_button = nullptr;
  engine::Button* _paste_button = nullptr;
  engine::Button* _save_button = nullptr;
  // Made on the first colour edit.
  ColorPickerOverlay* _color_picker_overlay = nullptr;

  // The colour being edited, -1 for none.
  int get_editing_color() const { return _editing_color; }
  // The tile of a palette, or null.
  PaletteButton* get_button(const engine::Ref<Palette>& palette) const;
  // Frees the tiles and makes one per palette, in the service's order.
  void render();

  // The actions of the buttons, as a tap runs them.
  void edit_color(int color_index);
  void share();
  void copy();
  void paste();
  void save();
  void press_palette(const engine::Ref<Palette>& palette);
  void delete_palette(const engine::Ref<Palette>& palette);

  // The part of a screen picture under `rect` (design units), the picture covering `visible`.
  static engine::Image crop_to_rect(const engine::Image& screen, const engine::Rect2& rect,
                                    const engine::Rect2& visible);

  // The translation keys of the colour buttons' titles, in colour index order.
  static const std::array<const char*, Palette::COLOR_COUNT>& color_titles();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void apply_scale(double scale) override;
  void _ready() override;
  void _exit_tree() override;

 private:
  // True when the editor is bought; else opens its unlock panel.
  bool _editor_or_offer();
  void _make_color_picker();
  engine::Task<> _apply_async(engine::Ref<Palette> palette);
  std::map<const Palette*, PaletteButton*> _buttons;
  std::array<engine::Ref<engine::StyleBoxFlat>, Palette::COLOR_COUNT> _color_styles{};
  std::vector<engine::Button*> _action_buttons;
  int _editing_color = -1;
  uint64_t _updated_connection = 0;
};

}  // namespace app
