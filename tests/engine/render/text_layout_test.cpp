/*
 * Checks text layout from measuring and line breaking to drawn pixels, along with the font,
 * locator, glyph atlas and UTF-8 decoding beneath it. Layout tests take a system font from a
 * shared fixture, which skips them when that font is missing, and read line texts, widths and
 * positions. Drawing tests go through helpers that render into a software device and compare
 * screenshots by pixel counts or ink bounds, with tolerances in place of stored pictures. The draw
 * cache and the font locator's settings are process-wide, so tests that change them put them back
 * before an assertion that could leave the function early.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/draw_cache.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

// Characters that may not begin a wrapped line, in full-width and ASCII forms. The curly quotes
// used in one of the texts are in neither this set nor the next, so no rule is checked for them.
const std::u32string kClosing = U"，。、；：！？）」』》〉】,.;:!?)";
// Characters that may not end a line that has another after it.
const std::u32string kOpening = U"（「『《〈【([";

// Line rules are checked by code point: the first or last byte of a UTF-8 string would be just a
// fragment of a Chinese character.
std::u32string decode(const std::string& s) {
  std::u32string out;
  utf8_decode(s, out);
  return out;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running, so the tests can use `font` without checking
  // it again.
  void SetUp() override {
    font = Font::get_system_font("zh_CN");
    if (!font->is_valid()) GTEST_SKIP() << "Noto Sans CJK is not installed";
  }
  // Returns the layout itself, not its lines, so a test can change a setting afterwards and read
  // the result again, as the max-lines test does.
  TextLayout wrapped(const std::string& text, float width, int size = 20) {
    TextLayout l;
    l.set_font(font, size);
    l.set_autowrap(true);
    l.set_box_size({width, 0});
    l.set_text(text);
    return l;
  }
  std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.get_line_count(); ++i) out.push_back(l.get_line_text(i));
    return out;
  }
  Ref<Font> font;
};

TEST_F(TextLayoutTest, ChineseWrapsWithinWidthAndKeepsPunctuationRules) {
  const std::string texts[] = {
      "这是一段很长的中文文本，用来测试自动换行。它包含逗号，句号。还有感叹号！问号？以及“引号”和（"
      "括号）。",
      "你好，世界，你好，世界，你好，世界，你好，世界，你好，世界，你好，世界。",
      "《三国演义》、《水浒传》、《西游记》、《红楼梦》是「四大名著」，家喻户晓！！",
  };
  for (const std::string& text : texts) {
    // Every width from 3 to 14 characters puts breaks at every position in turn.
    for (int chars = 3; chars <= 14; ++chars) {
      // At the default size of 20 a full-width character advances 20 px, so 3 characters give a 60
      // px box and 14 give 280 px.
      float width = chars * 20.0f;
      TextLayout l = wrapped(text, width);
      // With a single line neither punctuation rule below would be exercised.
      ASSERT_GT(l.get_line_count(), 1) << chars;
      std::string joined;
      for (int i = 0; i < l.get_line_count(); ++i) {
        const TextLayout::Line& line = l.get_lines()[i];
        // The small allowance absorbs rounding in the summed float advances.
        EXPECT_LE(line.width, width + 0.01f) << text << " at " << chars << " line " << i;
        std::u32string t = decode(l.get_line_text(i));
        // Guards the front() and back() calls below, which are undefined on an empty string.
        ASSERT_FALSE(t.empty());
        // The first line starts where the text does, not at a break, so the rule doesn't apply to
        // it.
        if (i > 0) {
          EXPECT_EQ(kClosing.find(t.front()), std::u32string::npos)
              << "line " << i << " starts with closing punctuation: " << l.get_line_text(i);
        }
        // Likewise the last line ends with the text and not at a break.
        if (i + 1 < l.get_line_count()) {
          EXPECT_EQ(kOpening.find(t.back()), std::u32string::npos)
              << "line " << i << " ends with opening punctuation: " << l.get_line_text(i);
        }
        // These texts hold no spaces, so the lines put end to end must give back the text exactly.
        joined += l.get_line_text(i);
      }
      EXPECT_EQ(joined, text);  // nothing lost or repeated
    }
  }
}

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndCutsOnlyOverlongWords) {
  const std::string text = "The quick brown fox jumps over the lazy dog again and again";
  TextLayout l = wrapped(text, 150);
  std::string joined;
  for (const std::string& s : lines(l)) {
    EXPECT_NE(s.front(), ' ');
    // The space at a break belongs to neither line, so one is put back when joining. A break
    // inside a word would gain a space here and fail the comparison below.
    joined += (joined.empty() ? "" : " ") + s;
  }
  EXPECT_EQ(joined, text);  // whole words only
  for (const TextLayout::Line& line : l.get_lines()) EXPECT_LE(line.width, 150.01f);

  // A single word wider than the box has no space to break at and must be cut. Its pieces are
  // joined without a separator, so a lost, repeated or inserted character shows.
  TextLayout w = wrapped("Supercalifragilisticexpialidocious", 100);
  EXPECT_GT(w.get_line_count(), 2);
  std::string cut;
  for (const std::string& s : lines(w)) cut += s;
  EXPECT_EQ(cut, "Supercalifragilisticexpialidocious");
  for (const TextLayout::Line& line : w.get_lines()) EXPECT_LE(line.width, 100.01f);

  // A word stays whole next to Chinese; the break falls between the scripts.
  TextLayout m = wrapped("中文中文中文Hello", 140);
  // Six characters of 20 px take 120 of the 140 px. The 20 px left can't hold "Hello", so the
  // whole word moves down, though a first letter might have fitted.
  ASSERT_EQ(m.get_line_count(), 2);
  EXPECT_EQ(m.get_line_text(0), "中文中文中文");
  EXPECT_EQ(m.get_line_text(1), "Hello");
}

TEST_F(TextLayoutTest, NewlinesMakeLinesEvenWhenEmpty) {
  // A carriage return with its newline counts as one break and leaves no character in the line, so
  // both texts give the same three lines.
  for (const char* text : {"a\n\nb", "a\r\n\r\nb"}) {
    TextLayout l;
    l.set_font(font, 20);
    l.set_text(text);
    ASSERT_EQ(l.get_line_count(), 3) << text;
    EXPECT_EQ(l.get_line_text(0), "a");
    EXPECT_EQ(l.get_line_text(1), "");
    EXPECT_EQ(l.get_line_text(2), "b");
    // The empty middle line takes a full line's height.
    EXPECT_FLOAT_EQ(l.get_size().y, 3 * font->get_height(20));
  }
  TextLayout spaced;
  spaced.set_font(font, 20);
  spaced.set_line_spacing(5);
  spaced.set_text("a\nb");
  // Spacing goes between lines, not after the last: two lines have one gap of 5.
  EXPECT_FLOAT_EQ(spaced.get_size().y, 2 * font->get_height(20) + 5);
  EXPECT_FLOAT_EQ(spaced.get_lines()[1].position.y, font->get_height(20) + 5);
}

TEST_F(TextLayoutTest, AlignsLinesWithinTheBox) {
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
  } cases[] = {{HorizontalAlignment::kLeft, VerticalAlignment::kTop},
               {HorizontalAlignment::kCenter, VerticalAlignment::kCenter},
               {HorizontalAlignment::kRight, VerticalAlignment::kBottom}};
  for (const Case& c : cases) {
    // Box and alignment are set after the text, so the positions read below must follow later
    // changes.
    TextLayout l;
    l.set_font(font, 20);
    l.set_text("abc");
    l.set_box_size({200, 100});
    l.set_horizontal_alignment(c.h);
    l.set_vertical_alignment(c.v);
    float w = l.get_size().x, h = l.get_line_height();
    Vector2 p = l.get_lines()[0].position;
    // Centred text is expected on a whole pixel: a 33 px wide line in the 200 px box gives 83.5,
    // floored to 83. Right alignment keeps the fraction.
    float ex = c.h == HorizontalAlignment::kLeft     ? 0
               : c.h == HorizontalAlignment::kCenter ? std::floor((200 - w) / 2)
                                                     : 200 - w;
    // The same rule vertically, using the line height, since there is one line.
    float ey = c.v == VerticalAlignment::kTop      ? 0
               : c.v == VerticalAlignment::kCenter ? std::floor((100 - h) / 2)
                                                   : 100 - h;
    EXPECT_FLOAT_EQ(p.x, ex);
    EXPECT_FLOAT_EQ(p.y, ey);
  }
}

TEST_F(TextLayoutTest, MaxLinesAndOverrunTrimWithEllipsis) {
  const std::string text = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  // Thirty characters of 20 px fill three lines of ten in 200 px, so a limit of two hides one.
  TextLayout l = wrapped(text, 200);
  l.set_max_lines(2);
  l.set_overrun_behavior(TextLayout::OverrunBehavior::kTrimEllipsis);
  ASSERT_EQ(l.get_line_count(), 2);
  EXPECT_GT(l.get_total_line_count(), 2);
  EXPECT_TRUE(l.is_truncated());
  std::u32string last = decode(l.get_line_text(1));
  EXPECT_EQ(last.back(), U'…');
  // The second line was already full with ten characters, so the ellipsis has to replace some text
  // rather than be added after it.
  EXPECT_LE(l.get_lines()[1].width, 200.01f);

  // Changing the behaviour on the same layout must bring back the untrimmed line while the limit
  // of two lines still holds.
  l.set_overrun_behavior(TextLayout::OverrunBehavior::kNoTrimming);
  ASSERT_EQ(l.get_line_count(), 2);
  EXPECT_NE(decode(l.get_line_text(1)).back(), U'…');

  TextLayout single;
  single.set_font(font, 20);
  // Autowrap isn't turned on here, so the 100 px width trims the line instead of breaking it.
  single.set_box_size({100, 0});
  single.set_overrun_behavior(TextLayout::OverrunBehavior::kTrimEllipsis);
  single.set_text("a rather long single line");
  ASSERT_EQ(single.get_line_count(), 1);
  EXPECT_LE(single.get_size().x, 100.01f);
  EXPECT_EQ(decode(single.get_line_text(0)).back(), U'…');
}

TEST_F(TextLayoutTest, MeasuresOneLineByItsAdvances) {
  const std::string text = "Score 分数 128";
  TextLayout l;
  l.set_font(font, 24);
  l.set_text(text);
  float sum = 0;
  // The width must be the plain sum of the advances, so kerning between characters would fail the
  // test.
  for (char32_t c : decode(text)) sum += font->get_char_advance(c, 24);
  EXPECT_FLOAT_EQ(l.get_size().x, sum);
  EXPECT_FLOAT_EQ(l.get_size().y, font->get_height(24));
  EXPECT_EQ(font->get_string_size(text, 24), l.get_size());
  // The last argument limits the width, so this text takes more than one line; without it, as
  // further below, it is measured on one.
  Vector2 narrow = TextLayout::measure(font, 24, text, 80);
  EXPECT_LE(narrow.x, 80.01f);
  EXPECT_GT(narrow.y, font->get_height(24));
  // Bigger sizes are proportionally larger.
  EXPECT_GT(TextLayout::measure(font, 48, text).x, 1.8f * sum);
}

// Renders text into a fresh software frame.
Image render(const Ref<Font>& f, const std::string& text, int size, int outline = 0,
             int visible = -1) {
  // Each call has its own device of the same size, so shots can be compared pixel by pixel. A
  // glyph of size 64 drawn from y = 8 fits into the 96 rows.
  auto dev = RenderDevice::create_software(160, 96);
  dev->begin_frame(colors::kBlack);
  TextLayout l;
  l.set_font(f, size);
  l.set_outline_size(outline);
  l.set_text(text);
  // The white fill and red outline are equal in the red channel and differ in green and blue,
  // which is how the outline test tells them apart.
  l.draw(dev->canvas(), {8, 8}, colors::kWhite, Color(1, 0, 0), visible);
  dev->end_frame();
  return dev->screenshot();
}

// Both images must have the same size, as the bounds come from `a`. The red channel alone is
// compared: white turning red isn't counted, and differences up to 40 pass as edge smoothing.
int differing_pixels(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.get_height(); ++y)
    for (int x = 0; x < a.get_width(); ++x)
      if (std::abs(a.pixel_ptr(x, y)[0] - b.pixel_ptr(x, y)[0]) > 40) ++n;
  return n;
}

// Ink bounding box: x0, y0, x1, y1 of pixels brighter than the background.
std::array<int, 4> ink_box(const Image& img) {
  // Starts inside out so that the first inked pixel sets all four sides. An image without ink
  // keeps -1 in the last two, which callers can test for.
  std::array<int, 4> box{img.get_width(), img.get_height(), -1, -1};
  for (int y = 0; y < img.get_height(); ++y)
    for (int x = 0; x < img.get_width(); ++x) {
      const uint8_t* p = img.pixel_ptr(x, y);
      // Summed channels below 60 count as background, so this suits shots on black. The right and
      // bottom found are inclusive: a height is box[3] - box[1] + 1.
      if (p[0] + p[1] + p[2] < 60) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  return box;
}

TEST_F(TextLayoutTest, EachLocaleGetsItsOwnFaceOfTheCollection) {
  Ref<Font> hk = Font::get_system_font("zh_HK");
  ASSERT_TRUE(hk->is_valid());
  ASSERT_NE(hk->get_face(), font->get_face());
  // A locale without a CJK face of its own shares the Simplified Chinese one.
  EXPECT_EQ(Font::get_system_font("en")->get_face(), font->get_face());
  // This font version draws 门 alike in the Simplified and Hong Kong faces; 骨 and 直 differ.
  for (const char* ch : {"骨", "直"}) {
    // Two shots with the same font set the baseline: as they don't differ at all, the difference
    // to the Hong Kong shot comes from the face.
    Image cn1 = render(font, ch, 64), cn2 = render(font, ch, 64), hk1 = render(hk, ch, 64);
    EXPECT_EQ(differing_pixels(cn1, cn2), 0) << ch;  // drawing is deterministic
    EXPECT_GT(differing_pixels(cn1, hk1), 40) << ch;
  }
  // Face 0 of the collection is the Japanese one, whose 门 differs: it must not be picked.
  FontFace first = font->get_face();
  first.index = 0;
  Ref<Font> japanese = Font::load(first);
  EXPECT_GT(differing_pixels(render(font, "门", 64), render(japanese, "门", 64)), 40);
}

TEST_F(TextLayoutTest, SizesOutlinesAndBoldOfAFaceShareOneOpenFace) {
  FontFace face = font->get_face();
  Ref<Font> alone = Font::load(face);
  Image plain48 = render(alone, "骨H", 48), outlined20 = render(alone, "骨H", 20, 2);
  // Counted after `alone` has been loaded and drawn, so the face is already open; an equal count
  // at the end shows that the later fonts opened no further one.
  int faces = open_font_face_count();
  // Fonts on the same face, drawn in turns at other sizes, outlines and with emboldening.
  FontFace bold_face = face;
  bold_face.synthetic_bold = true;
  Ref<Font> mixed = Font::load(face), bold = Font::load(bold_face);
  // The order matters: bold, then outlined at 20, then plain at 48. Size, stroke or emboldening
  // left on the shared face by one drawing would show in the next.
  Image bold48 = render(bold, "骨H", 48);
  Image mixed20 = render(mixed, "骨H", 20, 2);
  Image mixed48 = render(mixed, "骨H", 48);
  EXPECT_EQ(differing_pixels(mixed48, plain48), 0);
  EXPECT_EQ(differing_pixels(mixed20, outlined20), 0);
  EXPECT_GT(differing_pixels(bold48, plain48), 20);
  EXPECT_EQ(mixed->get_char_advance(U'H', 48), alone->get_char_advance(U'H', 48));
  EXPECT_EQ(mixed->get_ascent(20), alone->get_ascent(20));
  EXPECT_EQ(open_font_face_count(), faces);
}

TEST_F(TextLayoutTest, OutlineSurroundsTheGlyphAndVisibleGlyphsCut) {
  Image plain = render(font, "H", 48), outlined = render(font, "H", 48, 3);
  auto a = ink_box(plain), b = ink_box(outlined);
  ASSERT_GE(a[2], 0);
  // Left and top move outwards by the outline's 3 px, right and bottom likewise below: a left edge
  // at 12 becomes about 9. One pixel is allowed for smoothing.
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(a[k] - b[k], 3, 1) << k;
  for (int k = 2; k < 4; ++k) EXPECT_NEAR(b[k] - a[k], 3, 1) << k;
  // The outline lies under the fill: the glyph's middle stays white.
  int white = 0, red = 0;
  for (int y = 0; y < outlined.get_height(); ++y)
    for (int x = 0; x < outlined.get_width(); ++x) {
      const uint8_t* p = outlined.pixel_ptr(x, y);
      // Green separates the two colours: fill has all of it, outline almost none. Blended edge
      // pixels fall in neither count.
      if (p[0] > 240 && p[1] > 240) ++white;
      if (p[0] > 240 && p[1] < 20) ++red;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 50);

  // With one visible glyph the ink must end well before the second H, by more than 20 px.
  auto one = ink_box(render(font, "HH", 48, 0, 1)), two = ink_box(render(font, "HH", 48));
  EXPECT_LT(one[2], two[2] - 20);
}

TEST_F(TextLayoutTest, ScaledTextRendersSharpWithFewRasterSizes) {
  auto draw_scaled = [&](RenderDevice& dev, TextLayout& l, float s) {
    dev.begin_frame(colors::kBlack);
    dev.canvas().transform_by(Transform2D::make({4, 4}, 0, {s, s}));
    l.draw(dev.canvas(), {0, 0}, colors::kWhite);
    dev.end_frame();
  };
  auto dev = RenderDevice::create_software(160, 96);
  Ref<Font> f = Font::load(font->get_face());  // a fresh font: its instances are counted here
  TextLayout l;
  l.set_font(f, 20);
  l.set_text("H");
  draw_scaled(*dev, l, 1);
  auto one = ink_box(dev->screenshot());
  draw_scaled(*dev, l, 2);
  auto two = ink_box(dev->screenshot());
  // The +1 turns inclusive bounds into a row count: 15 rows at scale 1 must become 30, give or
  // take 2.
  EXPECT_NEAR(two[3] - two[1] + 1, 2 * (one[3] - one[1] + 1), 2);
  // Rendered at twice the size, not magnified: the same pixels as the font at size 40.
  Image scaled = dev->screenshot();
  TextLayout big;
  big.set_font(f, 40);
  big.set_text("H");
  draw_scaled(*dev, big, 1);
  EXPECT_LE(differing_pixels(scaled, dev->screenshot()), 4);
  // A label growing from nothing and pulsing above full size renders only a few sizes.
  int before = f->get_instance_count();
  for (float s = 0.05f; s < 1.5f; s += 0.01f) draw_scaled(*dev, l, s);
  EXPECT_LE(f->get_instance_count() - before, 2);
}

TEST_F(TextLayoutTest, BoldFaceIsHeavier) {
  Ref<Font> bold = Font::get_system_font("zh_CN", true);
  ASSERT_TRUE(bold->is_valid());
  auto count = [](const Image& img) {
    int n = 0;
    for (int y = 0; y < img.get_height(); ++y)
      for (int x = 0; x < img.get_width(); ++x) n += img.pixel_ptr(x, y)[0];
    return n;
  };
  // Summed brightness stands for the amount of ink: bold must have over a quarter more, so 1000
  // for regular requires more than 1250.
  EXPECT_GT(count(render(bold, "中文", 40)), count(render(font, "中文", 40)) * 5 / 4);
}

TEST_F(TextLayoutTest, ColourEmojiKeepsItsColours) {
  if (!FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  Image img = render(font, "😀", 40);
  int yellow = 0;
  for (int y = 0; y < img.get_height(); ++y)
    for (int x = 0; x < img.get_width(); ++x) {
      const uint8_t* p = img.pixel_ptr(x, y);
      // Emoji drawn as a plain mask in the white text colour would have equal channels, and no
      // pixel would pass both the red and the blue limit.
      if (p[0] > 200 && p[1] > 120 && p[2] < 80) ++yellow;
    }
  EXPECT_GT(yellow, 100);
  auto box = ink_box(img);
  EXPECT_NEAR(box[3] - box[1], 40, 10);  // scaled to the text's size
}

// Emoji drawn on grey at a fractional position, through a font of their own so that glyphs
// rendered with the draw cache on and off do not mix.
Image draw_emoji(const Ref<Font>& f, const std::string& text, int size, float scale = 1) {
  auto dev = RenderDevice::create_software(200, 200);
  dev->begin_frame(Color(0.5f, 0.5f, 0.5f));
  dev->canvas().set_transform(Transform2D::make({0, 0}, 0, {scale, scale}));
  TextLayout l;
  l.set_font(f, size);
  l.set_text(text);
  l.draw(dev->canvas(), {7.4f, 9.6f}, colors::kWhite);
  dev->end_frame();
  return dev->screenshot();
}

// Emoji scaled once to their drawn size look as the emoji font's bitmap scaled at every draw
// (the drawing with the draw cache off): over the inked pixels, on average within 3 of 255 per
// channel and fewer than 1 in 15 off by more than 24 (thin strokes such as the sun's rays differ
// most, and under a fractional scale an edge may move by a pixel).
TEST_F(TextLayoutTest, SizedColourEmojiMatchTheBitmapScaledAtDraw) {
  if (!FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  struct Case {
    const char* text;
    int size;
    // The last case draws size 40 at scale 1.6, thus 64 px on screen.
    float scale;
  } cases[] = {{"😀", 48, 1}, {"🍎", 64, 1}, {"🦊", 80, 1}, {"☀️", 48, 1}, {"🎲", 40, 1.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
    Image shots[2];
    for (int cached = 0; cached < 2; ++cached) {
      set_draw_cache_enabled(cached != 0);
      shots[cached] = draw_emoji(Font::load(font->get_face()), c.text, c.size, c.scale);
    }
    // Put back before the assertions, since a failing ASSERT returns at once and would leave the
    // cache off for later tests.
    set_draw_cache_enabled(true);
    long total = 0;
    int far = 0, inked = 0;
    for (int y = 0; y < shots[0].get_height(); ++y)
      for (int x = 0; x < shots[0].get_width(); ++x) {
        const uint8_t *a = shots[0].pixel_ptr(x, y), *b = shots[1].pixel_ptr(x, y);
        // `m` is the pixel's largest channel difference, for counting outliers; `total` adds up
        // all three channels for the average.
        int m = 0;
        for (int k = 0; k < 3; ++k) {
          const int d = std::abs(int(a[k]) - int(b[k]));
          total += d;
          m = std::max(m, d);
        }
        far += m > 24;
        // The half-grey background is stored as 128 per channel, so a pixel of the uncached shot
        // with another value is ink.
        inked += a[0] != 128 || a[1] != 128 || a[2] != 128;
      }
    // Also keeps the division below from dividing by zero. Size 48 needs more than 576 inked
    // pixels.
    ASSERT_GT(inked, c.size * c.size / 4);
    // With 1000 inked pixels the differences may total 9000, and at most 65 pixels may be far off.
    EXPECT_LE(double(total) / (3.0 * inked), 3.0);
    EXPECT_LT(far, inked / 15);
  }
}

// The drawn sizes of emoji fill a bounded atlas; when it is full every size starts again, and
// text laid out before (its pages freed by a later clear) still draws the same picture.
TEST_F(TextLayoutTest, ColourEmojiAtlasStaysBoundedAndTextSurvivesItsClears) {
  if (!FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  Ref<Font> f = Font::load(font->get_face());
  auto dev = RenderDevice::create_software(200, 200);
  TextLayout kept;
  kept.set_font(f, 40);
  kept.set_text("🍎");
  auto shot_kept = [&] {
    dev->begin_frame(colors::kBlack);
    kept.draw(dev->canvas(), {8, 8}, colors::kWhite);
    dev->end_frame();
    return dev->screenshot();
  };
  const Image before = shot_kept();
  const uint64_t generation = f->get_glyph_generation();
  // New sizes are drawn until the generation has moved on twice, since the pages `kept` was laid
  // out with may outlive the first clear. At most 76 sizes are tried.
  for (int size = 100; size <= 400 && f->get_glyph_generation() < generation + 2; size += 4) {
    f->get_instance(size).rasterize(U'🍎');
    // Checked after each size, so the bound must hold right when the atlas starts again too.
    EXPECT_LE(f->emoji_atlas().get_page_count(), Font::kEmojiAtlasPages);
  }
  // Shows that the loop ended because of the clears, not because it ran out of sizes.
  ASSERT_GE(f->get_glyph_generation(), generation + 2);
  EXPECT_EQ(differing_pixels(shot_kept(), before), 0);
  // With no page left, the next drawing of `kept` has to make its glyph anew and still match.
  f->clear_emoji_glyphs();
  EXPECT_EQ(f->emoji_atlas().get_page_count(), 0);
  EXPECT_EQ(differing_pixels(shot_kept(), before), 0);
}

// The emoji font's own bitmaps are kept only up to a few megabytes, and can be let go.
TEST_F(TextLayoutTest, EmojiSourceBitmapsAreBoundedAndClearable) {
  if (!FontLocator::locate_emoji()) GTEST_SKIP() << "no colour emoji font";
  Ref<Font> f = Font::load(font->get_face());
  size_t most = 0;
  for (char32_t cp = 0x1F600; cp < 0x1F650; ++cp) {
    f->get_instance(30).rasterize(cp);
    // The peak is kept, not the final value, because letting bitmaps go could hide that the limit
    // had been passed earlier.
    most = std::max(most, Font::emoji_source_bytes());
  }
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, size_t(4) << 20);
  Font::clear_emoji_sources();
  EXPECT_EQ(Font::emoji_source_bytes(), 0u);
  // Sizes already drawn do not need them; new sizes decode the bitmap again.
  EXPECT_NE(f->get_instance(30).rasterize(U'😀').texture, nullptr);
  // Size 31 hasn't been drawn before, so it needs the source bitmap again, which the byte count
  // below confirms.
  EXPECT_NE(f->get_instance(31).rasterize(U'😀').texture, nullptr);
  EXPECT_GT(Font::emoji_source_bytes(), 0u);
}

TEST(FontLocatorTest, FallbackFileIsUsedWithoutFontconfig) {
  auto system = FontLocator::locate("zh_CN");
  if (!system) GTEST_SKIP() << "Noto Sans CJK is not installed";
  FontLocator::set_use_fontconfig(false);
  // With fontconfig off and no fallback there is nowhere to find a font, so the lookup must fail
  // and log it.
  FontLocator::set_fallback(std::nullopt);
  {
    LogCapture log;
    EXPECT_FALSE(FontLocator::locate("zh_CN").has_value());
    EXPECT_TRUE(log.contains("No font found"));
  }
  FontLocator::set_fallback(*system);
  auto regular = FontLocator::locate("zh_HK");
  // The fallback names a single file, so bold can't come from a separate one and is marked for
  // emboldening instead.
  auto bold = FontLocator::locate("zh_CN", true);
  // Both settings are restored before the ASSERT, which could otherwise leave them changed for
  // later tests.
  FontLocator::set_use_fontconfig(true);
  FontLocator::set_fallback(std::nullopt);
  ASSERT_TRUE(regular && bold);
  EXPECT_EQ(regular->path, system->path);
  EXPECT_FALSE(regular->synthetic_bold);
  EXPECT_TRUE(bold->synthetic_bold);
  // With fontconfig back on, the lookup must give the first answer again, not one remembered from
  // the fallback.
  EXPECT_EQ(FontLocator::locate("zh_CN"), system);
}

TEST(FontTest, MissingFontFileLogsAndDrawsNothing) {
  LogCapture log;
  Ref<Font> f = Font::load(FontFace{"/nonexistent/font.ttc", 0});
  EXPECT_FALSE(f->is_valid());
  EXPECT_TRUE(log.contains("Failed to open font"));
  TextLayout l;
  l.set_font(f, 20);
  l.set_text("abc");
  EXPECT_EQ(l.get_size(), Vector2(0, 0));
  auto dev = RenderDevice::create_software(16, 16);
  dev->begin_frame();
  l.draw(dev->canvas(), {0, 0}, colors::kWhite);
  // Drawing straight through the canvas, without a layout, must cope with the invalid font as
  // well.
  dev->canvas().draw_string(f, {0, 10}, "abc", 20, colors::kWhite);
  dev->end_frame();
  EXPECT_EQ(dev->stats().triangles, 0);
}

TEST(GlyphAtlasTest, ASmallFirstPageThenLargeOnesAndNothingMoves) {
  GlyphAtlas atlas(1024, 256);
  Image glyph(100, 100, colors::kWhite);
  // Texture and rect are recorded as handed out, to be checked once more glyphs have been added.
  std::vector<std::pair<Texture*, Rect2>> placed;
  for (int i = 0; i < 8; ++i) {
    Texture* t = nullptr;
    Rect2 uv;
    ASSERT_TRUE(atlas.add(glyph, t, uv));
    placed.emplace_back(t, uv);
  }
  ASSERT_EQ(atlas.get_page_count(), 2);
  EXPECT_EQ(atlas.get_page(0)->get_width(), 256);  // four glyphs of 100 px, with padding
  EXPECT_EQ(atlas.get_page(1)->get_width(), 1024);
  // Two padded glyphs fit across 256 px and two down, so the first four fill the small page and
  // the fifth opens the large one.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(placed[size_t(i)].first, atlas.get_page(i < 4 ? 0 : 1));
  // The rects are fractions of the page's size. One pixel of padding puts the first glyph at
  // 1/256, and the same place on the large page is 1/1024.
  EXPECT_EQ(placed[0].second, Rect2(1 / 256.0f, 1 / 256.0f, 100 / 256.0f, 100 / 256.0f));
  EXPECT_EQ(placed[4].second, Rect2(1 / 1024.0f, 1 / 1024.0f, 100 / 1024.0f, 100 / 1024.0f));
  // A bitmap larger than a page gets a page of its own size.
  Texture* t = nullptr;
  Rect2 uv;
  ASSERT_TRUE(atlas.add(Image(1500, 20, colors::kWhite), t, uv));
  // 1500 px exceeds the usual 1024, and the page made for it is 2048 wide.
  EXPECT_EQ(t->get_width(), 2048);
  // The first glyph covers pixels 1 to 100 of its page, so (50, 50) must still be white through
  // the pointer saved at the start.
  EXPECT_EQ(placed[0].first->get_image().get_pixel(50, 50), colors::kWhite);
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    // Some literals below are split after a hex escape because a following "a" or "b" would be
    // read as another hex digit.
    std::string in;
    std::u32string out;
  } cases[] = {
      {"a\xe4\xb8\xad", U"a中"},
      {"\xff"
       "a",
       U"\uFFFDa"},
      {"\xe4\xb8", U"\uFFFD"},  // cut short
      {"\xc0\xaf"
       "b",
       U"\uFFFD"
       "b"},                        // overlong
      {"\xed\xa0\x80", U"\uFFFD"},  // surrogate
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
  };
  for (const Case& c : cases) {
    std::u32string out;
    // A malformed sequence here yields one replacement character, not one per byte: both the two
    // bytes c0 af and the three bytes ed a0 80 give a single U+FFFD.
    utf8_decode(c.in, out);
    EXPECT_EQ(out, c.out);
    std::string back;
    // The round trip starts from the expected code points, since malformed input bytes can't be
    // recovered once replaced.
    for (char32_t cp : c.out) utf8_append(cp, back);
    std::u32string again;
    utf8_decode(back, again);
    EXPECT_EQ(again, c.out);
  }
}

}  // namespace
}  // namespace engine
