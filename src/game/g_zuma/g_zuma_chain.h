#pragma once
// The rules of the ball chain, over an abstract curve: segments (`ZumaSnake`) that move, feed,
// reverse and merge, shots pushed into place, runs that vanish and split their segment, the
// score and combo, the revive. Pure: no nodes, no drawing; the board mirrors the balls as nodes
// and animates what the listener reports. Ball order is the segments' balls in list order,
// front-most first, so neighbours across segments need no separate list.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/util/random.h"

namespace app {

// The track: its length, and the point and the unit direction of travel (toward the hole) at a
// distance from its start.
class ZumaCurve {
 public:
  virtual ~ZumaCurve() = default;
  virtual float length() const = 0;
  virtual engine::Vector2 position(float distance) const = 0;
  virtual engine::Vector2 direction(float distance) const = 0;
};

// One segment: a stretch of the chain that moves as one.
struct ZumaSnake {
  enum class Kind { TAIL = 0, IDLE = 1, REVERSE = 2, INVALID = 3 };
  Kind kind = Kind::TAIL;
  std::vector<int> balls;  // ball ids, front-most first
  float moved = 0;         // since the last fed ball (TAIL)
  int insertee = -1;       // the shot being pushed into place, or -1
  float pushed = 0;        // how far the balls in front of the insertee have moved
  int index = -1;          // its place in the chain's list, -1 once out of it
  bool empty() const { return balls.empty(); }
};

class ZumaChain {
 public:
  using Kind = ZumaSnake::Kind;
  static constexpr float DIAMETER = 48;
  static constexpr float RADIUS = 24;
  static constexpr float INSERT_SPEED = 1000;
  static constexpr float REVERSE_SPEED = 1000;
  static constexpr float DEFAULT_MOVE_SPEED = 50;
  static constexpr int CLEAR_COUNT = 3;
  static constexpr float COMBO_PITCH_SCALE = 0.05f;

  // The pitch of "pop" at a combo: higher for every further run.
  static float pop_pitch(int combo, float scale = COMBO_PITCH_SCALE) {
    return 1.0f + scale * float(combo - 1);
  }

  struct Ball {
    float progress = 0;
    int color = 0;
    ZumaSnake* snake = nullptr;  // null once gone
  };

  // What the board shows. Popped balls can still be read during the call; their ids are reused
  // afterwards.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void ball_added(int id) {}
    // `scored` is false for the revive's pops.
    virtual void balls_popped(std::span<const int> ids, bool scored) {}
    // A run split a segment into these (either may be null); they are listed already.
    virtual void snake_split(const ZumaSnake* front, const ZumaSnake* back) {}
    // Two segments became one, listed already; the match check at the junction follows.
    virtual void snakes_merged(const ZumaSnake* head, const ZumaSnake* tail,
                               const ZumaSnake* merged) {}
    virtual void score_changed(int64_t score) {}
    virtual void combo_changed(int combo) {}
  };

  struct Saved {
    std::vector<double> head_ratios;
    std::vector<std::vector<int>> colors;
  };

  ZumaChain();
  ~ZumaChain();

  void set_curve(const ZumaCurve* curve) { _curve = curve; }
  void set_random(engine::Random* random) { _random = random; }
  void set_listener(Listener* listener) { _listener = listener; }
  // Colours drawn for new balls: 0 to count - 1 (at least 1).
  int color_count = 4;
  float move_speed = DEFAULT_MOVE_SPEED;

  int64_t score() const { return _score; }
  void set_score(int64_t score);
  int combo() const { return _combo; }
  void set_combo(int combo);

  // No balls, no segments.
  void clear();
  // A new chain: score and combo 0, one empty TAIL segment.
  void reset();
  // One ball rolled in at the start, at the back of the last segment; every ball in front of it
  // is set 48 ahead of the one behind. Its id. A colour below 0 is drawn at random.
  int roll_in(int color = -1);
  // The chain of a saved game (see the serializer): score, and one standing segment per saved
  // one; a segment reaching below progress 24 feeds; an empty TAIL is added when the last does
  // not.
  void reload(int64_t score, const Saved& saved);
  Saved save() const;

  // One frame. True when the front ball has reached the hole.
  bool step(float dt);
  // Puts a shot of `color`, flying at `at`, next to ball `ref`: just before it when it is nearer
  // the point 24 px ahead of ref than the point 24 px behind. The new ball's id, or -1 when no
  // segment holds ref.
  int insert(int ref, int color, engine::Vector2 at);
  // The revive's next pop: the back-most ball past the middle of the track (searched from the
  // back segment forward), removed unscored; segments other than TAIL left empty are dropped.
  // Its id, or -1 when none is left.
  int revive_pop_next();

  // --- reading ---------------------------------------------------------------------------------
  const std::vector<ZumaSnake*>& snakes() const { return _order; }
  bool has_ball(int id) const;
  const Ball& ball(int id) const { return _balls[size_t(id)]; }
  int ball_count() const { return _live; }
  // The front-most ball, or -1.
  int front_ball() const;
  // The ball before (toward the hole) and after it in ball order, or -1.
  int prev_ball(int id) const;
  int next_ball(int id) const;
  float length() const { return _curve ? _curve->length() : 0; }
  float ratio(int id) const;
  // Every ball in ball order.
  void ball_order(std::vector<int>& out) const;
  // The segment in front of and behind `s`, or null.
  ZumaSnake* get_prev_snake(const ZumaSnake* s) const;
  ZumaSnake* get_next_snake(const ZumaSnake* s) const;

 private:
  int _new_ball(int color, float progress, ZumaSnake* snake);
  ZumaSnake* _new_snake(Kind kind);
  int _index_of(const ZumaSnake* s) const;
  void _drop(ZumaSnake* s);
  void _append(ZumaSnake* s);
  // Every listed segment learns its place again (after the list changed).
  void _reindex();
  void _replace(ZumaSnake* old, ZumaSnake* a, ZumaSnake* b);
  float _clamp(float p) const;
  void _step_snake(ZumaSnake* s, float dt);
  void _push(ZumaSnake* s, float dt);
  void _move_and_feed(ZumaSnake* s, float dt);
  void _merge_check(ZumaSnake* s);
  void _reverse(ZumaSnake* s, float dt);
  void _pack(ZumaSnake* s);
  bool _match(ZumaSnake* s, int ref);
  void _split(ZumaSnake* s, size_t lo, size_t hi);
  void _reverse_check(ZumaSnake* x);
  void _popped(std::span<const int> ids, bool scored);
  int _random_color();

  const ZumaCurve* _curve = nullptr;
  engine::Random* _random = nullptr;
  Listener* _listener = nullptr;
  std::vector<Ball> _balls;
  std::vector<int> _free;
  int _live = 0;
  std::vector<std::unique_ptr<ZumaSnake>> _owned;
  std::vector<ZumaSnake*> _order;  // the segment list, front-most first
  // Scratch kept between frames so a frame allocates nothing.
  std::vector<ZumaSnake*> _frame;
  std::vector<int> _popping;
  int64_t _score = 0;
  int _combo = 0;
  bool _stepping = false;
};

}  // namespace app
