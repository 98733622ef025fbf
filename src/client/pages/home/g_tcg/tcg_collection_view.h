#pragma once
// The card album: one tile per shipped card, in the card list's order until a sort runs, three
// sort buttons (id, rarity, owned count) and the sell button. The sort in force is the button
// with an icon: up ascending, down descending. Pressing a button without the up icon sorts its
// key ascending, pressing it with the up icon descending, so a new key starts ascending and each
// further press flips it. Every change of the collection runs the sort in force again.
#include <cstdint>
#include <functional>
#include <vector>

#include "client/pages/home/g_tcg/tcg_display_button.h"
#include "client/pages/home/g_tcg/tcg_sell_panel.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"

namespace app {

class TcgCollectionView : public engine::VBoxContainer {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/tcg_collection_view";
  static constexpr const char* UP_ICON = "res://resources/g_tcg/up.svg";
  static constexpr const char* DOWN_ICON = "res://resources/g_tcg/down.svg";
  static constexpr int GRID_COLUMNS = 5;
  static constexpr float TILE_SIZE = 112;

  enum class SortKey { ID, RARITY, COUNT };
  // Sorts the cards by the key; tie-breaks (rarity, then id, both ascending) keep their
  // direction whatever the key's direction. `count_of` gives the copies owned of an id.
  static bool comes_before(const Tcg& a, const Tcg& b, SortKey key, bool ascending,
                           const std::function<int64_t(int64_t)>& count_of);
  static void sort_cards(std::vector<engine::Ref<Tcg>>& cards, SortKey key, bool ascending,
                         const std::function<int64_t(int64_t)>& count_of);

  TcgCollectionView();

  engine::Ref<engine::Texture> up_icon;
  engine::Ref<engine::Texture> down_icon;

  engine::Button* _sell_redundant_button = nullptr;
  engine::Button* _sort_by_id_button = nullptr;
  engine::Button* _sort_by_rarity_button = nullptr;
  engine::Button* _sort_by_count_button = nullptr;
  engine::GridContainer* _grid = nullptr;
  TcgSellPanel* _sell_panel = nullptr;

  // The tiles in display order.
  const std::vector<TcgDisplayButton*>& tiles() const { return _tiles; }
  SortKey sort_key() const { return _key; }
  bool sort_ascending() const { return _ascending; }

  // A press of the key's button.
  void press_sort(SortKey key);
  void sort(SortKey key, bool ascending);

  void _ready() override;

 private:
  engine::Button* _button_of(SortKey key) const;

  std::vector<TcgDisplayButton*> _tiles;
  SortKey _key = SortKey::ID;
  bool _ascending = true;
};

}  // namespace app
