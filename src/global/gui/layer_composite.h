#pragma once
// Layered pictures composed once at the size they are shown (game icons, card faces): each
// layer is rasterised at its drawn size, tinted and stacked, and the result is drawn as one
// texture instead of scaling every layer down each frame. Composites are shared by a key that
// names what they are made of.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace app {

uint64_t hash_mix(uint64_t h, uint64_t v);
uint64_t hash_mix_color(uint64_t h, const engine::Color& c);

class LayerComposite {
 public:
  explicit LayerComposite(engine::Vector2i pixels);

  // `picture` with its top-left corner at `at`, tinted by `tint`; what falls outside is cut.
  // Premultiplied, so drawing the result once over a background gives what drawing each
  // layer over it gives.
  void add(const engine::Image& picture, engine::Vector2i at, engine::Color tint);
  // nullptr when no layer was added.
  engine::Ref<engine::Texture> to_texture() const;

  // A layer's picture at width × height: the SVG file at `path` rasterised at that size when it
  // is one, else `texture`'s pixels resized. SVG pictures are kept by path and size (up to a few
  // megabytes), since many composites share a layer (a rank's text, a suit's large design).
  static std::shared_ptr<const engine::Image> rasterise(const std::string& path,
                                                        const engine::Texture& texture, int width,
                                                        int height);
  // Forgets the kept SVG pictures (benchmarks of first draws).
  static void clear_rasters();

 private:
  engine::Vector2i _pixels;
  std::vector<float> _acc;
  bool _any = false;
};

// Composites by key, kept while unused until there are more than `kept`; then the unused ones
// go at the next insertion. A key names its layers by their textures' addresses, so an entry
// holds those textures: no other texture can take an address while a key names it.
class CompositeCache {
 public:
  explicit CompositeCache(size_t kept) : _kept(kept) {}
  engine::Ref<engine::Texture> find(uint64_t key) const;
  void put(uint64_t key, engine::Ref<engine::Texture> picture,
           std::vector<engine::Ref<engine::Texture>> sources);
  size_t size() const { return _entries.size(); }
  void clear() { _entries.clear(); }

 private:
  struct Entry {
    engine::Ref<engine::Texture> picture;
    std::vector<engine::Ref<engine::Texture>> sources;
  };
  size_t _kept;
  std::unordered_map<uint64_t, Entry> _entries;
};

}  // namespace app
