/*
 * Draws a card as a stretched texture with a border panel and two labels as children, all brought
 * up to date by render. The constructor builds the children once; set_tcg, _ready and the
 * manager's updated signal each call render, which reads the card and its count afresh.
 * Separately, a resize starts keep_square_async, which waits a frame and then adjusts the minimum
 * height.
 */
#include "client/pages/home/g_tcg/tcg_display.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/texture.h"
#include "engine/ui/container.h"
#include "global/gui/gui_style.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

using engine::LayoutPreset;

namespace {
constexpr float kBorderWidth = 6;
constexpr float kLabelMargin = 10;
}  // namespace

TcgDisplay::TcgDisplay(engine::Ref<Tcg> card) : TextureRect("TcgDisplay"), _tcg(std::move(card)) {
  set_ignore_texture_size(true);
  set_stretch_mode(engine::StretchMode::kScale);
  // The border and labels ignore the mouse as well, so that a tap reaches the button holding the
  // display.
  set_mouse_filter(kMouseFilterIgnore);

  _border_style = engine::make_ref<engine::StyleBoxFlat>();
  // With no centre, the panel leaves the picture beneath it visible.
  _border_style->set_draw_center(false);
  _border_style->set_border_width_all(kBorderWidth);
  _border_style->set_corner_radius_all(8);
  _border = add_new_child<engine::Panel>("Border");
  _border->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _border->add_theme_stylebox_override("panel", _border_style);
  _border->set_mouse_filter(kMouseFilterIgnore);

  auto label = [this](const char* name, LayoutPreset corner, engine::HorizontalAlignment align) {
    auto* l = add_new_child<engine::Label>(name);
    l->set_anchors_and_offsets_preset(corner);
    l->set_horizontal_alignment(align);
    l->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    l->add_theme_color_override("font_color", engine::Color(1, 1, 1));
    // Outlined: the texts sit on the card's own picture, whatever its colours.
    l->add_theme_constant_override("outline_size", 6);
    l->add_theme_color_override("font_outline_color", engine::Color(0, 0, 0, 0.85f));
    l->set_mouse_filter(kMouseFilterIgnore);
    return l;
  };
  _id_label = label("IdLabel", LayoutPreset::kTopWide, engine::HorizontalAlignment::kLeft);
  _id_label->set_offset(engine::kSideLeft, kLabelMargin);
  _id_label->set_offset(engine::kSideTop, kLabelMargin);
  _count_label =
      label("CountLabel", LayoutPreset::kBottomWide, engine::HorizontalAlignment::kRight);
  // Right and bottom offsets count from the far edges, so a negative value moves the label
  // inwards.
  _count_label->set_offset(engine::kSideRight, -kLabelMargin);
  _count_label->set_offset(engine::kSideBottom, -kLabelMargin);
  render();
}

void TcgDisplay::set_tcg(engine::Ref<Tcg> card) {
  _tcg = std::move(card);
  render();
}

void TcgDisplay::_ready() {
  TextureRect::_ready();
  if (TcgManager* tcg = TcgManager::instance()) tcg->updated.connect(this, [this] { render(); });
  // The coroutine outlives this handler, so its task is kept in _fit.
  resized.connect(this, [this] { _fit = keep_square_async(*this); });
  render();
}

// Safe to repeat at any time: it derives everything shown from _tcg and the manager, and a null
// card hides the border and both labels.
void TcgDisplay::render() {
  const bool shown = bool(_tcg);
  _border->set_visible(shown);
  _id_label->set_visible(shown);
  if (!shown) {
    set_texture(nullptr);
    _count_label->set_visible(false);
    return;
  }
  // Comparing paths spares a cache lookup on each collection change. The test for a missing
  // texture covers a card set again after null: the path still matches, but the picture was
  // cleared.
  if (!_tcg->texture.empty() && (!get_texture() || _shown_texture != _tcg->texture)) {
    set_texture(engine::TextureCache::get(engine::globalize_path(_tcg->texture)));
    _shown_texture = _tcg->texture;
  }
  _border_style->set_border_color(Tcg::get_rarity_color(_tcg->rarity));
  _border->queue_redraw();
  _id_label->set_text(engine::format("%04d", _tcg->id));
  const int64_t count =
      TcgManager::instance() ? TcgManager::instance()->get_acquired_count(_tcg->id) : 0;
  _count_label->set_visible(count > 0);
  if (count > 0) _count_label->set_text(engine::format("x%d", count));
}

// Maps the texture's opaque rect to the control's size. An opaque rect at (10, 10) of 180 x 280 in
// a 200 x 300 texture, drawn at 100 x 150, has scale 0.5 and gives (5.5, 5.5) with size 89 x 139.
// On false the caller must not use rect.
bool TcgDisplay::get_opaque_rect(engine::Rect2& rect) const {
  const engine::Ref<engine::Texture>& t = get_texture();
  if (!t || t->is_deferred()) return false;
  const SDL_Rect& o = t->get_opaque_rect();
  // A texel in from the opaque rect's edge: filtering there mixes in the texels outside.
  if (o.w <= 2 || o.h <= 2 || t->get_width() <= 0 || t->get_height() <= 0) return false;
  const engine::Vector2 scale = get_size() / t->get_size();
  rect = engine::Rect2(float(o.x + 1) * scale.x, float(o.y + 1) * scale.y, float(o.w - 2) * scale.x,
                       float(o.h - 2) * scale.y);
  return rect.size.x > 0 && rect.size.y > 0;
}

engine::Task<> keep_square_async(engine::Control& control) {
  engine::SceneTree* tree = control.get_tree();
  if (!tree) co_return;
  // Parent and sizes are read after the wait, so they are those of the settled layout rather than
  // of the moment of the resize.
  co_await tree->process_frame;
  if (!dynamic_cast<engine::Container*>(control.get_parent())) co_return;
  const engine::Vector2 min = control.get_custom_minimum_size();
  // The test ends the cycle of resize and new minimum: once the height's minimum equals the width,
  // nothing is set. The minimum width stays as it was, so a tile with minimum 112 x 112 stretched
  // to 130 wide gets 112 x 130.
  if (min.y != control.get_size().x) control.set_custom_minimum_size({min.x, control.get_size().x});
}

}  // namespace app
