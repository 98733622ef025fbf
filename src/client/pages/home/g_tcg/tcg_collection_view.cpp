/*
 * Builds the album's sort bar and its tiles from the TcgManager's cards, then reorders those same
 * tiles in place. A button press goes through press_sort, which reads the direction off the
 * button's icon, to sort, which stores key and direction, orders _tiles, moves the grid's children
 * to match and sets the icons again. The icons are therefore state that the next press depends on,
 * not just display. comes_before holds the one ordering rule, shared by the tiles and by
 * sort_cards.
 */
#include "client/pages/home/g_tcg/tcg_collection_view.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "engine/io/paths.h"
#include "global/gui/gui_style.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

// Compares (key value, rarity, id) tuples. By count descending, a card with 3 copies yields -3 and
// one with a single copy -1, so the first comes first; two cards with 2 copies each tie at -2 and
// the lower rarity wins.
bool TcgCollectionView::comes_before(const Tcg& a, const Tcg& b, SortKey key, bool ascending,
                                     const std::function<int64_t(int64_t)>& count_of) {
  // The key's value, flipped for a descending sort; the tie-breaks stay ascending.
  auto primary = [&](const Tcg& c) -> int64_t {
    const int64_t v = key == SortKey::ID       ? c.id
                      : key == SortKey::RARITY ? int64_t(c.rarity)
                                               : count_of(c.id);
    // Negating the value, rather than swapping a and b, is what leaves the tie-breaks unflipped.
    return ascending ? v : -v;
  };
  return std::make_tuple(primary(a), int(a.rarity), a.id) <
         std::make_tuple(primary(b), int(b.rarity), b.id);
}

// Dereferences every entry, so the list must hold no null card.
void TcgCollectionView::sort_cards(std::vector<engine::Ref<Tcg>>& cards, SortKey key,
                                   bool ascending,
                                   const std::function<int64_t(int64_t)>& count_of) {
  std::stable_sort(cards.begin(), cards.end(),
                   [&](const engine::Ref<Tcg>& a, const engine::Ref<Tcg>& b) {
                     return comes_before(*a, *b, key, ascending, count_of);
                   });
}

// The card list is read once, here; later changes of the collection reorder the tiles but add or
// remove none.
TcgCollectionView::TcgCollectionView() : VBoxContainer("TcgCollectionView") {
  set_separation(24);
  up_icon = engine::TextureCache::get(engine::globalize_path(UP_ICON));
  down_icon = engine::TextureCache::get(engine::globalize_path(DOWN_ICON));

  auto* bar = add_new_child<engine::HBoxContainer>("SortBar");
  bar->set_separation(12);
  bar->set_alignment(engine::BoxAlignment::kCenter);
  auto button = [bar](const char* name, const char* text) {
    auto* b = bar->add_new_child<engine::Button>(name, text);
    b->set_custom_minimum_size({0, 80});
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
    b->set_icon_alignment(engine::HorizontalAlignment::kRight);
    return b;
  };
  _sort_by_id_button = button("SortByIdButton", ":TCG_SORT_ID");
  _sort_by_rarity_button = button("SortByRarityButton", ":TCG_SORT_RARITY");
  _sort_by_count_button = button("SortByCountButton", ":TCG_SORT_COUNT");
  _sell_redundant_button = button("SellRedundantButton", ":TCG_SELL_REDUNDANT");

  _grid = add_new_child<engine::GridContainer>("Grid");
  _grid->set_columns(GRID_COLUMNS);
  _grid->add_theme_constant_override("h_separation", 12);
  _grid->add_theme_constant_override("v_separation", 12);
  if (TcgManager* tcg = TcgManager::instance()) {
    for (const engine::Ref<Tcg>& card : tcg->get_cards()) {
      auto* tile = _grid->add_new_child<TcgDisplayButton>(card);
      tile->set_custom_minimum_size({TILE_SIZE, TILE_SIZE});
      _tiles.push_back(tile);
    }
  }
  _sell_panel = add_new_child<TcgSellPanel>();
  // No sort runs: the id button only shows the up icon.
  _sort_by_id_button->set_icon(up_icon);
}

void TcgCollectionView::_ready() {
  VBoxContainer::_ready();
  _sell_redundant_button->pressed.connect(this, [this] { _sell_panel->popup_centered(); });
  _sort_by_id_button->pressed.connect(this, [this] { press_sort(SortKey::ID); });
  _sort_by_rarity_button->pressed.connect(this, [this] { press_sort(SortKey::RARITY); });
  _sort_by_count_button->pressed.connect(this, [this] { press_sort(SortKey::COUNT); });
  // Copies gained or sold can change the order by count. Before any press the stored pair is ID
  // and ascending, so the first change also puts the tiles in id order.
  if (TcgManager* tcg = TcgManager::instance())
    tcg->updated.connect(this, [this] { sort(_key, _ascending); });
}

engine::Button* TcgCollectionView::_button_of(SortKey key) const {
  switch (key) {
    case SortKey::ID:
      return _sort_by_id_button;
    case SortKey::RARITY:
      return _sort_by_rarity_button;
    case SortKey::COUNT:
      return _sort_by_count_button;
  }
  // Reached only by a value outside the three enumerators.
  return _sort_by_id_button;
}

void TcgCollectionView::press_sort(SortKey key) {
  // The first test matters when the up icon did not load: a button without an icon would then
  // compare equal to the null up_icon and sort descending.
  const bool has_up = _button_of(key)->get_icon() && _button_of(key)->get_icon() == up_icon;
  sort(key, !has_up);
}

void TcgCollectionView::sort(SortKey key, bool ascending) {
  _key = key;
  _ascending = ascending;
  TcgManager* tcg = TcgManager::instance();
  // Without a manager each count is 0, so a sort by count falls back to rarity, then id.
  const std::function<int64_t(int64_t)> count_of = [tcg](int64_t id) {
    return tcg ? tcg->get_acquired_count(id) : int64_t(0);
  };
  std::stable_sort(_tiles.begin(), _tiles.end(), [&](TcgDisplayButton* a, TcgDisplayButton* b) {
    return comes_before(*a->get_tcg(), *b->get_tcg(), key, ascending, count_of);
  });
  // Going up from 0, each step fixes one place and shifts only the children after it. The grid
  // must hold nothing but the tiles, or the indices would no longer match.
  for (int i = 0; i < int(_tiles.size()); ++i) _grid->move_child(_tiles[i], i);
  // A new child order alone does not lay the grid out again.
  _grid->queue_sort();
  // Clearing the other two icons makes their next press start ascending.
  for (SortKey k : {SortKey::ID, SortKey::RARITY, SortKey::COUNT})
    _button_of(k)->set_icon(k == key ? (ascending ? up_icon : down_icon) : nullptr);
}

}  // namespace app
