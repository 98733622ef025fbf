/*
 * Builds a sample screen that exercises the widget set and returns its root control to the caller.
 * Small helpers create a child under a given parent, style it and mostly return a plain pointer
 * for further set-up, while the node tree holds the ownership. Most of the content sits in one
 * column inside a margin, and lambdas on the widgets' signals carry state from one widget to
 * another. A particle node hangs directly under the root, which moves and restarts it when a press
 * reaches the backdrop.
 */
#include "engine/ui/demo_screen.h"

#include <cmath>
#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/gradient.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

constexpr Color kBackground = Color::from_rgba8(0x16, 0x18, 0x1f);
constexpr Color kMuted = Color::from_rgba8(0x8c, 0x93, 0xa6);

// The backdrop: paints the screen and turns taps that no widget took into bursts.
class DemoScreen : public Control {
 public:
  DemoScreen() : Control("DemoScreen") { set_mouse_filter(kMouseFilterPass); }

  // Not owned: the node is a child of this screen. Until it is set, presses on the backdrop are
  // ignored.
  void set_particles(CPUParticles2D* p) { _particles = p; }

  void _draw(Canvas& canvas) override { canvas.draw_rect(Rect2({}, get_size()), kBackground); }

  // Only the start of a touch counts; releases, drags and other events return unaccepted, so under
  // the pass filter they go on to the parent. The event is in this control's coordinates, which is
  // also the space of a direct child's position, so the touch point needs no conversion.
  void _gui_input(InputEvent& event) override {
    auto* t = event.as<InputEventScreenTouch>();
    if (!t || !t->pressed || !_particles) return;
    _particles->set_position(t->position);
    _particles->restart();
    accept_event();
  }

 private:
  CPUParticles2D* _particles = nullptr;
};

// T is named by the caller and the constructor arguments are deduced and forwarded. The parent
// takes ownership, so the returned pointer is valid only while the child exists.
template <typename T, typename... A>
T* add(Node* parent, A&&... args) {
  return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
}

// The overrides touch this label alone, not the shared theme. Every caption is given the same node
// name, so keep the returned pointer rather than looking one up by name.
Label* caption(Node* parent, const std::string& text) {
  auto* l = add<Label>(parent, "Caption", text);
  l->add_theme_font_size_override("font_size", 22);
  l->add_theme_color_override("font_color", kMuted);
  return l;
}

// A narrow rounded card with a locale's name and a sentence wrapped to its width.
void locale_card(Node* parent, const char* locale, const char* name, const char* sentence) {
  auto* card = add<PanelContainer>(parent, std::string("Card_") + locale);
  card->set_h_size_flags(kSizeExpandFill);
  auto style = make_ref<StyleBoxFlat>();
  style->set_bg_color(Color::from_rgba8(0x22, 0x25, 0x30));
  style->set_corner_radius_all(18);
  style->set_content_margin_all(16);
  card->add_theme_stylebox_override("panel", style);
  auto* v = add<VBoxContainer>(card, "V");
  v->set_separation(6);
  caption(v, name);
  auto* text = add<Label>(v, "Text", sentence);
  text->set_autowrap(true);
  text->add_theme_font_size_override("font_size", 26);
  // Each locale in its own face (Hong Kong forms differ from the Simplified ones).
  text->add_theme_font_override("font", Font::get_system_font(locale));
}

// Each call makes a new box, so two states never share one. Radius and margins are equal for all
// colours, so a state change does not alter the space a button needs.
Ref<StyleBoxFlat> pill(Color bg) {
  auto s = make_ref<StyleBoxFlat>();
  s->set_bg_color(bg);
  s->set_corner_radius_all(18);
  s->set_content_margin(kSideLeft, 24);
  s->set_content_margin(kSideRight, 24);
  s->set_content_margin(kSideTop, 14);
  s->set_content_margin(kSideBottom, 14);
  return s;
}

// A segmented choice: the chosen one in the accent colour, the others on the surface.
Button* toggle(Node* parent, const std::string& text, const Ref<ButtonGroup>& group) {
  auto* b = add<Button>(parent, "Toggle", text);
  b->add_theme_stylebox_override("normal", pill(Color::from_rgba8(0x2c, 0x31, 0x3e)));
  b->add_theme_stylebox_override("hover", pill(Color::from_rgba8(0x37, 0x3d, 0x4c)));
  b->add_theme_stylebox_override("pressed", pill(Color::from_rgba8(0x4f, 0x7c, 0xff)));
  // Without its own box for this state, the chosen button would not keep a variant of the accent
  // colour under the pointer.
  b->add_theme_stylebox_override("hover_pressed", pill(Color::from_rgba8(0x6b, 0x91, 0xff)));
  b->add_theme_color_override("font_color", kMuted);
  b->add_theme_color_override("font_hover_color", kMuted.lightened(0.3f));
  b->set_toggle_mode(true);
  b->set_button_group(group);
  b->set_h_size_flags(kSizeExpandFill);
  return b;
}

}  // namespace

std::unique_ptr<Control> make_demo_screen() {
  auto root = std::make_unique<DemoScreen>();
  root->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);

  auto* margin = add<MarginContainer>(root.get(), "Margin");
  // The root is a plain control, not a container, so this child has to fill it through its own
  // anchors; from here down, containers place the widgets.
  margin->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  margin->set_margin(kSideLeft, 32);
  margin->set_margin(kSideRight, 32);
  margin->set_margin(kSideTop, 40);
  margin->set_margin(kSideBottom, 32);
  auto* col = add<VBoxContainer>(margin, "Column");
  col->set_separation(18);

  auto* title = add<Label>(col, "Title", "Controls");
  title->add_theme_font_size_override("font_size", 48);
  title->set_horizontal_alignment(HorizontalAlignment::kCenter);
  auto* subtitle = caption(col, "One theme, three locales, touch first");
  subtitle->set_horizontal_alignment(HorizontalAlignment::kCenter);

  // Three locales side by side; the Chinese sentences wrap inside their narrow cards.
  auto* locales = add<HBoxContainer>(col, "Locales");
  locales->set_separation(12);
  locale_card(locales, "en", "English", "A quick brown fox jumps over the lazy dog.");
  locale_card(locales, "zh_CN", "简体中文", "敏捷的棕色狐狸跳过了那只懒狗，然后继续奔跑。");
  locale_card(locales, "zh_HK", "繁體中文", "敏捷的啡色狐狸跳過了那隻懶狗，然後繼續奔跑。");

  auto* buttons = add<HBoxContainer>(col, "Buttons");
  buttons->set_separation(12);
  auto* play = add<Button>(buttons, "Play", "Play");
  play->set_h_size_flags(kSizeExpandFill);
  // The caption under the title counts the presses, so a scenario can see a tap land.
  play->pressed.connect(subtitle, [subtitle, count = 0]() mutable {
    // The count lives in the closure, hence the mutable lambda: the first press shows "Played
    // once", the second "Played 2 times", replacing the subtitle's initial text.
    ++count;
    subtitle->set_text(count == 1 ? "Played once" : "Played " + std::to_string(count) + " times");
  });
  auto* flat = add<Button>(buttons, "Rules", "Rules");
  flat->set_h_size_flags(kSizeExpandFill);
  // The lambda is called on the spot and passes the finished box. Only the normal state is
  // overridden; the other states still come from the theme.
  flat->add_theme_stylebox_override("normal", [] {
    auto s = make_ref<StyleBoxFlat>();
    s->set_draw_center(false);
    s->set_border_width_all(3);
    s->set_border_color(Color::from_rgba8(0x4f, 0x7c, 0xff));
    s->set_corner_radius_all(18);
    s->set_content_margin(kSideLeft, 28);
    s->set_content_margin(kSideRight, 28);
    s->set_content_margin(kSideTop, 14);
    s->set_content_margin(kSideBottom, 14);
    return s;
  }());
  auto* locked = add<Button>(buttons, "Locked", "Locked");
  locked->set_disabled(true);
  locked->set_h_size_flags(kSizeExpandFill);

  caption(col, "Difficulty");
  auto* difficulty = add<HBoxContainer>(col, "Difficulty");
  difficulty->set_separation(12);
  auto group = make_ref<ButtonGroup>();
  toggle(difficulty, "Easy", group);
  // toggle() has already set the toggle mode and the group, so this initial choice is made as a
  // member of the group.
  toggle(difficulty, "Normal", group)->set_pressed(true);
  toggle(difficulty, "Hard", group);

  auto* volume = add<HBoxContainer>(col, "Volume");
  volume->set_separation(16);
  auto* sound = add<CheckBox>(volume, "Sound", "Sound");
  // Set before the handler below is connected, so the slider is not told about it. To start
  // unchecked, the slider's editable state must be set here as well.
  sound->set_pressed(true);
  auto* slider = add<HSlider>(volume, "Slider");
  slider->set_h_size_flags(kSizeExpandFill);
  slider->set_v_size_flags(kSizeShrinkCenter);
  slider->set_value(70);
  // The slider's value was set before its signal was connected, so this text repeats the 70 by
  // hand; change both together.
  auto* value = add<Label>(volume, "Value", "70");
  // Reserves width so that going from 9 to 10 or 100 does not resize the slider beside it, as long
  // as the text fits.
  value->set_custom_minimum_size({56, 0});
  value->set_horizontal_alignment(HorizontalAlignment::kRight);
  value->set_vertical_alignment(VerticalAlignment::kCenter);
  value->set_v_size_flags(kSizeFill);
  // Rounds rather than truncates: 69.6 shows as 70, not 69.
  slider->value_changed.connect(
      value, [value](double v) { value->set_text(std::to_string(int(std::lround(v)))); });
  sound->toggled.connect(slider, [slider](bool on) { slider->set_editable(on); });

  auto* form = add<HBoxContainer>(col, "Form");
  form->set_separation(12);
  auto* name = add<LineEdit>(form, "Name");
  name->set_placeholder("Your name");
  name->set_h_size_flags(kSizeExpandFill);
  auto* language = add<OptionButton>(form, "Language");
  language->add_item("English");
  language->add_item("简体中文");
  language->add_item("繁體中文");
  // Indexed by the item's position, so the order must match the add_item calls above: item 2
  // selects "zh_HK". A new language needs an entry here and a higher bound in the handler, which
  // ignores indices outside 0 to 2.
  static const char* kLocales[] = {"en", "zh_CN", "zh_HK"};
  language->item_selected.connect(language, [](int i) {
    if (i >= 0 && i < 3) TranslationServer::get().set_locale(kLocales[i]);
  });

  auto* progress = add<ProgressBar>(col, "Progress");
  progress->set_value(64);
  progress->set_custom_minimum_size({0, 36});

  caption(col, "Levels");
  auto* scroll = add<ScrollContainer>(col, "Levels");
  // The only child of the column set to expand vertically, so the tiles take the spare height and
  // scroll within it.
  scroll->set_v_size_flags(kSizeExpandFill);
  scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::kDisabled);
  auto* grid = add<GridContainer>(scroll, "Grid");
  grid->set_columns(4);
  grid->set_h_size_flags(kSizeExpandFill);
  // Used twice: for the tiles and for the confetti colours at the end.
  const Color tints[] = {Color::from_rgba8(0xff, 0x6b, 0x8b), Color::from_rgba8(0xff, 0xc8, 0x4a),
                         Color::from_rgba8(0x3f, 0xd0, 0xc9), Color::from_rgba8(0x4f, 0x7c, 0xff)};
  for (int i = 0; i < 24; ++i) {
    auto* tile = add<PanelContainer>(grid, "Tile");
    tile->set_custom_minimum_size({0, 120});
    tile->set_h_size_flags(kSizeExpandFill);
    auto s = make_ref<StyleBoxFlat>();
    // The column picks the tint and the row the shade, repeating every three rows. For i = 9
    // (labelled 10), column 1 and row 2 give tints[1] darkened by 0.30; row 3 starts again at 0.
    s->set_bg_color(tints[i % 4].darkened(0.15f * float((i / 4) % 3)));
    s->set_corner_radius_all(20);
    tile->add_theme_stylebox_override("panel", s);
    auto* n = add<Label>(tile, "Number", std::to_string(i + 1));
    n->add_theme_font_size_override("font_size", 40);
    n->add_theme_color_override("font_color", Color::from_rgba8(0x16, 0x18, 0x1f));
    n->set_horizontal_alignment(HorizontalAlignment::kCenter);
    n->set_vertical_alignment(VerticalAlignment::kCenter);
  }

  auto* hint = caption(col, "Tap the background for a burst");
  hint->set_horizontal_alignment(HorizontalAlignment::kCenter);

  // The burst: a one-shot spray of confetti that falls.
  auto* burst = add<CPUParticles2D>(root.get(), "Burst");
  burst->set_one_shot(true);
  // Stays quiet until a press calls restart().
  burst->set_emitting(false);
  burst->set_amount(48);
  burst->set_lifetime(1.1);
  burst->set_explosiveness(1);
  burst->set_spread(180);
  burst->set_direction({0, -1});
  burst->set_initial_velocity(260, 520);
  // Positive y points down. Over the 1.1 lifetime this adds 990 downwards, more than the top
  // launch speed of 520, so damping aside even a piece shot straight up ends up falling.
  burst->set_gravity({0, 900});
  burst->set_damping(40, 80);
  burst->set_scale_amount(7, 13);
  burst->set_angular_velocity(-360, 360);
  burst->set_color_initial_ramp(
      make_ref<Gradient>(std::vector<float>{0, 0.33f, 0.66f, 1},
                         std::vector<Color>{tints[0], tints[1], tints[2], tints[3]}));
  // Opaque until 0.7 of the lifetime (0.77 of 1.1), then fading to transparent at the end. Stops
  // and colours pair up by index, so both lists need the same length.
  burst->set_color_ramp(make_ref<Gradient>(
      std::vector<float>{0, 0.7f, 1},
      std::vector<Color>{colors::kWhite, colors::kWhite, colors::kWhite.with_alpha(0)}));
  root->set_particles(burst);
  return root;
}

}  // namespace engine
