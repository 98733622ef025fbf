/*
 * Stacks tinted pictures into one texture and caches both the scaled layers and the finished
 * results. Layers are added bottom to top into a float buffer with premultiplied colour, and
 * to_texture() turns that back into 8-bit straight alpha. rasterise() supplies layers at their
 * drawn size from a store shared by the whole program, while CompositeCache keeps finished
 * textures under keys that hash_mix() can build.
 */
#include "global/gui/layer_composite.h"

#include <algorithm>
#include <cstring>

#include "engine/io/paths.h"

namespace app {

// The result depends on the order of mixing, so callers must feed the same parts in the same order
// to reach the same key.
uint64_t hash_mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

uint64_t hash_mix_color(uint64_t h, const engine::Color& c) {
  for (float f : {c.r, c.g, c.b, c.a}) {
    uint32_t bits;
    // The exact bits are hashed: colours that differ by the smallest step get different input, and
    // so do 0 and -0.
    std::memcpy(&bits, &f, sizeof(bits));
    h = hash_mix(h, bits);
  }
  return h;
}

LayerComposite::LayerComposite(engine::Vector2i pixels)
    : _pixels(pixels),
      _acc(size_t(std::max(pixels.x, 0)) * size_t(std::max(pixels.y, 0)) * 4, 0.0f) {}

void LayerComposite::add(const engine::Image& picture, engine::Vector2i at, engine::Color tint) {
  if (picture.is_empty()) return;
  // Set before clipping, so a picture lying wholly outside still makes to_texture() return a
  // texture rather than null.
  _any = true;
  const int w = picture.get_width(), h = picture.get_height();
  // The part of the picture inside the composite, row by row.
  const int x0 = std::max(0, -at.x), x1 = std::min(w, _pixels.x - at.x);
  // For example, a picture 20 wide at x = -5 on a composite 10 wide uses its columns 5 to 14,
  // which land on 0 to 9.
  const int y0 = std::max(0, -at.y), y1 = std::min(h, _pixels.y - at.y);
  if (x0 >= x1 || y0 >= y1) return;
  // Dividing here folds the byte to 0..1 conversion into the tint, sparing a division per pixel.
  const float kr = tint.r / 255.0f, kg = tint.g / 255.0f, kb = tint.b / 255.0f;
  const float ka = tint.a / 255.0f;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* s = picture.pixel_ptr(x0, y);
    float* o = &_acc[(size_t(at.y + y) * size_t(_pixels.x) + size_t(at.x + x0)) * 4];
    for (int x = x0; x < x1; ++x, s += 4, o += 4) {
      const float a = float(s[3]) * ka;
      if (a <= 0) continue;
      const float keep = 1 - a;
      // Source over: half-opaque white on opaque black gives colour 1 * 0.5 + 0 * 0.5 = 0.5 and
      // alpha 0.5 + 1 * 0.5 = 1.
      o[0] = float(s[0]) * kr * a + o[0] * keep;
      o[1] = float(s[1]) * kg * a + o[1] * keep;
      o[2] = float(s[2]) * kb * a + o[2] * keep;
      o[3] = a + o[3] * keep;
    }
  }
}

engine::Ref<engine::Texture> LayerComposite::to_texture() const {
  if (!_any) return nullptr;
  engine::Image out(_pixels.x, _pixels.y);
  uint8_t* dst = out.data().data();
  auto to8 = [](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255)); };
  for (size_t i = 0; i < _acc.size(); i += 4) {
    const float a = _acc[i + 3];
    if (a <= 0) continue;
    // Undoes the premultiplication; the skip above also keeps this from dividing by zero.
    const float k = 1 / a;
    dst[i] = to8(_acc[i] * k);
    dst[i + 1] = to8(_acc[i + 1] * k);
    dst[i + 2] = to8(_acc[i + 2] * k);
    dst[i + 3] = to8(a);
  }
  return engine::Texture::create(std::move(out));
}

namespace {
constexpr size_t kKeptRasterBytes = 12u << 20;
struct Rasters {
  std::unordered_map<std::string, std::shared_ptr<const engine::Image>> pictures;
  size_t bytes = 0;
};
Rasters& rasters() {
  static Rasters r;
  return r;
}
}  // namespace

std::shared_ptr<const engine::Image> LayerComposite::rasterise(const std::string& path,
                                                               const engine::Texture& texture,
                                                               int width, int height) {
  const bool svg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  std::string key;
  if (svg) {
    key = path + '@' + std::to_string(width) + 'x' + std::to_string(height);
    auto& kept = rasters().pictures;
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    engine::Image picture = engine::Image::load_svg(engine::globalize_path(path), width, height);
    // A failed load or another size falls through to resizing the texture, and that result is not
    // kept.
    if (picture.get_width() == width && picture.get_height() == height) {
      Rasters& r = rasters();
      const size_t bytes = picture.data().size();
      // The store is emptied whole rather than trimmed. Pictures already handed out live on
      // through their shared pointers.
      if (r.bytes + bytes > kKeptRasterBytes) clear_rasters();
      auto shared = std::make_shared<const engine::Image>(std::move(picture));
      r.pictures.emplace(std::move(key), shared);
      r.bytes += bytes;
      return shared;
    }
  }
  return std::make_shared<const engine::Image>(texture.get_image().resized(width, height));
}

void LayerComposite::clear_rasters() {
  rasters().pictures.clear();
  rasters().bytes = 0;
}

engine::Ref<engine::Texture> CompositeCache::find(uint64_t key) const {
  const auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : it->second.picture;
}

void CompositeCache::put(uint64_t key, engine::Ref<engine::Texture> picture,
                         std::vector<engine::Ref<engine::Texture>> sources) {
  if (!picture) return;
  // A count of 1 means the cache is the sole owner. Pictures still held elsewhere stay, so the map
  // can grow past _kept.
  if (_entries.size() >= _kept)
    std::erase_if(_entries, [](const auto& e) { return e.second.picture.use_count() == 1; });
  _entries.insert_or_assign(key, Entry{std::move(picture), std::move(sources)});
}

}  // namespace app
