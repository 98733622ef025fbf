/*
 * Moves segments of balls along a curve and resolves shots, runs and merges. `step` takes listed
 * segments in turn; a finished push or merge calls `_match`, which removes a run through `_split`
 * and `_popped`, and the split can send a segment backwards to merge and match again. Ball ids
 * index `_balls` and are recycled through `_free`. `_owned` keeps segments alive while `_order`
 * holds their places; one taken off the list is marked INVALID and freed later. Set the curve
 * before adding balls: without it every progress is clamped to 0.
 */
#include "game/g_zuma/g_zuma_chain.h"

#include <algorithm>

namespace app {

using engine::Vector2;

ZumaChain::ZumaChain() = default;
ZumaChain::~ZumaChain() = default;

void ZumaChain::set_score(int64_t score) {
  _score = score;
  if (_listener) _listener->score_changed(score);
}

void ZumaChain::set_combo(int combo) {
  _combo = combo;
  if (_listener) _listener->combo_changed(combo);
}

// --- storage ---------------------------------------------------------------------------------

int ZumaChain::_new_ball(int color, float progress, ZumaSnake* snake) {
  int id;
  if (!_free.empty()) {
    id = _free.back();
    _free.pop_back();
  } else {
    id = int(_balls.size());
    // Growing may move the whole vector, so no reference to a Ball may be held across a call that
    // adds one.
    _balls.emplace_back();
  }
  _balls[size_t(id)] = Ball{_clamp(progress), color, snake};
  ++_live;
  return id;
}

// The segment is owned but not yet listed: `_append` or `_replace` gives it a place. Its address
// stays fixed while `_owned` grows, so balls and lists can point at it.
ZumaSnake* ZumaChain::_new_snake(Kind kind) {
  _owned.push_back(std::make_unique<ZumaSnake>());
  _owned.back()->kind = kind;
  return _owned.back().get();
}

bool ZumaChain::has_ball(int id) const {
  return id >= 0 && size_t(id) < _balls.size() && _balls[size_t(id)].snake;
}

// The stored index counts only if the list really has `s` there, so a segment that has left the
// list gives -1.
int ZumaChain::_index_of(const ZumaSnake* s) const {
  return s && s->index >= 0 && size_t(s->index) < _order.size() && _order[size_t(s->index)] == s
             ? s->index
             : -1;
}

void ZumaChain::_reindex() {
  for (size_t i = 0; i < _order.size(); ++i) _order[i]->index = int(i);
}

void ZumaChain::_append(ZumaSnake* s) {
  s->index = int(_order.size());
  _order.push_back(s);
}

ZumaSnake* ZumaChain::get_prev_snake(const ZumaSnake* s) const {
  const int i = _index_of(s);
  return i > 0 ? _order[size_t(i) - 1] : nullptr;
}

ZumaSnake* ZumaChain::get_next_snake(const ZumaSnake* s) const {
  const int i = _index_of(s);
  return i >= 0 && size_t(i) + 1 < _order.size() ? _order[size_t(i) + 1] : nullptr;
}

void ZumaChain::_drop(ZumaSnake* s) {
  s->kind = Kind::INVALID;
  // Looked up before the index is cleared, because the lookup relies on it.
  const int i = _index_of(s);
  s->index = -1;
  if (i >= 0) _order.erase(_order.begin() + i);
  _reindex();
}

// Puts `a` and then `b` where `old` stood and points their balls at them: X, old, Y becomes X, a,
// b, Y. A null part is skipped. Balls in neither part go on pointing at `old`.
void ZumaChain::_replace(ZumaSnake* old, ZumaSnake* a, ZumaSnake* b) {
  int i = _index_of(old);
  old->kind = Kind::INVALID;
  old->index = -1;
  if (i < 0) return;
  _order.erase(_order.begin() + i);
  for (ZumaSnake* n : {a, b}) {
    if (!n) continue;
    _order.insert(_order.begin() + i, n);
    ++i;
    for (int id : n->balls) _balls[size_t(id)].snake = n;
  }
  _reindex();
}

float ZumaChain::_clamp(float p) const {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  return std::clamp(p, 0.0f, std::max(0.0f, length()));
}

int ZumaChain::_random_color() {
  const int n = std::max(1, color_count);
  return _random ? int(_random->below(uint64_t(n))) : 0;
}

// --- reading ---------------------------------------------------------------------------------

int ZumaChain::front_ball() const {
  for (const ZumaSnake* s : _order)
    if (!s->empty()) return s->balls.front();
  return -1;
}

int ZumaChain::prev_ball(int id) const {
  if (!has_ball(id)) return -1;
  const ZumaSnake* s = _balls[size_t(id)].snake;
  const auto it = std::find(s->balls.begin(), s->balls.end(), id);
  if (it != s->balls.begin()) return *(it - 1);
  // Empty segments are passed over, so the neighbour may be several segments away.
  for (int i = _index_of(s) - 1; i >= 0; --i)
    if (!_order[size_t(i)]->empty()) return _order[size_t(i)]->balls.back();
  return -1;
}

int ZumaChain::next_ball(int id) const {
  if (!has_ball(id)) return -1;
  const ZumaSnake* s = _balls[size_t(id)].snake;
  const auto it = std::find(s->balls.begin(), s->balls.end(), id);
  if (it + 1 != s->balls.end()) return *(it + 1);
  for (size_t i = size_t(_index_of(s)) + 1; i < _order.size(); ++i)
    if (!_order[i]->empty()) return _order[i]->balls.front();
  return -1;
}

float ZumaChain::ratio(int id) const {
  const float len = length();
  return len > 0 ? _balls[size_t(id)].progress / len : 0;
}

void ZumaChain::ball_order(std::vector<int>& out) const {
  out.clear();
  for (const ZumaSnake* s : _order) out.insert(out.end(), s->balls.begin(), s->balls.end());
}

// --- whole-chain operations ------------------------------------------------------------------

void ZumaChain::clear() {
  // The listener is not told. Ids start from 0 again, so ids kept from before no longer name the
  // same balls.
  _order.clear();
  _owned.clear();
  _balls.clear();
  _free.clear();
  _live = 0;
}

void ZumaChain::reset() {
  set_score(0);
  set_combo(0);
  clear();
  _append(_new_snake(Kind::TAIL));
}

int ZumaChain::roll_in(int color) {
  if (_order.empty()) _append(_new_snake(Kind::TAIL));
  ZumaSnake* s = _order.back();
  const int id = _new_ball(color < 0 ? _random_color() : color, 0, s);
  s->balls.push_back(id);
  // Counted from the back: after a third ball the segment stands at 96, 48, 0.
  float at = 0;
  for (size_t i = s->balls.size(); i-- > 0; at += DIAMETER)
    _balls[size_t(s->balls[i])].progress = _clamp(at);
  if (_listener) _listener->ball_added(id);
  return id;
}

void ZumaChain::reload(int64_t score, const Saved& saved) {
  set_score(score);
  set_combo(0);
  clear();
  // An entry without a partner in the other list is ignored.
  const size_t n = std::min(saved.head_ratios.size(), saved.colors.size());
  for (size_t i = 0; i < n; ++i) {
    if (saved.colors[i].empty()) continue;
    ZumaSnake* s = _new_snake(Kind::IDLE);
    _append(s);
    const float head = float(saved.head_ratios[i]) * length();
    for (size_t k = 0; k < saved.colors[i].size(); ++k) {
      // With a length of 1000 and a ratio of 0.1 the balls stand at 100, 52 and 4, and the 4 makes
      // the segment a TAIL. The test uses the unclamped value, so balls that would lie before the
      // start count too.
      const float at = head - DIAMETER * float(k);
      const int id = _new_ball(saved.colors[i][k], at, s);
      s->balls.push_back(id);
      if (at < RADIUS) s->kind = Kind::TAIL;
      if (_listener) _listener->ball_added(id);
    }
  }
  if (_order.empty() || _order.back()->kind != Kind::TAIL) _append(_new_snake(Kind::TAIL));
}

// Only the front ball's place is kept for each segment; `reload` spaces the others 48 apart behind
// it. Reversing, a push in progress and the distance since the last feed are not saved.
ZumaChain::Saved ZumaChain::save() const {
  Saved out;
  const float len = length();
  for (const ZumaSnake* s : _order) {
    if (s->empty()) continue;
    out.head_ratios.push_back(len > 0 ? _balls[size_t(s->balls.front())].progress / len : 0.0);
    std::vector<int>& colors = out.colors.emplace_back();
    for (int id : s->balls) colors.push_back(_balls[size_t(id)].color);
  }
  return out;
}

// --- the frame -------------------------------------------------------------------------------

bool ZumaChain::step(float dt) {
  // While this is set, `insert` and `revive_pop_next` leave INVALID segments in place, since
  // `_frame` may still point at them.
  _stepping = true;
  // Segments made during the frame start moving at the next one; replaced ones do nothing.
  _frame.assign(_order.begin(), _order.end());
  for (ZumaSnake* s : _frame)
    if (s->kind != Kind::INVALID) _step_snake(s, dt);
  _stepping = false;
  std::erase_if(_owned, [](const auto& s) { return s->kind == Kind::INVALID; });
  const int front = front_ball();
  return front >= 0 && length() > 0 && ratio(front) >= 1;
}

void ZumaChain::_step_snake(ZumaSnake* s, float dt) {
  // The push can end in a run that replaces `s`, so the kind is read after it; an INVALID segment
  // then does nothing more.
  if (s->insertee >= 0) _push(s, dt);
  switch (s->kind) {
    case Kind::TAIL:
      _move_and_feed(s, dt);
      if (s->kind == Kind::TAIL) _merge_check(s);
      break;
    case Kind::IDLE:
      _merge_check(s);
      break;
    case Kind::REVERSE:
      // A reversing segment does not look for a merge itself; the TAIL or IDLE segment behind it
      // finds the closed gap.
      _reverse(s, dt);
      break;
    case Kind::INVALID:
      break;
  }
}

// Opens a gap of one ball by moving only the balls in front of the shot. At 60 frames a second
// each step is about 16.7, so the third one passes 48, and `_pack` takes back the overshoot.
void ZumaChain::_push(ZumaSnake* s, float dt) {
  const float d = INSERT_SPEED * dt;
  s->pushed += d;
  for (int id : s->balls) {
    if (id == s->insertee) break;
    Ball& b = _balls[size_t(id)];
    b.progress = _clamp(b.progress + d);
  }
  if (s->pushed < DIAMETER) return;
  s->pushed = 0;
  _pack(s);
  // Cleared before the match, or a split would hand the finished shot on to a part and push it
  // again.
  const int ref = s->insertee;
  s->insertee = -1;
  _match(s, ref);
}

void ZumaChain::_move_and_feed(ZumaSnake* s, float dt) {
  const float d = move_speed * dt;
  for (int id : s->balls) {
    Ball& b = _balls[size_t(id)];
    b.progress = _clamp(b.progress + d);
  }
  s->moved += d;
  if (s->moved < DIAMETER) return;
  // The remainder is kept so the feeding rhythm does not drift with the frame time. At speed 50 a
  // ball comes every 0.96 s.
  s->moved -= DIAMETER;
  const int id = _new_ball(_random_color(), 0, s);
  s->balls.push_back(id);
  if (_listener) _listener->ball_added(id);
}

void ZumaChain::_merge_check(ZumaSnake* b) {
  if (b->empty()) return;
  ZumaSnake* f = get_prev_snake(b);
  // The ball before b's front must be f's own: an empty segment between keeps them apart.
  if (!f || f->empty()) return;
  const float gap =
      _balls[size_t(f->balls.back())].progress - _balls[size_t(b->balls.front())].progress;
  if (gap > DIAMETER) return;
  // The merged segment takes its kind and feed distance from the rear one, so a reversing front
  // part stops and a feeding rear goes on feeding.
  ZumaSnake* merged = _new_snake(b->kind);
  merged->balls = f->balls;
  merged->balls.insert(merged->balls.end(), b->balls.begin(), b->balls.end());
  merged->moved = b->moved;
  // The rearmost ball stays put and the front part is shifted to fit it.
  _pack(merged);
  const int junction = f->balls.back();
  _replace(f, merged, nullptr);
  _drop(b);
  if (_listener) _listener->snakes_merged(f, b, merged);
  _match(merged, junction);
}

void ZumaChain::_reverse(ZumaSnake* s, float dt) {
  const float d = REVERSE_SPEED * dt;
  for (int id : s->balls) {
    Ball& b = _balls[size_t(id)];
    b.progress = _clamp(b.progress - d);
  }
  // A ball driven back to the start is popped, at most one per segment and frame. It scores the
  // current combo without raising it, as one ball is less than a run.
  if (!s->empty() && _balls[size_t(s->balls.back())].progress <= 0) {
    const int id = s->balls.back();
    s->balls.pop_back();
    if (s->insertee == id) s->insertee = -1;
    _popping.assign(1, id);
    _popped(_popping, true);
  }
  // Left in the list, an emptied reversing segment would keep the one behind from ever merging
  // with the one ahead.
  if (s->empty() && s->kind != Kind::TAIL) _drop(s);
}

void ZumaChain::_pack(ZumaSnake* s) {
  if (s->empty()) return;
  // The back ball is the anchor. With a length of 1000 and the back at 930, the balls ahead land
  // at 978, 1000 and 1000.
  float at = _balls[size_t(s->balls.back())].progress;
  for (size_t i = s->balls.size() - 1; i-- > 0;) {
    at += DIAMETER;
    // Never beyond the hole, even when packed there.
    _balls[size_t(s->balls[i])].progress = _clamp(at);
  }
}

// --- shots and runs --------------------------------------------------------------------------

int ZumaChain::insert(int ref, int color, Vector2 at) {
  if (!has_ball(ref) || !_curve) return -1;
  ZumaSnake* s = _balls[size_t(ref)].snake;
  const float p = _balls[size_t(ref)].progress;
  const Vector2 pos = _curve->position(p);
  const Vector2 dir = _curve->direction(p);
  const bool before = at.distance_to(pos + dir * RADIUS) < at.distance_to(pos - dir * RADIUS);
  // For a ref at 200, a shot in front starts at 248 and pushes the balls beyond it; a shot behind
  // starts at 200 and pushes ref itself to 248.
  const int id = _new_ball(color, before ? p + DIAMETER : p, s);
  auto it = std::find(s->balls.begin(), s->balls.end(), ref);
  s->balls.insert(before ? it : it + 1, id);
  if (_listener) _listener->ball_added(id);
  // A shot that completes a run pops at once, without a push; the returned id is then already free
  // for reuse.
  if (!_match(s, id)) s->insertee = id;
  if (!_stepping) std::erase_if(_owned, [](const auto& o) { return o->kind == Kind::INVALID; });
  return id;
}

bool ZumaChain::_match(ZumaSnake* s, int ref) {
  const auto it = std::find(s->balls.begin(), s->balls.end(), ref);
  if (it == s->balls.end()) return false;
  const int color = _balls[size_t(ref)].color;
  // The run grows both ways from `ref` but never leaves the segment. In colours 2 1 1 1 3 with ref
  // in the middle, lo is 1 and hi is 3.
  size_t lo = size_t(it - s->balls.begin()), hi = lo;
  while (lo > 0 && _balls[size_t(s->balls[lo - 1])].color == color) --lo;
  while (hi + 1 < s->balls.size() && _balls[size_t(s->balls[hi + 1])].color == color) ++hi;
  if (hi - lo + 1 < size_t(CLEAR_COUNT)) return false;
  _popping.assign(s->balls.begin() + long(lo), s->balls.begin() + long(hi) + 1);
  for (int id : _popping) {
    _balls[size_t(id)].snake = s;  // still readable during the report
    if (s->insertee == id) s->insertee = -1;
  }
  // The split comes first, so the list is already up to date when the pops are reported.
  _split(s, lo, hi);
  _popped(_popping, true);
  return true;
}

void ZumaChain::_split(ZumaSnake* s, size_t lo, size_t hi) {
  ZumaSnake* front = nullptr;
  ZumaSnake* back = nullptr;
  // The last segment always leaves a back part, even an empty one, so that a TAIL remains to feed
  // the chain.
  const bool last = !get_next_snake(s);
  if (lo > 0) {
    front = _new_snake(Kind::IDLE);
    front->balls.assign(s->balls.begin(), s->balls.begin() + long(lo));
  }
  if (hi + 1 < s->balls.size() || last) {
    back = _new_snake(s->kind == Kind::TAIL || (last && hi + 1 >= s->balls.size()) ? Kind::TAIL
                                                                                   : Kind::IDLE);
    back->balls.assign(s->balls.begin() + long(hi) + 1, s->balls.end());
    back->moved = s->moved;
  }
  // A shot still being pushed into place goes on being pushed in its new segment.
  for (ZumaSnake* part : {front, back}) {
    if (part && s->insertee >= 0 &&
        std::find(part->balls.begin(), part->balls.end(), s->insertee) != part->balls.end()) {
      part->insertee = s->insertee;
      part->pushed = s->pushed;
    }
  }
  _replace(s, front, back);
  if (_listener) _listener->snake_split(front, back);
  _reverse_check(front);
  _reverse_check(back);
}

// Where the colours on both sides of a gap are equal, the segment in front is the one that
// reverses.
void ZumaChain::_reverse_check(ZumaSnake* x) {
  if (!x || x->empty()) return;
  if (ZumaSnake* p = get_prev_snake(x); p && !p->empty()) {
    if (_balls[size_t(p->balls.back())].color == _balls[size_t(x->balls.front())].color)
      p->kind = Kind::REVERSE;
  }
  if (ZumaSnake* n = get_next_snake(x); n && !n->empty()) {
    if (_balls[size_t(n->balls.front())].color == _balls[size_t(x->balls.back())].color)
      x->kind = Kind::REVERSE;
  }
}

void ZumaChain::_popped(std::span<const int> ids, bool scored) {
  if (scored) {
    // The combo rises before the score is counted: from combo 0 a run of 3 gives 3 points, and a
    // following run of 4 gives 8.
    if (int(ids.size()) >= CLEAR_COUNT) set_combo(_combo + 1);
    set_score(_score + int64_t(_combo) * int64_t(ids.size()));
  }
  if (_listener) _listener->balls_popped(ids, scored);
  // The slots are freed after the report, so no new ball can take these ids while the listener
  // reads them.
  for (int id : ids) {
    _balls[size_t(id)].snake = nullptr;
    _free.push_back(id);
    --_live;
  }
}

int ZumaChain::revive_pop_next() {
  const float len = length();
  for (size_t i = _order.size(); i-- > 0;) {
    ZumaSnake* s = _order[i];
    for (size_t k = s->balls.size(); k-- > 0;) {
      const int id = s->balls[k];
      // A ball exactly at the middle stays. The search starts afresh on each call, so the chain
      // may move between pops.
      if (len <= 0 || _balls[size_t(id)].progress / len <= 0.5f) continue;
      s->balls.erase(s->balls.begin() + long(k));
      if (s->insertee == id) s->insertee = -1;
      if (s->empty() && s->kind != Kind::TAIL) _drop(s);
      _popping.assign(1, id);
      _popped(_popping, false);
      if (!_stepping) std::erase_if(_owned, [](const auto& o) { return o->kind == Kind::INVALID; });
      return id;
    }
  }
  return -1;
}

}  // namespace app
