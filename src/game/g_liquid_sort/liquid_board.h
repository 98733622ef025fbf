#pragma once
// The Liquid Sort board: one LiquidTube per model tube, laid out in rows, and the taps that turn
// into pours. A tap selects a source, a tap on another tube decides a pour against the tubes as
// they will be once the pours already queued have played, and the queue plays its pours one after
// another: lift, tilt, stream, levels, splash, model change, settle and flight home. The board
// keeps the move counter and the undo history and hands out snapshots of itself.
//
// The pump and every pour run in a scope of the board's that reset and load cancel before the
// widgets go, so nothing of an abandoned pour reaches the new game.
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "engine/util/random.h"
#include "engine/util/tween.h"
#include "game/g_liquid_sort/liquid_board_rules.h"
#include "game/g_liquid_sort/liquid_model.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class LiquidParticles;
class LiquidStream;
class LiquidTube;

class LiquidBoard : public engine::Control, public PaletteReceiver {
 public:
  static constexpr double _LIFT_TIME = 0.18;
  static constexpr double _TILT_TIME = 0.18;
  static constexpr double _STREAM_GROW_TIME = 0.12;
  static constexpr double _STREAM_RECEDE_TIME = 0.16;
  static constexpr double _SETTLE_TIME = 0.14;
  static constexpr double _RETURN_TIME = 0.2;
  static constexpr float _SELECTED_SCALE = 1.08f;
  static constexpr double _SELECT_TWEEN_TIME = 0.12;
  static constexpr float _PULSE_SCALE = 1.04f;
  static constexpr double _PULSE_TIME = 0.25;
  static constexpr int _ANIMATING_TUBE_Z = 100;
  static constexpr int _STREAM_Z = 101;
  static constexpr int PARTICLE_POOL_SIZE = 8;
  // The tilt pivot, as a share of the tube's height.
  static constexpr float TILT_PIVOT = 0.62f;

  LiquidBoard();
  ~LiquidBoard() override;

  // The current puzzle (the game reads its difficulty).
  LiquidModel model;

  engine::Signal<engine::Ref<LiquidSnapshot>> board_updated;
  engine::Signal<int> selected_changed;
  engine::Signal<int> moves_updated;
  engine::Signal<> won;

  // A new game: a fresh deal of the difficulty, no history, 0 moves.
  void reset(const engine::Ref<Difficulty>& difficulty);
  // Resumes a snapshot (copied; the snapshot stays as it is). One without a model is logged and
  // gives a fresh deal of its difficulty.
  void load(const engine::Ref<LiquidSnapshot>& snapshot);
  engine::Ref<LiquidSnapshot> get_snapshot() const;
  // Undoes the last completed pour; nothing while the history is empty or a pour is queued.
  void undo();
  bool can_undo() const { return LiquidBoardRules::can_undo(_history.size(), _queue); }
  int moves() const { return _moves; }
  bool is_won() const { return model.is_won(); }
  void apply_palette(const engine::Ref<Palette>& palette) override;

  // A press at a point of the board (board coordinates).
  void tap(engine::Vector2 point);

  // The deal source: its own until it is given the game's stream of the app random source
  // (which must outlive the board).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  // --- state, for the page and tests ---
  const engine::Ref<Difficulty>& difficulty() const { return _difficulty; }
  int tube_count() const { return int(_tubes.size()); }
  LiquidTube* get_tube(int i) const;
  LiquidStream* get_stream() const { return _stream; }
  int selection() const { return _selection; }
  const LiquidBoardRules::Queue& queue() const { return _queue; }
  bool is_pumping() const { return _pumping; }
  const std::vector<LiquidModel>& history() const { return _history; }
  const LiquidBoardRules::Layout& layout() const { return _layout; }
  // Where tube i stands when it is not pouring.
  engine::Vector2 home_of(int i) const { return _homes[size_t(i)]; }
  // The tube of the pour that is playing, -1 between pours.
  int pouring_tube() const { return _pouring; }
  // Splash emitters kept for the next pours.
  int free_splash_count() const { return int(_free_splashes.size()); }

  void _process(double delta) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  static engine::Task<> _pump_flow(engine::TaskScope& scope, LiquidBoard* self);
  static engine::Task<> _pour_flow(engine::TaskScope& scope, LiquidBoard* self, PourOp op);

  // Frees every widget and forgets the game; the pour that played stops here.
  void _teardown();
  void _build();
  void _lay_out();
  void _refresh_selection();
  void _tween_scale(int i, float to, double duration, engine::Transition trans);
  void _pulse(int i);
  void _splash(engine::Vector2 screen_point, engine::Color color);
  void _release_splash(LiquidParticles* splash);
  void _sync_tubes();
  void _place_stream();
  bool _is_tap(const engine::InputEvent& event) const;

  engine::Ref<Difficulty> _difficulty = Difficulty::EASY;
  std::vector<LiquidTube*> _tubes;
  std::vector<engine::Vector2> _homes;
  std::vector<engine::Ref<engine::Tween>> _scale_tweens;
  std::vector<float> _scale_targets;
  std::vector<engine::Rect2> _hit_rects;
  LiquidBoardRules::Layout _layout;
  int _selection = -1;
  LiquidBoardRules::Queue _queue;
  bool _pumping = false;
  LiquidStream* _stream = nullptr;
  int _stream_source = -1;
  int _stream_target = -1;
  int _pouring = -1;
  // The tube that keeps its tilt pivot, from the start of its tilt until it has settled.
  int _tilting = -1;
  std::vector<LiquidModel> _history;
  int _moves = 0;
  std::vector<LiquidParticles*> _splashes;
  std::vector<LiquidParticles*> _free_splashes;
  engine::Ref<Palette> _palette;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  // Bumped by reset and load: a flow that outlives its game by a signal's handler stops.
  unsigned _generation = 0;
  // Declared last: destroyed first, while the widgets its flows touch still exist.
  engine::TaskScope _scope;
};

}  // namespace app
