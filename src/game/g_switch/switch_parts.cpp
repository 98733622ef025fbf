/*
 * Builds the toy's pictures from stacked SVG layers and colours them by modulation: white
 * multiplied by a colour gives that colour, so one texture serves any palette. OnOffLayers holds
 * the on flag and calls _paint from _ready and from set_on; Switch and SwitchLamp pick their
 * colours there from the palette of that moment. FreebieIcon does no painting and only lists its
 * layers in _parts for its owner to tint.
 */
#include "game/g_switch/switch_parts.h"

#include <memory>

#include "engine/render/texture.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"

namespace app {

namespace {

using engine::Color;

// Every picture is white on a transparent ground and drawn at its control's size.
constexpr float kSwitchW = 220, kSwitchH = 320;
constexpr float kLampW = 360, kLampH = 520;

// The arguments must be literal numbers, because # turns them into text as written: kSwitchW would
// put its own name into the viewBox. Keep them equal to the size constants, so that the layers of
// one control line up without offsets.
#define SVG_OPEN(w, h) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " #w " " #h "'>"

constexpr std::string_view kSwitchPlate =
    SVG_OPEN(220, 320) "<rect x='4' y='4' width='212' height='312' rx='36' fill='#fff'/></svg>";
constexpr std::string_view kSwitchRocker =
    SVG_OPEN(220, 320) "<rect x='54' y='64' width='112' height='192' rx='20' fill='#fff'/></svg>";
constexpr std::string_view kSwitchFace =
    SVG_OPEN(220, 320) "<rect x='66' y='76' width='88' height='84' rx='14' fill='#fff'/></svg>";
// The outline repeats the rocker's rectangle, so the two must change together.
constexpr std::string_view kSwitchOverlay = SVG_OPEN(220, 320)
    "<circle cx='110' cy='34' r='9' fill='#fff'/><circle cx='110' cy='286' r='9' fill='#fff'/>"
    "<rect x='54' y='64' width='112' height='192' rx='20' fill='none' stroke='#fff' "
    "stroke-width='6'/></svg>";

constexpr std::string_view kLampShade =
    SVG_OPEN(360, 520) "<path d='M120 40 L240 40 L300 190 L60 190 Z' fill='#fff'/></svg>";
// The upper corners, 60 and 300 at y 190, are the lower corners of the shade, so the light joins
// its edge without a gap.
constexpr std::string_view kLampLight = SVG_OPEN(
    360,
    520) "<path d='M60 190 L300 190 L356 420 L4 420 Z' fill='#fff' fill-opacity='0.28'/></svg>";
constexpr std::string_view kLampBulb =
    SVG_OPEN(360, 520) "<circle cx='180' cy='204' r='34' fill='#fff'/></svg>";
constexpr std::string_view kLampStand =
    SVG_OPEN(360, 520) "<rect x='170' y='236' width='20' height='230' fill='#fff'/></svg>";
constexpr std::string_view kLampBase = SVG_OPEN(360, 520)
    "<rect x='90' y='462' width='180' height='36' rx='18' fill='#fff'/>"
    "<rect x='94' y='150' width='172' height='16' fill='#fff'/></svg>";

// The two arcs of radius 10 cut a half-round notch into each side between y 50 and 70.
constexpr std::string_view kTicket = SVG_OPEN(120, 120)
    "<path d='M10 30 H110 V50 A10 10 0 0 0 110 70 V90 H10 V70 A10 10 0 0 0 10 50 Z' "
    "fill='#fff'/></svg>";
// The ring is black, which modulation cannot tint, so it stays a darker line on any coin colour.
constexpr std::string_view kCoin = SVG_OPEN(120, 120)
    "<circle cx='60' cy='60' r='50' fill='#fff'/>"
    "<circle cx='60' cy='60' r='36' fill='none' stroke='#000' stroke-opacity='0.25' "
    "stroke-width='6'/></svg>";
// One picture for each name in FreebieIcon's card case, in the same order.
constexpr std::string_view kCardParts[] = {
    SVG_OPEN(120, 120) "<rect x='20' y='8' width='80' height='104' rx='10' fill='#fff'/></svg>",
    SVG_OPEN(120, 120) "<circle cx='60' cy='48' r='18' fill='#fff'/></svg>",
    SVG_OPEN(120, 120) "<rect x='34' y='76' width='52' height='10' rx='5' fill='#fff'/></svg>",
    SVG_OPEN(120, 120) "<rect x='34' y='92' width='36' height='8' rx='4' fill='#fff'/></svg>",
};

#undef SVG_OPEN

// Gives a usable palette even with no manager or no current palette: a default-built one, made
// once and kept, stands in, so the paint methods need no null test.
const engine::Ref<Palette>& palette_now() {
  static const engine::Ref<Palette> fallback = engine::make_ref<Palette>();
  if (PaletteManager* pm = PaletteManager::instance())
    if (pm->get_current_palette()) return pm->get_current_palette();
  return fallback;
}

engine::Vector2 icon_size() {
  return {120, 120};
}

}  // namespace

TintedLayers::TintedLayers(std::string name, engine::Vector2 size)
    : engine::Control(std::move(name)), _size(size) {
  set_custom_minimum_size(size);
  set_size(size);
  // The pictures take no mouse input and so do not keep presses from a button that shares their
  // place.
  set_mouse_filter(kMouseFilterIgnore);
}

// Draws the SVG at the size given to the constructor, then stretches the layer over the whole
// control. Ignoring the texture size keeps the picture from forcing a minimum size on its layer.
engine::TextureRect* TintedLayers::_add_layer(const char* name, std::string_view svg) {
  auto* layer = add_new_child<engine::TextureRect>(
      name, engine::Texture::from_svg_text(svg, int(_size.x), int(_size.y)));
  layer->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  layer->set_ignore_texture_size(true);
  layer->set_mouse_filter(kMouseFilterIgnore);
  return layer;
}

// The first paint waits until here: called from the base constructor, _paint would not reach the
// derived class, whose layers do not exist yet.
void OnOffLayers::_ready() {
  _paint();
}

// Paints even when the state is unchanged, so a repeated call also picks up a new palette.
void OnOffLayers::set_on(bool on) {
  _on = on;
  _paint();
}

Switch::Switch() : OnOffLayers("Switch", {kSwitchW, kSwitchH}) {
  _blue = _add_layer("Blue", kSwitchPlate);
  _yellow = _add_layer("Yellow", kSwitchRocker);
  _cyan = _add_layer("Cyan", kSwitchFace);
  _overlay = _add_layer("Overlay", kSwitchOverlay);
}

// Layers named alike take the same palette entry here and in SwitchLamp, so switch and lamp match.
void Switch::_paint() {
  const engine::Ref<Palette>& p = palette_now();
  _blue->set_modulate(_on ? p->color_4 : grey);
  _yellow->set_modulate(_on ? p->color_2 : grey);
  _cyan->set_modulate(_on ? p->color_3 : grey);
  _overlay->set_modulate(_on ? p->icon_color : grey);
}

SwitchLamp::SwitchLamp() : OnOffLayers("SwitchLamp", {kLampW, kLampH}) {
  // _shade holds the light; the lamp's shade itself is _pink.
  _shade = _add_layer("Shade", kLampLight);
  _blue = _add_layer("Blue", kLampStand);
  _cyan = _add_layer("Cyan", kLampBase);
  _yellow = _add_layer("Yellow", kLampBulb);
  _pink = _add_layer("Pink", kLampShade);
}

void SwitchLamp::_paint() {
  const engine::Ref<Palette>& p = palette_now();
  // When off, the light is hidden instead of greyed; its old tint does not matter, as the next
  // switch-on sets it again.
  _shade->set_visible(_on);
  if (_on) _shade->set_modulate(p->color_2);
  _pink->set_modulate(_on ? p->color_1 : grey);
  _yellow->set_modulate(_on ? p->color_2 : grey);
  _blue->set_modulate(_on ? p->color_4 : grey);
  _cyan->set_modulate(_on ? p->color_3 : grey);
}

FreebieIcon::FreebieIcon(Kind k) : TintedLayers("FreebieIcon", icon_size()), kind(k) {
  switch (kind) {
    case Kind::TICKET:
      set_name("TicketIcon");
      _parts.push_back(_add_layer("Ticket", kTicket));
      break;
    case Kind::COIN:
      set_name("CoinIcon");
      _parts.push_back(_add_layer("Coin", kCoin));
      break;
    case Kind::CARD:
      set_name("CardIcon");
      // _parts.size() is read before the new layer is pushed, so it runs from 0 for Pink to 3 for
      // Blue, in step with the names.
      for (const char* name : {"Pink", "Yellow", "Cyan", "Blue"})
        _parts.push_back(_add_layer(name, kCardParts[_parts.size()]));
      break;
  }
}

}  // namespace app
