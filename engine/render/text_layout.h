#pragma once
// Our own line layout: Chinese wraps between characters, Latin at spaces, closing punctuation
// never starts a line and opening punctuation never ends one; lines align within a box. A
// control keeps one TextLayout and redraws it every frame without laying it out again: the
// layout is redone only when something that changes it is set, and the glyph quads are
// resolved again only when the output scale moves to another raster size.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_types.h"
#include "engine/render/font.h"

namespace engine {

class TextLayout {
 public:
  enum class AutowrapMode {
    kOff,        // only explicit newlines break lines
    kArbitrary,  // any character boundary
    kWord,       // spaces and around CJK characters; a word longer than the line is cut
    kWordSmart,  // same as kWord (kept for the controls' enum)
  };
  enum class OverrunBehavior { kNoTrimming, kTrimChar, kTrimEllipsis };

  struct Line {
    int first = 0;     // index of its first glyph
    int count = 0;     // glyphs on the line (trailing spaces included)
    float width = 0;   // without trailing spaces
    Vector2 position;  // top-left within the box, after alignment
  };
  struct Glyph {
    char32_t cp = 0;
    float x = 0;  // pen position relative to the line's start
    float advance = 0;
  };

  TextLayout() = default;

  void set_text(std::string_view utf8);
  const std::string& get_text() const { return _text; }
  void set_font(Ref<Font> font, int size);
  const Ref<Font>& get_font() const { return _font; }
  void set_font_size(int size);
  int get_font_size() const { return _size; }
  // Outline radius in pixels (0: none).
  void set_outline_size(int size);
  int get_outline_size() const { return _outline; }

  void set_autowrap_mode(AutowrapMode m);
  void set_autowrap(bool on) {
    set_autowrap_mode(on ? AutowrapMode::kWordSmart : AutowrapMode::kOff);
  }
  AutowrapMode get_autowrap_mode() const { return _wrap; }
  // Width: the wrapping width (when wrapping) and the alignment width; 0 means the text's own.
  // Height: the box lines align in vertically; 0 means the text's own.
  void set_box_size(Vector2 size);
  Vector2 get_box_size() const { return _box; }
  void set_horizontal_alignment(HorizontalAlignment a);
  void set_vertical_alignment(VerticalAlignment a);
  HorizontalAlignment get_horizontal_alignment() const { return _halign; }
  VerticalAlignment get_vertical_alignment() const { return _valign; }
  // Extra space between lines (may be negative).
  void set_line_spacing(float px);
  // At most this many lines (-1: all). Trimming applies to the last kept line.
  void set_max_lines(int lines);
  void set_overrun_behavior(OverrunBehavior b);

  // ---- results (laid out on first query after a change) ----------------------------------
  // The text block: widest line by the lines' total height (0 x 0 for no text).
  Vector2 get_size() const;
  float get_line_height() const;
  int get_line_count() const;
  // Lines the text had before max_lines cut it.
  int get_total_line_count() const;
  bool is_truncated() const;
  const std::vector<Line>& get_lines() const;
  const std::vector<Glyph>& get_glyphs() const;
  // The line's text as UTF-8 (trailing spaces dropped; an ellipsis shows as "…").
  std::string get_line_text(int line) const;

  // Draws with the box's top-left at `position`. Outlines (when the outline size > 0) go under
  // all glyphs. visible_glyphs >= 0 shows only that many characters (typewriter effects).
  void draw(Canvas& canvas, Vector2 position, Color color, Color outline_color = colors::kBlack,
            int visible_glyphs = -1) const;

  // Renders the glyphs a draw at this output scale needs, ahead of it (a screen made now and
  // shown later spreads the work of its first frame).
  void prepare(float pixel_scale) const;
  // The glyphs as the last prepare or draw resolved them, relative to the box's top-left
  // (outlines not included).
  std::span<const GlyphQuad> get_quads() const { return _quads; }

  // Size of text laid out with these settings, without keeping a layout.
  static Vector2 measure(const Ref<Font>& font, int size, std::string_view text, float width = 0);

 private:
  void _invalidate() { _dirty = true; }
  void _ensure() const;
  void _layout() const;
  void _layout_paragraph(int p0, int p1, float width) const;
  void _push_line(int first, int end) const;
  void _trim_line(Line& line, float width, bool ellipsis) const;
  void _align() const;
  int _raster_size(float pixel_scale) const;
  void _resolve_quads(int raster) const;

  std::string _text;
  Ref<Font> _font;
  int _size = 16;
  int _outline = 0;
  AutowrapMode _wrap = AutowrapMode::kOff;
  Vector2 _box;
  HorizontalAlignment _halign = HorizontalAlignment::kLeft;
  VerticalAlignment _valign = VerticalAlignment::kTop;
  float _line_spacing = 0;
  int _max_lines = -1;
  OverrunBehavior _overrun = OverrunBehavior::kNoTrimming;

  // Results.
  mutable bool _dirty = true;
  mutable std::u32string _cps;
  mutable std::vector<float> _adv;  // advance per code point
  mutable std::vector<Glyph> _glyphs;
  mutable std::vector<Line> _lines;
  mutable int _total_lines = 0;
  mutable bool _truncated = false;
  mutable Vector2 _size_px;
  mutable float _line_height = 0;
  mutable float _ascent = 0;
  // Draw cache.
  mutable bool _quads_dirty = true;
  mutable int _quad_raster = 0;
  mutable uint64_t _quad_generation = 0;
  mutable std::vector<GlyphQuad> _quads, _outline_quads;
  mutable std::vector<int> _quad_char, _outline_char;  // glyph index of each quad
};

}  // namespace engine
