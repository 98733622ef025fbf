/*
 * Turns taps into calls on PaletteManager and shows the state that results. Two paths lead back:
 * `updated` runs render, which rebuilds the tiles, and apply_palette recolours the preview and the
 * colour buttons without touching the tiles. Editing, sharing, copying, pasting and saving first
 * pass _editor_or_offer, which either lets them go on or opens the unlock overlay and ends the
 * action. Overlays opened here become children of the tab. The subscription made in _ready is
 * dropped in _exit_tree.
 */
#include "client/pages/home/palette_tab.h"

#include <cmath>

#include "client/pages/home/palette_create_overlay.h"
#include "client/pages/home/palette_unlock_overlays.h"
#include "client/pages/home/shop_focus.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/os/os.h"
#include "engine/render/canvas.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/share_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
constexpr float kRowHeight = 72;
constexpr float kColorButtonHeight = 88;
constexpr int kSeparation = 16;
constexpr int kLabelFontSize = 22;

void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}
}  // namespace

// --- tab ------------------------------------------------------------------------------------

const std::array<const char*, Palette::COLOR_COUNT>& PaletteTab::color_titles() {
  // The order has to match Palette::get_color, because the constructor, edit_color and
  // apply_palette use one index for title, button and colour.
  static const std::array<const char*, Palette::COLOR_COUNT> titles{
      ":COLOR_1",    ":COLOR_2",    ":COLOR_3",         ":COLOR_4",
      ":TEXT_COLOR", ":ICON_COLOR", ":BACKGROUND_COLOR"};
  return titles;
}

PaletteTab::PaletteTab(std::string name) : Tab(std::move(name)) {
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(20);
  _wallet_margin_container = column->add_new_child<engine::MarginContainer>("WalletMargin");
  _acquirable_overview = _wallet_margin_container->add_new_child<AcquirableOverview>();
  _acquirable_overview->set_custom_minimum_size({0, kRowHeight});

  auto* list_margin = column->add_new_child<engine::MarginContainer>("ListMargin");
  list_margin->set_v_size_flags(engine::kSizeExpandFill);
  inner_container = list_margin;
  _scroll = list_margin->add_new_child<engine::ScrollContainer>("Scroll");
  _scroll->set_v_size_flags(engine::kSizeExpandFill);
  _scroll->set_horizontal_scroll_mode(engine::ScrollContainer::ScrollMode::kDisabled);
  auto* list = _scroll->add_new_child<engine::VBoxContainer>("List");
  list->set_h_size_flags(engine::kSizeExpandFill);
  list->set_separation(kSeparation);

  // The preview, with the editor's lock in its corner while the editor is not bought.
  auto* preview_frame = list->add_new_child<engine::MarginContainer>("PreviewFrame");
  _preview = preview_frame->add_new_child<PaletteGrid>("Preview");
  _preview->set_h_size_flags(engine::kSizeExpandFill);
  _editor_locked_icon = preview_frame->add_new_child<PaletteLockIcon>("EditorLockedIcon");
  _editor_locked_icon->set_h_size_flags(engine::kSizeShrinkEnd);
  _editor_locked_icon->set_v_size_flags(engine::kSizeShrinkBegin);

  // The colour buttons, laid out as the preview's swatches: four accents, then three.
  auto* rows = list->add_new_child<engine::VBoxContainer>("ColorButtons");
  rows->set_separation(8);
  engine::HBoxContainer* row = nullptr;
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    // Seven colours give a row of four (indices 0 to 3) and a row of three (4 to 6); equal
    // expansion then lines the buttons up roughly with the quarters and thirds of
    // PaletteGrid::swatch_rect.
    if (i == 0 || i == 4) {
      row = rows->add_new_child<engine::HBoxContainer>(i == 0 ? "AccentRow" : "BaseRow");
      row->set_separation(8);
    }
    auto* b = row->add_new_child<engine::Button>("ColorButton" + std::to_string(i + 1));
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->set_custom_minimum_size({0, kColorButtonHeight});
    // One style object serves the five button states set below, so apply_palette recolours a
    // button by changing this single object.
    _color_styles[size_t(i)] = gui_style::rounded(Palette().get_color(i), 12, 4);
    _color_styles[size_t(i)]->set_border_width_all(2);
    for (const char* s : {"normal", "hover", "focus", "pressed", "hover_pressed"})
      b->add_theme_stylebox_override(s, _color_styles[size_t(i)]);
    auto* label = b->add_new_child<engine::Label>("Label", color_titles()[size_t(i)]);
    label->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
    label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
    label->set_autowrap(true);
    // The label covers the whole button, so it must ignore the mouse or it would take the taps.
    label->set_mouse_filter(kMouseFilterIgnore);
    label->add_theme_font_size_override("font_size", kLabelFontSize);
    _color_buttons[size_t(i)] = b;
    _color_labels[size_t(i)] = label;
  }

  auto* actions = list->add_new_child<engine::HBoxContainer>("ActionRow");
  actions->set_separation(8);
  auto action = [&](const char* node, const char* text) {
    auto* b = actions->add_new_child<engine::Button>(node, text);
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->set_custom_minimum_size({0, kRowHeight});
    b->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    _action_buttons.push_back(b);
    return b;
  };
  _share_button = action("ShareButton", ":SHARE");
  _copy_button = action("CopyButton", ":COPY");
  _paste_button = action("PasteButton", ":PASTE");
  _save_button = action("SaveButton", ":SAVE");

  _grid = list->add_new_child<engine::GridContainer>("Grid");
  _grid->set_columns(GRID_COLUMNS);
  _grid->set_h_size_flags(engine::kSizeExpandFill);
  _grid->add_theme_constant_override("h_separation", kSeparation);
  _grid->add_theme_constant_override("v_separation", kSeparation);
}

void PaletteTab::_ready() {
  Tab::_ready();
  _acquirable_overview->pressed.connect(this, [this] { focus_shop_tab(this); });
  for (int i = 0; i < Palette::COLOR_COUNT; ++i)
    _color_buttons[size_t(i)]->pressed.connect(this, [this, i] { edit_color(i); });
  _share_button->pressed.connect(this, [this] { share(); });
  _copy_button->pressed.connect(this, [this] { copy(); });
  _paste_button->pressed.connect(this, [this] { paste(); });
  _save_button->pressed.connect(this, [this] { save(); });
  // The connection is remembered so that _exit_tree can drop exactly this one; the service can
  // outlive the tab.
  if (PaletteManager* palettes = PaletteManager::instance())
    _updated_connection = palettes->updated.connect(this, [this] { render(); });
  else
    engine::log_error("PaletteTab: PaletteManager is missing.");
  render();
}

void PaletteTab::_exit_tree() {
  // Zero means no connection, so a tab that never found the service, or has already disconnected,
  // skips this.
  if (PaletteManager* palettes = PaletteManager::instance(); palettes && _updated_connection)
    palettes->updated.disconnect(_updated_connection);
  _updated_connection = 0;
  Tab::_exit_tree();
}

PaletteButton* PaletteTab::get_button(const engine::Ref<Palette>& palette) const {
  // Null finds nothing, because render never stores a tile for a null palette.
  auto it = _buttons.find(palette.get());
  return it == _buttons.end() ? nullptr : it->second;
}

void PaletteTab::render() {
  // The tile whose press led here may still be sending: the old tiles leave at the frame's end.
  for (auto& [palette, button] : _buttons) {
    // Hidden at once, so the old tiles take no room beside the new ones until they are freed.
    button->set_visible(false);
    button->queue_free();
  }
  // Cleared before the service is checked, so get_button cannot return a tile that is about to be
  // freed.
  _buttons.clear();
  PaletteManager* palettes = PaletteManager::instance();
  if (!palettes) return;
  _editor_locked_icon->set_visible(!palettes->is_editor_unlocked());
  for (const engine::Ref<Palette>& p : palettes->get_palettes()) {
    if (!p) continue;
    auto made = std::make_unique<PaletteButton>("PaletteButton" + std::to_string(_buttons.size()));
    // Set before add_child, because PaletteButton::_enter_tree reads the palette to fill in the
    // tile.
    made->palette = p;
    made->set_h_size_flags(engine::kSizeExpandFill);
    PaletteButton* button = _grid->add_child(std::move(made));
    // Both handlers hold their own reference, so the palette lives at least as long as they do.
    button->pressed.connect(this, [this, p] { press_palette(p); });
    button->delete_pressed.connect(this, [this, p] { delete_palette(p); });
    _buttons[p.get()] = button;
  }
}

bool PaletteTab::_editor_or_offer() {
  PaletteManager* palettes = PaletteManager::instance();
  // A true result implies that the service exists, which is why callers then use instance()
  // without a check. A missing service counts as locked.
  if (palettes && palettes->is_editor_unlocked()) return true;
  add_child(std::make_unique<PaletteEditorUnlockOverlay>());
  return false;
}

void PaletteTab::edit_color(int color_index) {
  if (!_editor_or_offer()) return;
  PaletteManager* palettes = PaletteManager::instance();
  if (color_index < 0 || color_index >= Palette::COLOR_COUNT) return;
  // Stored before the picker is filled and shown, since its callback sends changes to whichever
  // index this holds.
  _editing_color = color_index;
  _make_color_picker();
  _color_picker_overlay->set_title(color_titles()[size_t(color_index)]);
  _color_picker_overlay->set_color(palettes->get_current_palette()->get_color(color_index));
  _color_picker_overlay->show();
}

void PaletteTab::_make_color_picker() {
  // Made on first use and kept: a hidden panel's buttons would share names with other panels'.
  if (_color_picker_overlay) return;
  auto overlay = std::make_unique<ColorPickerOverlay>();
  // The index is read at each change, not captured, so one picker serves all seven colours; once
  // the picker is hidden it is -1 and late changes are dropped.
  overlay->on_color_changed = [this](const engine::Color& c) {
    if (_editing_color < 0) return;
    if (PaletteManager* palettes = PaletteManager::instance())
      palettes->set_color(_editing_color, c);
  };
  _color_picker_overlay = add_child(std::move(overlay));
  // The last colour of a drag is stored as the finger lifts.
  for (engine::HSlider* slider : _color_picker_overlay->_picker->get_sliders())
    slider->drag_ended.connect(this, [](bool) {
      if (PaletteManager* palettes = PaletteManager::instance()) palettes->store_edits_now();
    });
  // Showing may raise this signal too, so only a hidden picker resets the index; otherwise
  // edit_color's choice would be lost as the picker opens.
  _color_picker_overlay->visibility_changed.connect(this, [this] {
    if (!_color_picker_overlay->is_visible()) _editing_color = -1;
  });
}

void PaletteTab::share() {
  if (!_editor_or_offer()) return;
  PaletteManager* palettes = PaletteManager::instance();
  ShareManager* sharing = ShareManager::instance();
  if (!sharing) return;
  ShareManager::Options options;
  options.title = engine::tr(":PALETTE_TRY_OUT");
  options.content = palettes->get_current_palette()->to_json();
  // The preview's part of the screen; headless without drawing the picture is empty.
  engine::Image screen = GamePage::capture_screen ? GamePage::capture_screen() : engine::Image();
  // An empty capture is allowed: crop_to_rect returns an empty image for it and the JSON is still
  // shared.
  if (engine::Viewport* viewport = engine::Viewport::of(get_tree()))
    screen = crop_to_rect(screen, _preview->get_screen_rect(), viewport->get_visible_rect());
  options.images.push_back(std::move(screen));
  sharing->share(options);
}

engine::Image PaletteTab::crop_to_rect(const engine::Image& screen, const engine::Rect2& rect,
                                       const engine::Rect2& visible) {
  // A visible area without width or height would divide by zero below.
  if (screen.is_empty() || visible.size.x <= 0 || visible.size.y <= 0) return {};
  // Pixels per design unit, taken per axis. A picture 1080 wide covering 720 units gives sx = 1.5,
  // so a rect at x 20 and 680 wide is cropped from pixel 30 over 1020 pixels, if `visible` starts
  // at 0.
  const float sx = float(screen.get_width()) / visible.size.x;
  const float sy = float(screen.get_height()) / visible.size.y;
  return screen.crop(int(std::lround((rect.position.x - visible.position.x) * sx)),
                     int(std::lround((rect.position.y - visible.position.y) * sy)),
                     int(std::lround(rect.size.x * sx)), int(std::lround(rect.size.y * sy)));
}

void PaletteTab::copy() {
  if (!_editor_or_offer()) return;
  engine::os().set_clipboard(PaletteManager::instance()->get_current_palette()->to_json());
  toast(":PALETTE_COPIED");
}

void PaletteTab::paste() {
  if (!_editor_or_offer()) return;
  // Outside input: an oversized text is refused unread, and a pasted palette is plain data.
  const engine::Ref<Palette> pasted = Palette::from_pasted_text(engine::os().get_clipboard());
  // A failed parse leaves the palette in force as it was.
  if (!pasted) {
    toast(":PALETTE_PARSE_FAILED");
    return;
  }
  PaletteManager::instance()->apply_palette(pasted->clone());
  toast(":PALETTE_PASTED");
}

void PaletteTab::save() {
  if (!_editor_or_offer()) return;
  // Price, name and payment are handled by the overlay; nothing is saved here.
  add_child(std::make_unique<PaletteCreateOverlay>());
}

void PaletteTab::press_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (!palette->unlocked) {
    auto overlay = std::make_unique<PaletteUnlockOverlay>();
    // Handed over before add_child, so that the overlay already has its palette when it enters the
    // tree.
    overlay->palette = palette;
    add_child(std::move(overlay));
    return;
  }
  _apply_async(palette).detach();
}

// Takes the reference by value: the caller's may be gone by the time the wait ends, and the
// coroutine's copy keeps the palette alive.
engine::Task<> PaletteTab::_apply_async(engine::Ref<Palette> palette) {
  // The cover goes whatever happens, the tab freed during the wait included.
  engine::ScopeGuard hide([] {
    if (LoadingOverlay* loading = LoadingOverlay::instance()) loading->hide();
  });
  if (LoadingOverlay* loading = LoadingOverlay::instance()) co_await loading->show_async();
  // Nothing after the wait uses a member of the tab, and the service is looked up afresh.
  if (PaletteManager* palettes = PaletteManager::instance()) palettes->apply_palette(palette);
  toast(engine::format("%s: %s", engine::tr(":PALETTE_APPLIED"), engine::tr(palette->name)));
}

void PaletteTab::delete_palette(const engine::Ref<Palette>& palette) {
  PaletteManager* palettes = PaletteManager::instance();
  // The same rule that hides the tile's delete button, checked again for direct callers.
  if (!palettes || !palette || palette->official || palette->community) return;
  // Copied first, so the message does not depend on the palette after its removal.
  const std::string name = palette->name;
  palettes->remove_palette(palette);
  toast(engine::format("%s: %s", engine::tr(":PALETTE_DELETED"), name));
}

void PaletteTab::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _preview->set_palette(palette);
  _editor_locked_icon->set_self_modulate(palette->text_color);
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    const engine::Color c = palette->get_color(i);
    _color_styles[size_t(i)]->set_bg_color(c);
    // The border is shaded against the palette's background colour, not the button's own, so a
    // button coloured like the background still shows its outline.
    _color_styles[size_t(i)]->set_border_color(
        Palette::modulate_against(palette->background_color));
    _color_buttons[size_t(i)]->queue_redraw();
    // The shade against the colour, pushed further where that shade would not read on it.
    _color_labels[size_t(i)]->add_theme_color_override(
        "font_color", Palette::readable_against(Palette::modulate_against(c), c));
  }
}

void PaletteTab::apply_scale(double scale) {
  Tab::apply_scale(scale);
  // The wallet sits outside inner_container, which is the list's margin, so its right margin is
  // set here from the same scale.
  _wallet_margin_container->set_margin(engine::kSideRight, margin_for_scale(scale));
}

}  // namespace app
