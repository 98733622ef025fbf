// The shared score end panel: the revive shows only where the page laid it out, and then only
// until the game revived; the score and the best read back from reals as whole numbers.
#include "client/components/score_end_game_overlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/i18n/translation_server.h"
#include "game/game.h"
#include "global/gui/gui_fixture.h"

namespace app::testing {
namespace {

using Revive = ScoreEndGameOverlay::Revive;

class ScoreEndGameOverlayTest : public GuiTest {
 protected:
  void SetUp() override {
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_F(ScoreEndGameOverlayTest, TheReviveShowsOnlyWhereLaidOutAndUntilTheGameRevived) {
  struct Case {
    Revive revive;
    bool revived;
    bool shown;
  };
  const Case cases[] = {
      {Revive::kNone, false, false},
      {Revive::kNone, true, false},
      {Revive::kOncePerGame, false, true},
      {Revive::kOncePerGame, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "laid out " << (c.revive == Revive::kOncePerGame) << ", revived " << c.revived);
    auto* game = make<Game>();
    auto* end = make<ScoreEndGameOverlay>("End", c.revive);
    end->game = game;
    game->has_revived = c.revived;
    end->render({{"score", 12.0}, {"highscore", 30.9}});
    EXPECT_EQ(end->_revive_button->is_visible(), c.shown);
    EXPECT_EQ(end->_score_label->get_text(), "Score: 12");
    EXPECT_EQ(end->_highscore_label->get_text(), "Best: 30");
    // A restart clears the revive, so the next game's end offers it again where laid out.
    game->has_revived = false;
    end->render({});
    EXPECT_EQ(end->_revive_button->is_visible(), c.revive == Revive::kOncePerGame);
    end->queue_free();
    game->queue_free();
    frame();
  }
}

}  // namespace
}  // namespace app::testing
