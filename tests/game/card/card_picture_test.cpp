// Card faces composed once at the size they show must look as the layers drawn one by one do:
// a table of the shipped skins' cards at the solitaires' scales, drawn with the caches on and
// off and compared. Faces of the same card and size share one picture, and a face whose size
// animates keeps its picture until the size holds still.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/render/draw_cache.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_drawer.h"
#include "game/card/card.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "support/app_test.h"
#include "support/image_compare.h"

namespace app {
namespace {

class CardPictureTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return true; }
  void TearDown() override {
    engine::set_draw_cache_enabled(true);
    AppTest::TearDown();
  }
  // 52 faces up and the backs, large, at the three solitaires' scales; some greyed out, some
  // with the hint mark.
  std::vector<Card*> lay_table() {
    auto table = std::make_unique<engine::Control>("Table");
    std::vector<Card*> cards;
    const float scales[] = {0.32f, 0.4f, 0.5f};
    for (int i = 0; i < 60; ++i) {
      auto c = Card::from_value(i < 52 ? i + 1 : -(i - 51));
      c->large = true;
      c->color_override_from = int(c->suit) - 1;
      c->color_override_to = int(c->suit) % 2 == 1 ? 2 : 0;
      const float s = scales[i % 3];
      c->set_scale({s, s});
      c->set_position({float(10 + (i % 10) * 70), float(40 + (i / 10) * 200)});
      c->set_disabled(i % 7 == 3);
      c->set_highlight(i % 5 == 2);
      cards.push_back(table->add_child(std::move(c)));
    }
    root()->add_child(std::move(table));
    frames(2);
    return cards;
  }
  engine::Image capture(bool cached) {
    engine::set_draw_cache_enabled(cached);
    driver->drawer().invalidate_all();
    frames(1);
    return driver->drawer().capture();
  }
};

TEST_F(CardPictureTest, ComposedFacesLookLikeTheirLayers) {
  SkinManager* skins = SkinManager::instance();
  ASSERT_NE(skins, nullptr);
  const auto list = skins->get_skins_by_type(":CARD");
  ASSERT_GE(list.size(), 2u);
  for (const auto& skin : list) {
    SCOPED_TRACE(skin->name);
    SkinSelectionManager::instance()->set_skin(":CARD", "", skin);
    std::vector<Card*> cards = lay_table();
    const engine::Image on = capture(true);
    const engine::Image off = capture(false);
    ASSERT_EQ(on.get_size(), off.get_size());
    const testsupport::Difference d = testsupport::compare(off, on);
    // Layers rasterised at the shown size instead of scaled down: edges may take another share
    // of coverage, nothing else may change.
    EXPECT_LT(d.inside, 0.0005) << "beside edges " << d.edges << ", mean " << d.mean;
    EXPECT_LT(d.edges, 0.02) << "away from edges " << d.inside << ", mean " << d.mean;
    EXPECT_LT(d.mean, 1.5);
    std::printf("%s: mean %.3f, beside edges %.4f%%, elsewhere %.4f%%\n", skin->name.c_str(),
                d.mean, d.edges * 100, d.inside * 100);
    engine::set_draw_cache_enabled(true);
    for (int i = root()->get_child_count(); i-- > 0;)
      if (root()->get_child(i)->get_name() == "Table") root()->get_child(i)->queue_free();
    frames(1);
  }
}

// The body colour is part of a face's picture: after a palette change the faces show the new
// body (no picture of the old colour stays), as the uncached drawing does.
TEST_F(CardPictureTest, APaletteChangeRecomposesTheBody) {
  std::vector<Card*> cards = lay_table();
  const engine::Image before = capture(true);
  const engine::Texture* old_picture = cards[0]->get_front()->get_picture().get();
  ASSERT_NE(old_picture, nullptr);
  PaletteManager::instance()->set_background_color(engine::Color::from_rgba8(0xf0, 0xf0, 0xe0));
  frames(1);
  const engine::Image on = capture(true);
  const engine::Image off = capture(false);
  EXPECT_NE(cards[0]->get_front()->get_picture().get(), old_picture);
  const testsupport::Difference changed = testsupport::compare(before, on);
  EXPECT_GT(changed.inside, 0.05) << "the bodies kept their old colour";
  const testsupport::Difference d = testsupport::compare(off, on);
  EXPECT_LT(d.inside, 0.0005) << "beside edges " << d.edges << ", mean " << d.mean;
  EXPECT_LT(d.edges, 0.02);
}

// A greyed-out face gets the grey in a picture of its own: greying the whole table out looks as
// the tinted layers do, and enabling it again gives back exactly the first picture.
TEST_F(CardPictureTest, GreyingOutAndBackKeepsThePictures) {
  std::vector<Card*> cards = lay_table();
  for (Card* c : cards) c->set_disabled(false);
  frames(1);
  const engine::Image enabled = capture(true);
  for (Card* c : cards) c->set_disabled(true);
  frames(1);
  const engine::Image grey = capture(true);
  const testsupport::Difference d = testsupport::compare(capture(false), grey);
  EXPECT_LT(d.inside, 0.0005) << "beside edges " << d.edges << ", mean " << d.mean;
  EXPECT_LT(d.edges, 0.02);
  EXPECT_GT(testsupport::compare(enabled, grey).inside, 0.01) << "nothing greyed out";
  for (Card* c : cards) c->set_disabled(false);
  frames(1);
  EXPECT_EQ(testsupport::compare(enabled, capture(true)).mean, 0);
}

TEST_F(CardPictureTest, SameFacesShareAPictureAndAnimatedSizesWait) {
  auto table = std::make_unique<engine::Control>("Table");
  Card* a = table->add_child(Card::from_value(5));
  Card* b = table->add_child(Card::from_value(5));
  b->set_position({300, 0});
  for (Card* c : {a, b}) c->set_scale({0.32f, 0.32f});
  root()->add_child(std::move(table));
  frames(2);
  const auto& first = a->get_front()->get_picture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, b->get_front()->get_picture());
  // The face's pixels and a pixel each side for the outer half of the body's edge.
  EXPECT_EQ(first->get_width(), 66);
  EXPECT_EQ(first->get_height(), 98);
  const engine::Texture* small = first.get();
  // Growing frame by frame: the small picture is stretched meanwhile.
  for (float s : {0.34f, 0.36f, 0.38f}) {
    a->set_scale({s, s});
    frames(1);
    EXPECT_EQ(a->get_front()->get_picture().get(), small);
  }
  a->set_scale({0.4f, 0.4f});
  frames(3);
  ASSERT_NE(a->get_front()->get_picture(), nullptr);
  EXPECT_EQ(a->get_front()->get_picture()->get_width(), 82);
  // Back to the first size: the shared small picture again.
  a->set_scale({0.32f, 0.32f});
  frames(1);
  EXPECT_EQ(a->get_front()->get_picture().get(), small);
}

}  // namespace
}  // namespace app
