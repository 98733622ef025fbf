#pragma once
// One game of Memory Key: the keys of the difficulty coloured along the palette's gradient, the
// sequence played back and answered, the growing rounds, the revive that replays the same
// sequence, the best per difficulty and the reward. Every playback belongs to one run (a serial
// number taken at each start, revive and restart): one that wakes up after its run is over ends
// without touching the game. Waits and flashes stand still while the game is paused.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/render/gradient.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/util/random.h"
#include "game/g_memory_key/memory_key_rules.h"
#include "game/g_memory_key/mk_button.h"
#include "game/g_memory_key/mk_indicator.h"
#include "game/game.h"
#include "game/mode.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class GMemoryKey : public Game, public PaletteReceiver {
 public:
  enum class SubState { RECORDING, WAITING_RESPONSE };

  GMemoryKey();
  ~GMemoryKey() override;

  // --- exported ---
  double _coin_threshold = 15;
  // Stops at 0, 1/3, 2/3 and 1; their colours come from the palette.
  engine::Gradient gradient;

  // --- scene references ---
  engine::Weak<engine::GridContainer> keys_container;
  engine::Weak<engine::HFlowContainer> indicators;

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  // Fills `container` with the keys the largest difficulty needs.
  static void add_keys(engine::GridContainer* container);

  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  int64_t get_score() const { return _score; }
  int64_t get_highscore() const { return _highscore; }
  SubState sub_state() const { return _sub_state; }
  const memory_key::Round& round() const { return _round; }
  int key_count() const { return memory_key::keys_for(_difficulty->value); }
  std::vector<MKButton*> keys() const;
  std::vector<MKIndicator*> indicator_list() const;
  engine::Color key_color(int index) const;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _set_score(int64_t score);
  void _set_sub_state(SubState s);
  void _colour_keys();
  void _add_indicator();
  void _tint_indicators();
  void _on_key_pressed(int index);
  void _play_back(bool add_key);
  engine::Task<> _playback_async(uint64_t run, bool add_key);
  engine::Task<bool> _go_on_async(uint64_t run);

  engine::Random _own_random{1};
  engine::Random* _random = &_own_random;
  engine::Ref<Difficulty> _difficulty = Difficulty::EASY;
  memory_key::Round _round;
  SubState _sub_state = SubState::RECORDING;
  engine::Color _icon_color{1, 1, 1, 1};
  int64_t _score = 0;
  int64_t _highscore = 0;
  uint64_t _run = 0;
};

}  // namespace app
