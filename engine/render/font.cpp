/*
 * Finds font files, opens them through SDL_ttf and turns code points into advances and textures. A
 * Font keeps one FontInstance per size and outline; an instance loads a glyph's metrics when first
 * asked and its pixels only on rasterize. Instances of the same file and face index share one open
 * face, so they call _use to set it up before measuring or rendering. Colour emoji take another
 * path: a process-wide cache holds their bitmaps at one size, and each font scales them into its
 * own emoji atlas, which is emptied and refilled when full. None of this shared state is locked.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/draw_cache.h"
#include "engine/render/resource_path.h"

namespace engine {

// fontconfig 2.14 leaks a little while parsing its configuration; keep sanitizer runs about our
// own leaks. Weak, so a program's own suppression list wins.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ASAN 1
#endif
#endif
#ifdef ENGINE_ASAN
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

// ---- UTF-8 -------------------------------------------------------------------------------

void utf8_decode(std::string_view s, std::u32string& out) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A stray continuation byte or an impossible lead byte: replace this one byte and go on with
      // the next.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The text ends inside a sequence; one U+FFFD stands for the rest.
    if (i + len > n) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length and holds the smallest value that needs that length,
    // which exposes overlong forms: C0 80 decodes to 0, below 0x80.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // A complete but forbidden sequence is skipped whole. A broken one is skipped by a single
      // byte, so the byte that interrupted it is decoded by itself: C3 41 gives U+FFFD and then
      // 'A'.
      i += ok ? len : 1;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
}

// Writes the shortest form, the inverse of utf8_decode for valid code points: U+20AC becomes E2 82
// AC. The value is not checked for surrogates or for the upper limit.
void utf8_append(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// ---- locating faces ----------------------------------------------------------------------

namespace {

// State behind the static FontLocator functions. The cache stores failed searches too, as nullopt,
// so a missing font is searched for and logged once until the cache is cleared.
struct LocatorState {
  bool use_fontconfig = true;
  std::optional<FontFace> fallback_regular, fallback_bold;
  std::map<std::string, std::optional<FontFace>> cache;
  // fontconfig is started on the first search; success and failure are both remembered, and
  // clearing the cache does not reset them.
  bool fc_ready = false;
  bool fc_failed = false;
};

LocatorState& locator() {
  static LocatorState s;
  return s;
}

// Starts SDL_ttf on first need. A failure is not remembered, so the next caller tries again.
bool ensure_ttf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    log_error("Failed to start the font renderer: %s", TTF_GetError());
    return false;
  }
  return true;
}

// True for locales that get the Hong Kong face: Hong Kong, Taiwan, Macau and Traditional script in
// general. Case and separator are evened out and only the start is compared, so "zh-Hant-TW" and
// "zh_TW.UTF-8" both match.
bool hong_kong_locale(std::string_view locale) {
  std::string l(locale);
  std::transform(l.begin(), l.end(), l.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  std::replace(l.begin(), l.end(), '-', '_');
  return l.rfind("zh_hk", 0) == 0 || l.rfind("zh_tw", 0) == 0 || l.rfind("zh_mo", 0) == 0 ||
         l.rfind("zh_hant", 0) == 0;
}

// Asks fontconfig for the best match of a pattern; nullopt when it has none.
std::optional<FontFace> fc_match(const char* pattern_text, bool want_bold,
                                 const char* family_needle) {
  LocatorState& st = locator();
  if (!st.fc_ready && !st.fc_failed) {
    if (FcInit())
      st.fc_ready = true;
    else
      st.fc_failed = true;
  }
  if (!st.fc_ready) return std::nullopt;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (!pat) return std::nullopt;
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return std::nullopt;
  std::optional<FontFace> out;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0, weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
    FcPatternGetString(m, FC_FAMILY, 0, &family);
    const char* fam = family ? reinterpret_cast<const char*>(family) : "";
    // fontconfig answers with the nearest font it has, even from an unrelated family, so a match
    // counts only when its family name contains the needle.
    if (std::strstr(fam, family_needle)) {
      // A bold request answered by a lighter face is marked for synthetic bold. The file name
      // belongs to the pattern, so it has to be copied before the pattern is destroyed below.
      out = FontFace{reinterpret_cast<const char*>(file), index,
                     want_bold && weight < FC_WEIGHT_BOLD};
    }
  }
  FcPatternDestroy(m);
  return out;
}

}  // namespace

std::optional<FontFace> FontLocator::locate(std::string_view locale, bool bold) {
  LocatorState& st = locator();
  bool hk = hong_kong_locale(locale);
  // Every locale comes down to one of four keys: "zh-TW" in bold is "hk:b", "en" in regular is
  // "sc:r".
  std::string key = std::string(hk ? "hk" : "sc") + (bold ? ":b" : ":r");
  auto it = st.cache.find(key);
  if (it != st.cache.end()) return it->second;
  std::optional<FontFace> face;
  if (st.use_fontconfig) {
    std::string pattern =
        std::string(hk ? "Noto Sans CJK HK:lang=zh-hk" : "Noto Sans CJK SC:lang=zh-cn") +
        (bold ? ":style=Bold" : ":style=Regular");
    face = fc_match(pattern.c_str(), bold, "Noto Sans CJK");
  }
  if (!face) {
    // A bundled bold face is preferred; without one the regular face is thickened. face is a copy,
    // so the flag does not stick to the stored fallback.
    if (bold && st.fallback_bold) {
      face = st.fallback_bold;
    } else if (st.fallback_regular) {
      face = st.fallback_regular;
      if (bold) face->synthetic_bold = true;
    }
  }
  if (!face)
    log_error("No font found for locale %s (install fonts-noto-cjk or set a bundled font)",
              std::string(locale));
  st.cache[key] = face;
  return face;
}

// Shares the cache map under its own key. The bundled fallbacks are not consulted, and a missing
// emoji font is only worth an info message.
std::optional<FontFace> FontLocator::locate_emoji() {
  LocatorState& st = locator();
  auto it = st.cache.find("emoji");
  if (it != st.cache.end()) return it->second;
  std::optional<FontFace> face;
  if (st.use_fontconfig) face = fc_match("Noto Color Emoji", false, "Emoji");
  if (!face) log_info("No colour emoji font; emoji draw as plain glyphs");
  st.cache["emoji"] = face;
  return face;
}

void FontLocator::set_fallback(std::optional<FontFace> regular, std::optional<FontFace> bold) {
  LocatorState& st = locator();
  st.fallback_regular = std::move(regular);
  st.fallback_bold = std::move(bold);
  // Cached answers, failures included, may differ with the new fallbacks, so they are looked up
  // again.
  st.cache.clear();
}

void FontLocator::set_use_fontconfig(bool on) {
  locator().use_fontconfig = on;
  locator().cache.clear();
}

void FontLocator::reset_cache() {
  locator().cache.clear();
}

// ---- atlas -------------------------------------------------------------------------------

bool GlyphAtlas::add(const Image& bitmap, Texture*& texture, Rect2& uv) {
  int w = bitmap.get_width(), h = bitmap.get_height();
  if (w <= 0 || h <= 0) return false;
  constexpr int kPad = 1;  // keeps linear filtering from bleeding neighbours in
  auto fits = [&](Page& p) {
    int size = p.texture->get_width();
    // On a page 256 wide with the pen at 250, a bitmap 10 wide would need 261 and so opens a new
    // shelf. The test moves the page's cursor, and add relies on that position when it copies the
    // pixels.
    if (p.x + w + kPad > size) {  // next shelf
      p.y += p.shelf_h + kPad;
      p.x = kPad;
      p.shelf_h = 0;
    }
    return p.x + w + kPad <= size && p.y + h + kPad <= size;
  };
  Page* page = _pages.empty() ? nullptr : &_pages.back();
  if (!page || !fits(*page)) {
    if (_max_pages > 0 && int(_pages.size()) >= _max_pages) return false;
    // The size doubles until the bitmap and its padding fit: 300 pixels need 302, so a 256 page
    // becomes 512.
    int size = _pages.empty() ? _first_page_size : _page_size;
    while (size < w + 2 * kPad || size < h + 2 * kPad) size *= 2;
    _pages.push_back(Page{make_ref<Texture>(Image(size, size)), kPad, kPad, 0});
    page = &_pages.back();
    if (!fits(*page)) return false;
  }
  page->texture->update_region(bitmap, page->x, page->y);
  float size = float(page->texture->get_width());
  texture = page->texture.get();
  uv = Rect2(page->x / size, page->y / size, w / size, h / size);
  page->x += w + kPad;
  page->shelf_h = std::max(page->shelf_h, h);
  return true;
}

// Hands the page textures to the caller and leaves the atlas empty, so the next add starts over
// with the first page size. Glyphs that still point at those textures depend on the caller keeping
// them.
std::vector<Ref<Texture>> GlyphAtlas::take_pages() {
  std::vector<Ref<Texture>> out;
  out.reserve(_pages.size());
  for (Page& p : _pages) out.push_back(std::move(p.texture));
  _pages.clear();
  return out;
}

// ---- emoji -------------------------------------------------------------------------------

namespace {

// Noto Color Emoji has one bitmap size; each glyph's bitmap is decoded once and scaled to the
// sizes it is drawn at.
constexpr int kEmojiPixelSize = 109;
// About fifty emoji bitmaps of the font's size.
constexpr size_t kEmojiSourceBytes = 4u << 20;

// What is known of one emoji. render_tried also covers failed renders, so these are not repeated
// for every size.
struct EmojiGlyph {
  bool provided = false;
  bool render_tried = false;
  float advance = 0;  // at kEmojiPixelSize
  // The bitmap at kEmojiPixelSize, its top-left at the pen at the emoji font's line top (null
  // when it has no pixels or was freed to stay within kEmojiSourceBytes).
  std::shared_ptr<const Image> bitmap;
};

// The emoji font and its decoded bitmaps, one set for the whole process. The font is looked up
// once; a failure lasts, even if the locator's settings change later.
struct EmojiCache {
  bool tried = false;
  TTF_Font* ttf = nullptr;
  float ascent = 0;
  size_t bytes = 0;
  std::unordered_map<char32_t, EmojiGlyph> glyphs;

  ~EmojiCache() {
    // SDL_ttf may already have been shut down when statics are destroyed, and closing a font after
    // that is not allowed.
    if (ttf && TTF_WasInit()) TTF_CloseFont(ttf);
  }

  TTF_Font* font() {
    if (tried) return ttf;
    tried = true;
    auto face = FontLocator::locate_emoji();
    if (!face || !ensure_ttf()) return nullptr;
    ttf = TTF_OpenFontIndex(face->path.c_str(), kEmojiPixelSize, face->index);
    if (!ttf) {
      log_warning("Failed to open the emoji font %s: %s", face->path, TTF_GetError());
      return nullptr;
    }
    ascent = float(TTF_FontAscent(ttf));
    return ttf;
  }

  void clear_bitmaps() {
    for (auto& [cp, g] : glyphs) {
      g.bitmap.reset();
      // Clearing the flag lets get decode the bitmap again; metrics stay as they are.
      g.render_tried = false;
    }
    bytes = 0;
  }

  // Returns null when there is no emoji font or it lacks cp. Metrics are loaded on the first call
  // for a code point, pixels only when render is set. The entry's address holds across later
  // insertions, but its bitmap may be freed by a later call that renders another emoji.
  const EmojiGlyph* get(char32_t cp, bool render) {
    TTF_Font* f = font();
    if (!f) return nullptr;
    auto [it, inserted] = glyphs.try_emplace(cp);
    EmojiGlyph& g = it->second;
    if (inserted) {
      g.provided = TTF_GlyphIsProvided32(f, cp) != 0;
      if (g.provided) {
        int minx, maxx, miny, maxy, adv = 0;
        TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
        g.advance = float(adv);
      }
    }
    if (!g.provided) return nullptr;
    if (render && !g.render_tried) {
      SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
      if (s) {
        auto img = std::make_shared<const Image>(Image::from_surface(s));
        SDL_FreeSurface(s);
        if (!img->is_empty()) {
          // Over budget, all bitmaps are dropped rather than the oldest. This happens before the
          // new one is counted and stored, so the byte total stays right.
          if (bytes + img->data().size() > kEmojiSourceBytes) clear_bitmaps();
          bytes += img->data().size();
          g.bitmap = std::move(img);
        }
      }
      // Set after the possible clearing above, which resets this entry's flag as well.
      g.render_tried = true;
    }
    return &g;
  }
};

EmojiCache& emoji_cache() {
  static EmojiCache c;
  return c;
}

// Joiners, variation selectors, the byte order mark and line breaks: they take no width and draw
// nothing.
bool is_zero_width(char32_t cp) {
  return cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 || cp == 0xFEFF ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == '\n' || cp == '\r';
}

// Characters that move the pen but have no ink, so rendering them can be skipped.
bool is_blank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

// Emoji the CJK face lacks or draws only in black and white.
bool prefers_emoji(char32_t cp) {
  // The two excluded code points are the large black and white squares, which stay with the text
  // face when it has them.
  return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) ||
         (cp >= 0x2B00 && cp <= 0x2BFF && cp != 0x2B1B && cp != 0x2B1C);
}

}  // namespace

// ---- shared faces ------------------------------------------------------------------------

// A face of the CJK collection holds megabytes of tables, so each font file and face index is
// opened once and every size and outline of it switches the one face to its own settings (on the
// main thread, like every use of fonts).
struct SharedFontFace {
  TTF_Font* ttf = nullptr;
  // The settings the face has now, compared by _use to skip needless changes.
  int size = 0, outline = 0, style = TTF_STYLE_NORMAL;
  // Number of instances holding the face; it is closed when this falls to zero.
  int users = 0;
};

namespace {

using FaceKey = std::pair<std::string, int>;

// Never destroyed: fonts held in statics may close their faces after other statics are gone.
std::map<FaceKey, SharedFontFace>& shared_faces() {
  static auto* faces = new std::map<FaceKey, SharedFontFace>;
  return *faces;
}

// Returns the face with one more user, or null when it cannot be opened. The size matters only for
// the opening; later users get theirs through _use. Map entries do not move, so the pointer holds
// while other faces come and go.
SharedFontFace* acquire_face(const std::string& path, int index, int size) {
  auto [it, inserted] = shared_faces().try_emplace(FaceKey{path, index});
  SharedFontFace& f = it->second;
  if (!f.ttf) {
    f.ttf = TTF_OpenFontIndex(path.c_str(), size, index);
    if (!f.ttf) {
      // Without this an entry with no font would remain and be counted as an open face.
      shared_faces().erase(it);
      return nullptr;
    }
    f.size = size;
    TTF_SetFontHinting(f.ttf, TTF_HINTING_LIGHT);
  }
  ++f.users;
  return &f;
}

void release_face(SharedFontFace* face) {
  // Null comes from instances whose face never opened.
  if (!face || --face->users > 0) return;
  if (TTF_WasInit()) TTF_CloseFont(face->ttf);
  for (auto it = shared_faces().begin(); it != shared_faces().end(); ++it) {
    if (&it->second == face) {
      shared_faces().erase(it);
      break;
    }
  }
}

}  // namespace

// Counts distinct file and index pairs, not sizes; the emoji font is opened separately and is not
// included.
int open_font_face_count() {
  return int(shared_faces().size());
}

// ---- instances ---------------------------------------------------------------------------

FontInstance::FontInstance(Font& font, int size, int outline)
    : _font(font), _size(size), _outline(outline) {
  if (!ensure_ttf()) return;
  std::string path = resolve_render_path(font.get_face().path);
  _face = acquire_face(path, font.get_face().index, size);
  if (!_face) return;  // Font::is_valid reports it
  // Ascent and descent of the plain face: outlined text shares the plain text's lines.
  TTF_Font* ttf = _use(0);
  _ascent = float(TTF_FontAscent(ttf));
  // SDL_ttf reports the descent as a negative number below the baseline; here it is stored as a
  // positive distance.
  _descent = float(-TTF_FontDescent(ttf));
}

FontInstance::~FontInstance() {
  release_face(_face);
}

// Brings the shared face to this instance's style and size and the given outline. Another instance
// may have changed the face since the last call, so each group of SDL_ttf calls starts here, and
// the result is good only until the next _use on the same face. Requires _face to be set.
TTF_Font* FontInstance::_use(int outline) {
  SharedFontFace& f = *_face;
  int style = _font.get_face().synthetic_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (f.style != style) {
    TTF_SetFontStyle(f.ttf, style);
    f.style = style;
  }
  if (f.outline != outline) {
    TTF_SetFontOutline(f.ttf, outline);
    f.outline = outline;
  }
  if (f.size != _size) {
    TTF_SetFontSize(f.ttf, _size);
    f.size = _size;
  }
  return f.ttf;
}

// Finds a glyph or loads its metrics. ASCII, the common case, sits in a plain array with flags;
// the rest goes through a map.
FontGlyph& FontInstance::_entry(char32_t cp) {
  if (cp < 128) {
    if (!_ascii_known[cp]) {
      _ascii_known[cp] = true;
      _load_metrics(cp, _ascii[cp]);
    }
    return _ascii[cp];
  }
  auto it = _glyphs.find(cp);
  if (it != _glyphs.end()) return it->second;
  FontGlyph& g = _glyphs[cp];
  _load_metrics(cp, g);
  return g;
}

const FontGlyph& FontInstance::get_glyph(char32_t cp) {
  return _entry(cp);
}

// Unlike get_glyph, also makes sure the pixels were tried. The texture can still be null
// afterwards, for blanks or after a failure.
const FontGlyph& FontInstance::rasterize(char32_t cp) {
  FontGlyph& g = _entry(cp);
  if (!g.rasterized) _render(cp, g);
  return g;
}

void FontInstance::_load_metrics(char32_t cp, FontGlyph& g) {
  g = FontGlyph{};
  if (!_face || is_zero_width(cp)) {
    // Marking a glyph rasterized here means there is nothing to render, so _render is never
    // entered for it.
    g.rasterized = true;
    return;
  }
  if (cp == '\t') {
    // A tab is always four spaces wide; it does not align to tab stops.
    g.advance = _entry(' ').advance * 4;
    g.rasterized = true;
    return;
  }
  // Metrics of the plain outline: the outline does not move the pen.
  TTF_Font* ttf = _use(0);
  bool in_face = TTF_GlyphIsProvided32(ttf, cp) != 0;
  // Emoji ranges go to the emoji font even when the text face has the character; other characters
  // go there only when the face lacks them. If the emoji font has none either, the text face's
  // metrics are used below.
  if (_font.is_emoji_enabled() && (prefers_emoji(cp) || !in_face)) {
    if (const EmojiGlyph* e = emoji_cache().get(cp, false)) {
      g.colored = true;
      // Scaled from the bitmap size: an advance of 218 becomes 218 * 20 / 109 = 40 at size 20.
      g.advance = e->advance * float(_size) / kEmojiPixelSize;
      return;
    }
  }
  int minx, maxx, miny, maxy, adv = 0;
  TTF_GlyphMetrics32(ttf, cp, &minx, &maxx, &miny, &maxy, &adv);
  g.advance = float(adv);
  if (is_blank(cp)) g.rasterized = true;
}

void FontInstance::_render(char32_t cp, FontGlyph& g) {
  // Set before the work, so a glyph that fails is not tried again on every draw.
  g.rasterized = true;
  if (!_face) return;
  if (g.colored) {
    // Outlines of emoji are not drawn (the bitmap has its own edge).
    if (_outline == 0) _render_emoji(cp, g);
    return;
  }
  // A glyph reaching left of the pen (negative bearing) shifts the pen right in the surface.
  TTF_Font* ttf = _use(_outline);
  int minx = 0, maxx, miny, maxy, adv;
  TTF_GlyphMetrics32(ttf, cp, &minx, &maxx, &miny, &maxy, &adv);
  // With minx = -3 the pen sits at column 3 of the surface; subtracting it later puts ink from
  // column 0 at x = -3.
  int pen_x = std::max(0, -minx);
  SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, cp, SDL_Color{255, 255, 255, 255});
  if (!s) return;
  Image img = Image::from_surface(s);
  SDL_FreeSurface(s);
  // Trim the empty border so the atlas holds only inked pixels.
  int w = img.get_width(), h = img.get_height();
  // Starts as an inverted box, so a surface without ink leaves x1 below x0.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = img.pixel_ptr(0, y);
    for (int x = 0; x < w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < x0) return;  // nothing inked
  Image ink = img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  // When the atlas refuses the bitmap, the glyph keeps its advance but has no texture.
  if (!_font.atlas().add(ink, g.texture, g.uv)) return;
  // An outlined glyph's ink starts where the plain one's would: move it up and left by the
  // outline so it surrounds the plain glyph.
  g.rect = Rect2(float(x0 - pen_x - _outline), float(y0 - _outline), float(ink.get_width()),
                 float(ink.get_height()));
}

void FontInstance::_render_emoji(char32_t cp, FontGlyph& g) {
  const EmojiGlyph* e = emoji_cache().get(cp, true);
  if (!e || !e->bitmap) return;
  const Image& src = *e->bitmap;
  const float k = float(_size) / kEmojiPixelSize;
  // Baselines meet: the emoji's ascent, scaled, ends at this font's ascent.
  const Vector2 at{0, _ascent - emoji_cache().ascent * k};
  if (!is_draw_cache_enabled()) {
    // With caches off, the full bitmap becomes its own texture and is scaled when drawn. The
    // font's list keeps it alive, since the glyph holds only a bare pointer.
    Ref<Texture> t = Texture::create(Image(src));
    if (!t) return;
    g.texture = t.get();
    g.uv = Rect2(0, 0, 1, 1);
    g.rect = Rect2(at, Vector2(float(src.get_width()), float(src.get_height())) * k);
    _font._unscaled_emoji.push_back(std::move(t));
    return;
  }
  // Rounded to whole pixels and never below one: a bitmap 136 wide at size 20 gives 24.95, so 25.
  const int w = std::max(1, int(std::lround(src.get_width() * k)));
  const int h = std::max(1, int(std::lround(src.get_height() * k)));
  const Image sized = src.resized(w, h);
  if (!_font._emoji_atlas.add(sized, g.texture, g.uv)) {
    // Full: every size of every emoji starts again (in a fresh atlas).
    _font.clear_emoji_glyphs();
    // The clearing reset this glyph too; without this line it would be rendered again on its next
    // use.
    g.rasterized = true;
    if (!_font._emoji_atlas.add(sized, g.texture, g.uv)) return;
  }
  g.rect = Rect2(at, Vector2(float(w), float(h)));
}

// Drops only the pixels. Advances and the colour flag stay, so text already measured keeps its
// widths.
void FontInstance::_forget_emoji() {
  for (auto& [cp, g] : _glyphs) {
    if (!g.colored) continue;
    g.rasterized = false;
    g.texture = nullptr;
  }
}

// ---- fonts -------------------------------------------------------------------------------

void Font::clear_emoji_glyphs() {
  for (auto& [key, inst] : _instances) inst->_forget_emoji();
  _retired_emoji_pages = _emoji_atlas.take_pages();
  for (Ref<Texture>& t : _unscaled_emoji) _retired_emoji_pages.push_back(std::move(t));
  _unscaled_emoji.clear();
  ++_generation;
}

// Frees the decoded bitmaps shared by all fonts; emoji already in an atlas still draw.
void Font::clear_emoji_sources() {
  emoji_cache().clear_bitmaps();
}

size_t Font::emoji_source_bytes() {
  return emoji_cache().bytes;
}

Font::Font(FontFace face) : _face(std::move(face)) {}

Font::~Font() {
  // Instances hold a reference to this font, so they go first, while its other members still
  // exist.
  _instances.clear();
}

Ref<Font> Font::get_system_font(std::string_view locale, bool bold) {
  static std::map<std::string, Ref<Font>> fonts;
  std::optional<FontFace> face = FontLocator::locate(locale, bold);
  // Keyed by the face found, not by locale, so locales that resolve to the same face share one
  // Font. When nothing is found, they share a font with an empty path, which is_valid reports as
  // invalid. The static map keeps these fonts for the life of the program.
  std::string key =
      face ? face->path + "#" + std::to_string(face->index) + (face->synthetic_bold ? "b" : "")
           : std::string("none");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  Ref<Font> f = make_ref<Font>(face ? *face : FontFace{});
  fonts[key] = f;
  return f;
}

// Makes a new Font on each call, though its instances still share open faces with other fonts of
// the same file.
Ref<Font> Font::load(const FontFace& face) {
  return make_ref<Font>(face);
}

bool Font::is_valid() {
  // Negative means not yet tested. The test opens size 16 once and keeps the answer, so a failure
  // is logged a single time.
  if (_valid < 0) {
    if (_face.path.empty()) {
      _valid = 0;
    } else {
      _valid = get_instance(16).is_valid() ? 1 : 0;
      if (!_valid)
        log_error("Failed to open font %s (face %d): %s", _face.path, _face.index, TTF_GetError());
    }
  }
  return _valid == 1;
}

FontInstance& Font::get_instance(int size, int outline) {
  // Clamping comes before the key is built, so sizes 0 and 1 share an instance.
  size = std::clamp(size, 1, 1024);
  outline = std::clamp(outline, 0, 256);
  auto key = std::make_pair(size, outline);
  auto it = _instances.find(key);
  if (it != _instances.end()) return *it->second;
  auto inst = std::make_unique<FontInstance>(*this, size, outline);
  FontInstance& ref = *inst;
  // Owned through a pointer, the instance does not move when others are added, so returned
  // references last as long as the font.
  _instances.emplace(key, std::move(inst));
  return ref;
}

float Font::get_ascent(int size) {
  return get_instance(size).get_ascent();
}
float Font::get_descent(int size) {
  return get_instance(size).get_descent();
}
float Font::get_height(int size) {
  return get_instance(size).get_height();
}

float Font::get_char_advance(char32_t cp, int size) {
  return get_instance(size).get_glyph(cp).advance;
}

// Adds up single advances, without kerning or line breaking. Empty text has zero width but the
// full line height.
Vector2 Font::get_string_size(std::string_view text, int size) {
  FontInstance& inst = get_instance(size);
  _scratch.clear();
  utf8_decode(text, _scratch);
  float w = 0;
  for (char32_t cp : _scratch) w += inst.get_glyph(cp).advance;
  return {w, inst.get_height()};
}

bool Font::has_char(char32_t cp) {
  FontInstance& inst = get_instance(16);
  if (!inst.is_valid()) return false;
  const FontGlyph& g = inst.get_glyph(cp);
  return g.advance > 0 || g.colored;
}

}  // namespace engine
