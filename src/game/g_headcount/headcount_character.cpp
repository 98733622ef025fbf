/*
 * Builds one SVG picture per type, shares the four textures among all people, and colours each
 * person through the sprite's modulate. The sprite exists from construction, its texture is set in
 * _ready, and a palette can therefore be applied before or after that.
 */
#include "game/g_headcount/headcount_character.h"

#include <memory>
#include <string>

#include "global/services/palettes/palette.h"

namespace app {

namespace {

// White pictures, tinted by the sprite's modulate. Women wear a skirt, aliens have antennae and
// one big eye.
std::string svg_of(headcount::Type type) {
  // The two flags combine freely: aliens differ in the head, females of both kinds get the skirt,
  // and only ordinary women get hair.
  const bool alien = !headcount::is_normal(type);
  const bool female =
      type == headcount::Type::NORMAL_FEMALE || type == headcount::Type::ALIEN_FEMALE;
  std::string s =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="96" viewBox="0 0 56 96">)";
  if (alien) {
    s += R"(<path d="M20 14 L14 2 M36 14 L42 2" stroke="#fff" stroke-width="3"/>)"
         R"(<circle cx="14" cy="3" r="3" fill="#fff"/><circle cx="42" cy="3" r="3" fill="#fff"/>)"
         R"(<ellipse cx="28" cy="22" rx="15" ry="12" fill="#fff"/>)"
         R"(<circle cx="28" cy="21" r="6" fill="#000" fill-opacity="0.55"/>)";
  } else {
    s += R"(<circle cx="28" cy="18" r="12" fill="#fff"/>)"
         R"(<circle cx="23.5" cy="17" r="2" fill="#000" fill-opacity="0.55"/>)"
         R"(<circle cx="32.5" cy="17" r="2" fill="#000" fill-opacity="0.55"/>)";
    if (female)
      s +=
          R"(<path d="M15 20 Q14 4 28 5 Q42 4 41 20 L38 14 Q28 8 18 14 Z" fill="#000" fill-opacity="0.35"/>)";
  }
  if (female)
    s += R"(<path d="M20 34 L36 34 L46 72 L10 72 Z" fill="#fff"/>)";
  else
    s += R"(<rect x="16" y="34" width="24" height="38" rx="6" fill="#fff"/>)";
  s += R"(<rect x="6" y="36" width="7" height="28" rx="3.5" fill="#fff"/>)"
       R"(<rect x="43" y="36" width="7" height="28" rx="3.5" fill="#fff"/>)"
       R"(<rect x="18" y="70" width="8" height="24" rx="4" fill="#fff"/>)"
       R"(<rect x="30" y="70" width="8" height="24" rx="4" fill="#fff"/></svg>)";
  return s;
}

}  // namespace

HeadcountCharacter::HeadcountCharacter(Type t, engine::Random* random)
    : Node2D("HeadcountCharacter"), type(t), _random(random) {
  // The 96-high picture is centred, so an offset of 22 puts the feet at 48 + 22 = 70, the bottom
  // of the stage's walls.
  _sprite = add_new_child<engine::Sprite2D>("Sprite");
  // Feet on the ground line of the house.
  _sprite->set_offset({0, 22});
}

const std::array<engine::Ref<engine::Texture>, 4>& HeadcountCharacter::textures() {
  // Built once, on the first call. The index is the numeric value of Type, so reordering the enum
  // reorders the pictures, and a fifth type would need a larger array.
  static const std::array<engine::Ref<engine::Texture>, 4> kTextures = [] {
    std::array<engine::Ref<engine::Texture>, 4> t;
    for (int i = 0; i < 4; ++i)
      t[size_t(i)] =
          engine::Texture::from_svg_text(svg_of(headcount::Type(i)), int(SIZE.x), int(SIZE.y));
    return t;
  }();
  return kTextures;
}

void HeadcountCharacter::_ready() {
  _sprite->set_texture(textures()[size_t(int(type)) % 4]);
}

void HeadcountCharacter::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // Each palette takes one number from the shared stream, which shifts the wave draws that follow;
  // a null palette returns earlier and takes none.
  _color_index = _random ? int(_random->next() % 4) : 0;
  _sprite->set_modulate(palette->get_color(Palette::COLOR_1 + _color_index));
}

}  // namespace app
