#pragma once
// One game of Memory Card: the shuffled grid of the difficulty in the card container, the turns
// of two cards and their judgement, the running score, and when every pair is found the final
// score from the time taken, the best per difficulty and the reward. No revive.
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/grid_container.h"
#include "engine/util/random.h"
#include "game/g_memory_card/m_card.h"
#include "game/g_memory_card/memory_card_rules.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GMemoryCard : public Game {
 public:
  enum class SubState { IDLE, FIRST_CARD, CHECKING, COMPLETED };

  GMemoryCard();
  ~GMemoryCard() override;

  // --- exported ---
  double _flip_duration = 0.25;
  double _mismatch_delay = 0.25;
  // Cards' side in pixels (the page fits it to the screen for the grid).
  float card_size = 100;

  // --- components ---
  engine::Weak<engine::GridContainer> _card_container;

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  // Where the shuffle draws from (the game's stream); unset, a fixed one.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  double elapsed_time = 0;
  SubState sub_state() const { return _sub_state; }
  int64_t get_score() const { return _score; }
  int64_t get_best() const { return _best; }
  int pairs_found() const { return _pairs_found; }
  int total_pairs() const { return _total_pairs; }
  bool is_busy() const { return _busy; }
  const std::vector<MCard*>& cards() const { return _cards; }
  const engine::Ref<Difficulty>& difficulty() const { return _difficulty; }

  void _process(double delta) override;
  void _ready() override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _build_grid();
  void _on_card_clicked(int index);
  engine::Task<> _judge_async(int first, int second);
  engine::Task<> _turn_back_async(MCard* first, MCard* second);
  engine::Task<> _finish_async();
  double _now() const;
  void _set_score(int64_t score);

  engine::Random _own_random{1};
  engine::Random* _random = &_own_random;
  engine::Ref<Difficulty> _difficulty = Difficulty::EASY;
  std::vector<MCard*> _cards;
  static constexpr int kFacesPreparedPerFrame = 4;
  static constexpr std::chrono::microseconds kFacesBudget{1500};
  size_t _faces_prepared = 0;
  SubState _sub_state = SubState::IDLE;
  int _first = -1;
  int _second = -1;
  int _pairs_found = 0;
  int _total_pairs = 0;
  int64_t _score = 0;
  int64_t _best = 0;
  double _start_time = 0;
  bool _busy = false;
};

}  // namespace app
