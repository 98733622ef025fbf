#pragma once
// One game of Horse on the reflex frame: four buttons, one lit as the current target and one
// marked as the next; a press of the lit one scores, steps the horse and the ground, plays the
// next note of the tune and restarts the countdown, any other press ends the game. The
// countdown first runs from the first correct press, and again after a revive.
#include <array>
#include <cstddef>
#include <vector>

#include "client/components/time_bar.h"
#include "engine/audio/audio_stream.h"
#include "game/g_horse/horse.h"
#include "game/g_horse/horse_art.h"
#include "game/g_horse/horse_button.h"
#include "game/g_horse/horse_ground.h"
#include "game/g_horse/horse_rules.h"
#include "game/reflex/reflex_game.h"

namespace app {

class GHorse : public ReflexGame {
 public:
  static constexpr double INIT_WAIT_TIME = 2.0;

  GHorse();
  ~GHorse() override;

  // --- exported: one sound per press, in order (the scene sets the tune) ---
  std::vector<engine::Ref<engine::AudioStream>> _audio_sequence;

  // --- components ---
  HorseGround* _ground = nullptr;
  Horse* _horse = nullptr;
  TimeBar* _time_bar = nullptr;
  std::array<HorseButton*, HorseRules::BUTTON_COUNT> _buttons{};

  // Presses button `index` as a touch would; 4 or more (or below 0) does nothing.
  void advance(int index);

  const HorseRules::Queue& queue() const { return _queue; }
  size_t audio_index() const { return _audio_index; }
  // The button lit as the current target, or -1.
  int current_target() const { return _queue.empty() ? -1 : _queue.front(); }
  // The sound a press plays now (null with an empty tune).
  engine::Ref<engine::AudioStream> current_sound() const;

  void _ready() override;
  void _process(double delta) override;

 protected:
  ReflexRules::Reward _reward(int64_t score) const override { return HorseRules::reward(score); }
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _show_queue();
  void _update_bar();
  void _run(bool running);

  HorseRules::Queue _queue;
  size_t _audio_index = 0;
};

}  // namespace app
