/*
 * Lays out the games tab as rows of controls above a scrolling grid of tiles, fills the grid from
 * GameInfoManager and filters it by search text and category. _ready wires the controls and ends
 * with build_list, which frees the old tiles and makes new ones; toggling a favourite on a tile
 * runs it again. Filtering only shows or hides existing tiles, which it looks up by game name in
 * _tiles. A palette change recolours the pills, the search field and the reward labels, and a
 * scale change sets the margins before the tile width is worked out from them.
 */
#include "client/pages/home/games_tab.h"

#include "client/pages/home/home_scenario_steps.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/gui/scroll_tab_container.h"
#include "global/services/acquirables/daily_chest_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/review_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
constexpr int kTagFontSize = 24;
constexpr int kButtonFontSize = 24;
constexpr float kPillRadius = 26;
// Used for both the released fill and the contrast check in set_tint; the two must agree, or the
// text would be matched to a background that is not the one on screen.
constexpr float kReleasedAlpha = 0.12f;
constexpr float kRowHeight = 72;
// Also subtracted in _size_tiles, so the gaps the grid leaves and the gaps the tile width allows
// for stay equal.
constexpr int kGridSeparation = 20;
// Scenarios can type into the search field from the first screen.
const bool kStepsRegistered = (register_home_scenario_steps(), true);
}  // namespace

// --- category toggle ----------------------------------------------------------------------------

GameTagToggle::GameTagToggle(std::string name) : Button(std::move(name)) {
  set_toggle_mode(true);
  set_custom_minimum_size({0, 52});
  add_theme_font_size_override("font_size", kTagFontSize);
  // Starting colours only; _tint_tags later gives each toggle its own place on the gradient.
  set_tint(engine::Color::from_rgba8(0xe6, 0x67, 0xa3),
           engine::Color::from_rgba8(0x17, 0x17, 0x17));
}

void GameTagToggle::set_tint(engine::Color tint, engine::Color background) {
  // The pill takes the tint; its texts are shades of the tint (released) and of the background
  // (pressed) that read on what lies under them.
  const engine::Color released_fill(tint.r, tint.g, tint.b, kReleasedAlpha);
  // A fill of alpha 0.12 over the background looks like the background moved 12% towards the tint,
  // so the released text is matched against that mix and not against the tint itself.
  const engine::Color text_off =
      Palette::readable_against(tint, background.lerp(tint, kReleasedAlpha));
  const engine::Color text_on = Palette::readable_against(background, tint);
  auto released = gui_style::rounded(released_fill, kPillRadius, 0);
  released->set_border_width_all(3);
  released->set_border_color(tint);
  released->set_content_margin(engine::kSideLeft, 22);
  released->set_content_margin(engine::kSideRight, 22);
  // Border width and side margins equal those of the released style, so a press changes the pill's
  // colours but not its size.
  auto pressed = gui_style::rounded(tint, kPillRadius, 0);
  pressed->set_border_width_all(3);
  pressed->set_border_color(tint);
  pressed->set_content_margin(engine::kSideLeft, 22);
  pressed->set_content_margin(engine::kSideRight, 22);
  // The hover states reuse the released and pressed looks, so a pill shows only whether it is
  // selected.
  add_theme_stylebox_override("normal", released);
  add_theme_stylebox_override("hover", released);
  add_theme_stylebox_override("focus", gui_style::no_focus());
  add_theme_stylebox_override("pressed", pressed);
  add_theme_stylebox_override("hover_pressed", pressed);
  add_theme_color_override("font_color", text_off);
  add_theme_color_override("font_hover_color", text_off);
  add_theme_color_override("font_focus_color", text_off);
  add_theme_color_override("font_pressed_color", text_on);
  add_theme_color_override("font_hover_pressed_color", text_on);
}

// --- search icon ----------------------------------------------------------------------------

SearchIcon::SearchIcon(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({56, 56});
}

// The lens sits up and to the left of the middle to leave room for the handle. In a 56 by 56 icon
// its radius is 15.68 around (24.64, 24.64).
void SearchIcon::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  const float r = std::min(s.x, s.y) * 0.28f;
  const engine::Vector2 c{s.x * 0.44f, s.y * 0.44f};
  canvas.draw_circle(c, r, engine::colors::kWhite, false, r * 0.32f, true);
  // 0.7071 is the cosine of 45 degrees, so the handle starts on the diagonal at 1.1 radii from the
  // lens centre, where it overlaps the ring's thick line and leaves no gap. In a 56 by 56 icon it
  // ends near (52.08, 52.08), still inside.
  const float d = r * 0.7071f;
  canvas.draw_line({c.x + d * 1.1f, c.y + d * 1.1f}, {c.x + r * 1.75f, c.y + r * 1.75f},
                   engine::colors::kWhite, r * 0.38f, true);
}

// --- tab ------------------------------------------------------------------------------------

GamesTab::GamesTab(std::string name) : Tab(std::move(name)) {
  // Four stops, because apply_palette replaces up to four colours by index. These colours serve
  // until a palette arrives.
  tag_gradient = std::make_shared<engine::Gradient>(
      std::vector<float>{0.0f, 0.33f, 0.66f, 1.0f},
      std::vector<engine::Color>{engine::Color::from_rgba8(0xe6, 0x67, 0xa3),
                                 engine::Color::from_rgba8(0xfd, 0xcd, 0x14),
                                 engine::Color::from_rgba8(0x2c, 0xae, 0xc0),
                                 engine::Color::from_rgba8(0x18, 0x6e, 0xb0)});

  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(20);

  // Every row but the grid sits in a margin container of its own, so that each keeps the
  // tab's right margin; the grid's is the inner container (right and bottom margins).
  _wallet_margin_container = column->add_new_child<engine::MarginContainer>("WalletMargin");
  _acquirable_overview = _wallet_margin_container->add_new_child<AcquirableOverview>();
  _acquirable_overview->set_custom_minimum_size({0, kRowHeight});

  // Search row.
  _search_margin_container = column->add_new_child<engine::MarginContainer>("SearchMargin");
  auto* search_row = _search_margin_container->add_new_child<engine::HBoxContainer>("SearchRow");
  search_row->set_separation(12);
  _search_icon = search_row->add_new_child<SearchIcon>();
  _icons.push_back(_search_icon);
  _search_edit_panel = search_row->add_new_child<engine::PanelContainer>("SearchEditPanel");
  _search_edit_panel->set_h_size_flags(engine::kSizeExpandFill);
  _search_edit_panel->add_theme_stylebox_override(
      "panel", gui_style::rounded(engine::Color::from_rgba8(0x2c, 0xae, 0xc0), 30, 6));
  _search_edit = _search_edit_panel->add_new_child<engine::LineEdit>("SearchEdit");
  _search_edit->set_placeholder(":SEARCH_GAMES");
  _search_edit->set_custom_minimum_size({0, 56});
  _search_edit->add_theme_font_size_override("font_size", 28);
  // The field itself is transparent in both states, so the panel behind it supplies the coloured
  // background and gaining focus does not cover it.
  auto clear = gui_style::rounded(engine::Color(0, 0, 0, 0), 0, 16);
  _search_edit->add_theme_stylebox_override("normal", clear);
  _search_edit->add_theme_stylebox_override("focus", clear);

  // Category toggles.
  _tag_margin_container = column->add_new_child<engine::MarginContainer>("TagMargin");
  _tag_container = _tag_margin_container->add_new_child<engine::HFlowContainer>("TagContainer");
  _tag_container->add_theme_constant_override("h_separation", 12);
  _tag_container->add_theme_constant_override("v_separation", 12);

  // Fixed buttons: daily chest, ad pass, wish list.
  _button_margin_container = column->add_new_child<engine::MarginContainer>("ButtonMargin");
  auto* buttons = _button_margin_container->add_new_child<engine::HBoxContainer>("ButtonRow");
  buttons->set_separation(12);
  // The fixed buttons share their height, font size and expand flag. The parent is a parameter
  // because the ad pass button sits in a container of its own, which _ready hides when no pass can
  // be acquired.
  auto make_button = [&](engine::Control* parent, const char* node, const char* text) {
    auto* b = parent->add_new_child<engine::Button>(node, text);
    b->set_custom_minimum_size({0, kRowHeight});
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->add_theme_font_size_override("font_size", kButtonFontSize);
    return b;
  };
  _daily_chest_button = make_button(buttons, "DailyChestButton", ":DAILY_CHEST");
  _daily_chest_button->set_stretch_ratio(1.6f);
  _daily_chest_button->set_text_alignment(engine::HorizontalAlignment::kLeft);
  // The reward counts lie over the button's right edge in a strip 78 units wide, from -92 to -14.
  // The button's text is aligned left to leave that side to them, and they ignore the mouse so
  // that a press there still reaches the button.
  auto* rewards = _daily_chest_button->add_new_child<engine::VBoxContainer>("Rewards");
  rewards->set_mouse_filter(kMouseFilterIgnore);
  rewards->set_anchors_and_offsets_preset(engine::LayoutPreset::kRightWide);
  rewards->set_offset(engine::kSideLeft, -92);
  rewards->set_offset(engine::kSideRight, -14);
  rewards->set_alignment(engine::BoxAlignment::kCenter);
  rewards->set_separation(0);
  _daily_chest_ticket_reward_label = rewards->add_new_child<engine::Label>("TicketRewardLabel");
  _daily_chest_coin_reward_label = rewards->add_new_child<engine::Label>("CoinRewardLabel");
  for (engine::Label* l : {_daily_chest_ticket_reward_label, _daily_chest_coin_reward_label}) {
    l->add_theme_font_size_override("font_size", 20);
    l->set_horizontal_alignment(engine::HorizontalAlignment::kRight);
    l->set_mouse_filter(kMouseFilterIgnore);
    _labels.push_back(l);
  }
  auto* ad_pass = buttons->add_new_child<engine::MarginContainer>("AdPassContainer");
  ad_pass->set_h_size_flags(engine::kSizeExpandFill);
  _ad_pass_container = ad_pass;
  _ad_pass_button = make_button(ad_pass, "AdPassButton", ":REMOVE_ADS");
  _wishlist_button = make_button(buttons, "WishlistButton", ":WISHLIST");

  // The grid of tiles.
  _grid_margin_container = column->add_new_child<engine::MarginContainer>("GridMargin");
  _grid_margin_container->set_v_size_flags(engine::kSizeExpandFill);
  inner_container = _grid_margin_container;
  _scroll = _grid_margin_container->add_new_child<engine::ScrollContainer>("Scroll");
  _scroll->set_v_size_flags(engine::kSizeExpandFill);
  _scroll->set_horizontal_scroll_mode(engine::ScrollContainer::ScrollMode::kDisabled);
  _grid = _scroll->add_new_child<engine::GridContainer>("Grid");
  _grid->set_h_size_flags(engine::kSizeExpandFill);
  _grid->set_columns(GRID_COLUMNS);
  _grid->add_theme_constant_override("h_separation", kGridSeparation);
  _grid->add_theme_constant_override("v_separation", kGridSeparation);

  _tag_group = std::make_shared<engine::ButtonGroup>();
  // A second press on the selected category releases it; with none pressed, get_filter_mask falls
  // back to Tag::ALL.
  _tag_group->set_allow_unpress(true);
}

// Returns null for a game without a tile, such as one hidden from the list. The grid owns the
// tiles, so a returned pointer is good only until the next rebuild.
GameButton* GamesTab::get_tile(const std::string& name) const {
  auto it = _tiles.find(name);
  return it == _tiles.end() ? nullptr : it->second;
}

void GamesTab::_ready() {
  Tab::_ready();
  // 1. The counters lead to the shop when the pager holds one.
  _acquirable_overview->pressed.connect(this, &GamesTab::_focus_shop);
  // 2. Search.
  _search_edit->text_changed.connect(this, [this](const std::string& t) { apply_filter(t); });
  // 3. One toggle per category, in the categories' order.
  for (const engine::Ref<Tag>& tag : Tag::tags()) {
    // The node name leaves out the first character of the tag's name, while the text set below
    // keeps it. The name must not be empty, as substr(1) throws on an empty string.
    auto* toggle = _tag_container->add_new_child<GameTagToggle>("Tag" + tag->name.substr(1));
    toggle->set_text(tag->name);
    toggle->tag_value = tag->value;
    toggle->set_button_group(_tag_group);
    toggle->toggled.connect(this, [this](bool) { apply_filter(_search_edit->get_text()); });
    _tag_toggles.push_back(toggle);
  }
  // One press can run the filter through a toggle and through the group as well. The outcome is
  // the same, because apply_filter works out each tile's visibility afresh from the current
  // toggles and text.
  _tag_group->pressed.connect(
      this, [this](engine::BaseButton*) { apply_filter(_search_edit->get_text()); });
  // The toggles exist only from here on. A palette applied earlier could only store its colours in
  // the gradient and in _palette, and this call brings them to the pills.
  _tint_tags();
  // 4. What the grid holds now stays before the tiles.
  _fixed_children = _grid->get_child_count();
  // 5. Wish list.
  _wishlist_button->pressed.connect(this, [] {
    if (ReviewManager* review = ReviewManager::instance()) review->review();
  });
  // 6. Daily chest.
  DailyChestManager* chest = DailyChestManager::instance();
  // Without a manager the labels fall back to 5 and 100, and the button below stays disabled.
  _daily_chest_ticket_reward_label->set_text(
      engine::format("x%d", chest ? chest->ticket_reward : 5));
  _daily_chest_coin_reward_label->set_text(engine::format("x%d", chest ? chest->coin_reward : 100));
  _daily_chest_button->set_disabled(!chest || !chest->can_acquire());
  _daily_chest_button->pressed.connect(this, [this] { _claim_daily_chest_async().detach(); });
  // 7. Ad pass.
  AdManager* ads = AdManager::instance();
  // Two separate conditions: the container shows only while a pass can be acquired, and the button
  // inside it is disabled when the user has one or when there is no manager.
  _ad_pass_container->set_visible(ads && ads->can_acquire_ad_pass());
  _ad_pass_button->set_disabled(!ads || ads->has_ad_pass());
  _ad_pass_button->pressed.connect(this, [this] { _buy_ad_pass_async().detach(); });
  // 8. The list.
  build_list();
}

void GamesTab::_focus_shop() {
  // Until the home page has a shop tab, a tap only clicks.
  engine::Node* box = get_parent();
  // The tab's parent is the box that holds the tabs and the box's parent is the pager, so the
  // shop's index within the box serves as its tab number.
  engine::Node* shop = box ? box->get_node_or_null("ShopTab") : nullptr;
  auto* pager = box ? dynamic_cast<ScrollTabContainer*>(box->get_parent()) : nullptr;
  if (!shop || !pager) return;
  pager->set_current_tab(shop->get_index());
}

// The task is kept in _build, so its handle outlives this call while the list is still being
// built.
void GamesTab::build_list() {
  _build = build_list_async();
}

// Nothing suspends after the wait at the start, so freeing, sorting and adding run in one go and a
// filter call cannot meet a half-filled grid. With neither an overlay nor a tree there is no wait
// at all.
engine::Task<> GamesTab::build_list_async() {
  _building = true;
  engine::SceneTree* tree = get_tree();
  LoadingOverlay* loading = LoadingOverlay::instance();
  if (loading) {
    co_await loading->show_async();
  } else if (tree) {
    // Never free the tiles inside the handler of a tile's own toggle.
    co_await tree->process_frame;
  }
  // Free every tile.
  while (_grid->get_child_count() > _fixed_children)
    _grid->remove_child(_grid->get_child(_grid->get_child_count() - 1));
  // The map holds plain pointers to tiles that the grid owned, so it is emptied as soon as they
  // are gone.
  _tiles.clear();

  // A favourite that was also recently added goes into the first group only. Each group keeps the
  // manager's order: infos A (plain), B (recent), C (favourite) and D (recent) end up as C, B, D,
  // A.
  std::vector<engine::Ref<GameInfo>> favourites, recent, others;
  if (GameInfoManager* manager = GameInfoManager::instance()) {
    for (const engine::Ref<GameInfo>& info : manager->get_infos()) {
      if (!info) continue;
      if (info->favourite)
        favourites.push_back(info);
      else if (info->recently_added)
        recent.push_back(info);
      else
        others.push_back(info);
    }
  } else {
    engine::log_error("GamesTab: GameInfoManager is missing.");
  }
  _games = std::move(favourites);
  _games.insert(_games.end(), recent.begin(), recent.end());
  _games.insert(_games.end(), others.begin(), others.end());

  for (const engine::Ref<GameInfo>& info : _games) {
    // Hidden games stay in _games but get no tile; apply_filter passes over them because get_tile
    // returns null.
    if (info->hide_in_list) continue;
    auto made = std::make_unique<GameButton>("GameButton_" + info->get_name());
    // Must be in place before add_child, because the tile checks game_info when it enters the tree
    // and stays inert without it.
    made->game_info = info;
    GameButton* tile = _grid->add_child(std::move(made));
    tile->favourite_toggled.connect(this, [this] { build_list(); });
    _tiles[info->get_name()] = tile;
  }
  // New tiles have no fixed width yet, so they are sized once all of them are in the map.
  _size_tiles();
  if (loading) loading->hide();
  _building = false;
}

// The search finds the text anywhere in the title and compares exactly, so upper and lower case
// differ. Typing "04" finds "2048".
bool GamesTab::title_matches(const GameInfo& info, const std::string& text) {
  // The stored form (a translation key, or a title such as "2048"), then the title as the tile
  // shows it in the current locale: a user types what they read.
  if (info.title.find(text) != std::string::npos) return true;
  return engine::tr(info.title).find(text) != std::string::npos;
}

// The toggles share one button group, which holds at most one pressed button, so the first pressed
// toggle found decides the mask.
uint32_t GamesTab::get_filter_mask() const {
  for (GameTagToggle* t : _tag_toggles)
    if (t->is_pressed()) return t->tag_value;
  return Tag::ALL->value;
}

void GamesTab::apply_filter(const std::string& text) {
  const uint32_t mask = get_filter_mask();
  for (const engine::Ref<GameInfo>& info : _games) {
    GameButton* tile = get_tile(info->get_name());
    if (!tile) continue;
    // Both tests must pass. The category needs at least one shared bit: with a mask of 4, tags of
    // 6 give 4 and pass, while tags of 3 give 0 and hide the tile. An empty search text lets every
    // title through.
    const bool shown = (info->tags & mask) != 0 && (text.empty() || title_matches(*info, text));
    tile->set_visible(shown);
  }
}

// A missing manager counts as a failed claim and shows the same toast. The button is disabled only
// on success, so a failed claim can be tried again.
engine::Task<> GamesTab::_claim_daily_chest_async() {
  DailyChestManager* chest = DailyChestManager::instance();
  bool ok = false;
  if (chest) ok = co_await chest->acquire_async();
  ToastManager* toasts = ToastManager::instance();
  if (ok) {
    _daily_chest_button->set_disabled(true);
    if (toasts) toasts->make_toast(":ACQUIRE_SUCCESS");
  } else {
    if (toasts) toasts->make_toast(":ACQUIRE_FAILED");
  }
}

// A missing manager or a failed purchase ends here without a toast and leaves the button enabled
// as it was; only a completed purchase disables it.
engine::Task<> GamesTab::_buy_ad_pass_async() {
  AdManager* ads = AdManager::instance();
  if (!ads) co_return;
  const bool ok = co_await ads->acquire_ad_pass_async();
  if (!ok) co_return;
  _ad_pass_button->set_disabled(true);
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(":ADS_REMOVED");
}

void GamesTab::_tint_tags() {
  const size_t n = _tag_toggles.size();
  // Before the first palette arrives, the pills are matched against a dark default background.
  const engine::Color background =
      _palette ? _palette->background_color : engine::Color::from_rgba8(0x17, 0x17, 0x17);
  // Toggle i samples the gradient at i / n. Four toggles take 0, 0.25, 0.5 and 0.75, so the last
  // one stays short of the gradient's end at 1.
  for (size_t i = 0; i < n; ++i)
    _tag_toggles[i]->set_tint(tag_gradient->sample(float(i) / float(n)), background);
}

void GamesTab::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // Kept because _tint_tags needs the background colour whenever it runs, including from _ready
  // after the palette was applied.
  _palette = palette;
  _search_icon->set_self_modulate(palette->icon_color);
  _search_edit_panel->add_theme_stylebox_override("panel",
                                                  gui_style::rounded(palette->color_3, 30, 6));
  // Texts on the field's accent: the palette's text colour where it reads there, else a
  // shade that does; the placeholder is fainter but still readable.
  const engine::Color text = Palette::readable_against(palette->text_color, palette->color_3);
  _search_edit->add_theme_color_override("font_color", text);
  _search_edit->add_theme_color_override(
      "font_placeholder_color",
      Palette::readable_against(text.lerp(palette->color_3, 0.35f), palette->color_3));
  // Bounded by the gradient's own point count too, so a gradient with fewer than four stops is not
  // written past its end.
  for (int i = 0; i < 4 && i < tag_gradient->get_point_count(); ++i)
    tag_gradient->set_color(i, palette->get_color(i));
  // Comes after the gradient and _palette have been updated, since the pills take their tint from
  // the one and their background from the other.
  _tint_tags();
  for (engine::CanvasItem* icon : _icons) icon->set_self_modulate(palette->icon_color);
  for (engine::Label* label : _labels)
    label->add_theme_color_override("font_color", palette->icon_color);
}

void GamesTab::_size_tiles() {
  // A third of the grid's room, from the screen's width rather than the grid's own: the tiles'
  // widths make up the grid's minimum, so a grid that measured them could never narrow again.
  engine::Gui* gui = engine::Gui::find(get_tree());
  // Without a Gui there is no screen width to divide, so the tiles keep their present size until a
  // later scale change or rebuild.
  if (!gui) return;
  const float room = gui->get_viewport_size().x - float(get_margin(engine::kSideLeft)) -
                     float(_grid_margin_container->get_margin(engine::kSideRight));
  // Rounded down so that tiles and gaps together never exceed the room. With three columns and 710
  // units of room, (710 - 40) / 3 = 223.3 gives 223, and 3 * 223 + 40 = 709 fits.
  const float tile =
      std::floor((room - float(kGridSeparation * (GRID_COLUMNS - 1))) / float(GRID_COLUMNS));
  if (tile <= 0) return;
  for (auto& [name, button] : _tiles) button->set_tile_width(tile);
}

void GamesTab::apply_scale(double scale) {
  // The tab's margins (the grid's right and bottom ones among them), then the other rows'.
  Tab::apply_scale(scale);
  const int m = margin_for_scale(scale);
  for (engine::MarginContainer* row : {_wallet_margin_container, _search_margin_container,
                                       _tag_margin_container, _button_margin_container})
    row->set_margin(engine::kSideRight, m);
  // Comes last, because the tile width is computed from the tab's left margin and the grid's right
  // margin, which have to hold their new values first.
  _size_tiles();
}

}  // namespace app
