#pragma once
// The Sliding Puzzle orb field: 5 rows by 6 columns of SpOrbs, named Orb<row * 6 + column> after
// the cell they stand on. The player picks one orb up and drags it freely; every cell its centre
// enters swaps with it. A release after a swap resolves the move: matching passes (SpRules),
// pops, refills and cascades, with combo_made for each combo and move_completed at the end.
// Passes, pops and refills run in the board's scope, which reset and load cancel before the orbs
// go, so nothing of an old move reaches the game.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "engine/util/random.h"
#include "game/g_sliding_puzzle/sp_rules.h"

namespace app {

class SpOrb;

class SpBoard : public engine::Control {
 public:
  static constexpr int ROW_COUNT = SpRules::ROW_COUNT;
  static constexpr int COLUMN_COUNT = SpRules::COLUMN_COUNT;
  static constexpr float WIDTH = COLUMN_COUNT * 120.0f;
  static constexpr float HEIGHT = ROW_COUNT * 120.0f;

  SpBoard();
  ~SpBoard() override;

  // --- exported ---
  double tween_time = 0.2;

  // The look of an element's orbs, served by the game; and the palette's icon colour.
  std::function<engine::Color(SpElement)> color_of;
  std::function<engine::Ref<engine::Texture>(SpElement)> texture_of;
  engine::Color icon_color = engine::colors::kWhite;

  // The element source: its own until it is given the game's stream of the app random source.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  void reset();
  void load(const SpRules::Field& field);
  SpRules::Field get_snapshot() const { return _field; }
  // Releases the held orb, if any, as if the finger were lifted.
  void end_drag();

  // The pointer in board coordinates, for tests and tools; by default the touch 0 position.
  void set_pointer(engine::Vector2 local) {
    _pointer = local;
    _pointer_set = true;
  }
  // Picks the orb of a cell up with the pointer at its centre (what a press on it does).
  void pick_up(int index);

  SpOrb* get_orb(int index) const { return _orbs[size_t(index)]; }
  SpOrb* get_dragged_orb() const { return _dragged; }
  bool is_locked() const { return _locked; }
  bool has_swapped() const { return _swapped; }
  int reinforced_owed() const { return _owed; }
  // Recolours every orb (after a palette change).
  void refresh_looks();

  engine::Signal<> drag_started;
  engine::Signal<> drag_stopped;
  engine::Signal<const std::vector<SpOrb*>&> combo_made;
  engine::Signal<int> move_completed;

  void _process(double delta) override;

 private:
  static engine::Task<> _move_flow(engine::TaskScope& scope, SpBoard* self);
  engine::Task<int> _pass();
  engine::Task<> _refill();
  engine::Task<> _wait(double seconds);
  engine::Task<> _frame();
  void _clear();
  SpOrb* _add_orb(int index, SpElement element, engine::Vector2 at);
  void _place(SpOrb* orb, int index);
  void _glide(SpOrb* orb);
  // A one-shot burst of sparks where an orb pops; it frees itself when done.
  void _burst(engine::Vector2 at, engine::Color color);
  void _on_mouse_down(SpOrb* orb);
  void _on_mouse_up(SpOrb* orb);
  void _drag_step();
  engine::Vector2 _pointer_now() const;

  SpRules::Field _field{};
  std::array<SpOrb*, SpRules::CELL_COUNT> _orbs{};
  SpOrb* _dragged = nullptr;
  engine::Vector2 _grab_offset;
  engine::Vector2 _pointer;
  bool _pointer_set = false;
  bool _locked = false;
  bool _swapped = false;
  int _owed = 0;
  int _combo_count = 0;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  // Declared last: destroyed first, while the orbs its flows touch still exist.
  engine::TaskScope _scope;
};

}  // namespace app
