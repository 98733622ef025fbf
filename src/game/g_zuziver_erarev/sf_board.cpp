/*
 * Builds a grid of shelves with a front and a back row of items, and lets one item at a time be
 * dragged between them. A press on an item takes hold of it, input events move it, and letting go
 * starts a coroutine that asks the shelf below to accept it. That coroutine then settles score and
 * combo, tests for a loss and emits a snapshot if play goes on. _clear raises a generation number,
 * which ends coroutines left over from the previous board.
 */
#include "game/g_zuziver_erarev/sf_board.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Color;
using engine::Ref;
using engine::Vector2;

SfBoard::SfBoard() : Control("SfBoard"), _own_random(RandomManager::system_seed()) {
  // The combo window stops while the game is paused.
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  const Palette defaults;
  gradient.set_offsets({0.0f, 1.0f / 3, 2.0f / 3, 1.0f});
  gradient.set_colors({defaults.color_1, defaults.color_2, defaults.color_3, defaults.color_4});
}

SfBoard::~SfBoard() {
  cancel_tasks();
}

SfShelf* SfBoard::shelf(int i) const {
  return (i >= 0 && i < int(_shelves.size())) ? _shelves[size_t(i)] : nullptr;
}

// Emits even when the value is unchanged, so a reset to 0 still reaches listeners; set_combo, in
// contrast, stays silent then.
void SfBoard::set_score(int64_t score) {
  _score = score;
  score_updated.emit(_score);
}

void SfBoard::set_combo(int64_t combo) {
  if (combo == _combo) return;
  _combo = combo;
  // Set before the signal, so a listener can replace both the window and the time left with values
  // for the new combo.
  combo_time_left = combo_wait_time;
  combo_updated.emit(_combo);
}

void SfBoard::_clear(const Ref<Difficulty>& difficulty) {
  // A drop still waiting belongs to the old shelves; the new number makes it stop before it
  // touches an item that is gone.
  ++_generation;
  // Kinds left from the last game may not exist at the new difficulty, which can have fewer.
  _queue.clear();
  _held = nullptr;
  for (SfShelf* s : _shelves) {
    if (is_inside_tree()) {
      // A queued free leaves the shelf in the tree for a while, so it is hidden at once. Outside
      // the tree it is detached and destroyed on the spot.
      s->hide();
      s->queue_free();
    } else {
      remove_child(s).reset();
    }
  }
  _shelves.clear();
  _difficulty = difficulty ? difficulty : Difficulty::MODERATE;
  _kind_count = difficulty_to_kind_count(*_difficulty);
  const int rows = difficulty_to_row_count(*_difficulty);
  // Gaps lie only between shelves, hence one fewer gap than columns or rows.
  set_size({COL_COUNT * SfShelf::WIDTH + (COL_COUNT - 1) * GAP,
            float(rows) * SfShelf::HEIGHT + float(rows - 1) * GAP});
  for (int i = 0; i < rows * COL_COUNT; ++i) {
    auto* s = add_new_child<SfShelf>();
    std::string name = "Shelf";
    name += std::to_string(i);
    s->set_name(name);  // a stable path for scenarios
    s->set_position({float(i % COL_COUNT) * (SfShelf::WIDTH + GAP),
                     float(i / COL_COUNT) * (SfShelf::HEIGHT + GAP)});
    s->rolled.connect(this, [this](SfShelf* shelf) { _on_shelf_rolled(shelf); });
    _shelves.push_back(s);
  }
}

SfItem* SfBoard::_make_item(int kind) {
  auto* item = add_new_child<SfItem>();
  item->set_kind(kind);
  // Spreads the kinds evenly over the gradient: with 7 kinds, kind 3 samples at 0.5, halfway
  // between the second and third colours. A single kind takes the start, which avoids dividing by
  // zero.
  const float at = _kind_count > 1 ? float(kind) / float(_kind_count - 1) : 0.0f;
  item->set_tint(gradient.sample(at));
  item->pressed_down.connect(this, [this](SfItem* it, Vector2 p) { press_item(it, p); });
  item->popped.connect(this, [this](Vector2 p, Color c) { item_popped.emit(p, c); });
  return item;
}

SfRules::Draw SfBoard::_draw_three() {
  return SfRules::draw(_queue, int(_shelves.size()), _kind_count, empty_spawn_ratio, *_random);
}

void SfBoard::_stock_row(SfShelf* shelf, bool front) {
  const SfRules::Draw d = _draw_three();
  for (int i = 0; i < SfShelf::CAPACITY; ++i) {
    // An empty draw leaves its slot bare, so a row may hold fewer than three items.
    if (d[size_t(i)] == SfRules::EMPTY) continue;
    SfItem* item = _make_item(d[size_t(i)]);
    if (front)
      shelf->stock_front(item, i);
    else
      shelf->stock_back(item, i);
  }
}

void SfBoard::reset(const Ref<Difficulty>& difficulty) {
  _clear(difficulty);
  // The draw order, front row then back row, shelf by shelf, decides which items a given random
  // sequence produces.
  for (SfShelf* s : _shelves) {
    _stock_row(s, true);
    _stock_row(s, false);
  }
  set_score(0);
  set_combo(0);
  // Zeroed after set_combo, whose signal can make a listener write a new window into these fields.
  combo_wait_time = 0;
  combo_time_left = 0;
}

void SfBoard::load(const SfSnapshot& snapshot) {
  _clear(snapshot.difficulty);
  const auto place = [this](const std::vector<int>& kinds, bool front) {
    // Three entries per shelf: entry 7 goes to shelf 2, slot 1. Entries beyond the last shelf are
    // ignored, and a short list leaves the remaining slots bare.
    for (size_t e = 0; e < kinds.size() && e / 3 < _shelves.size(); ++e) {
      const int kind = kinds[e];
      // Any value that is not a valid kind, such as a marker for an empty slot, places nothing.
      if (kind < 0 || kind >= SfItem::KIND_COUNT) continue;
      SfShelf* s = _shelves[e / 3];
      if (front)
        s->stock_front(_make_item(kind), int(e % 3));
      else
        s->stock_back(_make_item(kind), int(e % 3));
    }
  };
  place(snapshot.front_item_kinds, true);
  place(snapshot.back_item_kinds, false);
  set_score(snapshot.score);
  set_combo(0);
  combo_wait_time = 0;
  combo_time_left = 0;
}

void SfBoard::revive() {
  // The held item is a front item and is about to be freed with the others, so the hold must end
  // first.
  if (_held) {
    _held->set_z_index(0);
    _held = nullptr;
  }
  for (SfShelf* s : _shelves) {
    for (int i = 0; i < SfShelf::CAPACITY; ++i) s->slot(i)->free_front();
  }
}

void SfBoard::_on_shelf_rolled(SfShelf* shelf) {
  // A shelf replaced by _clear may still be waiting to be freed; its signal must not take items
  // from the new board's draw.
  if (std::find(_shelves.begin(), _shelves.end(), shelf) == _shelves.end()) return;
  _stock_row(shelf, false);
}

Ref<SfSnapshot> SfBoard::snapshot() const {
  auto snap = engine::make_ref<SfSnapshot>();
  snap->score = _score;
  snap->difficulty = _difficulty;
  for (SfShelf* s : _shelves) {
    // Every slot adds one entry to both lists, bare or not, so that an index alone tells load the
    // shelf and the slot.
    for (int i = 0; i < SfShelf::CAPACITY; ++i) {
      SfItem* f = s->get_front_item(i);
      SfItem* b = s->get_back_item(i);
      snap->front_item_kinds.push_back(f ? f->get_kind() : SfRules::EMPTY);
      snap->back_item_kinds.push_back(b ? b->get_kind() : SfRules::EMPTY);
    }
  }
  return snap;
}

bool SfBoard::check_lost() const {
  std::vector<int> fronts;
  fronts.reserve(_shelves.size() * SfShelf::CAPACITY);
  for (SfShelf* s : _shelves) {
    for (int i = 0; i < SfShelf::CAPACITY; ++i) {
      SfItem* f = s->get_front_item(i);
      fronts.push_back(f ? f->get_kind() : SfRules::EMPTY);
    }
  }
  return SfRules::is_lost(fronts);
}

// --- drag and drop -------------------------------------------------------------------------------

void SfBoard::press_item(SfItem* item, Vector2 point) {
  // One item at a time: while one is held, including during its drop, another press is ignored.
  if (_held || !item || item->is_popping()) return;
  auto* slot = dynamic_cast<SfSlot*>(item->get_parent());
  if (!slot || slot->front_item() != item) return;  // back items never take a press
  _held = item;
  // Local to the slot, ready to be put back as it is if the drop is refused.
  _start_position = item->get_position();
  // Keeps the item from jumping to the finger: pressed at (105, 60) with its origin at (100, 50),
  // the offset is (5, 10), and a drag to (200, 80) puts it at (195, 70).
  _grab_offset = point - item->get_global_position();
  item->set_z_index(1);
}

void SfBoard::drag_to(Vector2 point) {
  if (_held) _held->set_global_position(point - _grab_offset);
}

void SfBoard::release(Vector2 point) {
  if (!_held) return;
  SfItem* item = _held;
  _drop_async(item, point, _generation).detach();
}

engine::Task<> SfBoard::_drop_async(SfItem* item, Vector2 point, uint64_t generation) {
  ++_drops;
  // Lowers the count on every way out, including the early returns after a wait.
  struct Guard {
    int& n;
    ~Guard() { --n; }
  } guard{_drops};
  SfShelf* target = nullptr;
  for (SfShelf* s : _shelves) {
    if (s->get_global_rect().has_point(point)) {
      target = s;
      break;
    }
  }
  // A release over a gap or outside the board finds no shelf, so it counts as invalid and the item
  // goes back.
  auto outcome = SfShelf::AcceptOutcome::INVALID;
  if (target) outcome = co_await target->try_accept_item_async(item, point);
  if (generation != _generation) co_return;
  if (outcome == SfShelf::AcceptOutcome::POPPED) {
    // The combo rises before the score uses it: the first pop adds 3, a second within the window
    // adds 6.
    set_combo(_combo + 1);
    set_score(_score + 3 * _combo);
  } else if (outcome == SfShelf::AcceptOutcome::INVALID) {
    item->set_position(_start_position);
  }
  // A revive during the wait may already have ended the hold, and another item may have been
  // picked up since.
  if (_held == item) {
    if (outcome != SfShelf::AcceptOutcome::POPPED) item->set_z_index(0);
    _held = nullptr;
  }
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // The loss test runs one frame after the drop and the snapshot one frame after that, each only
  // if the board is still the same. A lost board emits no snapshot.
  co_await tree->process_frame;
  if (generation != _generation) co_return;
  if (check_lost()) {
    lost.emit();
    co_return;
  }
  co_await tree->process_frame;
  if (generation != _generation) co_return;
  snapshot_created.emit(snapshot());
}

void SfBoard::_input(engine::InputEvent& event) {
  if (!_held) return;
  if (auto* drag = event.as<engine::InputEventScreenDrag>()) {
    // Only the first finger moves or releases the item; others are ignored.
    if (drag->index == 0) drag_to(drag->position);
  } else if (auto* touch = event.as<engine::InputEventScreenTouch>()) {
    if (touch->index == 0 && !touch->pressed) release(touch->position);
  }
}

void SfBoard::_process(double delta) {
  combo_time_left -= delta;
  // Once the combo is 0, set_combo returns early, so the countdown can run on below zero without
  // further signals.
  if (combo_time_left <= 0) set_combo(0);
}

void SfBoard::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  // The offsets from the constructor stay, so the new colours take the same four places.
  gradient.set_colors({palette->color_1, palette->color_2, palette->color_3, palette->color_4});
}

}  // namespace app
