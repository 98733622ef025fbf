/*
 * Fills a back-button page with a centred column of three labels: a title derived from the page's
 * path, the path itself and a fixed caption. The constructor builds the labels, entering the tree
 * gives the first two their text, and a palette gives all three their colours.
 */
#include "client/pages/placeholder_page.h"

#include <cctype>

#include "client/components/background.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// ":G_2048_TITLE" for "/home/g_2048" when the tables know it, else the folder's name.
std::string title_of(const std::string& page_path) {
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is taken.
  std::string folder = page_path.substr(page_path.rfind('/') + 1);
  std::string key = ":";
  // toupper is undefined for negative values, which a plain char can hold; hence the cast.
  for (char c : folder) key += char(std::toupper(static_cast<unsigned char>(c)));
  key += "_TITLE";
  auto& ts = engine::TranslationServer::get();
  // The key itself is returned, not its translation: the label takes keys as its text, as the
  // caption does.
  return ts.has_translation(ts.get_locale(), key) ? key : folder;
}

}  // namespace

PlaceholderPage::PlaceholderPage(std::string scene_path)
    : AppPage("PlaceholderPage", std::move(scene_path)) {
  // Added before the column so that it draws behind the labels.
  add_new_child<Background>();
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  column->set_alignment(engine::BoxAlignment::kCenter);
  column->set_separation(24);
  _title_label = column->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", 64);
  _path_label = column->add_new_child<engine::Label>("PathLabel");
  _path_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _path_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _caption_label = column->add_new_child<engine::Label>("CaptionLabel", ":PAGE_NOT_READY");
  _caption_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _caption_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
}

// The title is worked out on each entry, so it follows a locale changed in between.
void PlaceholderPage::_enter_tree() {
  AppPage::_enter_tree();
  _title_label->set_text(title_of(path));
  _path_label->set_text(path);
}

void PlaceholderPage::apply_palette(const engine::Ref<Palette>& palette) {
  AppPage::apply_palette(palette);
  if (!palette) return;
  _title_label->add_theme_color_override("font_color", palette->color_1);
  _path_label->add_theme_color_override("font_color", palette->color_3);
  _caption_label->add_theme_color_override("font_color",
                                           Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app
