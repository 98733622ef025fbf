/*
 * Reads and checks the board layout, then keeps a position on it and plays moves.
 * LudoLayout::parse turns the data into one flat list of cells with lookup tables, and _index
 * derives each cell's place and owner from them. LudoRules names cells by their index in that list
 * and records a piece's position twice, in _piece_cell and in _on_cell, which _place_piece keeps
 * in step. walk finds the path of a roll without moving anything, for predict_move and make_move
 * alike. make_move changes the position and returns the steps it took, but leaves current_player
 * to pass_turn.
 */
#include "game/g_ludo/ludo_rules.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"

namespace app {
namespace {

using ludo::PIECES;
using ludo::SEATS;

// The order must match LudoKind, since kind_of casts the index of a name to the enum. The count of
// names is also written out in its loop.
constexpr const char* kKindNames[] = {"IDLE",   "NORMAL", "START", "SAFE_ZONE", "SHORTCUT",
                                      "BRANCH", "RUNWAY", "END",   "PENDING"};

std::optional<LudoKind> kind_of(const std::string& name) {
  for (int i = 0; i < 9; ++i)
    if (name == kKindNames[i]) return LudoKind(i);
  return std::nullopt;
}

bool is_ring_kind(LudoKind k) {
  return k == LudoKind::NORMAL || k == LudoKind::START || k == LudoKind::SAFE_ZONE ||
         k == LudoKind::SHORTCUT || k == LudoKind::BRANCH;
}

// Integers and floats are both taken as numbers; a value of another type gives the fallback.
double number(const engine::Variant& v, double fallback) {
  if (v.type() == engine::Variant::Type::kInt) return double(v.as_int());
  if (v.type() == engine::Variant::Type::kFloat) return v.as_float();
  return fallback;
}

// Kind, colour and a position of two entries are required, while rotation and interval fall back
// to 0 and 10. A coordinate that is not a number reads as 0. The colour is a seat's bit (see
// seat_bit), not its index.
std::optional<LudoLayout::Cell> read_cell(const engine::Variant& v) {
  if (v.type() != engine::Variant::Type::kDictionary) return std::nullopt;
  const engine::Dictionary d = v.as_dictionary();
  const std::optional<LudoKind> kind = kind_of(d.get("kind").as_string());
  const int color = int(d.get("color").as_int(0));
  const engine::Variant pos = d.get("position");
  if (!kind || ludo::seat_index(color) < 0 || pos.type() != engine::Variant::Type::kArray ||
      pos.as_array().size() != 2)
    return std::nullopt;
  LudoLayout::Cell cell;
  cell.kind = *kind;
  cell.color = color;
  const engine::Array xy = pos.as_array();
  cell.position = {float(number(xy[0], 0)), float(number(xy[1], 0))};
  cell.rotation = float(number(d.get("rotation"), 0));
  cell.interval = float(number(d.get("interval"), 10));
  return cell;
}

}  // namespace

// --- layout ------------------------------------------------------------------------------------

std::optional<LudoLayout> LudoLayout::parse(std::string_view json, std::string* error) {
  std::string parse_error;
  const engine::Dictionary d = engine::parse_json_object(json, &parse_error);
  // Failure is told by the error text, so the object's content is judged only by the other parse.
  if (!parse_error.empty()) {
    if (error) *error = parse_error;
    return std::nullopt;
  }
  return parse(d, error);
}

std::optional<LudoLayout> LudoLayout::parse(const engine::Dictionary& d, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LudoLayout> {
    if (error) *error = why;
    return std::nullopt;
  };
  LudoLayout layout;
  const engine::Variant size = d.get("size");
  if (size.type() == engine::Variant::Type::kArray && size.as_array().size() == 2)
    layout.size = {float(number(size.as_array()[0], 680)), float(number(size.as_array()[1], 680))};
  // Adds the cells of a list; false on a cell that is not one or not of `want` (when given).
  auto add = [&layout](const engine::Variant& list, std::vector<int>& out,
                       std::optional<LudoKind> want, int color) {
    if (list.type() != engine::Variant::Type::kArray) return false;
    const engine::Array items = list.as_array();
    for (size_t i = 0; i < items.size(); ++i) {
      std::optional<Cell> cell = read_cell(items[i]);
      // An absent `want` or a colour of 0 switches that test off. Cells added before a bad one
      // stay in the layout, which does no harm because the callers give up on false.
      if (!cell || (want && cell->kind != *want) || (color && cell->color != color)) return false;
      out.push_back(int(layout.cells.size()));
      layout.cells.push_back(*cell);
    }
    return true;
  };
  std::vector<int> ring;
  // The ring is read first so that its cells get the indices 0 to ring_size - 1; _index and
  // ring_ahead count on that.
  if (!add(d.get("ring"), ring, std::nullopt, 0) || ring.size() < 2)
    return fail("the ring is not a list of ring cells");
  layout.ring_size = int(ring.size());
  layout.start.fill(-1);
  layout.branch.fill(-1);
  for (int c : ring) {
    const Cell& cell = layout.cells[size_t(c)];
    if (!is_ring_kind(cell.kind)) return fail("the ring holds a cell that is not a ring cell");
    const int s = ludo::seat_index(cell.color);
    // Files a START or BRANCH under the seat of its colour. -1 means none found yet, so a second
    // one is caught here and a missing one by the loop below.
    for (auto [kind, found] :
         {std::pair{LudoKind::START, &layout.start}, std::pair{LudoKind::BRANCH, &layout.branch}}) {
      if (cell.kind != kind) continue;
      if ((*found)[size_t(s)] >= 0) return fail("a colour has two STARTs or two BRANCHes");
      (*found)[size_t(s)] = c;
    }
  }
  for (int s = 0; s < SEATS; ++s)
    if (layout.start[size_t(s)] < 0 || layout.branch[size_t(s)] < 0)
      return fail("a colour has no START or no BRANCH in the ring");
  const engine::Variant idle = d.get("idle"), pending = d.get("pending"), ways = d.get("runways");
  // Checked before the loop, which indexes both lists by seat.
  if (idle.type() != engine::Variant::Type::kArray || idle.as_array().size() != SEATS ||
      ways.type() != engine::Variant::Type::kArray || ways.as_array().size() != SEATS)
    return fail("idle and runways need one list per seat");
  for (int s = 0; s < SEATS; ++s) {
    std::vector<int> cells;
    if (!add(idle.as_array()[size_t(s)], cells, LudoKind::IDLE, ludo::seat_bit(s)) ||
        cells.size() != PIECES)
      return fail("a seat has not four idle cells of its colour");
    std::copy(cells.begin(), cells.end(), layout.idle[size_t(s)].begin());
    std::vector<int>& way = layout.runways[size_t(s)];
    if (!add(ways.as_array()[size_t(s)], way, std::nullopt, ludo::seat_bit(s)) || way.empty())
      return fail("a seat's runway is empty or of another colour");
    for (size_t i = 0; i < way.size(); ++i) {
      const LudoKind k = layout.cells[size_t(way[i])].kind;
      // In a runway of six cells, entries 0 to 4 must be RUNWAY and entry 5 END. walk turns back
      // at the last entry without looking at its kind, so the END has to be there.
      if (k != (i + 1 == way.size() ? LudoKind::END : LudoKind::RUNWAY))
        return fail("a runway does not end in its END");
    }
  }
  std::vector<int> pend;
  // Four cells here and no seat twice below together mean one pending cell for each seat.
  if (!add(pending, pend, LudoKind::PENDING, 0) || pend.size() != SEATS)
    return fail("there are not four pending cells");
  layout.pending.fill(-1);
  for (int c : pend) {
    const int s = ludo::seat_index(layout.cells[size_t(c)].color);
    if (layout.pending[size_t(s)] >= 0) return fail("a seat has two pending cells");
    layout.pending[size_t(s)] = c;
  }
  layout._index();
  return layout;
}

// Fills the reverse lookups, so it must run after the other tables are complete. On the ring the
// place is the cell's own index and the owner stays -1. In a home it is the slot, and on a runway
// the distance from the first runway cell.
void LudoLayout::_index() {
  _place.assign(cells.size(), -1);
  _owner.assign(cells.size(), -1);
  for (int c = 0; c < ring_size; ++c) _place[size_t(c)] = c;
  for (int s = 0; s < SEATS; ++s) {
    for (int i = 0; i < PIECES; ++i) {
      _place[size_t(idle[size_t(s)][size_t(i)])] = i;
      _owner[size_t(idle[size_t(s)][size_t(i)])] = s;
    }
    _owner[size_t(pending[size_t(s)])] = s;
    _place[size_t(pending[size_t(s)])] = 0;
    const std::vector<int>& way = runways[size_t(s)];
    for (size_t i = 0; i < way.size(); ++i) {
      _place[size_t(way[i])] = int(i);
      _owner[size_t(way[i])] = s;
    }
  }
}

void LudoBoardLayout::register_type() {
  engine::ResourceLoader::register_type(
      TYPE,
      [](const engine::Dictionary& d, const std::string& path) -> engine::Ref<engine::Resource> {
        std::string error;
        std::optional<LudoLayout> parsed = LudoLayout::parse(d, &error);
        if (!parsed) {
          engine::log_error("Ludo board layout %s: %s", path, error);
          return nullptr;
        }
        auto res = engine::make_ref<LudoBoardLayout>();
        res->layout = std::move(*parsed);
        return res;
      });
}

const LudoLayout& LudoLayout::shipped() {
  // Built on the first call and kept from then on. A failed load is kept as well: later calls
  // return the same empty layout without trying again.
  static const LudoLayout layout = [] {
    if (!engine::ResourceLoader::has_type(LudoBoardLayout::TYPE)) LudoBoardLayout::register_type();
    if (auto res = engine::ResourceLoader::load_as<LudoBoardLayout>(SHIPPED_PATH))
      return res->layout;
    return LudoLayout();  // the loader has logged why
  }();
  return layout;
}

int LudoLayout::ring_ahead(int cell, int steps) const {
  if (!is_ring(cell)) {
    engine::log_error("Cell is not in ring");
    return -1;
  }
  if (steps < 1) {
    engine::log_error("Invalid steps");
    return -1;
  }
  // Wraps past the last ring cell: on a ring of 52, four steps from cell 50 give 54 % 52 = 2.
  return (cell + steps) % ring_size;
}

// Home, runway and pending codes do not carry the seat, so the same code stands for a different
// cell at each seat. cell_of_code therefore needs the seat to get back to the cell.
int LudoLayout::code_of(int cell) const {
  switch (kind(cell)) {
    case LudoKind::IDLE:
      return ludo::IDLE_OFFSET + place(cell);
    case LudoKind::RUNWAY:
    case LudoKind::END:
      return ludo::RUNWAY_OFFSET + place(cell);
    case LudoKind::PENDING:
      return int(LudoKind::PENDING);
    default:
      return ludo::NORMAL_OFFSET + place(cell);
  }
}

int LudoLayout::cell_of_code(int seat, int code) const {
  if (seat < 0 || seat >= SEATS) return -1;
  const std::vector<int>& way = runways[size_t(seat)];
  // The runway range is tested first, so the ring test below sees only codes under RUNWAY_OFFSET.
  // A code past the end of its range gives -1, on which reload refuses the position.
  if (code >= ludo::RUNWAY_OFFSET)
    return code - ludo::RUNWAY_OFFSET < int(way.size()) ? way[size_t(code - ludo::RUNWAY_OFFSET)]
                                                        : -1;
  if (code >= ludo::NORMAL_OFFSET) return code - ludo::NORMAL_OFFSET < ring_size ? code - 200 : -1;
  if (code == int(LudoKind::PENDING)) return pending[size_t(seat)];
  if (code >= ludo::IDLE_OFFSET && code < ludo::IDLE_OFFSET + PIECES)
    return idle[size_t(seat)][size_t(code - ludo::IDLE_OFFSET)];
  return -1;
}

// --- position ----------------------------------------------------------------------------------

LudoRules::LudoRules(const LudoLayout& layout)
    : _layout(&layout), _settings(engine::make_ref<LudoSettings>()) {
  // The rules hold only a pointer to the layout, so the layout must outlive them.
  reset(_settings);
}

void LudoRules::reset(engine::Ref<LudoSettings> settings) {
  _settings = settings ? std::move(settings) : engine::make_ref<LudoSettings>();
  current_player = 1;
  completed_players.clear();
  // Both tables are emptied together, because _place_piece looks a piece up in its old cell's list
  // whenever its recorded cell is not -1.
  _on_cell.assign(_layout->cells.size(), {});
  _piece_cell.fill(-1);
  // Without a valid layout the pieces stay at -1, which the move methods test for.
  if (!_layout->valid()) return;
  // Pieces are numbered seat by seat: piece 6 is seat 6 / 4 = 1, home slot 6 % 4 = 2.
  for (int p = 0; p < ludo::PIECE_COUNT; ++p)
    _place_piece(p, _layout->idle[size_t(p / PIECES)][size_t(p % PIECES)]);
}

bool LudoRules::reload(engine::Ref<LudoSettings> settings, int current, std::vector<int> completed,
                       const std::vector<int>& codes) {
  if (!_layout->valid() || codes.size() < size_t(ludo::PIECE_COUNT)) return false;
  // All codes are decoded before anything changes, so a refused position leaves the current one
  // untouched.
  std::array<int, ludo::PIECE_COUNT> cells{};
  for (int p = 0; p < ludo::PIECE_COUNT; ++p) {
    cells[size_t(p)] = _layout->cell_of_code(p / PIECES, codes[size_t(p)]);
    if (cells[size_t(p)] < 0) return false;
  }
  reset(std::move(settings));
  // Every piece is lifted from its home before the first is set down, so pieces sharing a cell are
  // listed by number, with no leftovers from reset among them.
  for (int p = 0; p < ludo::PIECE_COUNT; ++p) {
    std::vector<int>& old = _on_cell[size_t(_piece_cell[size_t(p)])];
    old.erase(std::find(old.begin(), old.end(), p));
    _piece_cell[size_t(p)] = -1;
  }
  for (int p = 0; p < ludo::PIECE_COUNT; ++p) _place_piece(p, cells[size_t(p)]);
  // Set after reset, which puts both back to their starting values.
  current_player = current;
  completed_players = std::move(completed);
  return true;
}

std::vector<int> LudoRules::codes() const {
  std::vector<int> out;
  for (int p = 0; p < ludo::PIECE_COUNT; ++p)
    out.push_back(cell_of(p) >= 0 ? _layout->code_of(cell_of(p)) : 0);
  return out;
}

// Moves a piece in both tables. The old cell's list must contain the piece, as the erase relies on
// finding it; new arrivals go to the end of the list.
void LudoRules::_place_piece(int piece, int cell) {
  int& at = _piece_cell[size_t(piece)];
  if (at >= 0) {
    std::vector<int>& old = _on_cell[size_t(at)];
    old.erase(std::find(old.begin(), old.end(), piece));
  }
  at = cell;
  _on_cell[size_t(cell)].push_back(piece);
}

bool LudoRules::has_opponent(int cell, int player) const {
  for (int p : pieces_on(cell))
    if (ludo::player_of(p) != player) return true;
  return false;
}

bool LudoRules::has_completed(int player) const {
  return std::find(completed_players.begin(), completed_players.end(), player) !=
         completed_players.end();
}

// Lists the cells a piece steps on for a roll, the last being where it lands, and changes nothing.
// A value of 0 gives an empty list, as does a piece at home.
std::vector<int> LudoRules::walk(int piece, int value) const {
  std::vector<int> cells;
  if (piece < 0 || piece >= ludo::PIECE_COUNT || cell_of(piece) < 0) return cells;
  const LudoLayout& l = *_layout;
  const int seat = piece / PIECES;
  int at = cell_of(piece);
  int direction = 1;
  for (int i = 0; i < value; ++i) {
    const LudoKind k = l.kind(at);
    if (k == LudoKind::PENDING) {
      // Going from the pending cell to START uses up one step of the roll.
      at = l.start[size_t(l.owner(at))];
    } else if (k == LudoKind::BRANCH && ludo::seat_index(l.at(at).color) == seat) {
      // Only the seat's own BRANCH leads off the ring; at another seat's BRANCH the piece walks on
      // along the ring below.
      at = l.runways[size_t(seat)].front();
    } else if (k == LudoKind::RUNWAY || k == LudoKind::END) {
      const std::vector<int>& way = l.runways[size_t(l.owner(at))];
      const int place = l.place(at);
      // A roll too large for the runway bounces back from the END. With six runway cells, a piece
      // at place 3 that rolls 3 visits 4, 5 and 4. The direction then holds for the rest of the
      // roll.
      if (direction > 0 && place + 1 >= int(way.size())) direction = -1;
      const int next = place + direction;
      // A step back from the first runway cell returns to the BRANCH on the ring.
      at = next < 0 ? l.branch[size_t(l.owner(at))] : way[size_t(next)];
    } else if (l.is_ring(at)) {
      at = l.ring_ahead(at, 1);
    } else {
      break;  // a home cell: only a release leaves it
    }
    cells.push_back(at);
  }
  return cells;
}

// Gives the landing cell before any jump. For a home piece with a starting value it names START,
// although make_move stops that piece on the pending cell; with another value the piece's own cell
// is returned.
int LudoRules::predict_move(int piece, int value) const {
  if (piece < 0 || piece >= ludo::PIECE_COUNT || cell_of(piece) < 0) return -1;
  const int cell = cell_of(piece);
  if (_layout->kind(cell) == LudoKind::IDLE)
    return _settings->is_starting_value(value) ? _layout->start[size_t(piece / PIECES)] : cell;
  const std::vector<int> cells = walk(piece, value);
  return cells.empty() ? cell : cells.back();
}

// No exact roll is needed near the END, since walk bounces back. Only a finished piece, or a home
// piece without a starting value, is held.
bool LudoRules::can_move(int piece, int value) const {
  if (piece < 0 || piece >= ludo::PIECE_COUNT || cell_of(piece) < 0) return false;
  const LudoKind k = _layout->kind(cell_of(piece));
  if (k == LudoKind::END) return false;
  return k != LudoKind::IDLE || _settings->is_starting_value(value);
}

std::vector<int> LudoRules::movable_pieces(int player, int value) const {
  std::vector<int> out;
  const int seat = ludo::seat_index(player);
  if (seat < 0) return out;
  for (int j = 0; j < PIECES; ++j)
    if (can_move(seat * PIECES + j, value)) out.push_back(seat * PIECES + j);
  return out;
}

// Rates the cell that predict_move names and does not follow a jump from it. With the settings on,
// a crash on a NORMAL cell (1000) outranks reaching the END (500), a shortcut (100) and a cell of
// the seat's own colour (50).
int LudoRules::bot_score(int piece, int value) const {
  const int cell = predict_move(piece, value);
  if (cell < 0) return 0;
  const LudoSettings& s = *_settings;
  const int player = ludo::player_of(piece);
  switch (_layout->kind(cell)) {
    case LudoKind::START:
      return 5;
    case LudoKind::NORMAL:
      // Tested before the colour, so an opponent on a cell of the seat's own colour counts 1000
      // and not 50.
      if (s.may_crash && has_opponent(cell, player)) return 1000;
      if (s.can_jump && _layout->at(cell).color == player) return 50;
      return 10;
    case LudoKind::SAFE_ZONE:
      return s.has_safe_zones ? 20 : 10;
    case LudoKind::SHORTCUT:
      return s.can_jump ? 100 : 10;
    case LudoKind::BRANCH:
      return 10;
    case LudoKind::RUNWAY:
      // Entering the runway is worth 10, moving about on it only 2, so such a piece gives way to
      // one that can progress on the ring.
      return _layout->kind(cell_of(piece)) == LudoKind::RUNWAY ? 2 : 10;
    case LudoKind::END:
      return 500;
    default:
      return 0;
  }
}

int LudoRules::decide_move(int player, int value) const {
  const int seat = ludo::seat_index(player);
  // Starting at -1 lets a score of 0 win: with four pieces at home and no starting value, the
  // seat's first piece is returned, and make_move then records no step for it. The strict
  // comparison below keeps the lower number on a tie. The result is -1 for an unknown player or
  // when no piece is left off END.
  int best = -1, chosen = -1;
  if (seat < 0) return chosen;
  for (int j = 0; j < PIECES; ++j) {
    const int piece = seat * PIECES + j;
    if (cell_of(piece) < 0 || _layout->kind(cell_of(piece)) == LudoKind::END) continue;
    const int score = bot_score(piece, value);
    if (score > best) {
      best = score;
      chosen = piece;
    }
  }
  return chosen;
}

// Sends the opponents on a cell home and records them in one CRASH step. Homes, runways and
// pending cells are exempt, and so is a SAFE_ZONE while the settings have safe zones.
void LudoRules::_crash(int cell, int player, LudoMove& move) {
  const LudoKind k = _layout->kind(cell);
  if (!_settings->may_crash || k == LudoKind::IDLE || k == LudoKind::RUNWAY || k == LudoKind::END ||
      k == LudoKind::PENDING || (k == LudoKind::SAFE_ZONE && _settings->has_safe_zones) ||
      !has_opponent(cell, player))
    return;
  LudoMove::Step step;
  step.kind = LudoMove::StepKind::CRASH;
  // A copy, because _place_piece removes victims from the cell's own list during the loop.
  const std::vector<int> victims = pieces_on(cell);
  for (int victim : victims) {
    if (ludo::player_of(victim) == player) continue;
    // The first free home cell; one already taken in this crash holds the earlier victim.
    for (int home : _layout->idle[size_t(victim / PIECES)]) {
      // A free slot is found for each victim: a seat has as many home cells as pieces, and the
      // victim itself is not at home.
      if (!pieces_on(home).empty()) continue;
      step.crashes.push_back({victim, home});
      _place_piece(victim, home);
      break;
    }
  }
  move.steps.push_back(std::move(step));
}

// Plays the roll in order: release or walk, then at most one jump, then the crash. Each change is
// applied to the position as its step is recorded. `repeat` only decides whether the result says
// that the turn passes.
LudoMove LudoRules::make_move(int piece, int value, bool repeat) {
  LudoMove move;
  move.piece = piece;
  if (piece < 0 || piece >= ludo::PIECE_COUNT || cell_of(piece) < 0) {
    move.error = "Piece is null";
    return move;
  }
  const LudoLayout& l = *_layout;
  const int player = ludo::player_of(piece);
  const int seat = piece / PIECES;
  const int from = cell_of(piece);
  if (l.kind(from) == LudoKind::END) {
    move.error = "Piece has already reached the end";
    return move;
  }
  auto hop = [&](LudoMove::StepKind kind, std::vector<int> cells) {
    // An empty path records no step, as when nothing of the roll is left after leaving the pending
    // cell.
    if (cells.empty()) return;
    _place_piece(piece, cells.back());
    move.steps.push_back({kind, std::move(cells), {}});
  };
  if (l.kind(from) == LudoKind::IDLE) {
    // A release stops on the pending cell, whatever the value.
    if (_settings->is_starting_value(value))
      hop(LudoMove::StepKind::HOP, {l.pending[size_t(seat)]});
    move.passes = !repeat;
    return move;
  }
  // A roll of 4 becomes one hop to START, with a crash there, and a walk of 3. A roll of 1 ends on
  // START. Other cells passed on the way are not checked for opponents.
  if (l.kind(from) == LudoKind::PENDING) {
    hop(LudoMove::StepKind::HOP, {l.start[size_t(seat)]});
    _crash(cell_of(piece), player, move);
    --value;
  }
  hop(LudoMove::StepKind::HOP, walk(piece, value));
  const int landed = cell_of(piece);
  const LudoLayout::Cell& cell = l.at(landed);
  if (cell.kind == LudoKind::END) {
    move.piece_completed = true;
    int home = 0;
    for (int p : pieces_on(landed)) home += ludo::player_of(p) == player;
    // Only the arrival of the last piece completes the player, and the second test keeps a player
    // from being listed twice.
    if (home == PIECES && !has_completed(player)) {
      completed_players.push_back(player);
      move.player_completed = true;
      if (is_over()) {
        move.game_completed = true;
        return move;
      }
    }
    move.passes = !repeat;
    return move;
  }
  // The test uses the landing cell, and the cell jumped to is not tested again, so jumps do not
  // chain.
  if (_settings->can_jump && cell.color == player) {
    if (cell.kind == LudoKind::SHORTCUT)
      hop(LudoMove::StepKind::JUMP, {l.ring_ahead(landed, ludo::SHORTCUT_JUMP)});
    else if (cell.kind == LudoKind::NORMAL || cell.kind == LudoKind::SAFE_ZONE)
      hop(LudoMove::StepKind::JUMP, {l.ring_ahead(landed, ludo::NORMAL_JUMP)});
  }
  // Runs after the jump, so it strikes where the piece ends up; opponents on the cell it jumped
  // from stay there.
  _crash(cell_of(piece), player, move);
  move.passes = !repeat;
  return move;
}

// Goes round the seats and skips completed players: from seat 2 with seat 3 completed, it tries 3
// and then (2 + 2) % 4 = 0. The count runs up to SEATS, so the search ends on the current seat and
// a lone remaining player gets the turn again.
int LudoRules::next_player() const {
  const int from = std::max(0, ludo::seat_index(current_player));
  for (int k = 1; k <= ludo::SEATS; ++k) {
    const int p = ludo::seat_bit((from + k) % ludo::SEATS);
    if (!has_completed(p)) return p;
  }
  return current_player;
}

bool LudoRules::pass_turn(std::string* error) {
  // Tested first, so current_player keeps its value once the game is over.
  if (is_over()) {
    if (error) *error = "Game is over";
    return false;
  }
  current_player = next_player();
  return true;
}

}  // namespace app
