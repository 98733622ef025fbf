/*
 * Shows a sequence of text pages and moves the home page between them. `_current_page` indexes
 * both the texts and the commands: command i lies between pages i and i + 1, so going on executes
 * it and going back undoes it. `_ready` decides whether the guide runs at all, and only then
 * builds the commands and connects the buttons. The running step is kept in `_step`, which is
 * cancelled when the guide leaves the tree or is destroyed.
 */
#include "client/pages/home/home_page_guide.h"

#include <initializer_list>
#include "client/pages/home/home_page.h"

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/settings_manager.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kSideMargin = 24;
constexpr float kPanelHeight = 400;
constexpr float kGap = 16;
constexpr float kButtonHeight = 88;
}  // namespace

// Builds the empty panel: a title and counter row, the text, then the buttons. The text takes the
// spare height, which keeps the buttons at the bottom whatever its length.
GuidePage::GuidePage(std::string name) : PanelContainer(std::move(name)) {
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(16);
  auto* head = column->add_new_child<engine::HBoxContainer>("Head");
  title_label = head->add_new_child<engine::Label>("TitleLabel");
  title_label->set_h_size_flags(engine::kSizeExpandFill);
  title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  page_label = head->add_new_child<engine::Label>("PageLabel");
  page_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  page_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  content_label = column->add_new_child<engine::Label>("ContentLabel");
  content_label->set_autowrap(true);
  content_label->set_v_size_flags(engine::kSizeExpandFill);
  content_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  auto* buttons = column->add_new_child<engine::HBoxContainer>("Buttons");
  buttons->set_separation(24);
  prev_button = buttons->add_new_child<engine::Button>("PrevButton", ":GUIDE_PREVIOUS");
  next_button = buttons->add_new_child<engine::Button>("NextButton", ":GUIDE_NEXT");
  // Only the buttons take touches: the page under the panel stays in use.
  set_mouse_filter(kMouseFilterIgnore);
  // The two buttons are left out of this list on purpose, so they keep receiving touches.
  for (engine::Control* c : std::initializer_list<engine::Control*>{
           column, head, title_label, page_label, content_label, buttons})
    c->set_mouse_filter(kMouseFilterIgnore);
  for (engine::Button* b : {prev_button, next_button}) {
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->set_custom_minimum_size({0, kButtonHeight});
    b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  }
}

bool GuidePage::get_opaque_rect(engine::Rect2& rect) const {
  return style_box_opaque_rect("panel", rect);
}

HomePageGuide::HomePageGuide(HomePage* home_page)
    : CanvasLayer("HomePageGuide", LAYER), _home_page(home_page) {
  // Every locale the user can choose, from the shared translation keys.
  const engine::TranslationServer& ts = engine::TranslationServer::get();
  // Texts are loaded for each locale up front; the one in force is picked when a page is shown.
  // Both lists follow their key arrays, so the same index gives a title and its content.
  for (const AppSettingsManager::Locale& l : AppSettingsManager::LOCALES) {
    auto& titles = page_titles[l.code];
    auto& contents = page_contents[l.code];
    for (const char* key : TITLE_KEYS) titles.push_back(ts.translate_in(l.code, key));
    for (const char* key : CONTENT_KEYS) contents.push_back(ts.translate_in(l.code, key));
  }
  // A panel above the tab bar; the page around it stays free to touch.
  _page = add_new_child<GuidePage>();
  _page->set_anchors_and_offsets_preset(engine::LayoutPreset::kBottomWide);
  // The bottom offset is 88 + 16 = 104, so the panel reaches from 504 to 104 units above the
  // layer's lower edge, clear of the tab bar.
  const float bottom = HomePage::TAB_BAR_HEIGHT + kGap;
  _page->set_offset(engine::kSideLeft, kSideMargin);
  _page->set_offset(engine::kSideRight, -kSideMargin);
  _page->set_offset(engine::kSideTop, -(bottom + kPanelHeight));
  _page->set_offset(engine::kSideBottom, -bottom);
  // The default palette's background serves until `apply_palette` recolours this same style
  // object, which is why it is kept as a member.
  _panel_style = gui_style::rounded(Palette().background_color, gui_style::PANEL_RADIUS, 32);
  _panel_style->set_border_width_all(4);
  _page->add_theme_stylebox_override("panel", _panel_style);
  // Hidden until `_ready` has found that the guide is still due.
  hide();
}

HomePageGuide::~HomePageGuide() {
  _step.cancel();
}

// Gives 0 for a locale without texts, and `_next_async` then treats the current page as the last.
int HomePageGuide::get_page_count() const {
  auto it = page_titles.find(engine::TranslationServer::get().get_locale());
  return it == page_titles.end() ? 0 : int(it->second.size());
}

void HomePageGuide::_ready() {
  CanvasLayer::_ready();
  AppSettingsManager* settings = AppSettingsManager::instance();
  _acknowledged =
      settings ? settings->get_setting("preferences", "home_page_guide_acknowledged") : nullptr;
  // Without a home page there is nothing to drive, and without the setting the end of the guide
  // could not be stored. The removal is deferred, so the return is needed to keep the rest from
  // being set up.
  if (!_home_page || !_acknowledged || _acknowledged->get_value().as_bool()) {
    queue_free();
    return;
  }
  // The lambdas hold a plain pointer, which relies on the guide being the home page's child and
  // its steps being cancelled on leaving the tree.
  HomePage* home = _home_page;
  // Four commands join the five pages: to the shop, to its coin section, to the palettes, back to
  // the games. Each undo restores the place where the earlier page was read; undoing the third,
  // for instance, returns from the palettes to the shop. A new page needs its command at the
  // matching position.
  _commands = {
      {[home] { return home->focus_shop_tab_async(); },
       [home] { return home->focus_games_tab_async(); }},
      {[home] { return home->focus_shop_coin_section_async(); },
       [home] { return home->focus_shop_ticket_section_async(); }},
      {[home] { return home->focus_palette_tab_async(); },
       [home] { return home->focus_shop_tab_async(); }},
      {[home] { return home->focus_games_tab_async(); },
       [home] { return home->focus_palette_tab_async(); }},
  };
  // The task is stored so that `is_running_step` can report it and a cancel can reach it.
  _page->prev_button->pressed.connect(this, [this] { _step = _prev_async(); });
  _page->next_button->pressed.connect(this, [this] { _step = _next_async(); });
  _show_page();
  show();
}

void HomePageGuide::_exit_tree() {
  // A step waits on the pager, which goes with the page.
  _step.cancel();
  CanvasLayer::_exit_tree();
}

void HomePageGuide::_show_page() {
  const std::string& locale = engine::TranslationServer::get().get_locale();
  const auto titles = page_titles.find(locale);
  const auto contents = page_contents.find(locale);
  // A negative page would turn into a huge value here and fail the range test below.
  const size_t page = size_t(_current_page);
  if (titles == page_titles.end() || contents == page_contents.end() ||
      page >= titles->second.size() || page >= contents->second.size()) {
    engine::log_error("The home guide has no page %d for locale %s", _current_page, locale);
    return;
  }
  _page->title_label->set_text(titles->second[page]);
  _page->content_label->set_text(contents->second[page]);
  // The index counts from 0 and the display from 1, so the first of five pages reads (1/5).
  _page->page_label->set_text(
      engine::format("(%d/%d)", _current_page + 1, int(titles->second.size())));
  _page->prev_button->set_disabled(_current_page == 0);
  // Stays enabled on the last page too, where it ends the guide.
  _page->next_button->set_disabled(false);
  _page->show();
}

engine::Task<> HomePageGuide::_next_async() {
  // With five pages, index 4 is the last: 4 >= 5 - 1 stores the setting and removes the guide.
  // `_acknowledged` is not null here, as `_ready` connects the buttons only after testing it.
  if (_current_page >= get_page_count() - 1) {
    _acknowledged->set_value(true);
    queue_free();
    co_return;
  }
  // Hiding the panel takes its buttons away while the pager moves, so a second press cannot start
  // another step over this one.
  _page->hide();
  if (size_t(_current_page) < _commands.size()) {
    auto job = _commands[size_t(_current_page)].execute();
    co_await job;
  }
  // Counted only after the step has finished, so a cancelled step leaves the page number as it
  // was.
  ++_current_page;
  _show_page();
}

engine::Task<> HomePageGuide::_prev_async() {
  if (_current_page <= 0) co_return;
  _page->hide();
  // The command to undo is the one that led here: from index 3 it is command 2, which goes back to
  // the shop before index 2 is shown.
  if (size_t(_current_page - 1) < _commands.size()) {
    auto job = _commands[size_t(_current_page - 1)].undo();
    co_await job;
  }
  --_current_page;
  _show_page();
}

void HomePageGuide::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The shared style is changed in place rather than set again, hence the redraw requested at the
  // end.
  _panel_style->set_bg_color(palette->background_color);
  _panel_style->set_border_color(palette->color_4);
  const engine::Color text =
      Palette::readable_against(palette->text_color, palette->background_color);
  for (engine::Label* l : {_page->title_label, _page->page_label, _page->content_label})
    l->add_theme_color_override("font_color", text);
  for (engine::Button* b : {_page->prev_button, _page->next_button})
    b->add_theme_stylebox_override("focus", gui_style::no_focus());
  _page->queue_redraw();
}

}  // namespace app
