#pragma once
// The palette tab's two purchase panels, each made for one question (freed once closed).
// PaletteEditorUnlockOverlay sells the palette editor for coins. PaletteUnlockOverlay sells one
// locked palette: it tries the palette out one frame after it opens, so the whole app shows it;
// a rewarded video keeps the try-out in force without buying; cancel restores the current palette.
#include <string>

#include "client/components/acquirable_overview.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "global/gui/overlay.h"
#include "global/services/palettes/palette.h"

namespace app {

// A confirm panel whose confirm button shows a coin price, disabled while the coins fall short.
class PricedConfirmOverlay : public ConfirmOverlay {
 public:
  explicit PricedConfirmOverlay(std::string name, int64_t price = 0);
  int64_t get_price() const { return _price; }
  void set_price(int64_t price);

  AcquirableIcon* _coin_icon = nullptr;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _exit_tree() override;

 protected:
  // Takes the price; false (toast ":INSUFFICIENT_COINS") when the coins fall short.
  bool _pay();

 private:
  void _render();
  int64_t _price = 0;
  uint64_t _coins_connection = 0;
};

class PaletteEditorUnlockOverlay : public PricedConfirmOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/palette_editor_unlock_overlay";
  explicit PaletteEditorUnlockOverlay(std::string name = "PaletteEditorUnlockOverlay");
  void _ready() override;

 protected:
  void _confirm() override;
};

class PaletteUnlockOverlay : public PricedConfirmOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/palette_unlock_overlay";
  explicit PaletteUnlockOverlay(std::string name = "PaletteUnlockOverlay");

  // Set before the overlay joins the tree.
  engine::Ref<Palette> palette;

  engine::Button* _apply_toggle = nullptr;
  engine::Button* _try_out_button = nullptr;

  void _ready() override;

 protected:
  void _confirm() override;
  void _cancel() override;

 private:
  engine::Task<> _try_out_next_frame_async();
  engine::Task<> _try_out_for_video_async();
  engine::Task<> _buy_async();
  engine::Task<> _try_out;
  bool _busy = false;
  // Canceled before the try-out began: it never begins.
  bool _closed = false;
};

}  // namespace app
