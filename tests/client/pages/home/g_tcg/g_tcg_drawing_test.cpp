// How the card-pull page is drawn: the cards' pictures are read ahead on a worker as it opens,
// and a popping card, opaque inside, hides what lies under it. Every frame of a draw must be, to
// the bit, the frame drawn whole with every item.
#include <gtest/gtest.h>

#include "engine/io/paths.h"
#include "engine/os/worker_pool.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_drawer.h"
#include "g_tcg_fixture.h"

namespace app::tcg_test {
namespace {

// SDL's software renderer, as the other whole-app comparisons: on GL, a picture kept of the
// screen (a texture target) and the screen round some of the page's half-pixel edges apart.
class GTcgDrawingTest : public GTcgTest {
 protected:
  bool draw_frames() const override { return true; }
  void read_ahead() {
    engine::WorkerPool::shared().wait_idle();
    frames(1);  // the pictures handed over on the main loop
  }
  // The frame just drawn against the same frame drawn whole with every item.
  void check(const char* what, int card) {
    engine::CanvasDrawer& drawer = driver->drawer();
    const engine::Image drawn = driver->device()->screenshot();
    drawer.set_occlusion_enabled(false);
    drawer.invalidate_all();
    const engine::Image whole = drawer.capture();
    drawer.set_occlusion_enabled(true);
    EXPECT_TRUE(drawn.data() == whole.data()) << what << ", card " << card;
  }
};

TEST_F(GTcgDrawingTest, CardPicturesAreReadAheadAndMeasured) {
  read_ahead();
  for (const engine::Ref<Tcg>& card : tcg->get_cards()) {
    const engine::Ref<engine::Texture> t =
        engine::TextureCache::get(engine::globalize_path(card->texture));
    ASSERT_TRUE(t) << card->texture;
    EXPECT_FALSE(t->is_deferred()) << card->texture;
    EXPECT_GT(t->get_opaque_rect().w, 0) << card->texture;
  }
  // A display claims only a rect inside itself, and nothing without a picture.
  set_pulls(1);
  page->draw(0);
  seconds(1.5);
  TcgDisplay* shown = page->popping_display();
  ASSERT_NE(shown, nullptr);
  engine::Rect2 rect;
  ASSERT_TRUE(shown->get_opaque_rect(rect));
  const engine::Rect2 own({}, shown->get_size());
  EXPECT_EQ(own.intersection(rect), rect);
  EXPECT_GT(rect.size.x * rect.size.y, 0.5f * own.size.x * own.size.y);
  shown->set_tcg(nullptr);
  EXPECT_FALSE(shown->get_opaque_rect(rect));
}

TEST_F(GTcgDrawingTest, EveryFrameOfATenCardDrawIsTheWholeFrame) {
  read_ahead();
  set_pulls(10);
  page->draw(1);
  for (int card = 0; card < 10; ++card) {
    // The pop, checked now and then: a check draws whole, and the kept pictures need a few
    // frames to come back.
    for (int f = 1; f <= 30; ++f) {
      frames(1);
      if (f % 7 == 0) check("pop", card);
    }
    tap_mask();
    check("landing", card);
  }
  tap_mask();
  check("the draw layer hidden", 10);
}

}  // namespace
}  // namespace app::tcg_test
