/*
 * Draws one piece in a control that covers the box of its cells, and turns a tap into the pressed
 * signal. _process drives both movements: the bump shifts the whole control, while the slide-out
 * leaves the control at rest and moves the drawn cells through _escape. _steps and _bump_left tell
 * which is running, and the slide-out takes precedence. A play method switches processing on, and
 * the end of the movement switches it off. setup() comes first, since both movements measure from
 * piece_data and origin_cell.
 */
#include "game/g_arrow/arrow_piece.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/util/easing.h"
#include "engine/util/random.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Vector2;

namespace {
// A moving piece is drawn after the others, so those at rest stay in the kept picture of the
// unchanged first items and only the mover is drawn again each frame.
constexpr int kMovingZ = 1;
}  // namespace

ArrowPiece::ArrowPiece(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  // These colours stand until apply_palette() brings others; _body and _head take theirs in
  // _recolor().
  const Palette defaults;
  _palette_colors[0] = defaults.color_1;
  _palette_colors[1] = defaults.color_2;
  _palette_colors[2] = defaults.color_3;
  _palette_colors[3] = defaults.color_4;
  _icon_color = defaults.icon_color;
  set_process(false);
}

void ArrowPiece::setup(std::shared_ptr<ArrowPieceData> data, float size) {
  piece_data = std::move(data);
  cell_size = size;
  // Cells (2,1), (2,2) and (3,2) at size 64 give lo (2,1) and hi (3,2), so a 128 by 128 box at
  // (128, 64). An empty path gives a box of one cell at the origin.
  Cell lo{0, 0}, hi{0, 0};
  if (piece_data && !piece_data->path.empty()) {
    lo = hi = piece_data->path.front();
    for (Cell c : piece_data->path) {
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
  }
  origin_cell = lo;
  set_size({float(hi.x - lo.x + 1) * cell_size, float(hi.y - lo.y + 1) * cell_size});
  set_position(rest_position());
}

Vector2 ArrowPiece::rest_position() const {
  return {float(origin_cell.x) * cell_size, float(origin_cell.y) * cell_size};
}

// Turns a board cell into a point on this control: with origin (2,1) and size 64, cell (3,2) lands
// at (96, 96). Cells may be fractional or outside the box, as the slide-out needs.
Vector2 ArrowPiece::_centre(Vector2 cell) const {
  return {(cell.x - float(origin_cell.x) + 0.5f) * cell_size,
          (cell.y - float(origin_cell.y) + 0.5f) * cell_size};
}

engine::Rect2 ArrowPiece::head_rect() const {
  if (!piece_data || piece_data->path.empty()) return {};
  const Vector2 c = _centre(Vector2(piece_data->get_head()));
  return {c.x - cell_size / 2, c.y - cell_size / 2, cell_size, cell_size};
}

void ArrowPiece::set_color_index(int index, engine::Random* random) {
  if (index < 0 || index > 3) index = random ? int(random->below(4)) : 0;
  color_index = index;
  _recolor();
}

void ArrowPiece::set_highlighted(bool on) {
  if (_highlighted == on) return;
  _highlighted = on;
  queue_redraw();
}

void ArrowPiece::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _palette_colors[0] = palette->color_1;
  _palette_colors[1] = palette->color_2;
  _palette_colors[2] = palette->color_3;
  _palette_colors[3] = palette->color_4;
  _icon_color = palette->icon_color;
  _recolor();
}

void ArrowPiece::_recolor() {
  // The clamp matters when a palette arrives before any index is set, as color_index is then still
  // -1.
  _body = _palette_colors[std::clamp(color_index, 0, 3)];
  _head = _icon_color;
  queue_redraw();
}

bool ArrowPiece::_has_point(Vector2 local) const {
  if (!piece_data || !is_visible()) return false;
  // At size 64 the reach is 30.72, under half a cell, so the circles of neighbouring cells do not
  // overlap and a point belongs to one piece at most.
  const float reach = TAP_RATIO * cell_size;
  for (Cell c : piece_data->path)
    if ((local - _centre(Vector2(c))).length_squared() <= reach * reach) return true;
  return false;
}

void ArrowPiece::_gui_input(engine::InputEvent& event) {
  auto* touch = event.as<engine::InputEventScreenTouch>();
  // Only the press of touch 0 counts, so a release or a second finger does not make another move.
  if (!touch || !touch->pressed || touch->index != 0) return;
  accept_event();
  pressed.emit(this);
}

void ArrowPiece::play_escape(int columns, int rows) {
  if (!piece_data || piece_data->path.empty()) {
    hide();
    return;
  }
  // From the head to the first position outside the grid, then the whole body after it.
  const Cell head = piece_data->get_head();
  const Cell d = piece_data->direction;
  // With the head at column 1 of 6 and pointing right, columns 1 to 5 are counted, so distance is
  // 5; a piece of 3 cells then takes 8 steps, which carries its tail past the edge too. The bound
  // on distance ends the loop even for a zero direction.
  int distance = 0;
  for (Cell c = head;
       c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows && distance <= columns + rows; c += d)
    ++distance;
  _steps = distance + int(piece_data->path.size());
  _step = 0;
  _step_time = 0;
  TweenManager* tm = TweenManager::instance();
  _step_length = tm ? tm->duration_of(STEP_TIME) : STEP_TIME;
  // Ends a bump under way, so the slide starts from the resting place.
  _bump_left = 0;
  set_position(rest_position());
  // No time per step means no slide: the piece vanishes at once, and _steps returns to 0 so that
  // is_escaping() is false.
  if (_step_length <= 0) {
    _steps = 0;
    hide();
    return;
  }
  set_z_index(kMovingZ);
  _escape.resize(piece_data->path.size());
  _update_escape_positions(0);
  set_process(true);
}

void ArrowPiece::_update_escape_positions(double fraction) {
  const ArrowPieceData& p = *piece_data;
  const Cell head = p.get_head();
  // The easing covers a single step, so the piece slows down and speeds up again at each cell.
  const float t =
      float(engine::ease(engine::Transition::kSine, engine::EaseType::kInOut, fraction));
  // Where path cell i is after so many steps. For path (2,2), (2,3), (1,3) pointing up, one step
  // puts the head at (2,1) and the other two at (2,2) and (2,3), the places of the cells before
  // them.
  auto at = [&](int i, int steps) {
    const Cell c = i < steps ? head + p.direction * (steps - i) : p.path[size_t(i - steps)];
    return Vector2(c);
  };
  for (size_t i = 0; i < _escape.size(); ++i) {
    const Vector2 from = at(int(i), _step);
    const Vector2 to = at(int(i), _step + 1);
    _escape[i] = from + (to - from) * t;
  }
  queue_redraw();
}

void ArrowPiece::play_collision() {
  // A piece on its way out is left alone, since a bump would move the control under the slide.
  if (!piece_data || is_escaping()) return;
  TweenManager* tm = TweenManager::instance();
  _bump_length = tm ? tm->duration_of(BUMP_TIME) : BUMP_TIME;
  set_position(rest_position());
  if (_bump_length <= 0) return;
  _bump_left = _bump_length;
  set_z_index(kMovingZ);
  set_process(true);
}

void ArrowPiece::_process(double delta) {
  if (_steps > 0) {
    _step_time += delta;
    // A long frame may cover several steps: 0.2 s at 0.09 s a step makes two, and the remaining
    // 0.02 s goes into the next one. What is left is below _step_length, so the fraction passed on
    // stays under 1.
    while (_step_time >= _step_length && _steps > 0) {
      _step_time -= _step_length;
      if (++_step >= _steps) _steps = 0;
    }
    if (_steps == 0) {
      _escape.clear();
      hide();
      set_process(false);
      return;
    }
    _update_escape_positions(_step_time / _step_length);
    return;
  }
  if (_bump_left > 0) {
    _bump_left -= delta;
    if (_bump_left <= 0) {
      _bump_left = 0;
      set_position(rest_position());
      set_z_index(0);
      set_process(false);
      return;
    }
    // Runs from 0 towards 1: with 0.02 of 0.08 left f is 0.75, an offset of 0.75 * 0.3 * 64 =
    // 14.4. The way back is the single jump to the resting place above.
    const float f = float(1.0 - _bump_left / _bump_length);
    set_position(rest_position() + Vector2(piece_data->direction) * (BUMP_RATIO * cell_size * f));
    return;
  }
  set_process(false);
}

void ArrowPiece::_draw(engine::Canvas& canvas) {
  if (!piece_data || piece_data->path.empty()) return;
  // A highlighted piece swaps its two colours.
  const engine::Color body = _highlighted ? _head : _body;
  const engine::Color head = _highlighted ? _body : _head;
  const size_t n = piece_data->path.size();
  auto cell = [&](size_t i) {
    // Sliding positions are used only when there is one for every path cell; otherwise the piece
    // is drawn where it lies.
    return _escape.size() == n ? _escape[i] : Vector2(piece_data->path[i]);
  };
  const float disc = DISC_RATIO * cell_size;
  const float line = LINE_RATIO * cell_size;
  // Each shape is laid once plain under its anti-aliased self: the software rasteriser leaves
  // hairline gaps between the thin triangles of a wide shape, and the plain copy (a disc turned
  // half a segment, so its own gaps fall elsewhere) fills them.
  constexpr int kUnderlay = 40;
  std::array<Vector2, kUnderlay> ring;
  for (size_t i = n; i-- > 0;) {
    const Vector2 c = _centre(cell(i));
    for (int k = 0; k < kUnderlay; ++k) {
      const float a = float(engine::kTau) * (float(k) + 0.5f) / kUnderlay;
      // Half a pixel smaller than the disc, so the plain edge stays hidden under the smoothed one.
      ring[size_t(k)] = c + Vector2(std::cos(a), std::sin(a)) * (disc - 0.5f);
    }
    if (i + 1 < n) canvas.draw_line(c, _centre(cell(i + 1)), body, line, false);
    canvas.draw_colored_polygon(ring, body);
    if (i + 1 < n) canvas.draw_line(c, _centre(cell(i + 1)), body, line, true);
    canvas.draw_circle(c, disc, body, true, -1, true);
  }
  const Vector2 centre = _centre(cell(0));
  const Vector2 forward(piece_data->direction);
  const Vector2 lateral(-forward.y, forward.x);
  const float r = HEAD_RATIO * cell_size;
  // The tip lies r ahead of the centre and the base r / 2 behind it, 0.866 r to either side, so
  // all three corners are r from the centre and the sides are equal.
  const Vector2 base = centre - forward * (r * 0.5f);
  const Vector2 tri[3] = {centre + forward * r, base + lateral * (r * 0.866f),
                          base - lateral * (r * 0.866f)};
  canvas.draw_colored_polygon(tri, head);
  canvas.draw_polyline(tri, head, 1, true, true);
}

}  // namespace app
