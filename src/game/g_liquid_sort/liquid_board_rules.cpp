/*
 * Works out what a tap means and where tubes stand, using nothing but its arguments. Tap decisions
 * rest on `projected`, which replays the queued pours over the model's contents;
 * `projected_pour_amount` and `may_be_source` build on it, and `decide_tap` combines them. The
 * geometry functions are independent of that and share the margins and ratios of the class.
 */
#include "game/g_liquid_sort/liquid_board_rules.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Rect2;
using engine::Vector2;

void LiquidBoardRules::projected(const LiquidModel& model, const Queue& queue, int i,
                                 LiquidModel::Tube& out) {
  // Layers run from bottom to top, so pours take from and add to the end. Entries are replayed in
  // queue order: {1, 2, 2} that gives 2 and then receives one 3 ends as {1, 3}.
  out = model.tubes[size_t(i)];
  for (const PourOp& op : queue) {
    if (op.applied) continue;
    if (op.source == i) out.resize(size_t(std::max(0, int(out.size()) - op.amount)));
    if (op.target == i) out.insert(out.end(), size_t(std::max(op.amount, 0)), op.color_idx);
  }
}

int LiquidBoardRules::projected_pour_amount(const LiquidModel& model, const Queue& queue, int s,
                                            int t) {
  if (s == t) return 0;
  LiquidModel::Tube from, to;
  projected(model, queue, s, from);
  if (from.empty()) return 0;
  projected(model, queue, t, to);
  const int room = model.capacity - int(to.size());
  if (room <= 0) return 0;
  // A top run of 3 over a room of 2 pours 2; the third layer stays behind.
  return std::min(LiquidModel::run_length(from), room);
}

bool LiquidBoardRules::may_be_source(const LiquidModel& model, const Queue& queue, int i) {
  // Applied entries count here too, unlike in the projection: the tube is still in flight.
  for (const PourOp& op : queue)
    if (op.source == i) return false;
  LiquidModel::Tube tube;
  projected(model, queue, i, tube);
  return !tube.empty();
}

bool LiquidBoardRules::is_valid_target(const LiquidModel& model, const Queue& queue, int selection,
                                       int i) {
  return selection >= 0 && i != selection && projected_pour_amount(model, queue, selection, i) >= 1;
}

LiquidBoardRules::Tap LiquidBoardRules::decide_tap(const LiquidModel& model, const Queue& queue,
                                                   int selection, int tapped) {
  Tap tap;
  tap.selection = selection;
  // A tap beside the tubes and a second tap on the selected one both drop the selection.
  if (tapped < 0 || tapped == selection) {
    tap.action = TapAction::CLEAR;
    tap.selection = -1;
  } else if (selection < 0) {
    if (may_be_source(model, queue, tapped)) {
      tap.action = TapAction::SELECT;
      tap.selection = tapped;
    }
  } else if (const int amount = projected_pour_amount(model, queue, selection, tapped);
             amount >= 1) {
    LiquidModel::Tube from;
    projected(model, queue, selection, from);
    tap.action = TapAction::QUEUE;
    // The colour is the projected top layer, which may itself arrive with a pour still queued.
    tap.pour = PourOp{selection, tapped, amount, from.back(), false};
    tap.selection = -1;
  } else if (may_be_source(model, queue, tapped)) {
    // When no pour is possible, the selection moves to the tapped tube; if that can't be a source
    // either, KEEP leaves it unchanged.
    tap.action = TapAction::SELECT;
    tap.selection = tapped;
  }
  return tap;
}

double LiquidBoardRules::level_time(int amount) {
  // One layer gives 0.11, raised to 0.22; three give 0.33; six give 0.66, cut to 0.62.
  return std::clamp(0.11 * amount, 0.22, 0.62);
}

Rect2 LiquidBoardRules::Layout::tube_rect(int i) const {
  const int column = i % columns, row = i / columns;
  const float x = origin.x + float(column) * cell_width + (cell_width - tube_width) / 2;
  const float y = origin.y + float(row) * cell_height + TUBE_TOP;
  return Rect2(x, y, tube_width, tube_height);
}

LiquidBoardRules::Layout LiquidBoardRules::layout(int tube_count, Vector2 size, float tube_height) {
  Layout l;
  l.columns = tube_count <= NARROW_MAX_TUBES ? NARROW_COLUMNS : WIDE_COLUMNS;
  // Rounds up, so a part-filled row counts: 5 tubes in 3 columns need (5 + 2) / 3 = 2 rows.
  l.rows = std::max(1, (tube_count + l.columns - 1) / l.columns);
  const float available_w = std::max(1.0f, size.x - 2 * MARGIN);
  const float available_h = std::max(1.0f, size.y - 2 * MARGIN);
  const float widest = TUBE_WIDTH_RATIO * size.x;
  // On a board 400 wide with 3 columns, the widest tube is 56 and the cell min(352 / 3, 84) = 84.
  // The grid then takes 252 and starts at x = 74.
  l.cell_width = std::min(available_w / float(l.columns), widest + GAP);
  l.cell_height = std::min(available_h / float(l.rows), tube_height + GAP);
  l.origin = Vector2((size.x - float(l.columns) * l.cell_width) / 2,
                     (size.y - float(l.rows) * l.cell_height) / 2);
  l.tube_width = std::min(l.cell_width - GAP, widest);
  l.tube_height = tube_height;
  return l;
}

Vector2 LiquidBoardRules::pour_place(const Rect2& target, Vector2 source_size, float pivot_y,
                                     float tilt) {
  // Tilting about the pivot carries the mouth sideways by pivot_y * sin(tilt), which is subtracted
  // here. With pivot_y 124 and tilt 0.45 that is about 54.
  const float x =
      target.position.x + target.size.x / 2 - source_size.x / 2 - pivot_y * std::sin(tilt);
  // A target in the top row leaves no space above it, so the source stops at the margin instead of
  // leaving the board.
  const float y = std::max(target.position.y - source_size.y - POUR_GAP, MARGIN);
  return {x, y};
}

int LiquidBoardRules::hit_tube(const std::vector<Rect2>& rects, Vector2 point, int skip) {
  for (int i = 0; i < int(rects.size()); ++i)
    if (i != skip && rects[size_t(i)].grow(HIT_MARGIN).has_point(point)) return i;
  return -1;
}

}  // namespace app
