#include "client/pages/home/palette_create_overlay.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
// The sample games tab is laid out at this size and shown at kPreviewScale.
constexpr float kPreviewScale = 0.5f;
constexpr engine::Vector2 kPreviewSize{520, 400};
// Taller than the frame shows: the tab's bottom margin (room for the home tab bar) stays out of
// view and the tiles fill the frame.
constexpr float kPreviewTabHeight = 1100;
}  // namespace

PaletteCreateOverlay::PaletteCreateOverlay(std::string name)
    : PricedConfirmOverlay(std::move(name)) {
  set_title(":SAVE_PALETTE");
  _preview = _content->add_new_child<PaletteGrid>("Preview");
  _preview->set_h_size_flags(engine::kSizeExpandFill);
  _preview->aspect_ratio = 4;
  _games_tab_frame = _content->add_new_child<engine::Control>("GamesTabFrame");
  _games_tab_frame->set_custom_minimum_size(kPreviewSize);
  _games_tab_frame->set_clip_contents(true);
  _games_tab_frame->set_mouse_filter(engine::Control::kMouseFilterStop);
  _games_tab = _games_tab_frame->add_new_child<GamesTab>("PreviewGamesTab");
  _games_tab->cover_while_building = false;
  _games_tab->set_scale({kPreviewScale, kPreviewScale});
  _games_tab->set_size({kPreviewSize.x / kPreviewScale, kPreviewTabHeight});
  // A sample: taps stop at the frame's cover.
  auto* cover = _games_tab_frame->add_new_child<engine::Control>("Cover");
  cover->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  cover->set_mouse_filter(engine::Control::kMouseFilterStop);
  _name_edit = _content->add_new_child<engine::LineEdit>("NameEdit");
  _name_edit->set_placeholder(":PALETTE_NAME");
  _name_edit->set_custom_minimum_size({0, 72});
  _name_edit->set_max_length(32);
  _name_edit->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

void PaletteCreateOverlay::_paint_current() {
  PaletteManager* palettes = PaletteManager::instance();
  if (!palettes) return;
  const engine::Ref<Palette>& current = palettes->get_current_palette();
  _preview->set_palette(current);
  palettes->apply_palette_recursive(_games_tab_frame, current);
}

void PaletteCreateOverlay::_enter_tree() {
  PricedConfirmOverlay::_enter_tree();
  _paint_current();
}

void PaletteCreateOverlay::_ready() {
  PaletteManager* palettes = PaletteManager::instance();
  set_price(palettes ? palettes->save_palette_price : 100);
  PricedConfirmOverlay::_ready();
  _name_edit->grab_focus();
  // Enter confirms, even while the button is disabled: the confirm step says why it cannot.
  _name_edit->text_submitted.connect(this, [this](const std::string&) { confirm(); });
  // The service paints every newcomer once more when it is ready, with the palette in force.
  _painting = _paint_current_next_frame_async();
}

engine::Task<> PaletteCreateOverlay::_paint_current_next_frame_async() {
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  _paint_current();
}

void PaletteCreateOverlay::_confirm() {
  PaletteManager* palettes = PaletteManager::instance();
  if (!palettes || !_pay()) return;
  const engine::Ref<Palette>& current = palettes->get_current_palette();
  const std::string name = _name_edit->get_text();
  current->name = name;
  const std::string refused = palettes->add_palette(current);
  ToastManager* toasts = ToastManager::instance();
  if (!refused.empty()) {
    if (toasts) toasts->make_toast(refused);
    return;
  }
  if (toasts) toasts->make_toast(engine::format("%s: %s", engine::tr(":PALETTE_SAVED"), name));
  PricedConfirmOverlay::_confirm();
}

}  // namespace app
