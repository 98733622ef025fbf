/*
 * Builds the run's scene in the constructor, joins the dinosaur's signals to sound, vibration and
 * the end of the run in _ready, and takes a run through its start, stop, revive and restart steps.
 * While processing is on, _process grows the score and derives the time scale from it, and
 * _physics_process calls _follow to keep the view on the dinosaur. The dinosaur's died signal
 * starts the stop step, which turns processing off and records a better score. Revive goes on from
 * the kept score, while restart sets it to 0 and waits for a new start.
 */
#include "game/g_dino/g_dino.h"

#include <cmath>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene2d/viewport.h"
#include "game/g_dino/dino_rules.h"
#include "game/score_reward.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;
using engine::Vector2;

namespace {

constexpr float kGroundWidth = 4000;  // the line drawn
// The collision box travels under the dinosaur, so it need not be as wide as the line.
constexpr float kGroundShapeWidth = 240;
constexpr float kGroundDepth = 40;
// The hills' outline begins at x 0 and ends at x 1440, both at height 0, so neighbouring copies
// join without a step. The last cloud ends at 1260 + 120 = 1380, inside one repeat.
constexpr float kLoop = 1440;  // the background's repeat

engine::ParallaxLayer* add_layer(engine::ParallaxBackground* bg, const char* name, Vector2 motion,
                                 float mirror) {
  auto* layer = bg->add_new_child<engine::ParallaxLayer>(name);
  layer->set_motion_scale(motion);
  layer->set_mirroring({mirror, 0});
  return layer;
}

// The opacity goes into the self-modulate and not into the polygon's colour, so apply_palette can
// replace the colour while clouds, hills and pebbles keep their own faintness.
void add_polygon(engine::Node* parent, const char* name, std::vector<Vector2> points, float alpha) {
  auto* p = parent->add_new_child<engine::Polygon2D>();
  p->set_name(name);
  p->set_polygon(std::move(points));
  p->set_self_modulate({1, 1, 1, alpha});
}

// (x, y) is the left end of the flat base and y grows downwards, so the top lies at y - h: a cloud
// 180 wide is 54 high.
void add_cloud(engine::Node* parent, float x, float y, float w) {
  const float h = w * 0.3f;
  add_polygon(parent, "Cloud",
              {{x, y},
               {x + w * 0.2f, y - h * 0.6f},
               {x + w * 0.45f, y - h},
               {x + w * 0.7f, y - h * 0.7f},
               {x + w * 0.85f, y - h * 0.4f},
               {x + w, y}},
              0.35f);
}

}  // namespace

GDino::GDino() {
  set_name("GDino");

  _background = add_new_child<engine::ParallaxBackground>("Background");
  auto* clouds = add_layer(_background, "Clouds", {0.1f, 1}, kLoop);
  add_cloud(clouds, 80, -560, 180);
  add_cloud(clouds, 520, -700, 140);
  add_cloud(clouds, 940, -500, 200);
  add_cloud(clouds, 1260, -640, 120);
  auto* hills = add_layer(_background, "Hills", {0.3f, 1}, kLoop);
  add_polygon(hills, "Hills",
              {{0, 0},
               {120, -70},
               {260, -30},
               {420, -130},
               {600, -40},
               {760, -90},
               {900, -20},
               {1080, -150},
               {1260, -50},
               {1440, 0}},
              0.18f);
  // Pebbles on the ground, scrolling with the world so the run shows.
  auto* pebbles = add_layer(_background, "Pebbles", {1, 1}, 720);
  // The remainders scatter the pebbles the same way in each run. For i = 1: x = 80 + 37 = 117, y =
  // 14 + 23 = 37, w = 6 + 11 = 17. The last one ends at 686 + 10 = 696, within the layer's repeat
  // of 720.
  for (int i = 0; i < 9; ++i) {
    const float x = float(i) * 80 + float((i * 37) % 50);
    const float y = 14 + float((i * 23) % 30);
    const float w = 6 + float((i * 11) % 12);
    add_polygon(pebbles, "Pebble", {{x, y}, {x + w, y}, {x + w, y + 3}, {x, y + 3}}, 0.6f);
  }

  _world = add_new_child<engine::CanvasLayer>("World", -1);

  _ground = _world->add_new_child<engine::StaticBody2D>();
  _ground->set_name("Ground");
  _ground->set_collision_layer(DinoLayers::GROUND);
  _ground->set_collision_mask(DinoLayers::NONE);
  auto* shape = _ground->add_new_child<engine::CollisionShape2D>(
      engine::make_ref<engine::RectangleShape2D>(Vector2{kGroundShapeWidth, kGroundDepth}));
  // The rectangle is centred on its position, so moving it down by half its depth puts its top
  // edge at y = 0, level with the top of the drawn line.
  shape->set_position({0, kGroundDepth / 2});
  _ground_line = _ground->add_new_child<engine::Polygon2D>();
  _ground_line->set_name("Line");
  _ground_line->set_polygon({{-kGroundWidth / 2, 0},
                             {kGroundWidth / 2, 0},
                             {kGroundWidth / 2, 4},
                             {-kGroundWidth / 2, 4}});

  _spike_manager = _world->add_new_child<DinoSpikeManager>();

  _dino = _world->add_new_child<Dino>();
  _dino->ground = _ground;
  _spike_manager->dino = _dino;

  _camera = _world->add_new_child<engine::Camera2D>("Camera2D");
  // Followed by hand (see the header): never the viewport's camera.
  _camera->set_enabled(false);
}

GDino::~GDino() {
  // A start may still be waiting for the dinosaur to land; it must not resume on a destroyed game.
  cancel_tasks();
}

void GDino::_ready() {
  Game::_ready();
  _set_running(false);
  // The distances of the initial layout, which _follow then keeps. They must be taken before
  // _on_viewport_resized below, since that already calls _follow.
  _camera_dx = _camera->get_position().x - _dino->get_position().x;
  _ground_dx = _ground->get_position().x - _dino->get_position().x;

  _dino->jumped.connect(this, [] {
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("slide_up");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  });
  _dino->grounded.connect(this, [this] {
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
    character_grounded.emit();
  });
  // The dictionary is filled before the stop step runs, so "highscore" is the best score from
  // before this run is counted. The task is detached because a signal handler cannot wait for it.
  _dino->died.connect(this, [this] {
    stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
  });

  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _resize_conn = vp->size_changed.connect(this, [this] { _on_viewport_resized(); });
  // The signal only tells of later changes, so the first size is taken by hand.
  _on_viewport_resized();
}

// The time scale belongs to the whole tree and would outlast this game, so it goes back to 1 here.
// A _resize_conn of 0 means that nothing was connected.
void GDino::_exit_tree() {
  _set_time_scale(1);
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _resize_conn)
    vp->size_changed.disconnect(_resize_conn);
  _resize_conn = 0;
  Game::_exit_tree();
}

void GDino::set_score(double score) {
  _score = score;
  score_updated.emit(score);
}

void GDino::set_highscore(double highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

void GDino::_set_running(bool on) {
  set_process(on);
  set_physics_process(on);
}

void GDino::_set_time_scale(double s) {
  if (engine::SceneTree* tree = get_tree()) tree->set_time_scale(s);
}

// Processing is switched on inside the start and revive steps, so the state is checked as well:
// nothing is scored unless it is STARTED. The score comes first because the time scale is computed
// from the new value.
void GDino::_process(double delta) {
  if (state() != State::STARTED) return;
  set_score(dino::score_after(_score, delta));
  _set_time_scale(dino::time_scale(_score, time_scale_normalizer));
}

void GDino::_physics_process(double) {
  _follow();
}

// Only x follows the dinosaur; camera and ground keep their y, so a jump does not move the view.
void GDino::_follow() {
  const float x = _dino->get_position().x;
  _camera->set_position({x + _camera_dx, _camera->get_position().y});
  _ground->set_position({x + _ground_dx, _ground->get_position().y});
  // The shift that brings the point the camera looks at to the middle of the screen, so the camera
  // must be placed first. With a visible size of 720 × 1280 the camera's offset is (180, -448);
  // for a camera at (0, 0) the shift is (360, 640) - (180, -448) = (180, 1088), which draws the
  // world's origin a quarter in from the left and 85% down.
  const Vector2 offset = _visible / 2 - (_camera->get_position() + _camera->get_offset());
  _world->set_offset(offset);
  _background->set_scroll_offset(offset);
}

// Without a viewport the last known size stays in use, 720 × 1280 at first. _follow comes last
// because it reads both the size and the camera offset set here.
void GDino::_on_viewport_resized() {
  if (const engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _visible = vp->get_visible_size();
  _camera->set_offset({_visible.x * camera_offset_ratio.x, _visible.y * camera_offset_ratio.y});
  _spike_manager->spawn_distance = _visible.x;
  _follow();
}

void GDino::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  const engine::Color c = palette->text_color;
  _ground_line->set_color(c);
  for (const auto& layer : _background->children())
    for (const auto& item : layer->children())
      if (auto* p = dynamic_cast<engine::Polygon2D*>(item.get())) p->set_color(c);
  _dino->set_color(c);
  _spike_manager->set_color(c);
}

Dictionary GDino::_get_default_record() {
  return dino::default_record();
}

Dictionary GDino::_get_reward(const Dictionary& data) {
  return score_reward(data.get("score", 0).as_float(0)).to_dictionary();
}

Task<> GDino::_do_start_async(Dictionary) {
  set_score(0);
  set_highscore(dino::best_of(record));
  _dino->restart();
  // Physics processing is still off, so the view is brought to the restarted dinosaur by hand.
  _follow();
  _dino->jump();
  // The first hop is in place and scores nothing; the run begins where it lands.
  co_await _dino->grounded;
  _spike_manager->start();
  _set_running(true);
}

Task<> GDino::_do_stop_async(Dictionary) {
  _spike_manager->stop();
  _set_running(false);
  _set_time_scale(1);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // Strictly greater: equalling the best score saves nothing. _highscore was read from the record
  // at the start, so the record is written only when it improves.
  if (_score > _highscore) {
    set_highscore(_score);
    record["normal"] = _score;
    _save_record();
  }
  co_return;
}

Task<> GDino::_do_revive_async(Dictionary) {
  _dino->revive();
  // Clearing must come before starting: start shows a spike at once, and a later clear would carry
  // it off to the idle position. The time scale is still 1 from the stop; the next _process raises
  // it again from the kept score.
  _spike_manager->clear();
  _spike_manager->start();
  _set_running(true);
  co_return;
}

// Leaves the game ready but still: timer stopped, spikes away, processing off, time scale 1. The
// high score is left alone, as _do_start_async reads it again from the record.
Task<> GDino::_do_restart_async(Dictionary) {
  set_score(0);
  _dino->restart();
  _spike_manager->stop();
  _spike_manager->clear();
  _follow();
  _set_running(false);
  _set_time_scale(1);
  co_return;
}

}  // namespace app
