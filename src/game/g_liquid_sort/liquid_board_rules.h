#pragma once
// The board's rules beside the model's: the contents the tubes will hold once the queued pours
// have played (projection), who may be a source, what a tap decides, when undo and the win are
// allowed, the timing of a pour and the layout of the tubes. Pure: no node, no drawing.
#include <vector>

#include "engine/core/math.h"
#include "game/g_liquid_sort/liquid_model.h"

namespace app {

// A pour decided by a tap. Amount and colour are fixed when it is decided; `applied` is set once
// the model has taken it (it then stays queued until its animation has ended).
struct PourOp {
  int source = 0;
  int target = 0;
  int amount = 0;
  int color_idx = 0;
  bool applied = false;
};

class LiquidBoardRules {
 public:
  using Queue = std::vector<PourOp>;

  static constexpr float GAP = 28;
  static constexpr float MARGIN = 24;
  static constexpr float TILT = 0.45f;
  static constexpr float POUR_GAP = 14;
  static constexpr float TUBE_WIDTH_RATIO = 0.14f;
  static constexpr float TUBE_TOP = 6;
  static constexpr float HIT_MARGIN = 6;
  static constexpr int NARROW_COLUMNS = 3;
  static constexpr int WIDE_COLUMNS = 5;
  static constexpr int NARROW_MAX_TUBES = 6;

  // Tube i as it will be once every queued pour the model has not taken has played.
  static void projected(const LiquidModel& model, const Queue& queue, int i,
                        LiquidModel::Tube& out);
  // The pour rule on projected contents; 0 when s is t, s is empty or t has no room.
  static int projected_pour_amount(const LiquidModel& model, const Queue& queue, int s, int t);
  // No queued pour (the playing one included) pours from it, and it will not be empty.
  static bool may_be_source(const LiquidModel& model, const Queue& queue, int i);

  enum class TapAction { CLEAR, SELECT, QUEUE, KEEP };
  struct Tap {
    TapAction action = TapAction::KEEP;
    int selection = -1;  // afterwards
    PourOp pour;         // for QUEUE
  };
  // The decision for a tap on `tapped` (-1: no tube) with `selection` selected (-1: none).
  static Tap decide_tap(const LiquidModel& model, const Queue& queue, int selection, int tapped);
  // The selection could pour into tube i.
  static bool is_valid_target(const LiquidModel& model, const Queue& queue, int selection, int i);

  static bool can_undo(size_t history_size, const Queue& queue) {
    return history_size > 0 && queue.empty();
  }
  static bool is_won(const LiquidModel& model, const Queue& queue) {
    return queue.empty() && model.is_won();
  }

  // Seconds for the levels to change: 0.11 per layer, within 0.22 ... 0.62.
  static double level_time(int amount);

  struct Layout {
    int columns = 1;
    int rows = 1;
    float cell_width = 0;
    float cell_height = 0;
    engine::Vector2 origin;  // the grid's top left corner, on the board
    float tube_width = 0;
    float tube_height = 0;
    // Where tube i stands on the board.
    engine::Rect2 tube_rect(int i) const;
  };
  // Tubes of `tube_height` on a board of `size`: rows filled left to right from the top.
  static Layout layout(int tube_count, engine::Vector2 size, float tube_height);

  // The top left corner a source of `source_size` (tilt pivot `pivot_y` below its top) is lifted
  // to, so that its mouth, tilted by `tilt` radians, stands over the target's middle.
  static engine::Vector2 pour_place(const engine::Rect2& target, engine::Vector2 source_size,
                                    float pivot_y, float tilt);
  // The first tube, in index order, whose rectangle grown by the hit margin holds the point,
  // skipping `skip`; -1 for none.
  static int hit_tube(const std::vector<engine::Rect2>& rects, engine::Vector2 point, int skip);
};

}  // namespace app
