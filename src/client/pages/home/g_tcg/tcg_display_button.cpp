/*
 * Stacks a card display, a dimming layer and a lock picture inside a flat button, and shows the
 * upper two while the card is locked. The card itself is stored in the display alone; render reads
 * it from there and compares the manager's count with zero. It runs on construction, on a new card
 * and on each collection change.
 */
#include "client/pages/home/g_tcg/tcg_display_button.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

using engine::LayoutPreset;

TcgDisplayButton::TcgDisplayButton(engine::Ref<Tcg> card) : Button("TcgDisplayButton") {
  set_flat(true);
  _display = add_new_child<TcgDisplay>(std::move(card));
  _display->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // Added after the display and before the lock, so it dims the card but not the lock.
  _overlay = add_new_child<engine::ColorRect>("Overlay");
  _overlay->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _overlay->set_color(gui_style::DIM_COLOR);
  _overlay->set_mouse_filter(kMouseFilterIgnore);
  _locked_view = add_new_child<engine::TextureRect>("LockedView");
  // Below the id, so the card and its number show around it.
  _locked_view->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // Anchors are fractions of the tile: across 112 units, 0.3 to 0.7 runs from 33.6 to 78.4.
  _locked_view->set_anchor(engine::kSideLeft, 0.3f);
  _locked_view->set_anchor(engine::kSideTop, 0.4f);
  _locked_view->set_anchor(engine::kSideRight, 0.7f);
  _locked_view->set_anchor(engine::kSideBottom, 0.85f);
  _locked_view->set_ignore_texture_size(true);
  _locked_view->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _locked_view->set_texture(engine::TextureCache::get(engine::globalize_path(LOCKED_ICON)));
  _locked_view->set_mouse_filter(kMouseFilterIgnore);
  render();
}

void TcgDisplayButton::set_tcg(engine::Ref<Tcg> card) {
  // The display must take the card first, because render reads it back through get_tcg.
  _display->set_tcg(std::move(card));
  render();
}

void TcgDisplayButton::_ready() {
  Button::_ready();
  if (TcgManager* tcg = TcgManager::instance()) tcg->updated.connect(this, [this] { render(); });
  resized.connect(this, [this] { _fit = keep_square_async(*this); });
  render();
}

void TcgDisplayButton::render() {
  const engine::Ref<Tcg>& card = get_tcg();
  TcgManager* tcg = TcgManager::instance();
  // No card means unlocked; a card without a manager counts as not owned.
  const bool locked = card && (!tcg || tcg->get_acquired_count(card->id) <= 0);
  set_disabled(locked);
  _overlay->set_visible(locked);
  _locked_view->set_visible(locked);
}

void TcgDisplayButton::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) _locked_view->set_modulate(palette->icon_color);
}

}  // namespace app
