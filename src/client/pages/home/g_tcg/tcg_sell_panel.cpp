/*
 * Lists the cards with surplus copies, totals what they bring and carries out the sale. Each popup
 * runs render, which rebuilds the grid, stores the total in _amount and enables or disables the
 * sell button. sell then works from that stored total: it checks the wallet, removes the copies,
 * credits the coins and hides the panel and the pop-ups around it.
 */
#include "client/pages/home/g_tcg/tcg_sell_panel.h"

#include <memory>

#include "client/pages/home/g_tcg/tcg_display.h"
#include "engine/core/log.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
// Shown as they are in every locale.
constexpr const char* kAmountText = "可换取 %d 金币";
constexpr const char* kSoldText = "成功换取 %d 金币";

// Without a ToastManager the message is dropped.
void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}
}  // namespace

TcgSellPanel::TcgSellPanel() : PopupPanel("TcgSellPanel") {
  // Above the album that holds it.
  set_layer(kDefaultLayer + 1);
  set_dim_color(gui_style::DIM_COLOR);
  const Palette defaults;
  // The default palette's colour holds until apply_palette recolours this same style object, which
  // the panel keeps using.
  _panel_style = gui_style::rounded(defaults.color_4);
  get_panel()->add_theme_stylebox_override("panel", _panel_style);
  _panels.push_back(get_panel());

  auto* column = add_content(std::make_unique<engine::VBoxContainer>("Column"));
  column->set_separation(24);
  _amount_label = column->add_new_child<engine::Label>("AmountLabel");
  _amount_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _amount_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _labels.push_back(_amount_label);
  _grid = column->add_new_child<engine::GridContainer>("Grid");
  _grid->set_columns(GRID_COLUMNS);
  auto* buttons = column->add_new_child<engine::HBoxContainer>("Buttons");
  buttons->set_separation(24);
  buttons->set_alignment(engine::BoxAlignment::kCenter);
  _cancel_button = buttons->add_new_child<engine::Button>("CancelButton", ":CANCEL");
  _sell_button = buttons->add_new_child<engine::Button>("SellButton", ":TCG_SELL");
  for (engine::Button* b : {_cancel_button, _sell_button}) {
    b->set_custom_minimum_size({220, 88});
    b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  }
}

void TcgSellPanel::_ready() {
  PopupPanel::_ready();
  _cancel_button->pressed.connect(this, [this] { hide(); });
  _sell_button->pressed.connect(this, [this] { sell(); });
}

void TcgSellPanel::render() {
  _amount = 0;
  // Counts down from the last child, so a removal never shifts one still to be visited.
  for (int i = _grid->get_child_count(); i-- > 0;) _grid->remove_child(_grid->get_child(i));
  if (TcgManager* tcg = TcgManager::instance()) {
    for (const engine::Ref<Tcg>& card : tcg->get_cards()) {
      const int64_t count = tcg->get_acquired_count(card->id);
      if (count <= 1) continue;
      auto* display = _grid->add_new_child<TcgDisplay>(card);
      display->set_custom_minimum_size({TILE_SIZE, TILE_SIZE});
      // One copy is kept, so 4 copies at a price of 20 would add 3 * 20 = 60. The rarity serves as
      // the index into the price table and must lie within it.
      _amount += (count - 1) * TcgManager::SELL_PRICES[card->rarity];
    }
  }
  _amount_label->set_text(engine::format(kAmountText, _amount));
  CoinManager* coins = CoinManager::instance();
  // Nothing to sell, no coin manager or a full wallet each disable the button.
  _sell_button->set_disabled(_amount <= 0 || !coins || coins->is_full());
}

void TcgSellPanel::sell() {
  TcgManager* tcg = TcgManager::instance();
  CoinManager* coins = CoinManager::instance();
  if (!tcg || !coins) return;
  // Asked again: the wallet may have filled since the panel opened.
  if (coins->is_full()) {
    toast(":FULL");
    return;
  }
  // Taken before the sale: a render after it would find no surplus and reset _amount to 0.
  const int64_t amount = _amount;
  tcg->sell_redundant_cards();
  if (amount > 0 && coins->acquire(amount)) toast(engine::format(kSoldText, amount));
  hide();
  // The walk goes on to the root, so the album's pop-up closes too, however deeply this panel is
  // nested.
  for (engine::Node* n = get_parent(); n; n = n->get_parent())
    if (auto* popup = dynamic_cast<engine::PopupPanel*>(n)) popup->hide();
}

void TcgSellPanel::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _panel_style->set_bg_color(palette->color_4);
  // The style was changed in place, so its panels are told to redraw.
  for (engine::Control* p : _panels) p->queue_redraw();
  for (engine::Label* l : _labels) l->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
