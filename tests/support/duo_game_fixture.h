#pragma once
// A two-player game node with its board and winner line in a bare tree (no services, so
// animations end at once while the board's own waits still take their time), the stopping
// data it hands to the page, and the start data of the configuration panel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/game.h"
#include "game/mode.h"
#include "game/winner_line.h"

namespace testsupport {

template <typename GameT, typename BoardT>
struct DuoGameFixture : ::testing::Test {
  using State = app::Game::State;

  engine::testing::HeadlessTree ht;
  BoardT* board = nullptr;
  app::WinnerLine* line = nullptr;
  GameT* game = nullptr;
  std::vector<engine::Dictionary> stopped;

  void SetUp() override {
    board = ht.root()->add_child(std::make_unique<BoardT>());
    board->set_position({20, 300});
    line = ht.root()->add_child(std::make_unique<app::WinnerLine>());
    auto g = std::make_unique<GameT>();
    g->game_info = engine::make_ref<app::GameInfo>();
    g->game_info->set_name("duo_test");
    g->_board = board;
    g->_winner_line = line;
    g->on_stopping = [this](engine::Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
  }
  void start(engine::Dictionary data) {
    game->start_async(std::move(data)).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }, 2));
  }
  // Back to configuring from a started round, through the pause as the pause panel does.
  void restart_if_started() {
    if (game->state() != State::STARTED) return;
    game->pause();
    game->restart_async().detach();
    ht.advance_frames(1);
  }
  static engine::Dictionary pvp() { return {{"mode", engine::Variant(app::Mode::PVP)}}; }
  static engine::Dictionary pve(const engine::Ref<app::Difficulty>& d, int person) {
    return {{"mode", engine::Variant(app::Mode::PVE)},
            {"difficulty", engine::Variant(d)},
            {"player", int64_t(person)}};
  }
};

}  // namespace testsupport
