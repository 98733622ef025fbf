// Every kit widget and painted component on one screen in the default palette, rendered
// headless and saved as a picture (to $WIDGET_GALLERY_SCREENSHOT when set, else
// widget_gallery.png in the build folder) so their look can be reviewed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/components/background.h"
#include "client/components/badge.h"
#include "client/components/difficulty_slider.h"
#include "client/components/game_icon.h"
#include "client/components/logo.h"
#include "client/components/time_bar.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/resource_loader.h"
#include "engine/os/os.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "game/g_liquid_sort/liquid_model.h"
#include "game/g_liquid_sort/liquid_stream.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "game/game_info.h"
#include "global/gui/blur_rect.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/scroll_tab_container.h"
#include "global/gui/swipe_controller.h"
#include "global/gui/tab.h"
#include "global/gui/texture_group.h"
#include "global/gui/toggle.h"
#include "global/services/palettes/palette_manager.h"
#include "resources/particles/boom_particles.h"
#include "support/temp_user_dir.h"

namespace app::testing {
namespace {

using engine::Color;
using engine::Control;
using engine::Vector2;

// Rasterises SVG text into a square texture of `size` by `size` pixels. The one number serves both
// sides, so the 80 by 112 card sources below are asked for as 112 by 112. A literal passed as
// `svg` becomes a temporary string that lives until the call returns, which covers the load from
// its bytes.
engine::Ref<engine::Texture> svg_texture(const std::string& svg, int size) {
  return engine::Texture::create(engine::Image::load_svg_from_buffer(
      reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), size, size));
}

// Drawn in pure white because a multiplied tint then comes out as the tint itself: 1.0 times a
// channel is that channel.
const char* kStarOn = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<polygon fill="#ffffff" points="32.0,5.0 39.1,23.3 58.6,24.3 43.4,36.7 48.5,55.7 32.0,45.0
15.5,55.7 20.6,36.7 5.4,24.3 24.9,23.3"/></svg>)";
// The same ten points as the filled star, stroked instead of filled, so the shape stays in place
// when a toggle switches between the two.
const char* kStarOff = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<polygon fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"
points="32.0,5.0 39.1,23.3 58.6,24.3 43.4,36.7 48.5,55.7 32.0,45.0 15.5,55.7 20.6,36.7
5.4,24.3 24.9,23.3"/></svg>)";
// Inset by 2 on each side of the 80 by 112 sheet, which leaves 76 by 108 for the card.
const char* kCardBack = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="112">
<rect x="2" y="2" width="76" height="108" rx="10" fill="#ffffff"/></svg>)";
// Uses the same sheet size as the card back, so the two line up when stacked; the circle's centre
// (40, 56) is the middle of the sheet.
const char* kCardMark = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="112">
<circle cx="40" cy="56" r="20" fill="#ffffff"/>
<rect x="10" y="10" width="60" height="92" rx="6" fill="none" stroke="#ffffff" stroke-width="3"/>
</svg>)";

// Draws a layered picture in the palette in force.
class GroupView : public Control {
 public:
  // `group` must not be null, since drawing dereferences it unchecked. The minimum size repeats
  // the card sources' 80 by 112, because a control that only paints has no content from which a
  // container could take a size.
  explicit GroupView(engine::Ref<TextureGroup> group) : Control("Card"), _group(std::move(group)) {
    set_custom_minimum_size({80, 112});
  }
  // The palette is fetched anew on each draw, so a redraw after a palette change uses the new
  // colours. A PaletteManager must therefore be in place before the first frame is drawn.
  void _draw(engine::Canvas& canvas) override {
    _group->draw(canvas, engine::Rect2({}, get_size()),
                 PaletteManager::instance()->get_palette_in_force().get());
  }

 private:
  engine::Ref<TextureGroup> _group;
};

// Adds a small, slightly faded label and hands back a plain pointer to it; the parent owns the
// label.
engine::Label* caption(Control* parent, const std::string& text) {
  auto* l = parent->add_child(std::make_unique<engine::Label>("Caption", text));
  l->add_theme_font_size_override("font_size", 22);
  l->set_modulate(Color(1, 1, 1, 0.7f));
  return l;
}

// Pointers to the widgets the test reads or moves after the build. The scene tree owns them, so
// they hold only until those nodes are removed at the end of the test.
struct Gallery {
  Badge* badge = nullptr;
  // The first of the three time bars, the one at 100, whose middle pixel is compared with a
  // palette colour.
  TimeBar* full_bar = nullptr;
  ScrollTabContainer* pager = nullptr;
  BoomParticles* boom = nullptr;
  // The pour: its stream is placed once layout has put the tubes where they show.
  LiquidTube* pour_source = nullptr;
  LiquidTube* pour_target = nullptr;
  LiquidStream* stream = nullptr;

  // Needs all three pour pointers set and the layout settled, because both ends of the stream come
  // from global positions.
  void place_stream() {
    // The tilt comes first: the source's rim moves as the tube turns, and the stream below starts
    // from the rim's position after the turn. The factor 0.45 applies just under half of the full
    // tilt toward the target.
    pour_source->set_rotation(0.45f * pour_source->tilt_toward(pour_target->rim_global_pos()));
    // Layers run from the bottom up, so the last one is the liquid at the rim. `back()` needs at
    // least one drawn layer, which the pour set up in build_liquid_section provides.
    stream->set_color(pour_source->layer_color(pour_source->get_drawn_layers().back()));
    stream->place(pour_source->rim_global_pos(), pour_target->surface_world_pos());
  }
};

// The tubes of an easy deal (one selected, one a valid target) and of a hard one, and a pour
// halfway through with its stream.
void build_liquid_section(engine::Control* column, Gallery& g) {
  caption(column, "LiquidTube (easy and hard deals, a pour), LiquidStream");
  auto* area = column->add_child(std::make_unique<Control>("Liquid"));
  // A plain control does not arrange its children, so the tubes are placed by hand and the height
  // has to cover them: the lower row starts at 186 and is 190 tall, ending at 376 of 380.
  area->set_custom_minimum_size({0, 380});
  // The fixed seed gives the same boards on each run. Both deals draw from this one generator, so
  // swapping them or adding a draw in between changes the picture.
  engine::Random random(2024);
  // Builds tube `i` of a model at a given place. `i` must be a valid index into `model.tubes`; the
  // returned tube belongs to `area`.
  auto add_tube = [&](const LiquidModel& model, int i, Vector2 at, Vector2 size) {
    auto* tube = area->add_child(std::make_unique<LiquidTube>());
    tube->set_position(at);
    tube->set_size(size);
    tube->setup(model.capacity);
    // The empty tubes are subtracted so that the colour span counts only the tubes that hold
    // liquid at the deal.
    tube->setup_color_span(model.tubes_count() - LiquidModel::EMPTY_TUBES);
    tube->set_layers(model.tubes[size_t(i)]);
    tube->tube_index = i;
    tube->tube_count = int(model.tubes.size());
    return tube;
  };
  const LiquidModel easy = LiquidModel::new_board(Difficulty::EASY, random);
  for (int i = 0; i < int(easy.tubes.size()); ++i) {
    // A step of 66 with tubes 54 wide leaves gaps of 12; tube 4, the valid target, starts at x =
    // 264.
    LiquidTube* tube = add_tube(easy, i, {66.0f * float(i), 12}, {54, 150});
    tube->set_selected(i == 1);
    tube->set_valid_target(i == 4);
  }
  // The hard tubes are narrower to fit one row: steps of 42.6 with a width of 36 leave room for
  // fifteen, the last ending at 3 + 42.6 * 14 + 36 = 635.4 of the column's 640.
  const LiquidModel hard = LiquidModel::new_board(Difficulty::HARD, random);
  for (int i = 0; i < int(hard.tubes.size()); ++i)
    add_tube(hard, i, {3 + 42.6f * float(i), 186}, {36, 190});
  // Written by hand instead of dealt, so the pour has known layers: tube 0 gives its two top
  // layers of 5 to tube 1, which holds 7 and 1.
  LiquidModel moderate(Difficulty::MODERATE);
  moderate.tubes = {{0, 3, 5, 5}, {7, 1}};
  g.pour_target = add_tube(moderate, 1, {576, 12}, {54, 150});
  // The target is given the layers it will have after the pour, filled to 2.9: its own two plus
  // 0.9 of the incoming ones. The source's level of 3.1 is the matching 4 - 0.9, so both add up to
  // the six layers present before the pour. Change one level and the other has to follow.
  g.pour_target->begin_pour_visual({7, 1, 5, 5}, 2.9f);
  // Index 2 is the first layer above the target's own 0 and 1, so the incoming liquid takes colour
  // 5.
  g.pour_target->set_top_override(g.pour_target->layer_color(5), 2);
  g.pour_source = add_tube(moderate, 0, {446, 0}, {54, 150});
  g.pour_source->begin_pour_visual({0, 3, 5, 5}, 3.1f);
  // Only created here. Its colour and ends are set by place_stream, once the tubes have their
  // final positions.
  g.stream = area->add_child(std::make_unique<LiquidStream>());
}

// Fills the tree under `root` and returns pointers into it. The palette service should already be
// under `root`, since the card view asks for it when drawn.
Gallery build_gallery(engine::Node* root) {
  Gallery g;
  // Added first, so that the widgets that follow are drawn over it.
  root->add_child(std::make_unique<Background>());
  auto* margin = root->add_child(std::make_unique<engine::MarginContainer>("Margin"));
  margin->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // With a window 720 wide, 40 on each side leaves a column of 640.
  margin->set_margin_all(40);
  auto* column = margin->add_child(std::make_unique<engine::VBoxContainer>("Column"));
  column->set_separation(18);

  // Logo and title, and a button with a badge.
  auto* head = column->add_child(std::make_unique<engine::HBoxContainer>("Head"));
  head->set_separation(28);
  head->add_child(std::make_unique<Logo>("Logo", 150));
  auto* title_box = head->add_child(std::make_unique<engine::VBoxContainer>("Titles"));
  title_box->set_alignment(engine::BoxAlignment::kCenter);
  title_box->set_h_size_flags(engine::kSizeFill | engine::kSizeExpand);
  auto* title = title_box->add_child(std::make_unique<engine::Label>("Title", "Widget kit"));
  title->add_theme_font_size_override("font_size", 44);
  caption(title_box, "controls and palette-painted components");
  auto* shop = title_box->add_child(std::make_unique<engine::Button>("Shop", "Shop"));
  // Keeps the button at its natural width at the left; filling would stretch it, and the badge's
  // corner with it, across the title box.
  shop->set_h_size_flags(engine::kSizeShrinkBegin);
  g.badge = shop->add_child(std::make_unique<Badge>());
  // The preset sets offsets as well as anchors, so it has to precede the explicit position, which
  // it would otherwise overwrite.
  g.badge->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  g.badge->set_position({shop->get_size().x - 14, -8});

  // Game icons from the shipped descriptions.
  caption(column, "GameIcon");
  auto* icons = column->add_child(std::make_unique<engine::HBoxContainer>("Icons"));
  icons->set_separation(20);
  for (const char* id : {"g_2048", "g_sudoku", "g_snake", "g_tetris"}) {
    auto info = engine::ResourceLoader::load_as<GameInfo>(std::string("res://game/") + id + "/" +
                                                          id + ".json");
    auto icon = std::make_unique<GameIcon>(id);
    icon->set_custom_minimum_size({140, 140});
    // Set before the icon joins the tree, because an icon that gets ready without a description
    // logs that it is not set up.
    icon->set_game_info(info);
    icons->add_child(std::move(icon));
  }

  caption(column, "TimeBar (full, half, nearly out)");
  for (double v : {100.0, 50.0, 12.0}) {
    auto* bar = column->add_child(std::make_unique<TimeBar>());
    bar->set_custom_minimum_size({0, 20});
    bar->set_value(v);
    // Only the first pass finds the pointer null, so it stays on the bar at 100. That value has to
    // remain first in the list for the pixel check to hold.
    if (!g.full_bar) g.full_bar = bar;
  }

  caption(column, "DifficultySlider and GrabberSlider");
  auto* difficulty = column->add_child(std::make_unique<DifficultySlider>());
  difficulty->set_difficulty(Difficulty::HARD);
  auto* plain = column->add_child(std::make_unique<GrabberSlider>());
  plain->set_custom_minimum_size({0, 56});
  auto* knob = plain->add_child(std::make_unique<GrabberKnob>("Grabber", 36));
  // Both edges hang from the slider's middle, 18 above and 18 below, so the 36-high knob stays
  // centred at any height; at 56 it spans 10 to 46.
  knob->set_anchor_and_offset(engine::kSideTop, 0.5f, -18);
  knob->set_anchor_and_offset(engine::kSideBottom, 0.5f, 18);
  plain->set_grabber(knob);
  plain->set_value(30);

  caption(column, "Toggle (on, off), TextureGroup, BoomParticles");
  auto* row = column->add_child(std::make_unique<engine::HBoxContainer>("Row"));
  row->set_separation(24);
  auto on = svg_texture(kStarOn, 64), off = svg_texture(kStarOff, 64);
  for (bool pressed : {true, false}) {
    auto* t = row->add_child(std::make_unique<Toggle>());
    t->set_on_texture(on);
    t->set_off_texture(off);
    t->set_pressed_no_signal(pressed);
    t->set_custom_minimum_size({96, 96});
    // Without this the row would stretch the toggles to its tallest children, which are 112 high.
    t->set_v_size_flags(engine::kSizeShrinkCenter);
  }
  auto group = engine::make_ref<TextureGroup>();
  // The opaque card back goes in ahead of the mark; painted the other way round it would cover the
  // mark.
  group->layers.push_back(
      engine::make_ref<TextureLayer>(svg_texture(kCardBack, 112), int(TextureLayer::BLUE)));
  group->layers.push_back(
      engine::make_ref<TextureLayer>(svg_texture(kCardMark, 112), int(TextureLayer::YELLOW)));
  row->add_child(std::make_unique<GroupView>(group));
  // The plain control reserves space in the row and leaves its child alone, so the burst can sit
  // at its centre: (80, 56) is half of 160 by 112.
  auto* boom_spot = row->add_child(std::make_unique<Control>("BoomSpot"));
  boom_spot->set_custom_minimum_size({160, 112});
  g.boom = boom_spot->add_child(std::make_unique<BoomParticles>());
  g.boom->set_position({80, 56});
  g.boom->set_modulate(Palette().color_2);

  // A pager of three home-like tabs, on its middle tab, with a swipe area over it.
  caption(column, "ScrollTabContainer of Tabs (on tab 2 of 3), frosted BlurRect");
  auto* pager_row = column->add_child(std::make_unique<engine::HBoxContainer>("PagerRow"));
  pager_row->set_separation(20);
  pager_row->set_v_size_flags(engine::kSizeFill | engine::kSizeExpand);
  auto pager = std::make_unique<ScrollTabContainer>();
  // Counted from zero, so this is the tab labelled "Tab 2". It is set while the pager is still
  // outside the tree.
  pager->init_tab = 1;
  pager->set_custom_minimum_size({300, 0});
  auto* box = pager->add_child(std::make_unique<engine::HBoxContainer>("Box"));
  // With no gap the second page starts exactly one page width in, which is the scroll offset the
  // test expects.
  box->set_separation(0);
  for (int i = 0; i < 3; ++i) {
    auto* tab = box->add_child(std::make_unique<Tab>("Tab" + std::to_string(i)));
    tab->set_h_size_flags(engine::kSizeFill | engine::kSizeExpand);
    tab->set_margin_all(16);
    auto* panel = tab->add_child(std::make_unique<engine::PanelContainer>("Panel"));
    auto* l =
        panel->add_child(std::make_unique<engine::Label>("L", "Tab " + std::to_string(i + 1)));
    l->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    l->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  }
  g.pager = pager_row->add_child(std::move(pager));
  auto* swipe = g.pager->add_child(std::make_unique<SwipeController>());
  swipe->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  auto* frost = pager_row->add_child(std::make_unique<Control>("FrostArea"));
  frost->set_h_size_flags(engine::kSizeFill | engine::kSizeExpand);
  // Colour behind the frost, so the veil shows what it does.
  for (int i = 0; i < 4; ++i) {
    auto* stripe =
        frost->add_child(std::make_unique<engine::ColorRect>("Stripe", Palette().get_color(i)));
    // Each stripe spans a quarter of the width, for example 0.25 to 0.5 for i = 1, and shares its
    // edges with its neighbours, so the four leave no gap.
    stripe->set_anchor_and_offset(engine::kSideLeft, 0.25f * float(i), 0);
    stripe->set_anchor_and_offset(engine::kSideRight, 0.25f * float(i + 1), 0);
    stripe->set_anchor_and_offset(engine::kSideTop, 0, 0);
    stripe->set_anchor_and_offset(engine::kSideBottom, 1, 0);
  }
  auto* blur = frost->add_child(std::make_unique<BlurRect>());
  blur->set_anchor_and_offset(engine::kSideLeft, 0, 0);
  blur->set_anchor_and_offset(engine::kSideRight, 1, 0);
  // Starts at 30% of the height, leaving the tops of the stripes bare for comparison with the
  // frosted part.
  blur->set_anchor_and_offset(engine::kSideTop, 0.3f, 0);
  blur->set_anchor_and_offset(engine::kSideBottom, 1, 0);
  blur->set_lod(3);
  auto* frost_label = blur->add_child(std::make_unique<engine::Label>("L", "lod 3"));
  frost_label->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenter);

  build_liquid_section(column, g);
  return g;
}

// Taller than a phone screen: every widget at the size it shows in the app.
constexpr int kGalleryHeight = 1720;

TEST(WidgetGallery, RendersEveryWidgetInTheDefaultPalette) {
  // Declared first, so it is destroyed last, after the driver that may still use the folder.
  testsupport::TempUserDir dir;
  engine::os().reset_for_tests();
  engine::AppConfig::set_data({});
  GameInfo::register_type();
  engine::TranslationServer::get().load_dir();
  engine::TranslationServer::get().set_locale("en");
  engine::AppOptions options;
  options.headless = true;
  options.window_size = {720, kGalleryHeight};
  engine::AppDriver driver(options);
  ASSERT_TRUE(driver.init());
  engine::Node* root = driver.tree().get_root();
  auto* pm = root->add_child(std::make_unique<PaletteManager>());
  // Applied explicitly, before any widget exists, so the colours checked below do not depend on
  // which palette the service starts with.
  pm->apply_palette(engine::make_ref<Palette>());
  Gallery g = build_gallery(root);
  // Lets the layout settle and the game icons stack their layers, which happens a frame after they
  // are ready. The stream can be placed only after this.
  for (int i = 0; i < 4; ++i) driver.step();
  g.place_stream();
  // The burst stays idle until fired and dies out by itself, so it is started late and the picture
  // is taken a few frames into it.
  g.boom->restart();
  for (int i = 0; i < 8; ++i) driver.step();

  EXPECT_EQ(g.pager->get_current_tab(), 1);
  EXPECT_FLOAT_EQ(g.pager->get_h_scroll(), g.pager->get_size().x);

  engine::Image shot = driver.device()->screenshot();
  // Fatal on failure, because the pixel reads below use global positions directly as pixel
  // coordinates in a picture of this size.
  ASSERT_EQ(shot.get_size(), engine::Vector2i(720, kGalleryHeight));
  // The badge's centre is the first accent; the full time bar's middle the third.
  const Palette defaults;
  // Compares red, green and blue but not alpha. A tolerance of 0.03 allows 7 of 255 steps per
  // channel (0.0275) and rejects 8 (0.0314).
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f &&
           std::abs(a.b - b.b) < 0.03f;
  };
  const engine::Rect2 badge = g.badge->get_global_rect();
  const Vector2 bc = badge.position + badge.size * 0.5f;
  EXPECT_TRUE(near(shot.get_pixel(int(bc.x), int(bc.y)), defaults.color_1))
      << shot.get_pixel(int(bc.x), int(bc.y)).to_html();
  const engine::Rect2 bar = g.full_bar->get_global_rect();
  const Vector2 mc = bar.position + bar.size * 0.5f;
  EXPECT_TRUE(near(shot.get_pixel(int(mc.x), int(mc.y)), defaults.color_3))
      << shot.get_pixel(int(mc.x), int(mc.y)).to_html();

  // The pour's target shows its bottom layer in that layer's colour, under the faint glass.
  const engine::Rect2 bottom = g.pour_target->liquid_rect(0);
  // The liquid's rectangle is local to the tube. Adding the global position is enough because only
  // the source is rotated; a tilted tube would need its full transform.
  const Vector2 lc = g.pour_target->get_global_position() + bottom.position + bottom.size * 0.5f;
  const Color seen = shot.get_pixel(int(lc.x), int(lc.y));
  const Color want = g.pour_target->layer_color(7);
  // The limit is on the sum of the three channel differences, which leaves room for the glass
  // drawn over the liquid.
  EXPECT_LT(std::abs(seen.r - want.r) + std::abs(seen.g - want.g) + std::abs(seen.b - want.b), 0.1f)
      << seen.to_html() << " " << want.to_html();

  const char* env = std::getenv("WIDGET_GALLERY_SCREENSHOT");
  // A variable that is set but empty counts as unset. The test for null comes first, so a null
  // pointer is never read or turned into a string.
  const std::string path = env && *env ? env : std::string(APP_BINARY_DIR) + "/widget_gallery.png";
  EXPECT_TRUE(shot.save_png(path)) << path;
  // Runs from the last child to the first so that removals do not shift the indices still to come.
  // The palette service was added before the gallery and so leaves after the widgets.
  for (int i = root->get_child_count(); i-- > 0;) root->remove_child(root->get_child(i));
  engine::os().reset_for_tests();
}

}  // namespace
}  // namespace app::testing
