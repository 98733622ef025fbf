/*
 * Keeps an ArrowPuzzle and a list of ArrowPiece controls in step, so that one index names the same
 * piece in both. reset() rebuilds the two from a given puzzle, and load_snapshot() goes through
 * it. A press comes back through a control's signal to _on_piece_pressed, which asks the puzzle
 * whether the piece may leave, changes the puzzle first and then starts the animation. The hint is
 * a small state of its own, a highlighted control and a countdown, and processing is on only while
 * that countdown runs.
 */
#include "game/g_arrow/arrow_board.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "game/g_arrow/arrow_piece.h"
#include "game/g_arrow/arrow_solver.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

namespace {

// Either service may be absent, and then its half of the feedback is skipped.
void feedback(const char* sound) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
}

}  // namespace

ArrowBoard::ArrowBoard() : Control("Board"), _own_random(RandomManager::system_seed()) {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  set_size({float(columns) * cell_size, float(rows) * cell_size});
  set_process(false);
}

ArrowBoard::~ArrowBoard() = default;

ArrowPiece* ArrowBoard::piece_control(int index) const {
  return index >= 0 && index < int(_controls.size()) ? _controls[size_t(index)] : nullptr;
}

// The width rule gives the size and max_height can only lower it: a view 1000 wide with 6 columns
// gives 1000 * 0.92 / 6 = 153.3, but a max_height of 600 over 6 rows brings it down to 100. With
// no columns the present size is the starting value.
float ArrowBoard::_fit_cell_size() const {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const float width = vp ? vp->get_visible_rect().size.x : engine::Viewport::kDesignSize.x;
  float size = columns > 0 ? width * WIDTH_SHARE / float(columns) : cell_size;
  if (max_height > 0 && rows > 0) size = std::min(size, max_height / float(rows));
  return size;
}

void ArrowBoard::reset(ArrowPuzzle puzzle) {
  // Must come before the old controls go, since _highlighted is a bare pointer to one of them.
  clear_highlight();
  for (ArrowPiece* c : _controls) {
    if (is_inside_tree()) {
      // Its name goes at once, so the new piece of that index takes it.
      c->set_name(std::string(c->get_name()) + "Leaving");
      c->hide();
      c->queue_free();
    } else {
      remove_child(c).reset();
    }
  }
  _controls.clear();
  _puzzle.emplace(std::move(puzzle));
  columns = _puzzle->columns();
  rows = _puzzle->rows();
  // Reads the columns and rows just set, so it has to follow them.
  cell_size = _fit_cell_size();
  // The centre stays where it was.
  const engine::Vector2 old_size = get_size();
  const engine::Vector2 new_size(float(columns) * cell_size, float(rows) * cell_size);
  // The corner moves back by half the growth: going from 384 to 448 wide shifts x by -32.
  set_position(get_position() - (new_size - old_size) * 0.5f);
  set_size(new_size);
  const auto& pieces = _puzzle->pieces();
  _controls.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto* c = add_new_child<ArrowPiece>("Piece" + std::to_string(i));
    // An index of -1 makes the piece draw its colour from _random, one draw per list entry, hidden
    // ones included.
    c->set_color_index(-1, _random);
    c->setup(pieces[i], cell_size);
    // Inactive and null entries still get a control, only hidden, so that control indexes match
    // the puzzle's.
    if (!pieces[i] || !pieces[i]->active) c->hide();
    c->pressed.connect(this, [this](ArrowPiece* p) { _on_piece_pressed(p); });
    _controls.push_back(c);
  }
}

void ArrowBoard::load_snapshot(const ArrowSnapshot& snapshot) {
  std::vector<ArrowPuzzle::PiecePtr> pieces;
  pieces.reserve(snapshot.pieces.size());
  for (const ArrowSnapshot::Piece& p : snapshot.pieces)
    pieces.push_back(std::make_shared<ArrowPieceData>(p.path, p.direction, p.active));
  // The grid size follows from the difficulty alone, so the stored cells must belong to a grid of
  // that difficulty.
  const Cell size = dimensions_for(snapshot.difficulty);
  reset(ArrowPuzzle(size.x, size.y, std::move(pieces)));
}

engine::Ref<ArrowSnapshot> ArrowBoard::create_snapshot(const engine::Ref<Difficulty>& difficulty,
                                                       double time, int64_t moves) const {
  auto s = engine::make_ref<ArrowSnapshot>();
  s->difficulty = difficulty ? difficulty : Difficulty::MODERATE;
  s->time = time;
  s->moves = moves;
  // Pieces that have left are written too, with their flag, and come back hidden; null entries are
  // dropped, which shifts the indexes after them.
  if (_puzzle)
    for (const ArrowPuzzle::PiecePtr& p : _puzzle->pieces())
      if (p) s->pieces.push_back({p->path, p->direction, p->active});
  return s;
}

void ArrowBoard::_on_piece_pressed(ArrowPiece* piece) {
  if (!unlocked || !_puzzle || !piece || !piece->piece_data || !piece->piece_data->active) return;
  clear_highlight();
  ArrowPieceData& data = *piece->piece_data;
  if (!_puzzle->can_remove(data)) {
    feedback(SfxLibrary::CRUNCH);
    piece->play_collision();
    move_completed.emit();
    return;
  }
  feedback(SfxLibrary::POP);
  const bool was_solved = _puzzle->is_solved();
  // The piece becomes inactive before its slide starts, so a second tap on it is turned away above
  // and its neighbours can already leave.
  _puzzle->mark_exiting(data);
  piece->play_escape(columns, rows);
  move_completed.emit();
  // The puzzle is looked up again because a handler of move_completed may have replaced it through
  // reset().
  if (!was_solved && _puzzle && _puzzle->is_solved()) solved.emit();
}

void ArrowBoard::highlight_hint() {
  if (!_puzzle || !unlocked) return;
  ArrowPieceData* hint = ArrowSolver::find_safe_piece(*_puzzle);
  if (!hint) return;
  const int index = _puzzle->index_of(*hint);
  ArrowPiece* c = piece_control(index);
  if (!c) return;
  // Cleared only once a new hint is certain; when none is found, an earlier highlight runs on.
  clear_highlight();
  _highlighted = c;
  c->set_highlighted(true);
  _highlight_left = HINT_TIME;
  set_process(true);
  hint_highlighted.emit();
}

void ArrowBoard::clear_highlight() {
  if (_highlighted) _highlighted->set_highlighted(false);
  _highlighted = nullptr;
  _highlight_left = 0;
  set_process(false);
}

void ArrowBoard::_process(double delta) {
  _highlight_left -= delta;
  if (_highlight_left <= 0) clear_highlight();
}

}  // namespace app
