#pragma once
// Named animations for AnimatedSprite2D: each a list of frames (whole textures or cells of a
// sheet), a rate and whether it loops. Loaded from a "SpriteFrames" JSON resource:
//
//   { "type": "SpriteFrames",
//     "animations": {
//       "run":  { "fps": 10, "loop": true, "frames": ["res://a/run1.png", "res://a/run2.png"] },
//       "jump": { "fps": 8, "loop": false, "sheet": "res://a/jump.png", "hframes": 4,
//                 "vframes": 1, "frames": [0, 1, 2, 3] } } }
//
// fps defaults to 5 and loop to true; a sheet without "frames" uses all its cells in order. An
// animation with a bad entry (fps <= 0, a texture that does not load, a cell outside the sheet)
// is logged and kept empty, so playing it shows nothing instead of failing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/resource_loader.h"

namespace engine {

class Texture;

class SpriteFrames : public Resource {
 public:
  static constexpr const char* TYPE = "SpriteFrames";

  struct Frame {
    Ref<Texture> texture;
    Rect2 region;  // in texture pixels; empty: the whole texture
  };
  struct Animation {
    std::string name;
    double fps = 5;
    bool loop = true;
    std::vector<Frame> frames;
  };

  // Registers the loader (once; a second call replaces it with the same).
  static void register_type();
  // Loads through the resource loader, registering the type first when needed; nullptr (logged)
  // when the file is missing or not a SpriteFrames resource.
  static Ref<SpriteFrames> load(const std::string& path);
  // Reads the resource's object; logs what is wrong and never fails as a whole.
  static Ref<SpriteFrames> from_data(const Dictionary& data, const std::string& path);

  // Adds or replaces an animation (a non-positive fps is logged and taken as 5). The reference
  // lasts until the next animation is added.
  Animation& add_animation(const std::string& name, double fps = 5, bool loop = true);
  // nullptr when there is none of that name.
  const Animation* find(std::string_view name) const;
  // The animation's place in animations(), or -1.
  int index_of(std::string_view name) const;
  bool has_animation(std::string_view name) const { return find(name) != nullptr; }
  const std::vector<Animation>& animations() const { return _animations; }

 private:
  std::vector<Animation> _animations;
};

}  // namespace engine
