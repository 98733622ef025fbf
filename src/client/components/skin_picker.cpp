/*
 * Builds the skin tiles, their grids and the purchase panel, and carries a press on a tile through
 * to a stored choice. A tab splits its skins by category into sections, and a section makes the
 * tiles and decides whether a press chooses at once or has to ask. For a locked skin it awaits the
 * unlock overlay, which takes coins or plays a video, unlocks the skin through SkinManager and
 * answers by one signal. The section then stores the choice in SkinSelectionManager and announces
 * it. One overlay serves the sections of a tab in turn.
 */
#include "client/components/skin_picker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/center_container.h"
#include "engine/ui/panel_container.h"
#include "game/game_values.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}

// Shared by every picker and kept: the shop is built again with home on each visit, and
// rasterising the pictures anew made that visit's first frame long.
engine::Ref<engine::Texture> thumbnail_of(const engine::Ref<ASkin>& skin) {
  // Null stands for "no picture": callers pass it on to clear the old texture and leave the
  // stretch mode alone.
  if (!skin || skin->get_thumbnail().empty()) return nullptr;
  return engine::TextureCache::get(engine::globalize_path(skin->get_thumbnail()));
}

// The layer covers its whole parent but ignores the mouse, so presses still reach the tile
// beneath.
void fill(engine::Control* c) {
  c->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  c->set_mouse_filter(engine::Control::kMouseFilterIgnore);
}
}  // namespace

// --- tick mark ----------------------------------------------------------------------------

SkinTickMark::SkinTickMark(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({36, 36});
}

void SkinTickMark::set_ticked(bool ticked) {
  if (_ticked == ticked) return;
  _ticked = ticked;
  queue_redraw();
}

void SkinTickMark::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  // Less than half the side, to leave room for the stroke: at 36 x 36 the radius is 16.2 and the
  // ring about 2.9 wide, with 1.8 left to the edge.
  const float r = std::min(s.x, s.y) * 0.45f;
  const engine::Vector2 c{s.x / 2, s.y / 2};
  if (!_ticked) {
    canvas.draw_circle(c, r, engine::colors::kWhite, false, r * 0.18f, true);
    return;
  }
  // The disc is white so that the self-modulate set in SkinToggle::apply_palette() gives it the
  // palette's colour; the near-black check stays dark under the tint.
  canvas.draw_circle(c, r, engine::colors::kWhite, true, -1, true);
  const engine::Color ink(0.1f, 0.1f, 0.1f, 1);
  // Two strokes share the point (c.x - 0.1r, c.y + 0.4r), the low corner of the check, as y grows
  // downwards.
  canvas.draw_line({c.x - r * 0.5f, c.y}, {c.x - r * 0.1f, c.y + r * 0.4f}, ink, r * 0.22f, true);
  canvas.draw_line({c.x - r * 0.1f, c.y + r * 0.4f}, {c.x + r * 0.55f, c.y - r * 0.4f}, ink,
                   r * 0.22f, true);
}

// --- video mark ---------------------------------------------------------------------------

SkinAdIcon::SkinAdIcon(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({36, 36});
}

void SkinAdIcon::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  const float r = std::min(s.x, s.y) * 0.45f;
  const engine::Vector2 c{s.x / 2, s.y / 2};
  canvas.draw_circle(c, r, engine::colors::kWhite, false, r * 0.16f, true);
  // Three strokes outline a triangle pointing right: an upright edge 0.9r high and two sides that
  // meet at c.x + 0.5r.
  canvas.draw_line({c.x - r * 0.3f, c.y - r * 0.45f}, {c.x - r * 0.3f, c.y + r * 0.45f},
                   engine::colors::kWhite, r * 0.2f, true);
  canvas.draw_line({c.x - r * 0.3f, c.y - r * 0.45f}, {c.x + r * 0.5f, c.y}, engine::colors::kWhite,
                   r * 0.2f, true);
  canvas.draw_line({c.x - r * 0.3f, c.y + r * 0.45f}, {c.x + r * 0.5f, c.y}, engine::colors::kWhite,
                   r * 0.2f, true);
}

// --- tile ---------------------------------------------------------------------------------

SkinToggle::SkinToggle(std::string name) : Button(std::move(name)) {
  set_toggle_mode(true);
  set_custom_minimum_size({TILE_SIZE, TILE_SIZE});
  set_clip_contents(true);
  // Children are drawn in the order they are added: the dimming must follow the picture, and the
  // tick, credits button, price and names must follow the dimming to stay bright.
  _picture = add_new_child<engine::TextureRect>("Picture");
  fill(_picture);
  _picture->set_ignore_texture_size(true);
  _dim = add_new_child<engine::ColorRect>("Dim", engine::Color(0, 0, 0, 0.45f));
  fill(_dim);
  _tick = add_new_child<SkinTickMark>();
  _tick->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopLeft);
  // 8 to 44 on both axes gives the mark exactly its minimum size of 36.
  _tick->set_offset(engine::kSideLeft, 8);
  _tick->set_offset(engine::kSideTop, 8);
  _tick->set_offset(engine::kSideRight, 44);
  _tick->set_offset(engine::kSideBottom, 44);
  _credits_button = add_new_child<engine::Button>("CreditsButton", "i");
  _credits_button->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  // Counted from the right edge: -48 to -4 across and 4 to 48 down make a 44 x 44 button, 4 from
  // the corner.
  _credits_button->set_offset(engine::kSideLeft, -48);
  _credits_button->set_offset(engine::kSideTop, 4);
  _credits_button->set_offset(engine::kSideRight, -4);
  _credits_button->set_offset(engine::kSideBottom, 48);
  _credits_button->set_visible(false);

  _locked_view = add_new_child<engine::CenterContainer>("LockedView");
  fill(_locked_view);
  // The price on a dark pill, readable on any picture.
  auto* coin = _locked_view->add_new_child<engine::PanelContainer>("CoinView");
  coin->set_mouse_filter(kMouseFilterIgnore);
  coin->add_theme_stylebox_override("panel",
                                    gui_style::rounded(engine::Color(0, 0, 0, 0.6f), 22, 6));
  auto* coin_row = coin->add_new_child<engine::HBoxContainer>("Row");
  coin_row->set_mouse_filter(kMouseFilterIgnore);
  auto* coin_icon = coin_row->add_new_child<AcquirableIcon>(AcquirableIcon::Kind::kCoin);
  coin_icon->set_custom_minimum_size({40, 40});
  coin_icon->set_self_modulate(Palette().color_2);
  _price_label = coin_row->add_new_child<engine::Label>("PriceLabel");
  _price_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _coin_view = coin;
  _ad_view = _locked_view->add_new_child<SkinAdIcon>("AdView");
  _ad_view->set_custom_minimum_size({56, 56});

  _details = add_new_child<engine::VBoxContainer>("Details");
  _details->set_anchors_and_offsets_preset(engine::LayoutPreset::kBottomWide);
  _details->set_offset(engine::kSideTop, -64);
  _details->set_offset(engine::kSideLeft, 8);
  _details->set_mouse_filter(kMouseFilterIgnore);
  _details->set_separation(0);
  _name_label = _details->add_new_child<engine::Label>("NameLabel");
  _author_label = _details->add_new_child<engine::Label>("AuthorLabel");
  _caption_label = _details->add_new_child<engine::Label>("CaptionLabel");
  for (engine::Label* l : {_name_label, _author_label, _caption_label}) {
    l->add_theme_font_size_override("font_size", 20);
    l->set_visible(false);
  }
  // A change of state during construction may have found no tick yet and been skipped by
  // _show_chosen(), so the marks are brought in line here.
  _show_chosen();
}

void SkinToggle::_ready() {
  Button::_ready();
  _credits_button->pressed.connect(this, [this] {
    if (!_skin || !get_tree()) return;
    // The panel hangs from the root because the tile clips its contents; it frees itself on exit,
    // so no pointer to it is kept.
    auto* panel = get_tree()->get_root()->add_new_child<SkinSourcePopupPanel>();
    panel->set_skin(_skin);
  });
  _show_chosen();
}

engine::StretchMode SkinToggle::stretch_for(engine::Vector2 thumbnail, engine::Vector2 tile) {
  // One side being too large is enough to shrink: on a 180 tile, 200 x 100 becomes 180 x 90, while
  // 180 x 180 and 64 x 64 keep their size.
  return thumbnail.x > tile.x || thumbnail.y > tile.y ? engine::StretchMode::kKeepAspectCentered
                                                      : engine::StretchMode::kKeepCentered;
}

void SkinToggle::set_skin(const engine::Ref<ASkin>& skin) {
  _skin = skin;
  engine::Ref<engine::Texture> texture = thumbnail_of(skin);
  _picture->set_texture(texture);
  // The minimum size stands for the tile's size, since the grid may not have laid the tile out
  // yet.
  if (texture)
    _picture->set_stretch_mode(stretch_for(texture->get_size(), get_custom_minimum_size()));
  // Within the locked view at most one mark shows: a cost of 500 shows the coin pill with "500", a
  // cost of 0 or less the video mark. With can_unlock false neither shows, as the skin cannot be
  // bought here.
  const bool locked = skin && !skin->is_unlocked;
  _locked_view->set_visible(locked);
  _coin_view->set_visible(locked && skin->can_unlock && skin->unlock_cost > 0);
  _ad_view->set_visible(locked && skin->can_unlock && skin->unlock_cost <= 0);
  if (skin) _price_label->set_text(std::to_string(skin->unlock_cost));
  _credits_button->set_visible(skin && !skin->get_source().empty());
  _name_label->set_text(skin ? skin->get_skin_name() : "");
  _name_label->set_visible(skin && !skin->get_skin_name().empty());
  // A null skin is given an empty list, so the lines below need no test of their own; of several
  // authors only the first is shown.
  const std::vector<std::string> authors = skin ? skin->get_authors() : std::vector<std::string>{};
  _author_label->set_text(authors.empty() ? "" : authors.front());
  _author_label->set_visible(!authors.empty());
  _update_details();
}

// Changes the view only: is_locked() goes on reading is_unlocked from the skin itself.
void SkinToggle::unlock() {
  _locked_view->set_visible(false);
}

void SkinToggle::set_custom_text(const std::string& text) {
  _caption_label->set_text(text);
  _caption_label->set_visible(!text.empty());
  _update_details();
}

void SkinToggle::_update_details() {
  _details->set_visible(_name_label->is_visible() || _author_label->is_visible() ||
                        _caption_label->is_visible());
}

void SkinToggle::_status_changed() {
  Button::_status_changed();
  _show_chosen();
}

void SkinToggle::_show_chosen() {
  if (!_tick) return;  // a change of state while the tile is being built
  _tick->set_ticked(is_pressed());
  // Every tile but the pressed one is darkened, so the choice stands out by brightness as well as
  // by its tick.
  _dim->set_visible(!is_pressed());
}

void SkinToggle::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _tick->set_self_modulate(palette->icon_color);
  _credits_button->set_self_modulate(palette->icon_color);
}

// --- unlock panel -------------------------------------------------------------------------

// Above the start panels that open it (a lower layer would draw it behind them).
SkinUnlockOverlay::SkinUnlockOverlay(std::string name)
    : ConfirmOverlay(std::move(name), Layers::GAME_MENU) {
  _preview = _content->add_new_child<engine::TextureRect>("Preview");
  _preview->set_custom_minimum_size({320, 320});
  _preview->set_ignore_texture_size(true);
  _coin_icon = add_coin_price_icon(_confirm_button);
  _ad_icon = _confirm_button->add_new_child<SkinAdIcon>();
  _ad_icon->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterLeft);
  _ad_icon->set_offset(engine::kSideLeft, 12);
  _ad_icon->set_offset(engine::kSideRight, 48);
  _ad_icon->set_offset(engine::kSideTop, -18);
  _ad_icon->set_offset(engine::kSideBottom, 18);
  _ad_icon->set_visible(false);
  // The overlay is used for one skin after another and sections hold a plain pointer to it, so
  // closing must not free it.
  free_on_exit = false;
  hide();
}

void SkinUnlockOverlay::_ready() {
  ConfirmOverlay::_ready();
  // Both outcomes end in one signal because _ask_unlock_async() awaits a single answer; without
  // the one for cancel it would stay suspended.
  confirmed.connect(this, [this] { responded.emit(true); });
  canceled.connect(this, [this] { responded.emit(false); });
}

void SkinUnlockOverlay::set_skin(const engine::Ref<ASkin>& skin) {
  _skin = skin;
  engine::Ref<engine::Texture> texture = thumbnail_of(skin);
  _preview->set_texture(texture);
  if (texture)
    _preview->set_stretch_mode(
        SkinToggle::stretch_for(texture->get_size(), _preview->get_custom_minimum_size()));
  // A cost of 300 shows the coin and the text "300". A cost of 0 or less shows the video mark, and
  // so does a null skin, for which _confirm() does nothing.
  const bool priced = skin && skin->unlock_cost > 0;
  _coin_icon->set_visible(priced);
  _ad_icon->set_visible(!priced);
  _confirm_button->set_text(priced ? std::to_string(skin->unlock_cost) : std::string(":AD"));
  set_title(skin ? skin->get_skin_name() : "");
}

// Holds back the base's _confirm() until the skin is paid for: only _unlock() calls it. After a
// refused payment or an unfinished video the panel therefore stays unconfirmed, and the player can
// try again or cancel.
void SkinUnlockOverlay::_confirm() {
  if (!_skin) return;
  if (_skin->unlock_cost > 0) {
    CoinManager* coins = CoinManager::instance();
    // The coins are taken before the unlock, so a refusal leaves the skin locked. A missing coin
    // manager is treated like too small a balance.
    if (!coins || !coins->consume(_skin->unlock_cost)) {
      toast(":INSUFFICIENT_COINS");
      return;
    }
    _unlock();
    return;
  }
  _unlock_for_video_async().detach();
}

// The overlay may be freed while the video runs, so the weak reference is tested before a member
// is touched. Without an ad manager nothing is awaited and the skin stays locked.
engine::Task<> SkinUnlockOverlay::_unlock_for_video_async() {
  engine::Weak<SkinUnlockOverlay> self(this);
  AdManager* ads = AdManager::instance();
  const bool verified = ads && co_await ads->show_reward_video_async();
  if (!self.get() || !verified) co_return;
  _unlock();
}

void SkinUnlockOverlay::_unlock() {
  // The unlock comes before the base's _confirm(), because the confirmation wakes the waiting
  // section, which then chooses and stores this skin.
  if (SkinManager* skins = SkinManager::instance()) skins->unlock_skin(_skin);
  toast(unlocked_toast);
  ConfirmOverlay::_confirm();
}

// --- credits panel ------------------------------------------------------------------------

SkinSourcePopupPanel::SkinSourcePopupPanel(std::string name) : AcceptOverlay(std::move(name)) {
  free_on_exit = true;
  _source_label = _content->add_new_child<engine::Label>("SourceLabel");
  _source_label->set_autowrap(true);
  // Wrapped text needs a given width; the height of 0 leaves it to the text.
  _source_label->set_custom_minimum_size({480, 0});
}

void SkinSourcePopupPanel::set_skin(const engine::Ref<ASkin>& skin) {
  set_title(skin ? skin->get_skin_name() : "");
  _source_label->set_text(skin ? skin->get_source() : "");
}

// --- section ------------------------------------------------------------------------------

SkinSection::SkinSection(std::string name) : VBoxContainer(std::move(name)) {
  set_separation(16);
  _title_label = add_new_child<engine::Label>("TitleLabel");
  _title_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _grid = add_new_child<engine::GridContainer>("Grid");
  _grid->set_columns(COLUMNS);
  _grid->add_theme_constant_override("h_separation", 16);
  _grid->add_theme_constant_override("v_separation", 16);
  // One group per section, so a press releases only tiles of the same key and category.
  _group = std::make_shared<engine::ButtonGroup>();
}

void SkinSection::load_skins(const std::string& key, const std::string& category,
                             const std::vector<engine::Ref<ASkin>>& skins) {
  _key = key;
  _category = category;
  _title_label->set_text(category);
  _title_label->set_visible(!category.empty());
  for (const engine::Ref<ASkin>& skin : skins) {
    if (!skin) continue;
    // Numbered by the tiles made, not by the skins given, so a skipped null leaves no gap in the
    // names.
    auto* toggle = _grid->add_new_child<SkinToggle>("SkinToggle" + std::to_string(_toggles.size()));
    toggle->set_skin(skin);
    toggle->set_button_group(_group);
    toggle->pressed.connect(this, [this, toggle] { _on_pressed(toggle); });
    _toggles.push_back(toggle);
  }
  if (_toggles.empty()) return;
  engine::Ref<ASkin> stored;
  if (SkinSelectionManager* selection = SkinSelectionManager::instance())
    stored = selection->get_skin(key, category);
  // The first tile is the fallback when nothing is stored or the stored skin is not in this list,
  // and it may be locked. Skins are compared by reference, so the stored one must be the same
  // object as in `skins`, not an equal copy.
  _current = _toggles.front();
  for (SkinToggle* t : _toggles)
    if (stored && t->get_skin() == stored) _current = t;
  // Without a signal, so that loading neither stores a choice nor emits skin_selected.
  _current->set_pressed_no_signal(true);
}

// Null as long as no tiles are loaded. The result can be a locked skin when the first tile is only
// the fallback.
engine::Ref<ASkin> SkinSection::get_selected_skin() const {
  return _current ? _current->get_skin() : nullptr;
}

void SkinSection::_on_pressed(SkinToggle* toggle) {
  // The chosen tile does nothing, unless it is a locked first tile shown as chosen: it can
  // still be bought.
  if (toggle == _current && !toggle->is_locked()) return;
  if (!toggle->is_locked()) {
    _choose(toggle);
    return;
  }
  // The choice stays until an unlock is confirmed.
  if (_current) _current->set_pressed_no_signal(true);
  const engine::Ref<ASkin>& skin = toggle->get_skin();
  // The old choice is already pressed again at this point, so a skin that cannot be bought, or a
  // section without an overlay, needs no further undoing.
  if (!skin->can_unlock || !skin_unlock_overlay) return;
  _ask_unlock_async(toggle).detach();
}

engine::Task<> SkinSection::_ask_unlock_async(SkinToggle* toggle) {
  // Section and tile can both be freed while the panel waits for an answer, so both are held
  // weakly and tested before either is used again.
  engine::Weak<SkinSection> self(this);
  engine::Weak<SkinToggle> tile(toggle);
  SkinUnlockOverlay* overlay = skin_unlock_overlay;
  // The skin is set before the panel appears, so it does not open with the previous skin's picture
  // and price.
  overlay->set_skin(toggle->get_skin());
  overlay->show();
  const bool unlocked = co_await overlay->responded;
  if (!self.get() || !tile.get() || !unlocked) co_return;
  toggle->unlock();
  _choose(toggle);
}

// The one place where a choice is stored, reached by a press on an unlocked tile or by a confirmed
// unlock. The tile's skin must not be null, which load_skins() ensures by skipping null skins.
void SkinSection::_choose(SkinToggle* toggle) {
  _current = toggle;
  toggle->set_pressed_no_signal(true);
  // Stored under the skin's own key and category, while load_skins() reads it back by its
  // arguments: the two must agree for the choice to be found again.
  const engine::Ref<ASkin>& skin = toggle->get_skin();
  if (SkinSelectionManager* selection = SkinSelectionManager::instance())
    selection->set_skin(skin->get_key(), skin->category, skin);
  // Emitted after storing, so a listener that asks the selection manager gets the new choice.
  skin_selected.emit(skin);
}

// --- tab ----------------------------------------------------------------------------------

SkinTab::SkinTab(std::string name) : ScrollContainer(std::move(name)) {
  set_horizontal_scroll_mode(ScrollMode::kDisabled);
  _list = add_new_child<engine::VBoxContainer>("List");
  _list->set_h_size_flags(engine::kSizeExpandFill);
  _list->set_separation(24);
  _title_label = _list->add_new_child<engine::Label>("TitleLabel");
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
}

void SkinTab::load_skins(const std::string& key, const std::vector<engine::Ref<ASkin>>& skins) {
  for (const auto& [category, of_category] : group_skins_by_category(skins)) {
    auto* section =
        _list->add_new_child<SkinSection>("SkinSection" + std::to_string(_sections.size()));
    // The pointer is copied once: an overlay given to the tab after this call does not reach the
    // sections already made, and their locked tiles then open no panel.
    section->skin_unlock_overlay = skin_unlock_overlay;
    section->load_skins(key, category, of_category);
    _sections.push_back(section);
  }
}

// A linear search through a vector keeps the order of first occurrence, which a sorted map would
// lose: skins 1, 2, 3 of categories B, A, B give B with 1 and 3, then A with 2.
std::vector<std::pair<std::string, std::vector<engine::Ref<ASkin>>>> group_skins_by_category(
    const std::vector<engine::Ref<ASkin>>& skins) {
  std::vector<std::pair<std::string, std::vector<engine::Ref<ASkin>>>> groups;
  for (const engine::Ref<ASkin>& s : skins) {
    if (!s) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == s->category; });
    // Adding a group can move the vector's storage, so the iterator is taken anew from insert().
    if (it == groups.end()) it = groups.insert(groups.end(), {s->category, {}});
    it->second.push_back(s);
  }
  return groups;
}

}  // namespace app
