/*
 * Builds the scene that the game fills with people: four groups for them, a house front that
 * covers them, and the count label. Filled polygons in the background colour hide whoever stands
 * behind the house, and the outline picture is drawn over those polygons. Positions come from
 * places_for, at _ready and again whenever the viewport changes size, while colours arrive through
 * apply_palette.
 */
#include "game/g_headcount/headcount_stage.h"

#include "engine/core/scene_tree.h"
#include "engine/render/texture.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// The house around its place (the chimney's x, the door's y): walls, roof and the chimney right
// above the place, so that people coming down it land inside.
constexpr float kLeft = -190, kRight = 90, kTop = -80, kBottom = 70, kRoof = -200;
constexpr float kChimneyLeft = -22, kChimneyRight = 22, kChimneyTop = -230;
// The 8 extra units leave a margin of 4 on each side for the thick outline: 280 + 8 = 288 wide and
// 300 + 8 = 308 high.
constexpr int kWidth = int(kRight - kLeft) + 8, kHeight = int(kBottom - kChimneyTop) + 8;

// The numbers repeat the constants above by hand, with the viewBox starting at kLeft - 4 and
// kChimneyTop - 4. A change to the house's shape has to be made in both places, or the outline and
// the covering polygons part.
const char* kHouseSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="288" height="308" viewBox="-194 -234 288 308">)"
    R"(<g fill="none" stroke="#fff" stroke-width="6" stroke-linejoin="round">)"
    R"(<path d="M-22 -170 L-22 -230 L22 -230 L22 -126"/>)"
    R"(<path d="M-190 -80 L-50 -200 L90 -80 Z"/>)"
    R"(<rect x="-180" y="-80" width="260" height="150"/>)"
    R"(<rect x="-150" y="-50" width="50" height="46"/><path d="M-125 -50 V-4 M-150 -27 H-100"/>)"
    R"(<rect x="10" y="-50" width="50" height="46"/><path d="M35 -50 V-4 M10 -27 H60"/>)"
    R"(</g><rect x="-75" y="-10" width="56" height="80" rx="6" fill="#fff"/>)"
    R"(<circle cx="-30" cy="34" r="4" fill="#000" fill-opacity="0.5"/></svg>)";

}  // namespace

HeadcountStage::HeadcountStage() : Node2D("HeadcountStage") {
  // Drawn in this order: the people of every group behind the house front.
  door = add_new_child<engine::Node2D>("Door");
  chimney = add_new_child<engine::Node2D>("Chimney");
  house = add_new_child<engine::Node2D>("House");
  exit = add_new_child<engine::Node2D>("Exit");
  house_front = add_new_child<engine::Node2D>("HouseFront");
  block_panel = house_front->add_new_child<engine::Node2D>("BlockPanel");
  block_panel->add_new_child<engine::Polygon2D>("Roof")->set_polygon(
      {{kLeft, kTop}, {-50, kRoof}, {kRight, kTop}});
  // The walls are 10 units narrower than the roof on each side, from -180 to 80, which matches the
  // outline's rectangle.
  block_panel->add_new_child<engine::Polygon2D>("Walls")->set_polygon(
      {{kLeft + 10, kTop}, {kRight - 10, kTop}, {kRight - 10, kBottom}, {kLeft + 10, kBottom}});
  // Reaches down to kTop, behind the roof, so no gap opens along the slope where someone in the
  // chimney would show.
  block_panel->add_new_child<engine::Polygon2D>("Stack")->set_polygon({{kChimneyLeft, kChimneyTop},
                                                                       {kChimneyRight, kChimneyTop},
                                                                       {kChimneyRight, kTop},
                                                                       {kChimneyLeft, kTop}});
  house_picture = house_front->add_new_child<engine::Sprite2D>("HousePicture");
  house_picture->set_texture(engine::Texture::from_svg_text(kHouseSvg, kWidth, kHeight));
  // Without centring, the offset is the picture's top left corner, which puts the viewBox origin
  // on the node's own origin.
  house_picture->set_centered(false);
  house_picture->set_offset({kLeft - 4, kChimneyTop - 4});
  count_label = add_new_child<engine::Label>("CountLabel", "0");
  count_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE * 2);
  count_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  // The label spans the full width of the screen, so it must not take clicks meant for what lies
  // under it.
  count_label->set_mouse_filter(engine::Control::kMouseFilterIgnore);
}

void HeadcountStage::_ready() {
  engine::Viewport* vp = engine::Viewport::of(get_tree());
  // Without a viewport the layout falls back to 720 × 1280.
  layout(vp ? vp->get_visible_size() : engine::Vector2{720, 1280});
  if (vp)
    vp->size_changed.connect(this, [this] {
      if (engine::Viewport* v = engine::Viewport::of(get_tree())) layout(v->get_visible_size());
    });
}

// `house` and `house_front` share one position, so people who reach the house stand behind its
// walls. The label sits 500 above that point: at 780 for the house, its top is at 280.
void HeadcountStage::layout(engine::Vector2 size) {
  _places = headcount::places_for(size);
  door->set_position(_places.door);
  chimney->set_position(_places.chimney);
  house->set_position(_places.house);
  exit->set_position(_places.exit);
  house_front->set_position(_places.house);
  count_label->set_size({size.x, 160});
  count_label->set_position({0, _places.house.y - 500});
}

void HeadcountStage::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The picture's strokes are white, so the modulate gives them the text colour itself.
  house_picture->set_modulate(palette->text_color);
  // The polygons take the background colour, so they cover people without showing as shapes of
  // their own.
  for (const auto& n : block_panel->children())
    if (auto* p = dynamic_cast<engine::Polygon2D*>(n.get()))
      p->set_color(palette->background_color);
  count_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
