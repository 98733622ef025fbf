#pragma once
// Fonts: Noto Sans CJK faces found through fontconfig (or a bundled file), glyphs rendered once
// per size and outline into atlas textures, colour emoji from Noto Color Emoji.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Appends the code points of UTF-8 text; malformed bytes become U+FFFD.
void utf8_decode(std::string_view text, std::u32string& out);
void utf8_append(char32_t cp, std::string& out);

// One face of a font file (a .ttc holds several).
struct FontFace {
  std::string path;
  int index = 0;
  // Bold asked for but the file has no bold face: embolden the regular one.
  bool synthetic_bold = false;
  bool operator==(const FontFace&) const = default;
};

class FontLocator {
 public:
  // The Noto Sans CJK face for a locale: Hong Kong for zh_HK (and zh_TW, zh_MO), Simplified
  // Chinese otherwise (zh_CN, en, ...). nullopt (logged once) when neither fontconfig nor the
  // fallback gives one.
  static std::optional<FontFace> locate(std::string_view locale, bool bold = false);
  // Noto Color Emoji, when installed.
  static std::optional<FontFace> locate_emoji();
  // The face used where fontconfig has none (a bundled file on a phone); the bold one may be
  // missing (the regular face is emboldened).
  static void set_fallback(std::optional<FontFace> regular, std::optional<FontFace> bold = {});
  // Off: only the fallback is used (tests of the bundled path).
  static void set_use_fontconfig(bool on);
  // Forgets cached answers (after changing the fallback).
  static void reset_cache();
};

// A glyph of one size and outline: its advance and, once rendered, where its bitmap lies in an
// atlas. Entries never move, so laid-out text can keep pointers to them.
struct FontGlyph {
  float advance = 0;        // pixels at the instance's size
  bool rasterized = false;  // `texture`, `rect` and `uv` are set (texture null for blanks)
  bool colored = false;     // a colour emoji bitmap
  Texture* texture = nullptr;
  Rect2 rect;  // the bitmap relative to the pen position at the top of the line
  Rect2 uv;
};

class Font;
struct SharedFontFace;

// Glyph bitmaps packed into shared textures, shelf by shelf. The first page is small (a screen of
// Latin text fills a tenth of a large one, and each page is held twice: the picture and its
// texture); the pages after it are large, for text-heavy screens. With a page limit, add fails
// once the last allowed page is full.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int page_size = 1024, int first_page_size = 512, int max_pages = 0)
      : _page_size(page_size),
        _first_page_size(std::min(first_page_size, page_size)),
        _max_pages(max_pages) {}
  // Copies `bitmap` into a page; sets the texture and UVs of where it went.
  bool add(const Image& bitmap, Texture*& texture, Rect2& uv);
  int get_page_count() const { return int(_pages.size()); }
  Texture* get_page(int i) const { return _pages[i].texture.get(); }
  // Empties the atlas; the pages' textures are handed over (whoever still points into them
  // decides when they go).
  std::vector<Ref<Texture>> take_pages();

 private:
  struct Page {
    Ref<Texture> texture;
    int x = 1, y = 1, shelf_h = 0;
  };
  int _page_size, _first_page_size, _max_pages;
  std::vector<Page> _pages;
};

// One size (and outline width) of a font and its glyph cache, over the font file's one open face.
class FontInstance {
 public:
  FontInstance(Font& font, int size, int outline);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  bool is_valid() const { return _face != nullptr; }
  int get_size() const { return _size; }
  int get_outline() const { return _outline; }
  float get_ascent() const { return _ascent; }
  float get_descent() const { return _descent; }
  float get_height() const { return _ascent + _descent; }
  // Advance known; bitmap not rendered yet (see rasterize).
  const FontGlyph& get_glyph(char32_t cp);
  // Renders the glyph's bitmap into the atlas when not done yet. A colour emoji is scaled once
  // to this size, so it draws pixel for pixel; rendered while the draw cache is off, it is drawn
  // from the emoji font's own bitmap scaled at every draw instead.
  const FontGlyph& rasterize(char32_t cp);

 private:
  friend class Font;
  void _forget_emoji();
  void _render_emoji(char32_t cp, FontGlyph& g);
  FontGlyph& _entry(char32_t cp);
  void _load_metrics(char32_t cp, FontGlyph& g);
  void _render(char32_t cp, FontGlyph& g);
  // The shared face set to this instance's size and the given outline.
  TTF_Font* _use(int outline);

  Font& _font;
  int _size, _outline;
  SharedFontFace* _face = nullptr;
  float _ascent = 0, _descent = 0;
  FontGlyph _ascii[128];
  bool _ascii_known[128] = {};
  std::unordered_map<char32_t, FontGlyph> _glyphs;
};

// FreeType faces open now: one per font file and face index in use, whatever the sizes.
int open_font_face_count();

class Font : public RefCounted {
 public:
  explicit Font(FontFace face);
  ~Font() override;

  // The shared system font for a locale (see FontLocator); an invalid font when none exists.
  static Ref<Font> get_system_font(std::string_view locale = "zh_CN", bool bold = false);
  static Ref<Font> load(const FontFace& face);

  const FontFace& get_face() const { return _face; }
  // False when the file cannot be opened (text then draws nothing).
  bool is_valid();
  void set_emoji_enabled(bool on) { _emoji_enabled = on; }
  bool is_emoji_enabled() const { return _emoji_enabled; }

  float get_ascent(int size);
  float get_descent(int size);
  // Ascent plus descent: the height of one line.
  float get_height(int size);
  float get_char_advance(char32_t cp, int size);
  // Size of one line of text (no wrapping; newlines are not special).
  Vector2 get_string_size(std::string_view text, int size);
  bool has_char(char32_t cp);

  // The instance for a size and outline width (sizes clamp to 1..1024); never null, but it may be
  // invalid when the face cannot be opened.
  FontInstance& get_instance(int size, int outline = 0);
  int get_instance_count() const { return int(_instances.size()); }
  GlyphAtlas& atlas() { return _atlas; }
  GlyphAtlas& emoji_atlas() { return _emoji_atlas; }

  // Colour emoji at their drawn sizes fill their own atlas of at most kEmojiAtlasPages pages;
  // when it is full (or on clear_emoji_glyphs) every size of them is rendered again on demand.
  // The generation grows then: laid-out text resolves its glyphs again before drawing.
  static constexpr int kEmojiAtlasPages = 3;
  void clear_emoji_glyphs();
  uint64_t get_glyph_generation() const { return _generation; }
  // The emoji font's own bitmaps, shared by every font and kept up to a few megabytes (only
  // sizes not drawn yet need them): frees them.
  static void clear_emoji_sources();
  static size_t emoji_source_bytes();

 private:
  friend class FontInstance;
  FontFace _face;
  bool _emoji_enabled = true;
  int _valid = -1;  // unknown
  std::map<std::pair<int, int>, std::unique_ptr<FontInstance>> _instances;
  GlyphAtlas _atlas;
  GlyphAtlas _emoji_atlas{1024, 512, kEmojiAtlasPages};
  // The pages of the last clear: text laid out before it may still point into them until it
  // resolves its glyphs again, so they go at the clear after.
  std::vector<Ref<Texture>> _retired_emoji_pages;
  // Unscaled emoji pictures of glyphs rendered while the draw cache was off.
  std::vector<Ref<Texture>> _unscaled_emoji;
  uint64_t _generation = 0;
  std::u32string _scratch;
};

}  // namespace engine
