/*
 * Shows a run animation that moves only when `advance` or `reset` sets a frame. The pictures are
 * rendered from white SVG text, so the palette's text colour can tint them.
 */
#include "game/g_horse/horse.h"

#include "engine/render/texture.h"
#include "engine/scene2d/sprite_frames.h"
#include "game/g_horse/horse_art.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// Drawn once per run of the app and shared by every horse.
const engine::Ref<engine::SpriteFrames>& run_frames() {
  // A local static is built on the first call, so nothing is rendered until a horse is
  // constructed.
  static const engine::Ref<engine::SpriteFrames> frames = [] {
    auto f = engine::make_ref<engine::SpriteFrames>();
    auto& anim = f->add_animation(Horse::RUN, 10, true);
    for (int i = 0; i < horse_art::FRAME_COUNT; ++i)
      anim.frames.push_back(
          {engine::Texture::from_svg_text(horse_art::run_frame_svg(i), horse_art::FRAME_WIDTH,
                                          horse_art::FRAME_HEIGHT),
           {}});
    return f;
  }();
  return frames;
}

}  // namespace

Horse::Horse(std::string name) : engine::AnimatedSprite2D(std::move(name)) {
  set_sprite_frames(run_frames());
  set_animation(RUN);
}

void Horse::reset() {
  set_animation(RUN);
  set_frame(0);
}

void Horse::advance() {
  const int count = get_frame_count();
  // With 8 frames, 6 gives 7 and 7 gives 0. The test on `count` avoids a modulo by zero.
  set_frame(count > 0 ? (get_frame() + 1) % count : 0);
}

void Horse::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) set_self_modulate(palette->text_color);
}

}  // namespace app
