#pragma once
// The wallet strip at the top of the games and palette tabs: tickets, coins and card pulls, each
// with a short signed change ("+5", "-50") that pops in beside its count, holds, and shrinks
// away. A tap anywhere on the strip asks the tab to scroll the home pager to the shop.
//
// Every change runs its own pop sequence and none is cancelled: a second change within the hold
// time shows at once, while the first change's shrink still runs at its own time.
#include <array>
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class AcquirableManager;

// The painted icon of one kind: drawn in white, tinted by its self-modulate.
class AcquirableIcon : public engine::Control {
 public:
  enum class Kind { kTicket, kCoin, kPull };
  explicit AcquirableIcon(Kind kind, std::string name = "Icon");
  Kind kind;
  void _draw(engine::Canvas& canvas) override;
};

// A coin on the left of a confirm button whose text is a price, tinted as coins are.
AcquirableIcon* add_coin_price_icon(engine::Control* button);

class AcquirableOverview : public engine::PanelContainer, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/components/acquirable_overview";
  enum Kind { TICKET = 0, COIN = 1, PULL = 2, KIND_COUNT = 3 };

  explicit AcquirableOverview(std::string name = "AcquirableOverview");

  // --- exported ---
  bool render_capacity = true;
  double update_anim_time = 0.2;
  double update_hold_time = 2.0;

  // --- components (per kind) ---
  std::array<AcquirableIcon*, KIND_COUNT> icons{};
  std::array<engine::Label*, KIND_COUNT> count_labels{};
  std::array<engine::Label*, KIND_COUNT> change_labels{};

  // A touch release of the first finger on the strip.
  engine::Signal<> pressed;

  // The count each kind showed last.
  int64_t get_shown_count(int kind) const { return _counts[size_t(kind)]; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _exit_tree() override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  static AcquirableManager* _store(int kind);
  void _on_updated(int kind);
  void _render(int kind, int64_t change);
  void _pop(int kind);

  std::array<int64_t, KIND_COUNT> _counts{};
  std::array<uint64_t, KIND_COUNT> _connections{};
  std::array<engine::Weak<AcquirableManager>, KIND_COUNT> _stores{};
};

}  // namespace app
