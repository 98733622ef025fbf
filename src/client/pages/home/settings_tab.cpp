/*
 * Builds the settings page and keeps its controls in step with the stored settings. The language
 * and the three switches each have a slot in _bindings, filled by _bind. A control only writes its
 * setting; the setting's updated signal then calls the matching _changed method, which corrects
 * the control and shows a toast, so changes made elsewhere look the same. The volume sliders bind
 * themselves. _exit_tree drops the connections and empties the slots.
 */
#include "client/pages/home/settings_tab.h"

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/settings_manager.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/app_settings_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/login/login_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/toast_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

namespace {
// The base height in the list: switches are 8 lower at 56, and the reset button is 8 higher at 72.
constexpr int kRowHeight = 64;
constexpr float kSwitchWidth = 96;

void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}

// "Vibration: On" in the locale in force.
std::string on_off_text(const char* key, bool on) {
  return engine::format("%s: %s", engine::tr(key), engine::tr(on ? ":ON" : ":OFF"));
}
}  // namespace

SettingsTab::SettingsTab(std::string name) : Tab(std::move(name)) {
  const TitledLayout layout = build_titled_layout(":SETTINGS", 14);
  _title_label = layout.title_label;
  // Labels in this list get the palette's text colour in apply_palette; a label left out keeps its
  // old colour when the palette changes.
  _labels.push_back(_title_label);
  engine::VBoxContainer* rows = layout.rows;

  // The account: avatar, name, logout.
  _account_settings = rows->add_new_child<engine::PanelContainer>("AccountSettings");
  // Kept in a member because apply_palette recolours this same box in place. Until then it has the
  // colour of a default Palette.
  _account_style = gui_style::rounded(Palette().color_4, 20, 14);
  _account_settings->add_theme_stylebox_override("panel", _account_style);
  auto* account_row = _account_settings->add_new_child<engine::HBoxContainer>("Row");
  account_row->set_separation(16);
  _avatar = account_row->add_new_child<engine::TextureRect>("Avatar");
  // The picture's own size is ignored, so one of any size is fitted into the AVATAR_SIZE square
  // with its proportions kept.
  _avatar->set_ignore_texture_size(true);
  _avatar->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _avatar->set_custom_minimum_size({AVATAR_SIZE, AVATAR_SIZE});
  // Shown once a picture comes.
  _avatar->set_visible(false);
  _user_label = account_row->add_new_child<engine::Label>("UserLabel");
  _user_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _user_label->set_h_size_flags(engine::kSizeExpandFill);
  _user_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  // As tall as the avatar, so the row keeps its height when the picture appears later.
  _user_label->set_custom_minimum_size({0, AVATAR_SIZE});
  _labels.push_back(_user_label);
  _logout_button = account_row->add_new_child<engine::Button>("LogoutButton", ":LOGOUT");
  _logout_button->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _logout_button->set_v_size_flags(engine::kSizeShrinkCenter);
  _logout_button->set_custom_minimum_size({160, 64});

  // The language.
  auto* locale_row = rows->add_new_child<engine::HBoxContainer>("LocaleRow");
  locale_row->set_separation(16);
  _locale_label = locale_row->add_new_child<engine::Label>("LocaleLabel", ":LANGUAGE");
  _locale_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _locale_label->set_h_size_flags(engine::kSizeExpandFill);
  _locale_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _labels.push_back(_locale_label);
  _locale_option_button = locale_row->add_new_child<engine::OptionButton>("LocaleOptionButton");
  _locale_option_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _locale_option_button->set_custom_minimum_size({260, kRowHeight});
  // Items are added in the order of LOCALES, so an item's index is also its index in that table.
  // _select_locale and the item_selected handler both rely on this.
  for (const AppSettingsManager::Locale& l : AppSettingsManager::LOCALES)
    _locale_option_button->add_item(l.name);

  _vibration_toggle = _add_switch(rows, "VibrationToggle", ":VIBRATION");
  _animation_toggle = _add_switch(rows, "AnimationToggle", ":ANIMATION");
  _zoom_toggle = _add_switch(rows, "ZoomToggle", ":ZOOM");

  // These have no slot in _bindings: each slider finds its setting from the section and key given
  // here, and connects and disconnects on its own.
  _sliders[0] =
      rows->add_new_child<SettingSlider>("MasterSlider", "audio", "master", ":VOLUME_MASTER");
  _sliders[1] = rows->add_new_child<SettingSlider>("BgmSlider", "audio", "bgm", ":VOLUME_BGM");
  _sliders[2] = rows->add_new_child<SettingSlider>("SfxSlider", "audio", "sfx", ":VOLUME_SFX");

  _reset_button = rows->add_new_child<engine::Button>("ResetButton", ":RESET_DATA");
  _reset_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _reset_button->set_custom_minimum_size({0, kRowHeight + 8});
}

Toggle* SettingsTab::_add_switch(engine::VBoxContainer* rows, const char* node, const char* text) {
  // The whole row is the switch: its text on the left, the picture on the right.
  auto* t = rows->add_new_child<Toggle>(node);
  t->use_switch_pictures();
  t->set_text(text);
  t->set_text_alignment(engine::HorizontalAlignment::kLeft);
  t->set_icon_alignment(engine::HorizontalAlignment::kRight);
  t->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  t->set_custom_minimum_size({kSwitchWidth, kRowHeight - 8});
  // No box in any state, so the text lines up with the labels above and below.
  auto none = engine::make_ref<engine::StyleBoxEmpty>();
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"})
    t->add_theme_stylebox_override(state, none);
  // Listed so that apply_palette can colour the switch; its text is not a Label and so is not in
  // _labels.
  _switches.push_back(t);
  return t;
}

// Settings are bound first, then the controls take their starting states, and only then are the
// controls' own signals connected. Filling in the starting states therefore writes nothing back.
void SettingsTab::_ready() {
  Tab::_ready();
  // 1. The account.
  LoginManager* login = LoginManager::instance();
  const bool account = login && login->has_account();
  _account_settings->set_visible(account);
  // Decided apart from the account row, so an account that can't log out still shows its name
  // without the button.
  _logout_button->set_visible(login && login->can_logout());
  if (account) {
    _user_label->set_text(login->get_user_name());
    // Detached, so the tab is usable while the picture loads.
    _load_avatar_async().detach();
  }
  // Only passes the request on; logging out is left to whoever listens to logout_requested.
  _logout_button->pressed.connect(this, [this] { logout_requested.emit(); });

  // 2.-3. The language and the switches start in their settings' states and set them.
  _bind(kLocale, "language", "locale", &SettingsTab::_locale_changed);
  _bind(kVibration, "accessibility", "vibration", &SettingsTab::_vibration_changed);
  _bind(kAnimation, "accessibility", "animation", &SettingsTab::_animation_changed);
  _bind(kZoom, "accessibility", "zoom", &SettingsTab::_zoom_changed);
  // A slot whose lookup failed holds a null setting, and its control keeps the state it was laid
  // out with.
  if (Binding& b = _bindings[kLocale]; b.setting)
    _select_locale(b.setting->get_value().as_string());
  // Set without a signal, and not through the _changed methods, so opening the tab causes no
  // toasts and no vibration.
  for (auto [toggle, index] :
       {std::pair{_vibration_toggle, kVibration}, std::pair{_animation_toggle, kAnimation},
        std::pair{_zoom_toggle, kZoom}})
    if (engine::Setting* s = _bindings[index].setting)
      toggle->set_pressed_no_signal(s->get_value().as_bool());
  _locale_option_button->item_selected.connect(this, [this](int index) {
    // Checked before the cast: an index of -1 would turn into a huge size_t and read far outside
    // the table.
    if (index >= 0 && index < int(AppSettingsManager::LOCALES.size()))
      _set_setting(kLocale, std::string(AppSettingsManager::LOCALES[size_t(index)].code));
  });
  // The handlers write the setting and nothing else. The toast and the sample vibration come from
  // the _changed methods, so they are not repeated here.
  _vibration_toggle->toggled.connect(this, [this](bool on) { _set_setting(kVibration, on); });
  _animation_toggle->toggled.connect(this, [this](bool on) { _set_setting(kAnimation, on); });
  // Goes through a task, unlike the other two switches, because the loading cover has to be up
  // before the setting is written.
  _zoom_toggle->toggled.connect(this, [this](bool on) { _set_zoom_async(on).detach(); });

  // 4. The reset, at once.
  _reset_button->pressed.connect(this, [this] { _reset_data(); });
}

void SettingsTab::_exit_tree() {
  // Asked once for all slots: the settings come from this manager, so without it their signals are
  // left alone and the slots are just emptied.
  const bool settings_alive = AppSettingsManager::instance() != nullptr;
  for (Binding& b : _bindings) {
    if (b.setting && b.connection && settings_alive) b.setting->updated.disconnect(b.connection);
    // Clears both the pointer and the connection id, so _set_setting finds no setting and a second
    // pass would disconnect nothing.
    b = Binding{};
  }
  Tab::_exit_tree();
}

// Fills one slot and connects on_change, a member function called on this tab through the pointer.
// A failed lookup is logged and leaves only that slot empty; the others still bind.
void SettingsTab::_bind(BindingIndex index, const char* section, const char* key,
                        void (SettingsTab::*on_change)(const engine::Variant&)) {
  AppSettingsManager* settings = AppSettingsManager::instance();
  engine::Setting* s = settings ? settings->get_setting(section, key) : nullptr;
  if (!s) {
    engine::log_error("SettingsTab is not set up.");
    return;
  }
  Binding& b = _bindings[size_t(index)];
  b.setting = s;
  b.connection = s->updated.connect(
      this, [this, on_change](const engine::Variant& v) { (this->*on_change)(v); });
}

void SettingsTab::_set_setting(BindingIndex index, const engine::Variant& value) {
  // Does nothing for an empty slot. The controls are not touched here, as the updated signal
  // brings the new value back to them.
  if (engine::Setting* s = _bindings[size_t(index)].setting) s->set_value(value);
}

// --- changes of the settings -------------------------------------------------------------------

void SettingsTab::_locale_changed(const engine::Variant& value) {
  const std::string code = value.as_string();
  // Needed when the change came from elsewhere; after a choice in this tab it selects the same
  // item again.
  _select_locale(code);
  // The setting's action has switched the locale: ":LANGUAGE" reads in the new language.
  for (const AppSettingsManager::Locale& l : AppSettingsManager::LOCALES)
    if (code == l.code) toast(engine::format("%s: %s", engine::tr(":LANGUAGE"), l.name));
}

void SettingsTab::_vibration_changed(const engine::Variant& value) {
  const bool on = value.as_bool();
  // Set without a signal, since a toggled signal here would write the setting once more from
  // within its own change.
  _vibration_toggle->set_pressed_no_signal(on);
  // Turning vibration on gives a sample of it; turning it off gives only the toast.
  if (on)
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  toast(on_off_text(":VIBRATION", on));
}

void SettingsTab::_animation_changed(const engine::Variant& value) {
  _animation_toggle->set_pressed_no_signal(value.as_bool());
  toast(on_off_text(":ANIMATION", value.as_bool()));
}

void SettingsTab::_zoom_changed(const engine::Variant& value) {
  _zoom_toggle->set_pressed_no_signal(value.as_bool());
  toast(on_off_text(":ZOOM", value.as_bool()));
}

void SettingsTab::_select_locale(const std::string& code) {
  // A code that is not in LOCALES matches nothing and leaves the selection as it is.
  for (size_t i = 0; i < AppSettingsManager::LOCALES.size(); ++i)
    if (code == AppSettingsManager::LOCALES[i].code) _locale_option_button->select(int(i));
}

// Covers the screen, writes the setting, then uncovers. Without a loading overlay there is nothing
// to wait for and the setting is written at once.
engine::Task<> SettingsTab::_set_zoom_async(bool on) {
  // The screen is covered while every control takes the new scale.
  LoadingOverlay* cover = LoadingOverlay::instance();
  // Set up before the wait, so the cover is hidden however the task ends. On the normal path that
  // is after the setting has been written.
  engine::ScopeGuard hide([] {
    if (LoadingOverlay* c = LoadingOverlay::instance()) c->hide();
  });
  if (cover) co_await cover->show_async();
  _set_setting(kZoom, on);
}

engine::Task<> SettingsTab::_load_avatar_async() {
  LoginManager* login = LoginManager::instance();
  if (!login) co_return;
  std::optional<engine::Image> picture = co_await login->get_user_avatar_async();
  // Without a picture the avatar stays as laid out.
  if (!picture || picture->is_empty()) co_return;
  // The image is moved into the texture and not used again. The texture is set before the avatar
  // is shown, so it never appears blank.
  _avatar->set_texture(engine::Texture::create(std::move(*picture)));
  _avatar->set_visible(true);
}

// Clears the game infos, the records and the saved games, without asking first. Each manager is
// reset on its own, so a missing one does not stop the others. No reset is called on the settings
// shown in this tab.
void SettingsTab::_reset_data() {
  if (GameInfoManager* g = GameInfoManager::instance()) g->reset();
  if (RecordManager* r = RecordManager::instance()) r->reset();
  if (SaveGameManager* s = SaveGameManager::instance()) s->reset();
  toast(":RESET_COMPLETED");
}

// --- palette -----------------------------------------------------------------------------------

void SettingsTab::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette changes nothing, so the colours already in force stay.
  if (!palette) return;
  for (engine::Label* l : _labels) l->add_theme_color_override("font_color", palette->text_color);
  _account_style->set_bg_color(palette->color_4);
  // The box was changed in place and no new override was set, so the panel is told to redraw.
  _account_settings->queue_redraw();
  // Has to follow the loop over _labels, which includes this label and has just given it the plain
  // text colour. The name stands on the account panel, so its colour is chosen to be readable
  // against color_4.
  _user_label->add_theme_color_override(
      "font_color", Palette::readable_against(palette->text_color, palette->color_4));
  // The switches: text in the text colour, the picture in the icon colour, on any state.
  for (Toggle* t : _switches) {
    // Each state has its own colour key, so all five are set; one left out would keep another
    // colour while the switch is hovered, focused or pressed.
    for (const char* k : {"font_color", "font_hover_color", "font_focus_color",
                          "font_pressed_color", "font_hover_pressed_color"})
      t->add_theme_color_override(k, palette->text_color);
    for (const char* k : {"icon_normal_color", "icon_hover_color", "icon_focus_color",
                          "icon_pressed_color", "icon_hover_pressed_color"})
      t->add_theme_color_override(k, palette->icon_color);
  }
}

}  // namespace app
