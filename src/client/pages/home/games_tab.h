#pragma once
// The games tab: the wallet counters, a search field, a row of category toggles, the daily
// chest, ad pass and wish-list buttons, and a grid of game tiles: favourites first, then the
// recently added games, then the rest, each part by game name.
//
// The category toggles share one group in which the pressed toggle can be released again, so
// zero or one category is selected; with none, every category counts. Search is a
// case-sensitive substring test on the title as the description stores it or as the tile shows
// it in the current locale. A rebuild of the list (after a favourite changes) shows every tile
// again, whatever the filter held. Tiles are a third of the grid's width, however many show.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/components/acquirable_overview.h"
#include "client/pages/home/game_button.h"
#include "engine/core/task.h"
#include "engine/render/gradient.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "game/tag.h"
#include "global/gui/tab.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// A category toggle of the games tab: a pill with the category's name, outlined in its tint
// when released and filled when pressed, over the palette's background.
class GameTagToggle : public engine::Button {
 public:
  static constexpr const char* PATH = "client/pages/home/game_tag_toggle";
  explicit GameTagToggle(std::string name = "GameTagToggle");
  // The category's bit value.
  uint32_t tag_value = 0;
  void set_tint(engine::Color tint, engine::Color background);
};

// The magnifier beside the search field, drawn in white and tinted.
class SearchIcon : public engine::Control {
 public:
  explicit SearchIcon(std::string name = "SearchIcon");
  void _draw(engine::Canvas& canvas) override;
};

class GamesTab : public Tab, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/games_tab";
  static constexpr int GRID_COLUMNS = 3;

  explicit GamesTab(std::string name = "GamesTab");

  // --- resources ---
  std::shared_ptr<engine::Gradient> tag_gradient;
  // Off for a sample tab inside a panel: its list is built without the loading cover.
  bool cover_while_building = true;

  // --- components ---
  AcquirableOverview* _acquirable_overview = nullptr;
  engine::MarginContainer* _wallet_margin_container = nullptr;
  SearchIcon* _search_icon = nullptr;
  engine::MarginContainer* _search_margin_container = nullptr;
  engine::PanelContainer* _search_edit_panel = nullptr;
  engine::LineEdit* _search_edit = nullptr;
  engine::MarginContainer* _tag_margin_container = nullptr;
  engine::HFlowContainer* _tag_container = nullptr;
  engine::MarginContainer* _button_margin_container = nullptr;
  engine::MarginContainer* _grid_margin_container = nullptr;
  engine::ScrollContainer* _scroll = nullptr;
  engine::GridContainer* _grid = nullptr;
  engine::Button* _wishlist_button = nullptr;
  engine::Button* _daily_chest_button = nullptr;
  engine::Label* _daily_chest_ticket_reward_label = nullptr;
  engine::Label* _daily_chest_coin_reward_label = nullptr;
  engine::Control* _ad_pass_container = nullptr;
  engine::Button* _ad_pass_button = nullptr;

  // --- palette ---
  std::vector<engine::CanvasItem*> _icons;
  std::vector<engine::Label*> _labels;

  // The listed games of the last build, hidden ones included, in their order.
  const std::vector<engine::Ref<GameInfo>>& get_games() const { return _games; }
  // The tile of a game; null for a hidden or unknown one.
  GameButton* get_tile(const std::string& name) const;
  const std::vector<GameTagToggle*>& get_tag_toggles() const { return _tag_toggles; }
  // True while a build of the list is running.
  bool is_building() const { return _building; }

  // Rebuilds the tiles (started, not awaited).
  void build_list();
  engine::Task<> build_list_async();
  // Shows the tiles whose games match the pressed category and the text.
  void apply_filter(const std::string& text);
  // Case-sensitive substring test on the stored title or the title shown in the locale.
  static bool title_matches(const GameInfo& info, const std::string& text);
  // The mask of the pressed category, or every bit when none is pressed.
  uint32_t get_filter_mask() const;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void apply_scale(double scale) override;
  void _ready() override;

 private:
  engine::Task<> _claim_daily_chest_async();
  engine::Task<> _buy_ad_pass_async();
  void _tint_tags();
  void _size_tiles();

  int _fixed_children = 0;
  std::vector<engine::Ref<GameInfo>> _games;
  std::map<std::string, GameButton*> _tiles;
  std::shared_ptr<engine::ButtonGroup> _tag_group;
  std::vector<GameTagToggle*> _tag_toggles;
  engine::Ref<Palette> _palette;
  bool _building = false;
  engine::Task<> _build;
};

}  // namespace app
