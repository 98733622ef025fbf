/*
 * Opens the card-pull page in the whole app and drives it by taps on its buttons and draw mask, by
 * direct calls where a test needs them, and by running frames or seconds in between. A draw spends
 * pulls in the TcgManager, pops one card at a time on the draw layer, and moves each to the grid
 * on a tap; one more tap closes the layer. The buy panel tests move coins and pulls between the
 * two managers. Each test sets its pulls first with set_pulls, which also emits the signal and
 * runs a frame.
 */
#include "client/pages/home/g_tcg/g_tcg_page.h"

#include <gtest/gtest.h>

#include <map>

#include "g_tcg_fixture.h"

namespace app::tcg_test {
namespace {

using engine::Vector2;

class GTcgPageTest : public GTcgTest {
 protected:
  // Null when the child is not a TcgDisplay.
  TcgDisplay* grid_display(int i) {
    return dynamic_cast<TcgDisplay*>(page->_draw_grid->get_child(i));
  }
};

TEST_F(GTcgPageTest, StaysConfiguringWithThePauseToggleOff) {
  EXPECT_EQ(page->_game->state(), Game::State::CONFIGURING);
  EXPECT_FALSE(page->_draw_layer->is_visible());
}

TEST_F(GTcgPageTest, OneCardPopsThenSitsAtHalfSizeInOneColumn) {
  set_pulls(1);
  ASSERT_FALSE(page->_draw_s_button->is_disabled());
  EXPECT_TRUE(page->_draw_l_button->is_disabled());
  tap(page->_draw_s_button);
  EXPECT_TRUE(page->_draw_layer->is_visible());
  // The pull is spent as the draw begins, before the card has finished popping.
  EXPECT_EQ(tcg->count, 0);
  TcgDisplay* popping = page->popping_display();
  ASSERT_NE(popping, nullptr);
  // The extra 0.2 s lets the tween reach its end before the exact size is compared.
  seconds(GTcg::TWEEN_DURATION + 0.2);
  // Grown to its full size, still centred on the screen.
  EXPECT_EQ(popping->get_size(), GTcg::POP_SIZE);
  EXPECT_EQ(popping->get_rect().get_center(), page->_draw_layer->get_size() / 2);

  tap_mask();
  ASSERT_EQ(page->_draw_grid->get_child_count(), 1);
  // The popping node itself moves into the grid; it is not replaced by a second display.
  EXPECT_EQ(grid_display(0), popping);
  EXPECT_EQ(page->_draw_grid->get_columns(), 1);
  // Half size comes from the grid's scale alone, so the card's own width below is still the full
  // POP_SIZE.
  EXPECT_EQ(page->_draw_grid->get_scale(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(popping->get_size().x, GTcg::POP_SIZE.x);

  // The closing tap hides the layer and frees the card.
  tap_mask();
  EXPECT_FALSE(page->_draw_layer->is_visible());
  EXPECT_EQ(page->_draw_grid->get_child_count(), 0);
  EXPECT_FALSE(page->is_drawing());
}

TEST_F(GTcgPageTest, TenCardsFillRowsOfFourAndSpendEveryPull) {
  set_pulls(10);
  EXPECT_FALSE(page->_draw_s_button->is_disabled());
  EXPECT_FALSE(page->_draw_l_button->is_disabled());
  tap(page->_draw_l_button);
  EXPECT_TRUE(page->_draw_s_button->is_disabled());
  EXPECT_TRUE(page->_draw_l_button->is_disabled());
  // Each tap cuts one pop short and lands its card. The tenth leaves the layer open, so closing it
  // takes the tap at the end.
  for (int i = 0; i < 10; ++i) {
    frames(3);
    tap_mask();
  }
  // The grid needs frames to lay out its children before their positions mean anything.
  frames(2);
  ASSERT_EQ(page->_draw_grid->get_child_count(), 10);
  EXPECT_EQ(page->_draw_grid->get_columns(), 4);
  EXPECT_EQ(page->_draw_grid->get_scale(), Vector2(1, 1));
  // Card 5 starts the second row under card 1; card 9 the third.
  const Vector2 first = grid_display(0)->get_position();
  // With four columns, index 4 is row 1, column 0, and index 8 is row 2, column 0.
  EXPECT_EQ(grid_display(4)->get_position().x, first.x);
  EXPECT_GT(grid_display(4)->get_position().y, first.y);
  EXPECT_GT(grid_display(8)->get_position().y, grid_display(4)->get_position().y);
  EXPECT_GT(grid_display(3)->get_position().x, grid_display(2)->get_position().x);
  EXPECT_EQ(grid_display(3)->get_position().y, first.y);
  // Square once the grid has laid them out.
  EXPECT_EQ(grid_display(0)->get_size().x, grid_display(0)->get_size().y);

  // Every drawn card is stored.
  std::map<int64_t, int64_t> drawn;
  // One draw may hold the same card twice, so copies are tallied by id. The tallies can equal the
  // stored counts because this fixture starts without a collection.
  for (int i = 0; i < 10; ++i) ++drawn[grid_display(i)->get_tcg()->id];
  for (const auto& [id, n] : drawn) EXPECT_EQ(tcg->get_acquired_count(id), n) << id;
  tap_mask();
  EXPECT_FALSE(page->_draw_layer->is_visible());
}

TEST_F(GTcgPageTest, ATapMidPopEndsThePopAndGridsTheCard) {
  set_pulls(1);
  page->draw(0);
  frames(6);
  TcgDisplay* popping = page->popping_display();
  ASSERT_NE(popping, nullptr);
  // Holding a reference keeps the tween alive, so it can still be asked after the tap has ended
  // it.
  engine::Ref<engine::Tween> tween = page->pop_tween();
  ASSERT_TRUE(tween && tween->is_running());
  EXPECT_LT(popping->get_size().x, GTcg::POP_SIZE.x);
  tap_mask();
  EXPECT_FALSE(tween->is_running());
  EXPECT_EQ(popping->get_parent(), page->_draw_grid);
  const Vector2 settled = popping->get_size();
  // A tween that went on running would change the size during these frames.
  frames(60);
  EXPECT_EQ(popping->get_size(), settled);
}

TEST_F(GTcgPageTest, DisplaysReadTheIdAndANewCardsCount) {
  const engine::Ref<Tcg>* seven = nullptr;
  for (const engine::Ref<Tcg>& c : tcg->get_cards())
    if (c->id == 7) seven = &c;
  ASSERT_NE(seven, nullptr);
  auto* display = page->add_new_child<TcgDisplay>(*seven);
  frames(1);
  // The id is padded with zeros to four digits.
  EXPECT_EQ(display->_id_label->get_text(), "0007");
  EXPECT_FALSE(display->_count_label->is_visible());
  EXPECT_NE(display->get_texture(), nullptr);

  set_pulls(1);
  page->draw(0);
  frames(2);
  tap_mask();
  TcgDisplay* drawn = grid_display(0);
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->_count_label->is_visible());
  EXPECT_EQ(drawn->_count_label->get_text(), "x1");
}

TEST_F(GTcgPageTest, ADisplayWithoutACardShowsNothing) {
  auto* display = page->add_new_child<TcgDisplay>(nullptr);
  frames(1);
  EXPECT_EQ(display->get_texture(), nullptr);
  EXPECT_FALSE(display->_border->is_visible());
  EXPECT_FALSE(display->_id_label->is_visible());
  EXPECT_FALSE(display->_count_label->is_visible());
}

TEST_F(GTcgPageTest, LeavingMidDrawKeepsTheDrawnCards) {
  set_pulls(10);
  page->draw(1);
  // Three of the ten cards land before the page is left.
  for (int i = 0; i < 3; ++i) {
    frames(2);
    tap_mask();
  }
  ASSERT_TRUE(page->is_drawing());
  ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/home");
  frames(5);
  int64_t owned = 0;
  // Summed over every card, so the seven that never landed must be stored as well.
  for (const engine::Ref<Tcg>& c : tcg->get_cards()) owned += tcg->get_acquired_count(c->id);
  EXPECT_EQ(owned, 10);
  EXPECT_EQ(tcg->count, 0);
}

// --- the buy panel ---------------------------------------------------------------------------

TEST_F(GTcgPageTest, BuyingSpendsCoinsForPullsAndRefusesAtCapacity) {
  coins->count = 1000;
  set_pulls(0);
  tap(page->_buy_button);
  ASSERT_TRUE(page->_buy_panel->is_open());
  EXPECT_EQ(page->_buy_amount_labels[1]->get_text(), "x5");
  EXPECT_EQ(page->_buy_buttons[1]->get_text(), "550");
  // The wallet holds exactly this offer's price of 1000, which is enough.
  EXPECT_FALSE(page->_buy_buttons[2]->is_disabled());
  tap(page->_buy_buttons[1]);
  EXPECT_EQ(coins->count, 450);
  EXPECT_EQ(tcg->count, 5);
  // 450 coins: the 1000 offer is out of reach now.
  EXPECT_TRUE(page->_buy_buttons[2]->is_disabled());

  // At the store's capacity nothing is spent.
  set_pulls(tcg->capacity);
  // Calls the game directly, so the refusal is tested apart from any disabled button.
  EXPECT_FALSE(page->_game->buy(0));
  EXPECT_EQ(coins->count, 450);
  EXPECT_EQ(tcg->count, tcg->capacity);
}

TEST_F(GTcgPageTest, TheFreeClaimGrantsOnceThenCountsDown) {
  set_pulls(0);
  tap(page->_buy_button);
  ASSERT_FALSE(page->_free_button->is_disabled());
  EXPECT_TRUE(page->_free_badge->is_visible());
  tap(page->_free_button);
  EXPECT_EQ(tcg->count, tcg->free_reward);
  EXPECT_TRUE(page->_free_button->is_disabled());
  EXPECT_FALSE(page->_free_badge->is_visible());
  // hh:mm:ss, rounded up.
  const std::string text = page->_free_button->get_text();
  // Only the shape is checked, since the value counts down: eight characters with a colon after
  // the hours.
  ASSERT_EQ(text.size(), 8u) << text;
  EXPECT_EQ(text[2], ':');
}

}  // namespace
}  // namespace app::tcg_test
