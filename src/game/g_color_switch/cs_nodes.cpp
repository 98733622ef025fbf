/*
 * Turns parsed level data into a tree of physics and drawing nodes, then runs that tree.
 * CsLevel::build sizes the level and _add_nodes descends through the data, so whatever a spinner
 * or path holds moves with it. Contacts travel upwards as signals: a sensor touched by a ball of
 * another colour makes the level emit sensor_triggered, while a switcher emits its own triggered
 * and frees itself. Colours all come from cs_color, and LAST_COLOR links the switchers, so the
 * order in which they become ready affects what they draw.
 */
#include "game/g_color_switch/cs_nodes.h"

#include <cmath>
#include <numbers>

#include "engine/physics/collision_object_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/canvas.h"
#include "game/g_color_switch/cs_player.h"
#include "game/g_color_switch/cs_rules.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Vector2;

namespace {

// Wide enough for any level on any phone; only its height matters to the column.
constexpr float kLevelNotifierWidth = 2000;
// Degrees per step of a drawn arc: smooth on a phone at any shipped radius.
constexpr float kDrawnArcStep = 5;

// The static stream carries on from call to call; its fixed seed gives switchers without a
// set_random source the same sequence in every run.
engine::Random& fallback_random() {
  static engine::Random random(0x5eed);
  return random;
}

// Depth first, each node before its own children; the starting node itself is not tested. The
// pointers in `out` own nothing.
template <typename T>
void collect(const engine::Node* node, std::vector<T*>& out) {
  for (const auto& c : node->children()) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    collect(c.get(), out);
  }
}

}  // namespace

// The index wraps instead of running past the four colours: 5 gives 1, and -1 gives 3 through the
// unsigned cast.
engine::Color cs_color(const Palette* palette, int index) {
  static const Palette defaults;
  const Palette& p = palette ? *palette : defaults;
  return p.colors()[size_t(index) % 4];
}

// --- CsSensor ---

CsSensor::CsSensor(std::vector<Vector2> outline, int c, const std::vector<Vector2>& drawn)
    : color(c), _outline(std::move(outline)) {
  set_name("CsSensor");
  add_new_child<engine::CollisionPolygon2D>(_outline)->set_name("Shape");
  // Only the picture uses `drawn`; the collision polygon above keeps the exact outline.
  _pieces = engine::physics_detail::convex_pieces(drawn.empty() ? _outline : drawn);
  _fill = cs_color(nullptr, color);
}

void CsSensor::apply_palette(const Palette* palette) {
  _fill = cs_color(palette, color);
  queue_redraw();
}

void CsSensor::_draw(engine::Canvas& canvas) {
  for (const auto& piece : _pieces) canvas.draw_colored_polygon(piece, _fill);
}

// --- CsPath ---

engine::PathFollow2D* CsPath::add_follower(float ratio, bool loop) {
  auto* f = add_new_child<engine::PathFollow2D>("Follower" + std::to_string(_followers.size()));
  f->set_rotates(false);
  f->set_loop(loop);
  f->set_progress_ratio(ratio);
  _followers.push_back(f);
  return f;
}

// The speed depends on where a follower is, not on time, and is in path ratios per second. A
// sample of 0.5 with multiplier 2 at 60 steps a second adds about 0.0167 a step, one lap in a
// second; a negative sample runs backwards.
void CsPath::_physics_process(double delta) {
  if (!speed_curve) return;
  for (engine::PathFollow2D* f : _followers) {
    const float r = f->get_progress_ratio();
    f->set_progress_ratio(r + float(speed_curve->sample(r) * speed_multiplier * delta));
  }
}

// --- CsSwitcher ---

CsSwitcher::CsSwitcher(std::string name) {
  set_name(std::move(name));
  add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::CircleShape2D>(RADIUS))
      ->set_name("Shape");
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>("Notifier");
  _notifier->set_rect({{-RADIUS, -RADIUS}, {2 * RADIUS, 2 * RADIUS}});
  apply_palette(nullptr);
  // queue_free is deferred, so another body could still enter before the node goes; _done keeps
  // the signal to one emission.
  body_entered.connect(this, [this](engine::CollisionObject2D*) {
    if (_done) return;
    _done = true;
    triggered.emit();
    queue_free();
  });
  // A switcher that scrolls away untouched goes without emitting triggered.
  _notifier->screen_exited.connect(this, [this] { queue_free(); });
}

void CsSwitcher::_ready() {
  if (_color_index >= 0) return;
  // Drawn here and not in the constructor, so that set_random can be called first. LAST_COLOR
  // starts at 0, so the first switcher of a run is never colour 0.
  _color_index = cs_rules::draw_color(_random ? *_random : fallback_random(), LAST_COLOR);
  LAST_COLOR = _color_index;
  _color = _wheel[_color_index];
  queue_redraw();
}

void CsSwitcher::apply_palette(const Palette* palette) {
  for (int i = 0; i < 4; ++i) _wheel[i] = cs_color(palette, i);
  // A palette change keeps the drawn index and only looks its colour up again; before the draw the
  // index is -1 and there is nothing to update.
  if (_color_index >= 0) _color = _wheel[_color_index];
  queue_redraw();
}

void CsSwitcher::_draw(engine::Canvas& canvas) {
  constexpr float kQuarter = float(std::numbers::pi / 2);
  for (int i = 0; i < 4; ++i)
    canvas.draw_pie({}, RADIUS, kQuarter * float(i), kQuarter * float(i + 1), _wheel[i], true);
  // The colour it gives, at the hub.
  if (_color_index >= 0) canvas.draw_circle({}, RADIUS * 0.3f, _color, true, -1, true);
}

// --- CsLevel ---

CsLevel::CsLevel(std::string name) : Node2D(std::move(name)) {
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>("Notifier");
  _notifier->screen_exited.connect(this, [this] { screen_exited.emit(); });
}

std::unique_ptr<CsLevel> CsLevel::build(const CsLevelData& data, const Palette* palette) {
  auto level = std::make_unique<CsLevel>();
  level->_height = data.height;
  // Centred on the level's own origin, matching the centre that layout_pair returns as level_y: a
  // height of 600 covers -300 to 300.
  level->_notifier->set_rect(
      {{-kLevelNotifierWidth / 2, -data.height / 2}, {kLevelNotifierWidth, data.height}});
  level->_add_nodes(level.get(), data.children, palette);
  return level;
}

void CsLevel::_add_nodes(engine::Node* parent, const std::vector<CsNodeData>& nodes,
                         const Palette* palette) {
  for (const CsNodeData& n : nodes) {
    engine::Node2D* made = nullptr;
    switch (n.kind) {
      case CsNodeData::Kind::SENSOR: {
        auto* s = parent->add_child(
            std::make_unique<CsSensor>(n.shape.points, n.color, n.shape.outline(kDrawnArcStep)));
        s->apply_palette(palette);
        // Compares resolved colours, not indices, so ball and sensor must take theirs from the
        // same palette for a match to pass.
        s->body_entered.connect(this, [this, s](engine::CollisionObject2D* body) {
          const auto* ball = dynamic_cast<CsPlayer*>(body);
          if (ball && ball->get_color() != s->get_fill()) sensor_triggered.emit();
        });
        made = s;
        break;
      }
      case CsNodeData::Kind::SPINNER: {
        auto* s = parent->add_new_child<CsSpinner>();
        s->speed = n.speed;
        _add_nodes(s, n.children, palette);
        made = s;
        break;
      }
      case CsNodeData::Kind::PATH: {
        auto* p = parent->add_new_child<CsPath>();
        p->speed_multiplier = n.speed_multiplier;
        p->speed_curve = engine::make_ref<engine::Curve>();
        // The range reaches below zero so that a level can send followers backwards.
        p->speed_curve->set_min_value(-float(CsLevelData::MAX_SPEED));
        p->speed_curve->set_max_value(float(CsLevelData::MAX_SPEED));
        for (Vector2 q : n.speed_curve)
          p->speed_curve->add_point(q, 0, 0, engine::Curve::TangentMode::kLinear,
                                    engine::Curve::TangentMode::kLinear);
        // Set before the followers are added, so their starting ratios apply to a path that
        // already has its shape.
        p->set_curve(n.curve);
        for (const auto& f : n.followers)
          _add_nodes(p->add_follower(f.ratio, n.loop), f.children, palette);
        made = p;
        break;
      }
      case CsNodeData::Kind::SWITCHER:
        // `external` stays false here, so a switcher inside a level scores but does not move the
        // checkpoint.
        made = parent->add_new_child<CsSwitcher>();
        static_cast<CsSwitcher*>(made)->apply_palette(palette);
        break;
    }
    made->set_position(n.position);
    made->set_rotation(float(engine::deg_to_rad(n.rotation_deg)));
  }
}

std::vector<CsSwitcher*> CsLevel::get_switchers() const {
  std::vector<CsSwitcher*> out;
  collect(this, out);
  return out;
}

std::vector<CsSensor*> CsLevel::get_sensors() const {
  std::vector<CsSensor*> out;
  collect(this, out);
  return out;
}

// Gathered afresh on each call because switchers free themselves, and a stored list would keep
// dead pointers.
void CsLevel::apply_palette(const Palette* palette) {
  for (CsSensor* s : get_sensors()) s->apply_palette(palette);
  for (CsSwitcher* s : get_switchers()) s->apply_palette(palette);
}

}  // namespace app
