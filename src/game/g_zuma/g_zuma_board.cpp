/*
 * Shows the chain model as ball nodes and feeds it time and shots. The model decides where the
 * balls are; _process steps it and copies the progress to the nodes. Going the other way, the
 * chain calls ball_added and balls_popped, which create, adopt or remove nodes. _nodes ties the
 * two together, indexed by chain id, with null for an id that has no node. Shots arrive through
 * insert and are applied in a deferred call. clear raises _generation, so a roll-in or revive
 * still waiting ends itself.
 */
#include "game/g_zuma/g_zuma_board.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "game/g_zuma/g_zuma_shooter.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::Ref;
using engine::Task;
using engine::Vector2;

namespace {

// The hole at the end of the track.
class ZumaHole : public engine::Node2D {
 public:
  ZumaHole() : Node2D("Hole") {}
  engine::Color color = engine::Color(0, 0, 0, 0.6f);
  void _draw(engine::Canvas& canvas) override {
    const float r = ZumaBall::RADIUS + 8;
    if (const auto& t = ZumaBall::picture()) {
      canvas.draw_texture_rect(t.get(), {{-r, -r}, {2 * r, 2 * r}}, false, color);
    } else {
      canvas.draw_circle({}, r, color);
    }
  }
};

}  // namespace

ZumaBoard::ZumaBoard()
    : Node2D("ZumaBoard"), _particles(20, [] { return std::make_unique<ZumaParticles>(); }) {
  set_process_mode(engine::ProcessMode::kPausable);
  auto line = std::make_unique<engine::Line2D>();
  line->set_name("TrackLine");
  line->set_width(6);
  _track_line = add_child(std::move(line));
  _hole = add_child(std::make_unique<ZumaHole>());
  _curve_node = add_child(std::make_unique<engine::Path2D>("Path2D"));
  _line_color = Palette::modulate_against(Palette().background_color);
  _track_line->set_default_color(_line_color);
  // The chain keeps pointers to _track and to this board; the destructor takes the listener away
  // so that the chain cannot call a board that is being destroyed.
  _chain.set_curve(&_track);
  _chain.set_listener(this);
  set_process(false);
}

ZumaBoard::~ZumaBoard() {
  cancel_tasks();
  _chain.set_listener(nullptr);
}

void ZumaBoard::_ready() {
  _particles.set_capacity(size_t(std::max(0, particle_pool_size)));
  _particles.prewarm(size_t(std::max(0, particle_pool_size)));
  // The base set-up turns updates on; the board waits for a chain.
  set_process(false);
}

void ZumaBoard::set_shooter(ZumaShooter* shooter, engine::Random* random) {
  _shooter = shooter;
  _chain.set_random(random);
  if (!shooter) return;
  shooter->board = this;
  shooter->random = random;
  shooter->fired.connect(this, [this] { _chain.set_combo(0); });
}

ZumaBall* ZumaBoard::ball_node(int id) const {
  return id >= 0 && size_t(id) < _nodes.size() ? _nodes[size_t(id)] : nullptr;
}

void ZumaBoard::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  _palette = palette;
  _line_color = Palette::modulate_against(palette->background_color);
  if (!screenshot_mode) _track_line->set_default_color(_line_color);
}

// --- building and clearing -------------------------------------------------------------------

void ZumaBoard::_apply_map(Ref<ZumaMap> map) {
  _map = std::move(map);
  const Ref<engine::Curve2D> curve = _map ? _map->curve : nullptr;
  _track.curve = curve.get();
  _curve_node->set_curve(curve);
  if (curve) {
    const auto points = curve->get_baked_points();
    _track_line->set_points(std::vector<Vector2>(points.begin(), points.end()));
    if (!points.empty()) _hole->set_position(points.back());
  } else {
    _track_line->clear_points();
  }
}

void ZumaBoard::_free_nodes() {
  for (ZumaBall*& node : _nodes) node = nullptr;
  // Walks the children and not _nodes, as a ball that is still shrinking has left _nodes but is in
  // the tree. hide covers the time until queue_free acts.
  for (const auto& child : _curve_node->children()) {
    if (auto* ball = dynamic_cast<ZumaBall*>(child.get())) {
      ball->chain_id = -1;
      ball->hide();
      ball->queue_free();
    }
  }
}

void ZumaBoard::clear() {
  ++_generation;
  set_process(false);
  _free_nodes();
  _chain.clear();
}

Task<> ZumaBoard::reset_async(Ref<ZumaMap> map) {
  clear();
  // Taken after clear, which has just raised it. A later clear makes the two differ, and the
  // checks after the waits then stop this roll-in from adding balls to another game's chain.
  const uint64_t generation = _generation;
  _chain.reset();
  _apply_map(std::move(map));
  if (screenshot_mode || !_map) {
    _track_line->set_default_color(engine::colors::kWhite);
    co_return;
  }
  _track_line->set_default_color(_line_color);
  for (int64_t i = 0; i < _map->starting_balls; ++i) {
    const int id = _chain.roll_in();
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("slide_up");
    ZumaBall* added = ball_node(id);
    // Every ball in front slides to its place: 48 px per ball from the new back ball.
    Task<> front;
    const ZumaSnake* tail = _chain.snakes().back();
    for (size_t k = 0; k + 1 < tail->balls.size(); ++k) {
      ZumaBall* node = ball_node(tail->balls[k]);
      if (!node) continue;
      const float target = _chain.ball(tail->balls[k]).progress;
      // The time follows from the target, not from the distance: a target of 96 px at a speed of
      // 5000 takes 0.0192 s. The front ball has the largest target and so finishes last, which is
      // why it alone is waited for.
      Task<> t = node->progress_async(target, double(target) / double(node->progress_speed));
      if (k == 0) {
        front = std::move(t);
      } else {
        t.detach();
      }
    }
    if (added) co_await added->grew;
    if (generation != _generation) co_return;
    co_await front;
    if (generation != _generation) co_return;
  }
  // The chain may move only now that every starting ball is in place.
  set_process(true);
}

void ZumaBoard::reload(const Ref<ZumaSnapshot>& snapshot, Ref<ZumaMap> map) {
  clear();
  // The map goes in before the chain is reloaded, since the chain has _track as its curve. Without
  // a snapshot the chain gets score 0 and empty lists.
  _apply_map(std::move(map));
  _track_line->set_default_color(_line_color);
  ZumaChain::Saved saved;
  if (snapshot) {
    saved.head_ratios = snapshot->snake_head_positions;
    saved.colors = snapshot->snake_body_colors;
  }
  _chain.reload(snapshot ? snapshot->score : 0, saved);
  set_process(true);
}

Task<> ZumaBoard::revive_async() {
  const uint64_t generation = _generation;
  _chain.set_combo(0);
  // One pop per 0.1 s, the default time a ball takes to shrink, until a negative id says that
  // nothing is left to pop.
  while (_chain.revive_pop_next() >= 0) {
    engine::SceneTree* tree = get_tree();
    if (!tree) co_return;
    co_await tree->create_timer(ZumaBall::POP_DURATION, false);
    if (generation != _generation) co_return;
  }
}

Ref<ZumaSnapshot> ZumaBoard::create_snapshot(bool endless_mode, int speed_option) const {
  auto s = engine::make_ref<ZumaSnapshot>();
  s->score = _chain.score();
  s->map_id = _map ? _map->id : 0;
  s->color_count = _chain.color_count;
  s->endless_mode = endless_mode;
  s->speed_option = speed_option;
  ZumaChain::Saved saved = _chain.save();
  s->snake_head_positions = std::move(saved.head_ratios);
  s->snake_body_colors = std::move(saved.colors);
  return s;
}

// --- the frame -------------------------------------------------------------------------------

void ZumaBoard::_process(double delta) {
  const bool at_hole = _chain.step(float(delta));
  // The nodes are synced before lost goes out, so they already show the chain's final position
  // when the stop step begins.
  _sync_nodes();
  if (at_hole) lost.emit();
}

void ZumaBoard::_sync_nodes() {
  for (size_t id = 0; id < _nodes.size(); ++id) {
    ZumaBall* node = _nodes[id];
    if (!node) continue;
    const float p = _chain.ball(int(id)).progress;
    if (node->get_progress() != p) node->set_progress(p);
  }
}

// --- shots -----------------------------------------------------------------------------------

bool ZumaBoard::insert(ZumaBall* ball, ZumaBall* ref) {
  // True means that the shot was queued, not that the chain accepted it. Either ball may be freed
  // before the deferred call runs, hence the weak references and the second check in _do_insert.
  if (!ball || !ref || ref->chain_id < 0 || ball_node(ref->chain_id) != ref) return false;
  engine::SceneTree* tree = get_tree();
  if (!tree) return false;
  tree->call_deferred([this, b = engine::Weak<ZumaBall>(ball),
                       r = engine::Weak<ZumaBall>(ref)] { _do_insert(b, r); },
                      this);
  return true;
}

void ZumaBoard::_do_insert(engine::Weak<ZumaBall> ball, engine::Weak<ZumaBall> ref) {
  ZumaBall* b = ball.get();
  if (!b) return;
  ZumaBall* r = ref.get();
  // The ball it hit left the track this frame: the shot is lost.
  if (!r || r->chain_id < 0 || ball_node(r->chain_id) != r) {
    b->queue_free();
    return;
  }
  const Vector2 at = _curve_node->to_local(b->get_global_position());
  // The chain calls ball_added from within insert, and _pending tells it to adopt this ball. It is
  // cleared right after, or the next ball to roll in would take the same node.
  _pending = b;
  const int id = _chain.insert(r->chain_id, b->color_index(), at);
  _pending = nullptr;
  if (id < 0) b->queue_free();
}

// --- what the chain reports ------------------------------------------------------------------

void ZumaBoard::ball_added(int id) {
  // A gap in the ids is allowed: id 5 in a list of 3 grows it to 6, with null in slots 3 and 4.
  if (size_t(id) >= _nodes.size()) _nodes.resize(size_t(id) + 1, nullptr);
  ZumaBall* node = _pending;
  if (node) {
    // The flying ball joins the track, drawn in chain order.
    if (engine::Node* parent = node->get_parent(); parent != _curve_node) {
      // Ownership moves from the old parent to the curve node; release and the new unique_ptr keep
      // a single owner while the pointer type changes from Node to ZumaBall.
      std::unique_ptr<engine::Node> owned = parent ? parent->remove_child(node) : nullptr;
      if (owned) {
        owned.release();
        _curve_node->add_child(std::unique_ptr<ZumaBall>(node));
      }
    }
    node->set_scale({1, 1});
    node->set_rotation(0);
  } else {
    auto fresh = std::make_unique<ZumaBall>();
    fresh->set_color_index(_chain.ball(id).color);
    if (_palette) fresh->apply_palette(_palette);
    node = _curve_node->add_child(std::move(fresh));
    node->grow_async().detach();
  }
  node->chain_id = id;
  node->board = this;
  node->set_progress(_chain.ball(id).progress);
  if (_pending) {
    // The node goes just after that of the ball before it in the chain, or first when there is
    // none.
    const int prev = _chain.prev_ball(id);
    ZumaBall* before = ball_node(prev);
    _curve_node->move_child(node, before ? before->get_index() + 1 : 0);
  }
  _nodes[size_t(id)] = node;
}

void ZumaBoard::balls_popped(std::span<const int> ids, bool scored) {
  for (int id : ids) {
    ZumaBall* node = ball_node(id);
    if (!node) continue;
    // Cleared at once, though the node lives on while it shrinks, so that _sync_nodes no longer
    // moves it.
    _nodes[size_t(id)] = nullptr;
    if (scored) _burst(node);
    node->pop_async().detach();
  }
  // One sound and one vibration per report, however many balls it holds; an unscored pop has
  // neither, and no burst.
  if (!scored) return;
  if (SfxManager* sfx = SfxManager::instance())
    sfx->play("pop", ZumaChain::pop_pitch(_chain.combo(), combo_pitch_scale));
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
}

void ZumaBoard::_burst(ZumaBall* ball) {
  std::unique_ptr<ZumaParticles> owned = _particles.acquire();
  if (!owned) return;
  ZumaParticles* p = add_child(std::move(owned));
  p->set_modulate(ball->tint());
  p->set_z_index(2);
  p->set_position(to_local(ball->get_global_position()));
  // One shot, because the particles are reused: a handler left from an earlier burst would run
  // again and return them to the pool twice.
  p->finished.connect(
      this, [this, p] { _recycle_async(p).detach(); }, engine::kConnectOneShot);
  p->restart();
}

Task<> ZumaBoard::_recycle_async(ZumaParticles* p) {
  // Out of the tree after the frame whose step sent `finished`, then back into the pool.
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  if (engine::Node* parent = p->get_parent()) {
    std::unique_ptr<engine::Node> owned = parent->remove_child(p);
    owned.release();
    _particles.release(std::unique_ptr<ZumaParticles>(p));
  }
}

}  // namespace app
