#pragma once
// One person of Headcount: an ordinary or alien man or woman drawn from a picture of its type,
// tinted with one of the palette's four colours drawn anew at every palette.
#include <array>

#include "engine/render/texture.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/random.h"
#include "game/g_headcount/headcount_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class HeadcountCharacter : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "game/g_headcount/headcount_character";
  using Type = headcount::Type;
  static constexpr engine::Vector2 SIZE{56, 96};

  // `random` draws the tint (the game's stream); null keeps the first colour.
  explicit HeadcountCharacter(Type type = Type::NORMAL_MALE, engine::Random* random = nullptr);

  // --- exported ---
  Type type = Type::NORMAL_MALE;
  // One picture per type, shared by every person.
  static const std::array<engine::Ref<engine::Texture>, 4>& textures();

  bool is_normal() const { return headcount::is_normal(type); }
  int color_index() const { return _color_index; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Random* _random = nullptr;
  engine::Sprite2D* _sprite = nullptr;
  int _color_index = 0;
};

}  // namespace app
