/*
 * Builds named animations from a parsed resource object and looks them up by name. load() goes
 * through the resource loader, which calls from_data() by way of the registered function;
 * from_data() adds each animation and lets read_animation() fill it. Errors stay local: a bad
 * animation is logged and left without frames while the others load normally.
 */
#include "engine/scene2d/sprite_frames.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Fills `anim` from its object; false (logged) when anything is wrong.
bool read_animation(SpriteFrames::Animation& anim, const Dictionary& d, const std::string& path) {
  // Clears frames already added before the bad entry, so an animation is never half filled. An fps
  // or loop value read earlier stays.
  auto fail = [&](const char* what) {
    log_error("SpriteFrames %s: animation \"%s\": %s; it stays empty", path, anim.name, what);
    anim.frames.clear();
    return false;
  };
  if (const Variant* fps = d.find("fps")) {
    // The negated comparison also rejects NaN.
    if (!fps->is_number() || !(fps->as_float() > 0)) return fail("fps must be a positive number");
    anim.fps = fps->as_float();
  }
  if (const Variant* loop = d.find("loop")) {
    if (!loop->is_bool()) return fail("loop must be true or false");
    anim.loop = loop->as_bool();
  }
  Ref<Texture> sheet;
  int hframes = 1, vframes = 1;
  if (const Variant* s = d.find("sheet")) {
    if (!s->is_string()) return fail("sheet must be a texture path");
    sheet = TextureCache::get(s->as_string_ref());
    if (!sheet) return fail("the sheet texture does not load");
    hframes = int(d.get("hframes", 1).as_int(1));
    vframes = int(d.get("vframes", 1).as_int(1));
    if (hframes < 1 || vframes < 1) return fail("hframes and vframes must be at least 1");
  }
  const Vector2 cell =
      sheet ? sheet->get_size() / Vector2(float(hframes), float(vframes)) : Vector2{};
  // Cells are numbered row by row: with 4 hframes and 32 x 32 cells, index 6 is column 2, row 1,
  // at (64, 32). The count is multiplied in 64 bits, so large values from the file do not overflow
  // in this check.
  auto add_cell = [&](int64_t index) {
    if (index < 0 || index >= int64_t(hframes) * vframes) return false;
    const Vector2 at{float(index % hframes) * cell.x, float(index / hframes) * cell.y};
    anim.frames.push_back({sheet, {at, cell}});
    return true;
  };
  const Variant* frames = d.find("frames");
  if (!frames) {
    // Without a list the sheet alone defines the frames, so one of the two must be there.
    if (!sheet) return fail("no frames");
    for (int i = 0; i < hframes * vframes; ++i) add_cell(i);
    return true;
  }
  if (!frames->is_array()) return fail("frames must be a list");
  for (const Variant& f : frames->as_array()) {
    if (f.is_string()) {
      Ref<Texture> t = TextureCache::get(f.as_string_ref());
      if (!t) return fail("a frame texture does not load");
      // The empty region stands for the whole texture. Paths and cell numbers may be mixed in one
      // list.
      anim.frames.push_back({t, {}});
    } else if (f.is_int()) {
      if (!sheet) return fail("a cell number needs a sheet");
      if (!add_cell(f.as_int())) return fail("a cell is outside the sheet");
    } else {
      return fail("a frame must be a texture path or a cell number");
    }
  }
  return true;
}
}  // namespace

void SpriteFrames::register_type() {
  ResourceLoader::register_type(TYPE,
                                [](const Dictionary& d, const std::string& path) -> Ref<Resource> {
                                  return from_data(d, path);
                                });
}

Ref<SpriteFrames> SpriteFrames::load(const std::string& path) {
  // Lets callers load without registering first.
  if (!ResourceLoader::has_type(TYPE)) register_type();
  Ref<SpriteFrames> frames = ResourceLoader::load_as<SpriteFrames>(path);
  // Separates a file that exists but gives no SpriteFrames from a missing one, which does not get
  // this message.
  if (!frames && ResourceLoader::exists(path)) log_error("%s is not a SpriteFrames resource", path);
  return frames;
}

Ref<SpriteFrames> SpriteFrames::from_data(const Dictionary& data, const std::string& path) {
  auto frames = make_ref<SpriteFrames>();
  const Variant* anims = data.find("animations");
  if (!anims || !anims->is_dictionary()) {
    log_error("SpriteFrames %s: \"animations\" must be an object; no animations", path);
    return frames;
  }
  for (const auto& [key, value] : anims->as_dictionary()) {
    // Added before its value is checked, so a malformed entry can still be found by name, with no
    // frames.
    Animation& anim = frames->add_animation(key.as_string());
    if (!value.is_dictionary()) {
      log_error("SpriteFrames %s: animation \"%s\" is not an object; it stays empty", path,
                anim.name);
      continue;
    }
    // The result can be ignored: a failure has already been logged and the frames cleared.
    read_animation(anim, value.as_dictionary(), path);
  }
  return frames;
}

SpriteFrames::Animation& SpriteFrames::add_animation(const std::string& name, double fps,
                                                     bool loop) {
  const int i = index_of(name);
  // An existing name is overwritten in place and keeps its index. A new one may make the vector
  // reallocate, which invalidates references and pointers from find() taken earlier.
  Animation* anim = i < 0 ? &_animations.emplace_back() : &_animations[size_t(i)];
  *anim = Animation{name, fps, loop, {}};
  if (!(fps > 0)) {
    log_error("SpriteFrames: animation \"%s\" has fps %f; using 5", name, fps);
    anim->fps = 5;
  }
  return *anim;
}

int SpriteFrames::index_of(std::string_view name) const {
  for (size_t i = 0; i < _animations.size(); ++i)
    if (_animations[i].name == name) return int(i);
  return -1;
}

const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
  const int i = index_of(name);
  // Points into the vector, so do not hold it across add_animation().
  return i < 0 ? nullptr : &_animations[size_t(i)];
}

}  // namespace engine
