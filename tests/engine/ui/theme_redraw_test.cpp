// A colour edit of the shared theme redraws the controls that read the edited look and no
// other, and the frame after it is, to the bit, the one drawn with no picture kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/theme.h"
#include "tests/engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

// The share of pixels that differ by more than a rounding.
double share_differing(const Image& a, const Image& b) {
  if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return 1;
  int differ = 0;
  for (int y = 0; y < a.get_height(); ++y)
    for (int x = 0; x < a.get_width(); ++x) {
      const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      const float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      differ += d > 2.5f / 255;
    }
  return double(differ) / std::max(1, a.get_width() * a.get_height());
}

class ThemeRedrawTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped()) return;
    // Frames stay open, so what each one drew is read before it is shown.
    drawer.set_present(false);
    Theme::set_default(Theme::make_default());
    shared = std::dynamic_pointer_cast<StyleBoxFlat>(
        Theme::get_default()->get_stylebox_ref("normal", "Button"));
    ASSERT_NE(shared, nullptr);
    // A backdrop of its own colour, which reads nothing of the theme.
    back = add<Panel>(root(), "back");
    own = make_ref<StyleBoxFlat>();
    own->set_bg_color(Color(0.3f, 0.3f, 0.35f));
    back->add_theme_stylebox_override("panel", own);
    back->set_rect({0, 0, 720, 1280});
    button = add<Button>(root(), "button", "Play");
    button->set_rect({40, 200, 300, 120});
    label = add<Label>(root(), "label", "Text");
    label->set_rect({40, 400, 300, 80});
    // A panel drawing the theme's own box through an override: edited in place with it.
    sharing = add<Panel>(root(), "sharing");
    sharing->add_theme_stylebox_override("panel", shared);
    sharing->set_rect({400, 200, 280, 280});
    frame();
    drawer.draw();
  }
  void TearDown() override { Theme::set_default(Theme::make_default()); }

  Ref<StyleBoxFlat> shared;
  Ref<StyleBoxFlat> own;  // the backdrop's
  Panel* back = nullptr;
  Button* button = nullptr;
  Label* label = nullptr;
  Panel* sharing = nullptr;
};

TEST_P(ThemeRedrawTest, AColourEditRedrawsWhatShowsItAndTheFrameIsTheUncachedOne) {
  Theme& theme = *Theme::get_default();
  struct Case {
    const char* what;
    std::function<void()> edit;
    bool button, label, sharing, back;  // redrawn
  } cases[] = {
      {"nothing", [] {}, false, false, false, false},
      {"the buttons' box recoloured in place",
       [&] {
         shared->set_bg_color(Color(0.9f, 0.2f, 0.1f));
         theme.emit_colors_changed(Theme::look_bit(shared.get()));
       },
       true, false, true, false},
      {"a label colour", [&] { theme.set_color("font_color", "Label", Color(0.1f, 0.9f, 0.3f)); },
       false, true, false, false},
      {"the same label colour",
       [&] { theme.set_color("font_color", "Label", Color(0.1f, 0.9f, 0.3f)); }, false, false,
       false, false},
      // A colour the theme did not have may take over from a base kind's or from black.
      {"a new colour", [&] { theme.set_color("font_color", "Panel", Color(1, 1, 0)); }, true, true,
       true, true},
      {"an edit it does not name", [&] { theme.emit_colors_changed(); }, true, true, true, true},
  };
  for (const Case& c : cases) {
    const uint64_t b = button->get_draw_version(), l = label->get_draw_version(),
                   s = sharing->get_draw_version(), k = back->get_draw_version();
    const uint64_t version = theme.get_version();
    c.edit();
    // Its box's look bit may be one an edited look shares (bits stand for addresses).
    const bool back_shares =
        (theme.get_look_changes_since(version) & Theme::look_bit(own.get())) != 0;
    frame();
    // Looks share bits, so a control may be redrawn with another; the ones that show the
    // edit always are, and the backdrop, reading no look, only when every control is.
    if (c.button) {
      EXPECT_GT(button->get_draw_version(), b) << c.what;
    }
    if (c.label) {
      EXPECT_GT(label->get_draw_version(), l) << c.what;
    }
    if (c.sharing) {
      EXPECT_GT(sharing->get_draw_version(), s) << c.what;
    }
    EXPECT_EQ(back->get_draw_version() > k, c.back || back_shares) << c.what;
    if (!c.label && !c.button && !c.sharing) {
      EXPECT_EQ(label->get_draw_version(), l) << c.what;
      EXPECT_EQ(button->get_draw_version(), b) << c.what;
    }
    // Against a frame drawn from nothing: every picture the drawer keeps dropped.
    const Image cached = dev()->screenshot();
    mark_canvas_dirty_all();
    const Image fresh = drawer.capture();
    if (!gl) {
      EXPECT_TRUE(cached.data() == fresh.data()) << c.what;
    } else {
      // A picture and the screen break ties at half a pixel differently: edges may differ,
      // a stale control differs over all of it.
      EXPECT_LT(share_differing(cached, fresh), 0.005) << c.what;
    }
    drawer.draw();
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ThemeRedrawTest, ALL_RENDERERS);

}  // namespace
}  // namespace engine::testing
