/*
 * Shows the position that the rules object holds and plays its changes. A move is worked out whole
 * by the rules, then replayed step by step as awaited hops, after which the completion signals go
 * out and the turn passes if the move says so. The rules are therefore ahead of the pieces on
 * screen while a move plays. A reset or reload changes the rules first and then puts every piece
 * where they say.
 */
#include "game/g_ludo/ludo_board.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "game/g_ludo/ludo_draw.h"
#include "game/g_ludo/ludo_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

using engine::Task;

LudoBoard::LudoBoard(const LudoLayout& layout) : Control("LudoBoard"), _rules(layout) {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  set_size(layout.size);
  set_custom_minimum_size(layout.size);
  auto* cells = add_new_child<engine::Control>("Cells");
  // The two containers only group their children and take no mouse input themselves.
  cells->set_mouse_filter(kMouseFilterIgnore);
  for (int i = 0; i < int(layout.cells.size()); ++i)
    _cells.push_back(cells->add_new_child<LudoCell>(i, layout));
  // Added after the cells, so the pieces are drawn over them.
  auto* pieces = add_new_child<engine::Control>("Pieces");
  pieces->set_mouse_filter(kMouseFilterIgnore);
  for (int i = 0; i < ludo::PIECE_COUNT; ++i)
    _pieces[size_t(i)] = pieces->add_new_child<LudoPiece>(ludo::player_of(i), i);
  // Colours and a position are set here, so the board can be drawn before a palette or a game is
  // given.
  apply_palette(engine::make_ref<Palette>());
  reset(nullptr);
}

LudoBoard::~LudoBoard() {
  cancel_tasks();
}

LudoPiece* LudoBoard::piece(int player, int j) const {
  const int s = ludo::seat_index(player);
  // Pieces are stored seat by seat: with four to a seat, player 4 is seat index 2 and its piece 1
  // is at 2 * 4 + 1 = 9.
  return s < 0 || j < 0 || j >= ludo::PIECES ? nullptr : _pieces[size_t(s * ludo::PIECES + j)];
}

LudoPiece* LudoBoard::piece_at(int index) const {
  return index < 0 || index >= ludo::PIECE_COUNT ? nullptr : _pieces[size_t(index)];
}

LudoCell* LudoBoard::cell(int index) const {
  return index < 0 || index >= int(_cells.size()) ? nullptr : _cells[size_t(index)];
}

void LudoBoard::stop() {
  // Ends the board's own move or pass first, then the hops of the pieces. The rules are left
  // alone: a move already made stays made, and a pass cut off in its delay leaves the turn where
  // it was.
  cancel_tasks();
  for (LudoPiece* p : _pieces) {
    p->cancel_tasks();
    p->enable(false);
  }
}

void LudoBoard::_place_all() {
  stop();
  // All pieces let go of their old cells before any takes a new one, so old and new places don't
  // mix. The cells are arranged last, when each has its final pieces.
  for (LudoPiece* p : _pieces) p->move_to_step(nullptr);
  for (LudoPiece* p : _pieces) p->move_to_step(cell(_rules.cell_of(p->index())));
  for (LudoCell* c : _cells) c->arrange();
  // The settings may have changed, and they decide whether the safe zones get their mark.
  queue_redraw();
}

void LudoBoard::reset(engine::Ref<LudoSettings> settings) {
  _rules.reset(std::move(settings));
  _place_all();
}

bool LudoBoard::reload(const LudoSnapshot& snapshot) {
  if (!_rules.reload(snapshot.settings, snapshot.current_player, snapshot.completed_players,
                     snapshot.pieces)) {
    engine::log_error("LudoBoard: the snapshot does not fit the board");
    // The unfit position is dropped but its settings stay, so a fresh game starts under the same
    // rules.
    reset(snapshot.settings);
    return false;
  }
  _place_all();
  return true;
}

engine::Ref<LudoSnapshot> LudoBoard::create_snapshot() const {
  // Reads only the rules, so a snapshot taken while a move is still playing holds the position at
  // its end.
  auto s = engine::make_ref<LudoSnapshot>();
  s->settings = _rules.settings_ref();
  s->current_player = _rules.current_player;
  s->completed_players = _rules.completed_players;
  s->pieces = _rules.codes();
  return s;
}

LudoCell* LudoBoard::predict_move(LudoPiece* p, int dice_value) const {
  return p ? cell(_rules.predict_move(p->index(), dice_value)) : nullptr;
}

Task<> LudoBoard::make_move_async(LudoPiece* p, int dice_value, bool repeat) {
  if (!p) {
    engine::log_error("Piece is null");
    co_return;
  }
  // The position changes here at once; all that follows is playback. A refused move ends below
  // with no signal and no pass of the turn.
  const LudoMove move = _rules.make_move(p->index(), dice_value, repeat);
  if (!move.error.empty()) {
    engine::log_error("%s", move.error);
    co_return;
  }
  for (const LudoMove::Step& step : move.steps) {
    if (step.kind == LudoMove::StepKind::CRASH) {
      // Every crashed piece hops home at once; the move goes on when all have arrived.
      std::vector<Task<>> hops;
      for (const LudoMove::Crash& c : step.crashes) {
        LudoPiece* victim = piece_at(c.piece);
        // Keeps the piece visible above the others on its way home.
        victim->move_to_front();
        hops.push_back(victim->move_to_step_async(cell(c.cell)));
      }
      if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::GUNSHOT);
      for (Task<>& hop : hops) co_await hop;
      continue;
    }
    if (step.kind == LudoMove::StepKind::JUMP)
      if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WHOOSH);
    std::vector<LudoCell*> cells;
    for (int c : step.cells) cells.push_back(cell(c));
    // Waited for before the next step, so a crash starts only once the piece has arrived by the
    // steps before it.
    co_await p->move_along_cells_async(std::move(cells));
  }
  // Sent after the last hop and from small to large: piece, then player, then game.
  if (move.piece_completed) piece_completed.emit(p);
  if (move.player_completed) player_completed.emit(p->player);
  if (move.game_completed) {
    game_completed.emit();
    // Leaves before the pass, which reports an error once the game is over.
    co_return;
  }
  // When the move doesn't pass, the current player stays and has another roll.
  if (move.passes) co_await _pass_turn_async();
}

Task<> LudoBoard::surrender_move_async() {
  co_await _pass_turn_async();
}

Task<> LudoBoard::_pass_turn_async() {
  if (_rules.is_over()) {
    engine::log_error("Game is over");
    co_return;
  }
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // Runs on during a pause.
  co_await tree->create_timer(PLAYER_SWITCH_DELAY, true);
  // Done only after the delay, so current_player() still names the old seat during the wait.
  _rules.pass_turn();
}

void LudoBoard::apply_palette(const engine::Ref<Palette>& palette) {
  // Without a palette the colours stay as they are.
  if (!palette) return;
  for (int s = 0; s < ludo::SEATS; ++s)
    _seat_colors[size_t(s)] = LudoPlayerUtils::get_modulate(*palette, ludo::seat_bit(s));
  _background = palette->background_color;
  _icon_color = palette->icon_color;
  queue_redraw();
}

void LudoBoard::_draw(engine::Canvas& canvas) {
  const LudoLayout& l = _rules.layout();
  if (!l.valid()) return;
  const engine::Vector2 size = l.size;
  engine::StyleBoxFlat back;
  back.set_bg_color(Palette::modulate_towards(_background, 0.9f));
  back.set_corner_radius_all(28);
  canvas.draw_style_box(back, engine::Rect2({0, 0}, size));
  auto seat_color = [this](int bit) {
    // A cell whose colour is no seat would give index -1; it takes the first seat's colour
    // instead.
    return _seat_colors[size_t(std::max(0, ludo::seat_index(bit)))];
  };
  auto faded = [](engine::Color c, float alpha) { return engine::Color(c.r, c.g, c.b, alpha); };
  // The home corners.
  for (int s = 0; s < ludo::SEATS; ++s) {
    const auto& idle = l.idle[size_t(s)];
    // Finds the box around the centres of the seat's idle cells, starting from the first one.
    engine::Vector2 lo = l.at(idle[0]).position, hi = lo;
    for (int c : idle) {
      lo = {std::min(lo.x, l.at(c).position.x), std::min(lo.y, l.at(c).position.y)};
      hi = {std::max(hi.x, l.at(c).position.x), std::max(hi.y, l.at(c).position.y)};
    }
    engine::StyleBoxFlat area;
    area.set_bg_color(faded(_seat_colors[size_t(s)], 0.35f));
    area.set_corner_radius_all(22);
    area.set_border_color(_seat_colors[size_t(s)]);
    area.set_border_width_all(3);
    const engine::Vector2 pad{30, 30};
    // Widens the box by 30 on every side: centres from (60, 60) to (120, 120) give a 120 x 120
    // area at (30, 30). The size grows by twice the pad because the origin moves back by one.
    canvas.draw_style_box(area, engine::Rect2(lo - pad, hi - lo + pad * 2.0f));
  }
  auto disc = [&canvas](engine::Vector2 at, float radius, engine::Color fill, float border = 0,
                        engine::Color rim = {}) {
    ludo_draw::disc(canvas, at, radius, fill, border, rim);
  };
  const float r = 14;
  const engine::Color hole = Palette::modulate_towards(_background, 0.75f);
  for (int c = 0; c < int(l.cells.size()); ++c) {
    const LudoLayout::Cell& cell = l.at(c);
    const engine::Color col = seat_color(cell.color);
    const engine::Color soft = faded(col, 0.55f);
    switch (cell.kind) {
      case LudoKind::IDLE:
        disc(cell.position, r + 2, hole, 2, col);
        break;
      case LudoKind::PENDING:
        disc(cell.position, r + 2, hole, 3, col);
        break;
      case LudoKind::END:
        disc(cell.position, r + 6, col, 3, _icon_color);
        break;
      case LudoKind::RUNWAY:
        disc(cell.position, r, soft);
        break;
      case LudoKind::START:
        disc(cell.position, r + 2, col, 3, _icon_color);
        break;
      case LudoKind::BRANCH:
        disc(cell.position, r, soft, 3, col);
        break;
      case LudoKind::SAFE_ZONE:
        disc(cell.position, r, soft);
        // The disc is drawn either way; only the mark depends on the setting, and reset or reload
        // redraws the board.
        if (settings().has_safe_zones) {
          // A diamond: nobody is sent home here.
          const engine::Vector2 p = cell.position;
          const engine::Vector2 pts[4] = {p + engine::Vector2(0, -8), p + engine::Vector2(8, 0),
                                          p + engine::Vector2(0, 8), p + engine::Vector2(-8, 0)};
          const engine::Color cols[1] = {_icon_color};
          canvas.draw_polygon(pts, cols);
        }
        break;
      case LudoKind::SHORTCUT: {
        disc(cell.position, r, soft);
        // An arrow along the walk: the jump's way.
        const float a = float(engine::deg_to_rad(cell.rotation));
        // f points along the cell's rotation and n across it. At rotation 0 the tip lies 8 to the
        // right of the centre and the two back corners 5 to the left, 7 above and 7 below.
        const engine::Vector2 f{std::cos(a), std::sin(a)}, n{-f.y, f.x};
        const engine::Vector2 tip = cell.position + f * 8.0f;
        const engine::Vector2 pts[3] = {tip, cell.position - f * 5.0f + n * 7.0f,
                                        cell.position - f * 5.0f - n * 7.0f};
        const engine::Color cols[1] = {_icon_color};
        canvas.draw_polygon(pts, cols);
        break;
      }
      // Any other kind gets a plain disc in its seat's softened colour.
      default:
        disc(cell.position, r, soft);
        break;
    }
  }
}

}  // namespace app
