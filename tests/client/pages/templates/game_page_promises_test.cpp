// What the game page keeps around the game: the music dimmed while it is open and brought back
// after it, the pause toggle only while the game runs or is paused, and the information
// overlay's "do not show again" box stored for the next start.
#include <gtest/gtest.h>

#include "client/components/game_info_overlay.h"
#include "game_page_fixture.h"
#include "global/services/game_info_manager.h"
#include "global/services/music/bgm_player.h"

namespace app::game_page_test {
namespace {

class GamePagePromisesTest : public GamePageTest {};

TEST_F(GamePagePromisesTest, TheMusicDimsWhileThePageIsOpenAndComesBackAfterIt) {
  auto* bgm = add<BgmPlayer>();
  frames(1);
  EXPECT_FLOAT_EQ(bgm->get_volume_db(), 0.0f);
  ASSERT_NE(open({}), nullptr);
  seconds(0.5);
  EXPECT_LT(bgm->get_volume_db(), -2.0f);  // on its way down over a second
  EXPECT_GT(bgm->get_volume_db(), -8.0f);
  seconds(0.6);
  EXPECT_FLOAT_EQ(bgm->get_volume_db(), -10.0f);
  leave();  // the page is freed; the fade back up is the player's own
  EXPECT_LT(bgm->get_volume_db(), -8.0f);
  seconds(0.5);
  EXPECT_GT(bgm->get_volume_db(), -8.0f);
  EXPECT_LT(bgm->get_volume_db(), -2.0f);
  seconds(0.6);
  EXPECT_FLOAT_EQ(bgm->get_volume_db(), 0.0f);
}

TEST_F(GamePagePromisesTest, ThePauseToggleIsEnabledExactlyWhileStartedOrPaused) {
  ASSERT_NE(open({}), nullptr);
  const struct {
    State state;
    bool enabled;
  } cases[] = {
      {State::CONFIGURING, false}, {State::STARTING, false},   {State::STARTED, true},
      {State::PAUSED, true},       {State::STOPPING, false},   {State::STOPPED, false},
      {State::REVIVING, false},    {State::RESTARTING, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Game::state_name(c.state));
    page->_on_game_state_changed(c.state, c.state);
    EXPECT_EQ(page->_pause_toggle->is_disabled(), !c.enabled);
  }
}

TEST_F(GamePagePromisesTest, DoNotShowAgainIsStoredAndReadBackByTheNextCatalogue) {
  auto* catalogue = add<GameInfoManager>();
  engine::Ref<GameInfo> info = catalogue->get_info("g_2048");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->show_instructions);
  auto overlay = std::make_unique<GameInfoOverlay>();
  overlay->game_info = info;
  GameInfoOverlay* shown = root()->add_child(std::move(overlay));
  shown->show();
  frames(2);
  EXPECT_FALSE(shown->_hide_toggle->is_pressed());
  tap(shown->_hide_toggle);
  EXPECT_TRUE(shown->_hide_toggle->is_pressed());
  EXPECT_FALSE(info->show_instructions);

  root()->remove_child(catalogue);
  catalogue = add<GameInfoManager>();  // as at the next start, on the same folder
  ASSERT_NE(catalogue->get_info("g_2048"), nullptr);
  EXPECT_FALSE(catalogue->get_info("g_2048")->show_instructions);
  EXPECT_FALSE(catalogue->get_info("g_2048")->favourite);

  tap(shown->_hide_toggle);  // and back
  root()->remove_child(catalogue);
  catalogue = add<GameInfoManager>();
  EXPECT_TRUE(catalogue->get_info("g_2048")->show_instructions);
}

TEST_F(GamePagePromisesTest, UpdateInfoStoresBothFlagsOfOneGameOnly) {
  auto* catalogue = add<GameInfoManager>();
  engine::Ref<GameInfo> info = catalogue->get_info("g_2048");
  ASSERT_NE(info, nullptr);
  const struct {
    bool favourite, show_instructions;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.favourite) + std::to_string(c.show_instructions));
    info->favourite = c.favourite;
    info->show_instructions = c.show_instructions;
    catalogue->update_info(*info);
    root()->remove_child(catalogue);
    catalogue = add<GameInfoManager>();
    info = catalogue->get_info("g_2048");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->favourite, c.favourite);
    EXPECT_EQ(info->show_instructions, c.show_instructions);
    for (const auto& other : catalogue->get_infos()) {
      if (other != info) {
        EXPECT_TRUE(other->show_instructions && !other->favourite);
      }
    }
  }
}

}  // namespace
}  // namespace app::game_page_test
