#pragma once
// The rhythm game's playing field: twelve cells drawn as a cube seen from a corner, each where
// its key lies on the keyboard (Z X A S and Q on the left face and its top, N M J K and I on the
// right, W and U down the middle of the top). Every frame it follows the song's audio, lights the
// notes coming due (see ZivazidTiming for the chained windows), and it runs the countdown before
// play and after a pause, turns touches into cell presses and shows a burst for every judgement.
//
// `playhead`, the judgement clock: −offset after a reset; while the music plays, the heard
// audio position less the offset (the setting "g_zivazid"/"offset" in whole milliseconds, read at
// every use), renewed once a frame; unchanged during a countdown.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene2d/node_2d.h"
#include "game/g_zivazid/zivazid_cell.h"
#include "game/g_zivazid/zivazid_script.h"
#include "game/g_zivazid/zivazid_timing.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace engine {
class AudioStreamPlayer;
class Control;
class Timer;
}  // namespace engine

namespace app {

class TextureGroup;

// The burst of one accuracy: PERFECT a wide golden star, GOOD a smaller ring, MISSED a few grey
// sparks that drop.
template <ZivazidTiming::Accuracy A>
class ZivazidBurst : public BoomParticles {
 public:
  ZivazidBurst();
};

class ZivazidCube : public engine::Node2D {
 public:
  using Accuracy = ZivazidCell::Accuracy;
  using Id = ZivazidCell::Id;

  static constexpr const char* PATH = "game/g_zivazid/zivazid_cube";
  static constexpr double kCountdown = 3.0;  // seconds
  // The hexagon's corner radius and the input area that covers it.
  static constexpr float kRadius = 300;
  static constexpr int kBurstsKept = 6;

  ZivazidCube();
  ~ZivazidCube() override;

  // The song's player (shared with the game); its end turns the cube off and sends `completed`.
  void set_player(engine::AudioStreamPlayer* player);
  engine::AudioStreamPlayer* get_player() const { return _player; }

  // Takes the chart and the note skin: playhead −offset, overhead two beats of the chart's song
  // (the default without one), and every cell reset with them.
  void reset(const engine::Ref<ZivazidScript>& script, const engine::Ref<TextureGroup>& notes);
  // Turn the per-frame update on and await the countdown.
  engine::Task<> start_async();
  engine::Task<> resume_async();
  // Turn the per-frame update off; lit cells keep fading.
  void pause();
  void stop();

  void play_cell(const ZivazidNoteData& note);
  void trigger_cell(Id cell);
  // A press of the cell at the current playhead.
  void handle_cell(Id cell);

  double playhead() const { return _playhead; }
  double get_overhead() const { return _overhead; }
  // The setting, read now (15 without the settings service).
  int64_t get_offset_ms() const;
  bool is_counting_down() const;
  bool is_running() const { return is_processing(); }
  const engine::Ref<ZivazidScript>& get_script() const { return _script; }
  // Null for UNDEFINED or any other value.
  ZivazidCell* get_cell(int id) const {
    return ZivazidCell::is_cell(id) ? _cells[size_t(id)] : nullptr;
  }
  engine::Control* get_input_area() const { return _input; }
  engine::Timer* get_countdown_timer() const { return _timer; }
  // The cell a point of the input area (origin at its centre) presses: the first of 1 to 12
  // whose outline holds it; null for none.
  ZivazidCell* cell_at(engine::Vector2 point) const;
  // Bursts made so far for an accuracy (pools grow on demand).
  size_t bursts_made(Accuracy accuracy) const;

  engine::Signal<double> counting_down;  // seconds left
  engine::Signal<Id, Accuracy> cell_pressed;
  engine::Signal<> completed;

  void _ready() override;
  void _process(double delta) override;

 private:
  engine::Task<> _countdown();
  void _on_pressed(Id cell, Accuracy accuracy);
  void _on_finished();

  std::array<ZivazidCell*, ZivazidCell::kCount + 1> _cells{};
  engine::Control* _input = nullptr;
  engine::Timer* _timer = nullptr;
  engine::Node2D* _bursts_layer = nullptr;
  engine::AudioStreamPlayer* _player = nullptr;
  uint64_t _finished_connection = 0;
  engine::Ref<ZivazidScript> _script;
  double _overhead = ZivazidTiming::kDefaultOverhead;
  double _playhead = 0;
  ZivazidTiming::LightChain _chain;
  // The chart's notes as at the reset, by time (ties in chart order), and the first of them
  // past the last window lit: a frame looks at the notes it lights and no others.
  struct Due {
    double time;
    Id cell;
  };
  std::vector<Due> _due;
  size_t _next_due = 0;
  BurstPool<ZivazidBurst<ZivazidTiming::PERFECT>> _perfect{kBurstsKept};
  BurstPool<ZivazidBurst<ZivazidTiming::GOOD>> _good{kBurstsKept};
  BurstPool<ZivazidBurst<ZivazidTiming::MISSED>> _missed{kBurstsKept};
};

}  // namespace app
