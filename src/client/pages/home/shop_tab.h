#pragma once
// The shop tab of the home page: a row of section toggles over an inner pager of sections. The
// ticket and coin sections claim (free once a UTC day, or for a rewarded video), exchange and
// expand; the card-pull section claims and buys pulls and leads to the card-pull screen. The
// stores hold every rule; the tab shows their state, renders again on each store's `updated`
// and on a change of locale, and counts the claims' cooldowns down once a second.
//
// An exchange or purchase first checks that the receiving store is not full: a full store would
// refuse the grant after the price was taken, so the press toasts ":FULL" and spends nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/components/acquirable_overview.h"
#include "client/components/badge.h"
#include "client/components/capsule_machine.h"
#include "client/components/claim_countdown.h"
#include "client/components/skin_picker.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "global/gui/scroll_tab_container.h"
#include "global/gui/tab.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class ButtonGroup;
class Setting;
}  // namespace engine

namespace app {

class AcquirableManager;

class ShopTab : public Tab, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/shop_tab";

  explicit ShopTab(std::string name = "ShopTab");

  // --- tuning ---
  int64_t exchange_ticket_amount = 1;
  int64_t ticket_capacity_expand_amount = 1;
  int64_t exchange_coin_amount = 25;
  int64_t coin_capacity_expand_amount = 100;

  // One offer: a row with its icon, amount label, caption, button and (for claims) a badge.
  struct Offer {
    engine::PanelContainer* row = nullptr;
    engine::Label* amount_label = nullptr;
    engine::Button* button = nullptr;
    AcquirableIcon* button_icon = nullptr;  // the price's icon on the button, or null
    Badge* badge = nullptr;                 // claims only
  };
  // One section of the inner pager.
  struct Section {
    engine::VBoxContainer* box = nullptr;
    engine::Label* count_label = nullptr;
    Offer free_claim;
    Offer video_claim;
  };

  // --- components ---
  engine::HBoxContainer* _tab_controller = nullptr;
  engine::Button* _ticket_toggle = nullptr;
  engine::Button* _coin_toggle = nullptr;
  engine::Button* _pull_toggle = nullptr;
  CapsuleMachine* _capsule_machine = nullptr;
  Badge* _ticket_toggle_badge = nullptr;
  Badge* _coin_toggle_badge = nullptr;
  Badge* _pull_toggle_badge = nullptr;
  ScrollTabContainer* _tab_container = nullptr;
  Section _ticket;
  Section _coin;
  Section _pull;
  engine::Label* _reminder_label = nullptr;
  Offer _ticket_exchange;
  Offer _ticket_expand;
  Offer _coin_exchange;
  Offer _coin_expand;
  std::array<Offer, 3> _pull_buys;
  engine::Button* _card_pull_button = nullptr;
  // The card-skin section (null while no card skins ship) and one per game with skins.
  SkinTab* _card_skin_tab = nullptr;
  std::vector<SkinTab*> _skin_tabs;
  SkinUnlockOverlay* _skin_unlock_overlay = nullptr;
  Badge* _card_pull_badge = nullptr;

  // --- palette ---
  std::vector<engine::PanelContainer*> _containers;
  std::vector<engine::Label*> _labels;
  // Labels on the containers: the icon colour where it reads on color_4, else a shade that does.
  std::vector<engine::Label*> _container_labels;
  std::vector<engine::CanvasItem*> _icons;
  std::vector<engine::CanvasItem*> _ticket_icons;
  std::vector<engine::CanvasItem*> _coin_icons;

  const std::vector<engine::Button*>& get_toggles() const { return _toggles; }
  // Press the first or the second section toggle (the pager scrolls there); return at once.
  engine::Task<> focus_ticket_tab_async();
  engine::Task<> focus_coin_tab_async();

  // Shows every store's state and restarts the countdowns.
  void render();
  const ClaimCountdown& get_countdown() const { return _countdown; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void apply_scale(double scale) override;
  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;

 private:
  Section _make_section(engine::HBoxContainer* sections, const char* node,
                        AcquirableIcon::Kind kind);
  // Keeps the icon for the palette of its kind.
  void _track_icon(AcquirableIcon* icon, AcquirableIcon::Kind kind);
  Offer _make_offer(engine::VBoxContainer* section, const char* node, AcquirableIcon::Kind kind,
                    const char* caption, bool claim, bool priced_in_coins, bool ticket_price);
  // A price button: the price, disabled while `held` is below it.
  static void _render_price(Offer& offer, int64_t price, int64_t held);
  // An exchange: ":FULL" without its icon while the receiving store is full, else its price.
  static void _render_exchange(Offer& offer, bool full, int64_t price, int64_t held);
  // A toggle and a section for a key's skins, at the same position.
  SkinTab* _add_skin_section(engine::HBoxContainer* sections, const std::string& key,
                             const std::string& title);
  void _render_ticket();
  void _render_coin();
  void _render_pull();
  // The free and video claims of a section; true when either badge shows.
  bool _render_claims(Section& section, AcquirableManager& store, bool full,
                      const char* no_video_text);
  void _press_toggle(engine::Button* toggle);
  void _claim_free(AcquirableManager* store);
  engine::Task<> _claim_video_async(AcquirableManager* store);
  // Takes `price` from `payer` for `amount` into `receiver`; the toasts of the action table.
  void _exchange(AcquirableManager* payer, int64_t price, AcquirableManager* receiver,
                 int64_t amount, const char* short_toast);
  void _expand(AcquirableManager* store, int64_t price, int64_t amount);
  void _open_card_pull();

  std::vector<engine::Button*> _toggles;
  engine::Ref<engine::StyleBoxFlat> _toggle_style, _toggle_pressed_style, _container_style;
  std::shared_ptr<engine::ButtonGroup> _toggle_group;
  ClaimCountdown _countdown;
  std::vector<engine::MarginContainer*> _row_margins;
  std::array<engine::Weak<AcquirableManager>, 3> _stores{};
  std::array<uint64_t, 3> _store_connections{};
  engine::Setting* _locale_setting = nullptr;
  uint64_t _locale_connection = 0;
};

}  // namespace app
