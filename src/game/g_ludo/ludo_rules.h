#pragma once
// Ludo without pictures: the board layout (cells with kind, seat colour and placement, the ring in
// walking order, each seat's home cells, pending cell and runway), and the position on it (which
// cell each of the 16 pieces stands on, in the order the pieces joined it), with the walk, the
// bounce at the end of a runway, releases, jumps, crashes, finishing, turn passing, the bot's
// scores and the cell codes of the saved game. A move is worked out here at once as a plan of
// hops; the board node plays the plan.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"
#include "game/g_ludo/ludo_settings.h"

namespace app {

enum class LudoKind {
  IDLE = 0,
  NORMAL = 1,
  START = 2,
  SAFE_ZONE = 3,
  SHORTCUT = 4,
  BRANCH = 5,
  RUNWAY = 6,
  END = 7,
  PENDING = 8,
};

namespace ludo {
constexpr int SEATS = 4;
constexpr int PIECES = 4;
constexpr int PIECE_COUNT = SEATS * PIECES;
constexpr int IDLE_OFFSET = 100;
constexpr int NORMAL_OFFSET = 200;
constexpr int RUNWAY_OFFSET = 300;
constexpr int NORMAL_JUMP = 4;
constexpr int SHORTCUT_JUMP = 12;
// Seat bit (1, 2, 4, 8) to 0..3; -1 for anything else.
constexpr int seat_index(int player) {
  return player == 1 ? 0 : player == 2 ? 1 : player == 4 ? 2 : player == 8 ? 3 : -1;
}
constexpr int seat_bit(int index) {
  return 1 << index;
}
// The seat a piece (0..15) belongs to.
constexpr int player_of(int piece) {
  return seat_bit(piece / PIECES);
}
}  // namespace ludo

class LudoLayout {
 public:
  struct Cell {
    LudoKind kind = LudoKind::NORMAL;
    int color = 1;
    engine::Vector2 position;
    float rotation = 0;  // degrees
    float interval = 10;
  };

  // Every cell; the ring's cells come first, in walking order.
  std::vector<Cell> cells;
  engine::Vector2 size{680, 680};
  int ring_size = 0;
  std::array<std::array<int, ludo::PIECES>, ludo::SEATS> idle{};
  std::array<int, ludo::SEATS> pending{};
  std::array<std::vector<int>, ludo::SEATS> runways;
  std::array<int, ludo::SEATS> start{};
  std::array<int, ludo::SEATS> branch{};

  // Null, with the reason, when the text is not a layout the board can play on (one START and one
  // BRANCH per colour in the ring, four home cells and one pending cell per seat, each runway
  // ending in its END).
  static std::optional<LudoLayout> parse(std::string_view json, std::string* error = nullptr);
  static std::optional<LudoLayout> parse(const engine::Dictionary& data,
                                         std::string* error = nullptr);
  // res://game/g_ludo/ludo_board.json (a LudoBoardLayout resource), read once; empty (logged)
  // when it cannot be read.
  static const LudoLayout& shipped();
  static constexpr const char* SHIPPED_PATH = "res://game/g_ludo/ludo_board.json";

  bool valid() const { return ring_size > 0; }
  bool is_ring(int cell) const { return cell >= 0 && cell < ring_size; }
  const Cell& at(int cell) const { return cells[size_t(cell)]; }
  LudoKind kind(int cell) const { return at(cell).kind; }
  // The cell's place in the ring, in its seat's home area or in its runway; -1 elsewhere.
  int place(int cell) const { return _place[size_t(cell)]; }
  // The seat index whose home cell, pending cell or runway the cell is; -1 on the ring.
  int owner(int cell) const { return _owner[size_t(cell)]; }
  // The ring cell `steps` ahead (wrapping); -1, logged, off the ring or for fewer than one step.
  int ring_ahead(int cell, int steps) const;
  // The code of the saved game for a cell: 100 + home place, 200 + ring place, 300 + runway
  // place, 8 for a pending cell.
  int code_of(int cell) const;
  // The cell a code names for seat `seat` (0..3); -1 when it names none.
  int cell_of_code(int seat, int code) const;

 private:
  void _index();
  std::vector<int> _place;
  std::vector<int> _owner;
};

// The layout as a data resource of type "LudoBoardLayout".
class LudoBoardLayout : public engine::Resource {
 public:
  static constexpr const char* TYPE = "LudoBoardLayout";
  static void register_type();
  LudoLayout layout;
};

// One move worked out: its steps, in the order the board plays them.
struct LudoMove {
  enum class StepKind { HOP, JUMP, CRASH };
  struct Crash {
    int piece = -1;
    int cell = -1;
  };
  struct Step {
    StepKind kind = StepKind::HOP;
    std::vector<int> cells;      // HOP and JUMP: the cells the moving piece hops to, in order
    std::vector<Crash> crashes;  // CRASH: every piece sent home and its home cell
  };
  int piece = -1;
  std::vector<Step> steps;
  bool piece_completed = false;
  bool player_completed = false;
  bool game_completed = false;
  // The turn passes once the move is played.
  bool passes = false;
  // Set when the move was refused (then nothing changed).
  std::string error;
};

class LudoRules {
 public:
  explicit LudoRules(const LudoLayout& layout = LudoLayout::shipped());

  const LudoLayout& layout() const { return *_layout; }
  const LudoSettings& settings() const { return *_settings; }
  const engine::Ref<LudoSettings>& settings_ref() const { return _settings; }

  int current_player = 1;
  std::vector<int> completed_players;

  // Every piece on idle cell i of its seat, P1 to move.
  void reset(engine::Ref<LudoSettings> settings);
  // The position of 16 cell codes; false (nothing changed) when a code names no cell of its seat.
  bool reload(engine::Ref<LudoSettings> settings, int current, std::vector<int> completed,
              const std::vector<int>& codes);
  std::vector<int> codes() const;

  int cell_of(int piece) const { return _piece_cell[size_t(piece)]; }
  // The pieces on a cell in the order they joined it.
  const std::vector<int>& pieces_on(int cell) const { return _on_cell[size_t(cell)]; }
  bool has_opponent(int cell, int player) const;
  bool has_completed(int player) const;
  bool is_over() const { return int(completed_players.size()) >= ludo::SEATS; }

  // Every cell the walk steps on for `value`; the last is the landing cell.
  std::vector<int> walk(int piece, int value) const;
  // The landing cell of a move without its jumps and crashes; -1 without a piece.
  int predict_move(int piece, int value) const;
  // Off END, and at home only with a starting value.
  bool can_move(int piece, int value) const;
  std::vector<int> movable_pieces(int player, int value) const;
  // The bot's score of moving `piece` by `value`, and its choice: the first piece with the
  // strictly highest score among the seat's pieces off END.
  int bot_score(int piece, int value) const;
  int decide_move(int player, int value) const;

  // Works the move out and applies it to the position (the turn is passed by pass_turn).
  LudoMove make_move(int piece, int value, bool repeat);
  // The seat after the current one, skipping finished seats (the current one when it is the
  // only unfinished seat).
  int next_player() const;
  // "Game is over" (false) when every seat has finished.
  bool pass_turn(std::string* error = nullptr);

 private:
  void _place_piece(int piece, int cell);
  void _crash(int cell, int player, LudoMove& move);

  const LudoLayout* _layout;
  engine::Ref<LudoSettings> _settings;
  std::array<int, ludo::PIECE_COUNT> _piece_cell{};
  std::vector<std::vector<int>> _on_cell;
};

}  // namespace app
