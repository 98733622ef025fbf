// The colour picker: HSV and RGB values survive mode switches without drift, typed numbers and
// hex texts set the colour (and only user changes are sent), bad input restores what shows.
#include "engine/ui/color_picker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

// The tests compare what the picker shows (sliders, fields, hex text) with what it sends. The list
// of sent colours grows through a test unless it is cleared, so the counts include earlier
// changes.
class ColorPickerTest : public UiTest {
 protected:
  void SetUp() override {
    picker = make<ColorPicker>();
    picker->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
    picker->color_changed.connect([this](const Color& c) { sent.push_back(c); });
    frame();
  }
  // Types into a field as a person does: focus, select all, text, Enter.
  void type(LineEdit* field, const std::string& text) {
    // Selecting all before typing makes the new text replace the old one instead of being added to
    // it.
    field->grab_focus();
    field->select_all();
    inject.text(text);
    inject.key_tap("Return");
    frame();
  }
  void tap_button(Button* b) { tap(b->get_screen_rect().get_center()); }
  std::vector<long> shown() {
    std::vector<long> out;
    // Rounded to whole steps, so a drift of less than half a step does not show in these
    // comparisons.
    for (HSlider* s : picker->get_sliders()) out.push_back(std::lround(s->get_value()));
    return out;
  }
  std::vector<std::string> fields() {
    std::vector<std::string> out;
    for (LineEdit* f : picker->get_value_fields()) out.push_back(f->get_text());
    return out;
  }
  // The mode comes first, because the same three sliders carry both sets of channels: in RGB mode
  // the first value would be written as red, not as hue.
  void set_hsv(long h, long s, long v) {
    picker->set_mode(ColorPicker::Mode::kHsv);
    const long hsv[] = {h, s, v};
    for (int i = 0; i < 3; ++i) picker->get_sliders()[size_t(i)]->set_value(double(hsv[i]));
  }
  ColorPicker* picker = nullptr;
  std::vector<Color> sent;
};

TEST_F(ColorPickerTest, HsvSurvivesTripsThroughRgb) {
  // Greys, black and white have no hue of their own; the bounds of every slider.
  const long cases[][3] = {{200, 60, 70}, {0, 0, 0},     {359, 100, 100}, {120, 0, 50},
                           {45, 100, 0},  {300, 1, 1},   {17, 99, 3},     {240, 50, 100},
                           {1, 100, 100}, {180, 33, 66}, {358, 2, 98}};
  for (const auto& c : cases) {
    set_hsv(c[0], c[1], c[2]);
    // Going round five times lets a small rounding loss add up until it shows. For {120, 0, 50}
    // the RGB values are equal and say nothing of the hue, so 120 comes back only if the picker
    // remembers it.
    for (int trip = 0; trip < 5; ++trip) {
      picker->set_mode(ColorPicker::Mode::kRgb);
      picker->set_mode(ColorPicker::Mode::kHsv);
    }
    EXPECT_EQ(shown(), (std::vector<long>{c[0], c[1], c[2]})) << c[0] << "," << c[1] << "," << c[2];
  }
}

TEST_F(ColorPickerTest, HsvOfAWrittenColourIsWithinOneStep) {
  // A colour written by its owner (a palette's) is read back into HSV from the colour alone.
  for (long h = 0; h < 360; h += 7)
    for (long s = 5; s <= 100; s += 19)
      for (long v = 5; v <= 100; v += 19) {
        set_hsv(h, s, v);
        const Color c = picker->get_color();
        // Another colour in between makes the next write a real change, so the HSV values left
        // from the sliders cannot answer for it.
        picker->set_color({0.5f, 0.2f, 0.9f});
        picker->set_color(c);
        const std::vector<long> got = shown();
        const long want[] = {h, s, v};
        for (int i = 0; i < 3; ++i) {
          long d = std::labs(got[size_t(i)] - want[i]);
          // With 0 wanted and 359 read, the plain distance is 359, but round the circle it is 360
          // - 359 = 1.
          if (i == 0) d = std::min(d, 360 - d);  // the hue wraps
          EXPECT_LE(d, 1) << h << "," << s << "," << v << " channel " << i;
        }
      }
}

TEST_F(ColorPickerTest, RgbSurvivesTripsThroughHsv) {
  // Whole HSV steps cannot hold each of these: {230, 103, 163} rounds to 332, 55, 90, which gives
  // a blue of about 162. The exact values must therefore survive beside the sliders.
  const long cases[][3] = {{0, 0, 0}, {255, 255, 255}, {1, 2, 3}, {230, 103, 163}, {23, 23, 23}};
  for (const auto& c : cases) {
    picker->set_mode(ColorPicker::Mode::kRgb);
    for (int i = 0; i < 3; ++i) type(picker->get_value_fields()[size_t(i)], std::to_string(c[i]));
    for (int trip = 0; trip < 5; ++trip) {
      tap_button(picker->get_hsv_button());
      tap_button(picker->get_rgb_button());
    }
    EXPECT_EQ(shown(), (std::vector<long>{c[0], c[1], c[2]}));
    EXPECT_EQ(picker->get_color().r8(), c[0]);
    EXPECT_EQ(picker->get_color().b8(), c[2]);
  }
}

TEST_F(ColorPickerTest, ModeButtonsSwitchRangesAndNames) {
  tap_button(picker->get_hsv_button());
  EXPECT_EQ(picker->get_mode(), ColorPicker::Mode::kHsv);
  // The hue ends at 359 because 360 would be the same colour as 0.
  EXPECT_EQ(picker->get_sliders()[0]->get_max(), 359);
  EXPECT_EQ(picker->get_sliders()[1]->get_max(), 100);
  EXPECT_EQ(picker->get_channel_labels()[0]->get_text(), "H");
  tap_button(picker->get_rgb_button());
  EXPECT_EQ(picker->get_sliders()[2]->get_max(), 255);
  EXPECT_EQ(picker->get_channel_labels()[2]->get_text(), "B");
  EXPECT_TRUE(sent.empty()) << "a mode switch is no colour change";
}

TEST_F(ColorPickerTest, OnlyUserChangesAreSent) {
  picker->set_color(Color::from_rgba8(10, 20, 30));
  EXPECT_TRUE(sent.empty());
  // A colour set by code is not sent, yet the fields and the hex text must follow it: 10, 20, 30
  // is 0a, 14, 1e.
  EXPECT_EQ(fields(), (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(picker->get_hex_edit()->get_text(), "0a141e");
  picker->get_sliders()[1]->set_value(200);  // as a drag does
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].g8(), 200);
  EXPECT_EQ(fields()[1], "200");
  type(picker->get_value_fields()[0], "300");  // clamped
  // The typed 300 is cut to 255 before it is sent, so listeners never see the raw number.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].r8(), 255);
  EXPECT_FALSE(picker->get_value_fields()[0]->has_focus()) << "submitting releases the focus";
  type(picker->get_value_fields()[0], "abc");
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(fields()[0], "255") << "a non-number shows the value again";
}

TEST_F(ColorPickerTest, HexFieldTakesSixDigitsWithOrWithoutHash) {
  struct Case {
    const char* text;
    bool taken;
  };
  const Case cases[] = {{"1a2B3c", true}, {"#FF8000", true}, {"#123", false},  {"12345g", false},
                        {"", false},      {"#", false},      {"00ff00", true}, {"xyz", false}};
  for (const Case& c : cases) {
    // Each case starts from the same grey: 0.5 * 255 = 127.5 rounds to 128, hex 80, so a refused
    // text must give way to "808080" again.
    picker->set_color({0.5f, 0.5f, 0.5f});
    sent.clear();
    type(picker->get_hex_edit(), c.text);
    EXPECT_EQ(sent.size(), c.taken ? 1u : 0u) << c.text;
    EXPECT_FALSE(picker->get_hex_edit()->has_focus()) << c.text;
    if (c.taken) {
      std::string want = c.text[0] == '#' ? c.text + 1 : c.text;
      // The cast is needed because tolower is undefined for negative values, which a plain char
      // can hold.
      for (char& ch : want) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(picker->get_hex_edit()->get_text(), want);
      // The first character of to_html() is dropped, as the wanted text has no hash.
      EXPECT_EQ(picker->get_color().to_html().substr(1), want);
    } else {
      EXPECT_EQ(picker->get_hex_edit()->get_text(), "808080") << c.text;
    }
  }
  EXPECT_GE(picker->get_hex_edit()->get_combined_minimum_size().y, 64);
  EXPECT_EQ(picker->get_hex_edit()->get_placeholder(), "Hex");
}

}  // namespace
}  // namespace engine::ui_test
