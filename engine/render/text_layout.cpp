/*
 * Turns UTF-8 text into positioned lines of glyphs, then into textured quads for a canvas. Setters
 * only mark work as stale: _dirty asks for a full _layout, _quads_dirty for new quads alone.
 * Result getters and prepare call _ensure, which decodes the text, splits it at newlines, wraps
 * each paragraph, stores lines through _push_line and places them with _align. Lines refer to
 * their glyphs by index into one shared list, so they must be pushed in order. draw goes through
 * prepare, which keeps the cached quads until the layout, raster size or font's glyph generation
 * changes.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kEllipsis = 0x2026;

// A wrapped line may start after one of these; they add no width at a line's end and get no quad.
// Newlines are absent because _layout splits the text at them first, and U+00A0 is absent, so it
// is measured like a letter.
bool is_space(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B;
}

// Ideographs, kana, hangul, CJK punctuation, full-width forms and emoji: a line may break on
// either side of them.
bool is_cjk(char32_t c) {
  // Some punctuation, such as U+3002, falls in these ranges too. can_break_before tests is_closing
  // and is_opening first, so those marks keep their stricter rule.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) ||
         (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
}

// Must not start a line.
bool is_closing(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'；':
    case U'：':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U'〉':
    case U'】':
    case U'〕':
    case U'〗':
    case U'〙':
    case U'〛':
    case U'｝':
    case U'］':
    case U'．':
    case U'…':
    case U'‥':
    case U'・':
    case U'·':
    case U'ー':
    case U'々':
    case U'〜':
    case U'～':
    case U'”':
    case U'’':
    case U'％':
    case U'〞':
    case ',':
    case '.':
    case ';':
    case ':':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case '%':
      return true;
    default:
      return false;
  }
}

// Must not end a line.
bool is_opening(char32_t c) {
  switch (c) {
    case U'（':
    case U'「':
    case U'『':
    case U'《':
    case U'〈':
    case U'【':
    case U'〔':
    case U'〖':
    case U'〘':
    case U'〚':
    case U'｛':
    case U'［':
    case U'“':
    case U'‘':
    case U'〝':
    case '(':
    case '[':
    case '{':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------

void TextLayout::set_text(std::string_view utf8) {
  if (_text == utf8) return;
  _text.assign(utf8);
  _invalidate();
}

void TextLayout::set_font(Ref<Font> font, int size) {
  // Clamped before the comparison, so a request for 0 when the size is already 1 changes nothing.
  // The lower bound also keeps _resolve_quads from dividing by zero.
  size = std::clamp(size, 1, 1024);
  if (font == _font && size == _size) return;
  _font = std::move(font);
  _size = size;
  _invalidate();
}

void TextLayout::set_font_size(int size) {
  set_font(_font, size);
}

void TextLayout::set_outline_size(int size) {
  size = std::max(0, size);
  if (size == _outline) return;
  _outline = size;
  // The outline takes no part in advances or line widths, so the layout stays valid and only the
  // quads are rebuilt.
  _quads_dirty = true;
}

void TextLayout::set_autowrap_mode(AutowrapMode m) {
  if (m == _wrap) return;
  _wrap = m;
  _invalidate();
}

void TextLayout::set_box_size(Vector2 size) {
  if (size == _box) return;
  bool relayout = size.x != _box.x;  // the height only moves lines
  _box = size;
  if (relayout) {
    // The width decides wrapping and trimming, so lines may change. In the other branch a layout
    // that is already stale needs nothing, since _layout ends with _align.
    _invalidate();
  } else if (!_dirty) {
    _align();
    _quads_dirty = true;
  }
}

void TextLayout::set_horizontal_alignment(HorizontalAlignment a) {
  if (a == _halign) return;
  _halign = a;
  if (!_dirty) {
    _align();
    _quads_dirty = true;
  }
}

void TextLayout::set_vertical_alignment(VerticalAlignment a) {
  if (a == _valign) return;
  _valign = a;
  if (!_dirty) {
    _align();
    _quads_dirty = true;
  }
}

void TextLayout::set_line_spacing(float px) {
  if (px == _line_spacing) return;
  _line_spacing = px;
  _invalidate();
}

void TextLayout::set_max_lines(int lines) {
  if (lines == _max_lines) return;
  _max_lines = lines;
  _invalidate();
}

void TextLayout::set_overrun_behavior(OverrunBehavior b) {
  if (b == _overrun) return;
  _overrun = b;
  _invalidate();
}

// ---- results -----------------------------------------------------------------------------

void TextLayout::_ensure() const {
  // Const getters come through here, so the first one called after a change writes the mutable
  // results.
  if (_dirty) _layout();
}

Vector2 TextLayout::get_size() const {
  _ensure();
  return _size_px;
}

float TextLayout::get_line_height() const {
  _ensure();
  return _line_height;
}

int TextLayout::get_line_count() const {
  _ensure();
  return int(_lines.size());
}

int TextLayout::get_total_line_count() const {
  _ensure();
  return _total_lines;
}

bool TextLayout::is_truncated() const {
  _ensure();
  return _truncated;
}

const std::vector<TextLayout::Line>& TextLayout::get_lines() const {
  _ensure();
  return _lines;
}

const std::vector<TextLayout::Glyph>& TextLayout::get_glyphs() const {
  _ensure();
  return _glyphs;
}

std::string TextLayout::get_line_text(int line) const {
  _ensure();
  std::string out;
  if (line < 0 || line >= int(_lines.size())) return out;
  const Line& l = _lines[line];
  int end = l.first + l.count;
  while (end > l.first && is_space(_glyphs[end - 1].cp)) --end;
  for (int i = l.first; i < end; ++i) utf8_append(_glyphs[i].cp, out);
  return out;
}

Vector2 TextLayout::measure(const Ref<Font>& font, int size, std::string_view text, float width) {
  TextLayout l;
  l.set_font(font, size);
  // A width of 0 turns wrapping off and leaves the box unbounded. The result is the text block, so
  // it can be narrower than the given width.
  l.set_autowrap(width > 0);
  l.set_box_size({width, 0});
  l.set_text(text);
  return l.get_size();
}

// ---- layout ------------------------------------------------------------------------------

void TextLayout::_layout() const {
  // The old results are cleared before the font check, so without a valid font the getters report
  // no lines and a zero size.
  _dirty = false;
  _quads_dirty = true;
  _cps.clear();
  _adv.clear();
  _glyphs.clear();
  _lines.clear();
  _total_lines = 0;
  _truncated = false;
  _size_px = {};
  _line_height = 0;
  if (!_font || !_font->is_valid()) return;
  FontInstance& inst = _font->get_instance(_size);
  _line_height = inst.get_height();
  _ascent = inst.get_ascent();

  utf8_decode(_text, _cps);
  // _adv holds prefix sums: _adv[i] is the pen position before code point i.
  _adv.resize(_cps.size() + 1);
  // With advances 5, 6 and 7, _adv becomes 0, 5, 11, 18, and the last two code points measure
  // _adv[3] - _adv[1] = 13. The extra last entry lets _adv[k + 1] work for the final code point.
  float x = 0;
  for (size_t i = 0; i < _cps.size(); ++i) {
    _adv[i] = x;
    char32_t c = _cps[i];
    if (c != '\n' && c != '\r') x += inst.get_glyph(c).advance;
  }
  _adv[_cps.size()] = x;

  float wrap_width = (_wrap != AutowrapMode::kOff && _box.x > 0) ? _box.x : 0.0f;
  int n = int(_cps.size());
  int p0 = 0;
  // CR, LF and CR LF each end one paragraph. "a\r\n\nb" gives the ranges [0,1), [3,3) and [4,5),
  // the middle one being an empty line.
  for (int i = 0; i < n; ++i) {
    if (_cps[i] != '\n' && _cps[i] != '\r') continue;
    _layout_paragraph(p0, i, wrap_width);
    if (_cps[i] == '\r' && i + 1 < n && _cps[i + 1] == '\n') ++i;
    p0 = i + 1;
  }
  // Runs even when nothing is left, so text that ends in a newline gets a last empty line and
  // empty text gets one line.
  _layout_paragraph(p0, n, wrap_width);
  _align();
}

// Greedy wrapping of code points [p0, p1); a width of 0 turns it off. With advances of 10 and a
// width of 50, "ab cdefg" overflows at 'e' (60 > 50). The search back finds the break before 'c',
// "ab " is pushed, and "cdefg" then fits exactly.
void TextLayout::_layout_paragraph(int p0, int p1, float width) const {
  auto pos = [&](int k) { return _adv[k]; };
  auto can_break_before = [&](int k) {  // k > line start
    char32_t prev = _cps[k - 1], cur = _cps[k];
    // The punctuation rules come before the mode, so they hold for kArbitrary too. Refusing a
    // break before a space leaves spaces at the end of the earlier line, where they don't count
    // towards its width.
    if (is_closing(cur) || is_opening(prev) || is_space(cur)) return false;
    if (_wrap == AutowrapMode::kArbitrary) return true;
    if (is_space(prev)) return true;
    if (is_cjk(prev) || is_cjk(cur)) return true;
    // Breaks after a hyphen, but a run such as "--" stays together.
    return prev == '-' && cur != '-';
  };
  int line_start = p0;
  int i = p0;
  while (i < p1) {
    // The i > line_start test puts at least one code point on each line, so a glyph wider than the
    // box cannot stall the loop. Spaces may hang past the width, and the small tolerance absorbs
    // rounding in the summed advances.
    if (width > 0 && i > line_start && !is_space(_cps[i]) &&
        pos(i + 1) - pos(line_start) > width + 1e-3f) {
      int b = -1;
      for (int k = i; k > line_start; --k) {
        if (can_break_before(k)) {
          b = k;
          break;
        }
      }
      if (b < 0) {
        // No break opportunity (a long word): cut it, still keeping punctuation rules.
        b = i;
        while (b > line_start + 1 && (is_closing(_cps[b]) || is_opening(_cps[b - 1]))) --b;
        // With advances of 10 and a width of 20, "a,,b" overflows at the second comma. Stepping
        // back reaches the first comma, still a closing mark, so the line is extended to "a,,", 30
        // wide.
        if (is_closing(_cps[b]) || b <= line_start) {
          // Not even that: the punctuation stays on this line, past the width.
          b = i + 1;
          while (b < p1 && is_closing(_cps[b])) ++b;
        }
      }
      _push_line(line_start, b);
      line_start = b;
      while (line_start < p1 && is_space(_cps[line_start])) ++line_start;
      // Skipped spaces may carry line_start past i. Otherwise i stays put and is tested again
      // against the new line, as everything between the two already fitted.
      i = std::max(i, line_start);
      if (i >= p1) break;
      continue;
    }
    ++i;
  }
  // The second test gives an empty paragraph its line. When the last break used up all the text,
  // neither test holds and no extra line appears.
  if (line_start < p1 || line_start == p0) _push_line(line_start, p1);
}

void TextLayout::_push_line(int first, int end) const {
  bool trims = _overrun != OverrunBehavior::kNoTrimming;
  bool ellipsis = _overrun == OverrunBehavior::kTrimEllipsis;
  // Further lines are counted but not stored. _truncated is set after the trim, so the ellipsis is
  // added only at the first dropped line; with a limit of 0 there is no line to carry it.
  if (_max_lines >= 0 && int(_lines.size()) >= _max_lines) {
    // The text goes on past the last line allowed: mark the cut there.
    if (!_truncated && !_lines.empty() && ellipsis) _trim_line(_lines.back(), _box.x, true);
    _truncated = true;
    ++_total_lines;
    return;
  }
  Line line;
  line.first = int(_glyphs.size());
  float base = _adv[first];
  int last_ink = first;
  for (int k = first; k < end; ++k) {
    _glyphs.push_back(Glyph{_cps[k], _adv[k] - base, _adv[k + 1] - _adv[k]});
    if (!is_space(_cps[k])) last_ink = k + 1;
  }
  line.count = end - first;
  // Measured to the last non-space, so a line of spaces alone has width 0 although its glyphs are
  // kept.
  line.width = _adv[last_ink] - base;
  _lines.push_back(line);
  ++_total_lines;
  // Only unwrapped lines are cut to the box here; wrapped ones were already broken to fit, and
  // punctuation that hangs over is left alone.
  if (trims && _wrap == AutowrapMode::kOff && _box.x > 0 && line.width > _box.x + 1e-3f) {
    _trim_line(_lines.back(), _box.x, ellipsis);
    _truncated = true;
  }
}

void TextLayout::_trim_line(Line& line, float width, bool ellipsis) const {
  // Only the last line is ever trimmed, so its glyphs end the list.
  float ell = ellipsis ? _font->get_instance(_size).get_glyph(kEllipsis).advance : 0.0f;
  // With a width of 40 and an ellipsis of 10, glyphs must end by 30: of five glyphs 10 wide, three
  // stay and the line is 40 again. Without a box width only trailing spaces go.
  float limit = width > 0 ? width - ell : 1e30f;
  // Spaces are dropped even when they fit, so the ellipsis follows a visible glyph. In a very
  // narrow box it may be all that is left.
  while (line.count > 0) {
    const Glyph& g = _glyphs.back();
    if (!is_space(g.cp) && g.x + g.advance <= limit + 1e-3f) break;
    _glyphs.pop_back();
    --line.count;
  }
  if (ellipsis) {
    float x = line.count > 0 ? _glyphs.back().x + _glyphs.back().advance : 0.0f;
    _glyphs.push_back(Glyph{kEllipsis, x, ell});
    ++line.count;
  }
  line.width = line.count > 0 ? _glyphs.back().x + _glyphs.back().advance : 0.0f;
}

// Works only from line widths and the box, so it can be run again without a new layout.
void TextLayout::_align() const {
  float block_w = 0;
  for (const Line& l : _lines) block_w = std::max(block_w, l.width);
  int n = int(_lines.size());
  // Spacing goes between lines only: three lines of 20 with a spacing of 4 make 68. In a box 100
  // high, y0 is 16 when centred and 32 at the bottom; a block taller than the box gets a negative
  // y0.
  float block_h = n > 0 ? n * _line_height + (n - 1) * _line_spacing : 0.0f;
  _size_px = {block_w, block_h};
  float box_w = _box.x > 0 ? _box.x : block_w;
  float box_h = _box.y > 0 ? _box.y : block_h;
  float y0 = 0;
  if (_valign == VerticalAlignment::kCenter)
    y0 = std::floor((box_h - block_h) * 0.5f);
  else if (_valign == VerticalAlignment::kBottom)
    y0 = box_h - block_h;
  for (int i = 0; i < n; ++i) {
    Line& l = _lines[i];
    float x = 0;
    if (_halign == HorizontalAlignment::kCenter)
      x = std::floor((box_w - l.width) * 0.5f);
    else if (_halign == HorizontalAlignment::kRight)
      x = box_w - l.width;
    l.position = {x, y0 + i * (_line_height + _line_spacing)};
  }
}

// ---- drawing -----------------------------------------------------------------------------

int TextLayout::_raster_size(float pixel_scale) const {
  // Scaled-up text is rendered at the output's scale so it stays sharp. The scale is rounded up
  // to quarter steps, so a growing or pulsing label reuses a few sizes instead of rendering
  // every glyph again each frame; scaled-down text draws the plain size smaller.
  if (pixel_scale <= 1.01f) return _size;
  // The 0.04 lets a scale just over a step stay on it: 1.255 gives 1.25, while 1.3 gives 1.5, so
  // size 16 is rasterized at 24.
  float q = std::ceil(pixel_scale * 4.0f - 0.04f) / 4.0f;
  return std::clamp(int(std::lround(_size * q)), 1, 1024);
}

void TextLayout::_resolve_quads(int raster) const {
  _quads.clear();
  _outline_quads.clear();
  _quad_char.clear();
  _outline_char.clear();
  if (!_font || !_font->is_valid()) return;
  // Converts raster pixels back to layout units: at size 16 and raster 24, k is 1.5 and a rect 12
  // wide is drawn 8 wide. Pen positions come from the layout, so a new raster size never moves the
  // text.
  float k = float(raster) / float(_size);
  FontInstance& inst = _font->get_instance(raster, 0);
  FontInstance* oinst = nullptr;
  if (_outline > 0)
    oinst = &_font->get_instance(raster, std::max(1, int(std::lround(_outline * k))));
  for (const Line& l : _lines) {
    for (int gi = l.first; gi < l.first + l.count; ++gi) {
      const Glyph& g = _glyphs[gi];
      if (is_space(g.cp)) continue;
      Vector2 pen = l.position + Vector2{g.x, 0};
      if (oinst) {
        const FontGlyph& og = oinst->rasterize(g.cp);
        // Coloured glyphs get no outline.
        if (og.texture && !og.colored) {
          _outline_quads.push_back(GlyphQuad{
              og.texture, Rect2(pen + og.rect.position / k, og.rect.size / k), og.uv, false});
          _outline_char.push_back(gi);
        }
      }
      const FontGlyph& fg = inst.rasterize(g.cp);
      if (!fg.texture) continue;
      _quads.push_back(GlyphQuad{fg.texture, Rect2(pen + fg.rect.position / k, fg.rect.size / k),
                                 fg.uv, fg.colored});
      // Glyph indexes are added in rising order, which the binary search in draw depends on.
      _quad_char.push_back(gi);
    }
  }
}

void TextLayout::prepare(float pixel_scale) const {
  _ensure();
  const int raster = _raster_size(pixel_scale);
  const uint64_t generation = _font ? _font->get_glyph_generation() : 0;
  if (!_quads_dirty && raster == _quad_raster && generation == _quad_generation) return;
  _resolve_quads(raster);
  _quad_raster = raster;
  // A clear during the resolve (a full emoji atlas) makes the next draw resolve again.
  _quad_generation = generation;
  _quads_dirty = false;
}

void TextLayout::draw(Canvas& canvas, Vector2 position, Color color, Color outline_color,
                      int visible_glyphs) const {
  prepare(canvas.get_pixel_scale());
  // The limit counts laid-out glyphs, spaces included, though spaces have no quad. For "a b" the
  // quad indexes are {0, 2}, so a limit of 2 draws only "a" and 3 draws both, with no quads
  // rebuilt.
  auto count = [&](const std::vector<int>& chars) {
    if (visible_glyphs < 0) return chars.size();
    return size_t(std::lower_bound(chars.begin(), chars.end(), visible_glyphs) - chars.begin());
  };
  if (!_outline_quads.empty() && outline_color.a > 0)
    canvas.draw_glyph_run(std::span<const GlyphQuad>(_outline_quads.data(), count(_outline_char)),
                          position, outline_color, true);
  canvas.draw_glyph_run(std::span<const GlyphQuad>(_quads.data(), count(_quad_char)), position,
                        color, true);
}

}  // namespace engine
