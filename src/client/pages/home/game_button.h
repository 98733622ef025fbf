#pragma once
// One tile of the games tab: the game's layered icon on a rounded panel, its title, a "new"
// flag for a recently added game and a star that makes it a favourite. Pressing the tile opens
// the game's page below the current page, or only shows ":MAINTENANCE" for a game under
// maintenance. A game whose page is not built yet opens a stand-in page that says so.
#include "client/components/game_icon.h"
#include "engine/core/signal.h"
#include "engine/render/style_box.h"
#include "engine/ui/base_button.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/game_info.h"
#include "global/services/palettes/palette_receiver.h"
#include "global/services/scale_receiver.h"

namespace app {

// The favourite toggle: a star drawn in white and tinted by its self-modulate.
class FavouriteToggle : public engine::BaseButton {
 public:
  explicit FavouriteToggle(std::string name = "FavouriteToggle");
  void _draw(engine::Canvas& canvas) override;
};

class GameButton : public engine::Control, public PaletteReceiver, public ScaleReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/game_button";

  explicit GameButton(std::string name = "GameButton");

  // --- exported ---
  engine::Ref<GameInfo> game_info;  // required
  engine::Color favourite_color = engine::Color::from_rgba8(0xfd, 0xcd, 0x14);
  engine::Color non_favourite_color = engine::Color::from_rgba8(0x17, 0x17, 0x17);

  // --- components ---
  engine::Button* _button = nullptr;
  engine::Panel* _background = nullptr;
  GameIcon* _game_icon = nullptr;
  FavouriteToggle* _favourite_toggle = nullptr;
  engine::Panel* _new_panel = nullptr;
  engine::Label* _new_label = nullptr;
  engine::Label* _title_label = nullptr;

  // Sent after the user changed the game's favourite flag.
  engine::Signal<> favourite_toggled;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void apply_scale(double scale) override;
  void _enter_tree() override;
  void _ready() override;

  // What a press does (also the tile button's handler).
  void open_game();
  // Fixes the tile's width (and so its height): the games tab keeps three columns.
  void set_tile_width(float width);
  // True while the tile shows its pressed look.
  bool is_showing_pressed() const;

 private:
  void _on_favourite_toggled(bool on);
  void _tint_favourite();
  void _square();
  void _show_pressed(bool on);
  void _fit_title();
  float _fitted_width = 0;
  std::shared_ptr<engine::StyleBoxFlat> _background_style;
  std::shared_ptr<engine::StyleBoxFlat> _pressed_style;
  bool _set_up = false;
  uint64_t _square_wait = 0;
};

}  // namespace app
