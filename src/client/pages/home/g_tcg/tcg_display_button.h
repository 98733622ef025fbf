#pragma once
// One square tile of the album: the card's display, locked (disabled, dimmed, a lock over it)
// while the user owns no copy. It follows every change of the collection.
#include "client/pages/home/g_tcg/tcg_display.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class TcgDisplayButton : public engine::Button, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/tcg_display_button";
  static constexpr const char* LOCKED_ICON = "res://resources/g_tcg/locked.svg";

  explicit TcgDisplayButton(engine::Ref<Tcg> card = nullptr);

  const engine::Ref<Tcg>& get_tcg() const { return _display->get_tcg(); }
  // Also the card of its display.
  void set_tcg(engine::Ref<Tcg> card);

  TcgDisplay* _display = nullptr;
  engine::ColorRect* _overlay = nullptr;
  engine::TextureRect* _locked_view = nullptr;

  void _ready() override;
  void render();
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Task<> _fit;
};

}  // namespace app
