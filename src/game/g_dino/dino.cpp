/*
 * Builds the dinosaur's nodes and drawn frames and ties them to a state machine. Calls such as
 * jump() send events to the machine; a table row that fits changes the state, and the steps of the
 * states set velocity, animation, outlines and signals. _physics_process applies gravity and moves
 * the body, while the trigger area's contacts come back as run() on the ground and die() on an
 * obstacle. IDLE and DEAD switch the physics step off, so a way from them into a moving state must
 * switch it on again.
 */
#include "game/g_dino/dino.h"

#include <functional>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/render/texture.h"
#include "engine/scene2d/sprite_frames.h"
#include "game/g_dino/dino_rules.h"

namespace app {

using engine::Vector2;
using Sm = engine::StateMachine<Dino::State>;

namespace {

std::vector<Vector2> box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The dinosaur's frames: white shapes, tinted by the sprite's modulate. The body faces right;
// `legs` picks the stride, `duck` the low pose, `dead` the crossed eye.
std::string dino_svg(int legs, bool duck, bool dead) {
  std::string s =
      "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>"
      "<g fill='#fff'>";
  if (duck) {
    s += "<rect x='6' y='56' width='62' height='22' rx='4'/>"
         "<rect x='56' y='50' width='34' height='20' rx='4'/>"
         "<rect x='0' y='58' width='10' height='8'/>";
  } else {
    s += "<rect x='44' y='6' width='40' height='26' rx='4'/>"
         "<rect x='36' y='28' width='28' height='36' rx='3'/>"
         "<rect x='14' y='42' width='36' height='30' rx='4'/>"
         "<rect x='4' y='44' width='14' height='10'/>"
         "<rect x='62' y='44' width='12' height='6'/>";
  }
  const int y = duck ? 78 : 72;
  // A value of 1 lengthens the left leg to 16 and 2 the right one, while 0 leaves both at 10;
  // frames 1 and 2 in turn make the stride.
  const char* left = legs == 1 ? "16" : "10";
  const char* right = legs == 2 ? "16" : "10";
  s += "<rect x='22' y='" + std::to_string(y) + "' width='9' height='" + left + "'/>";
  s += "<rect x='40' y='" + std::to_string(y) + "' width='9' height='" + right + "'/>";
  s += "</g>";
  const int ex = duck ? 76 : 58, ey = duck ? 54 : 12;
  if (dead) {
    s += "<path d='M" + std::to_string(ex) + " " + std::to_string(ey) + "l8 8m0 -8l-8 8' " +
         "stroke='#000' stroke-width='3'/>";
  } else {
    s += "<rect x='" + std::to_string(ex + 2) + "' y='" + std::to_string(ey + 2) +
         "' width='5' height='5' fill='#000'/>";
  }
  return s + "</svg>";
}

engine::Ref<engine::SpriteFrames> dino_frames() {
  // Built on the first call and shared afterwards, so a change to these frames shows on every
  // dinosaur.
  static engine::Ref<engine::SpriteFrames> frames;
  if (frames) return frames;
  frames = engine::make_ref<engine::SpriteFrames>();
  auto frame = [](int legs, bool duck, bool dead) {
    return engine::SpriteFrames::Frame{
        engine::Texture::from_svg_text(dino_svg(legs, duck, dead), 96, 96), {}};
  };
  frames->add_animation("idle", 5, false).frames = {frame(0, false, false)};
  frames->add_animation("run", 10, true).frames = {frame(1, false, false), frame(2, false, false)};
  frames->add_animation("jump", 5, false).frames = {frame(0, false, false)};
  frames->add_animation("duck", 10, true).frames = {frame(1, true, false), frame(2, true, false)};
  frames->add_animation("dead", 5, false).frames = {frame(0, false, true)};
  return frames;
}

}  // namespace

Dino::Dino() {
  set_name("Dino");
  set_collision_layer(DinoLayers::DINO);
  // The body collides only with the ground, so obstacles do not stop it; the area below reports
  // them instead.
  set_collision_mask(DinoLayers::GROUND);
  _body_stand = add_new_child<engine::CollisionPolygon2D>(box(-28, -88, 28, 0));
  _body_stand->set_name("BodyStand");
  _body_duck = add_new_child<engine::CollisionPolygon2D>(box(-36, -46, 36, 0));
  _body_duck->set_name("BodyDuck");
  _body_duck->set_disabled(true);
  _area = add_new_child<engine::Area2D>();
  _area->set_name("Area");
  _area->set_collision_layer(DinoLayers::NONE);
  _area->set_collision_mask(DinoLayers::GROUND | DinoLayers::OBSTACLES);
  // Reaches 2 units past the body at the sides and top and 4 below the feet, so it overlaps the
  // ground while the body stands on it.
  _area_stand = _area->add_new_child<engine::CollisionPolygon2D>(box(-30, -90, 30, 4));
  _area_stand->set_name("AreaStand");
  _area_duck = _area->add_new_child<engine::CollisionPolygon2D>(box(-38, -48, 38, 4));
  _area_duck->set_name("AreaDuck");
  _area_duck->set_disabled(true);
  _sprite = add_new_child<engine::AnimatedSprite2D>("Sprite");
  _sprite->set_sprite_frames(dino_frames());
  _sprite->set_position({0, -48});
  _sprite->set_animation("idle");
  // Comes last because the machine's steps use the sprite and the outlines made above.
  _build_machine();
}

Dino::~Dino() {
  cancel_tasks();
}

void Dino::_ready() {
  set_physics_process(false);
  _area->body_entered.connect(this, [this](engine::CollisionObject2D* b) { _on_body_entered(b); });
}

bool Dino::is_touching_ground() const {
  engine::CollisionObject2D* g = ground.get();
  return g && _area->overlaps_body(g);
}

void Dino::set_color(engine::Color color) {
  _sprite->set_modulate(color);
}

void Dino::_play(const char* animation) {
  _sprite->play(animation);
}

// Both pairs switch in one call, so body and area keep the same pose; until it runs,
// is_ducking_shape() gives the old answer.
void Dino::_set_ducking_shapes(bool ducking) {
  auto apply = [this, ducking] {
    _body_stand->set_disabled(ducking);
    _area_stand->set_disabled(ducking);
    _body_duck->set_disabled(!ducking);
    _area_duck->set_disabled(!ducking);
  };
  if (engine::SceneTree* tree = get_tree())
    tree->call_deferred(apply, this);
  else
    apply();
}

void Dino::_on_body_entered(engine::CollisionObject2D* body) {
  const uint32_t layer = body->get_collision_layer();
  const State s = state();
  // The table's row from JUMP to RUN also needs the area to overlap `ground`, so run() lands the
  // dinosaur only then.
  if (layer == DinoLayers::GROUND && s == State::JUMP) {
    run();
  } else if (layer == DinoLayers::OBSTACLES &&
             (s == State::RUN || s == State::JUMP || s == State::DUCK)) {
    die();
  }
}

void Dino::_physics_process(double delta) {
  // With the default values, a jump at -800 loses 2000 a second: about 0.4 s of rise and 160 units
  // of height.
  if (!is_on_floor()) velocity.y += gravity * float(delta);
  move_and_slide();
}

namespace {

// The table's row as a test of its event type.
template <typename E>
void add_row(Sm::Builder& b, const dino::Transition& t, Dino* d) {
  // The guard asks about the ground when the event arrives, not when the machine is built.
  if (t.needs_ground)
    b.on<E>(t.to, engine::sm::guard([d] { return d->is_touching_ground(); }));
  else
    b.on<E>(t.to);
}

}  // namespace

void Dino::_build_machine() {
  struct Steps {
    std::function<void()> enter, exit;
  };
  // Indexed by the value of State, so the entries must stay in the enum's order.
  const Steps steps[] = {
      // IDLE
      {[this] {
         _play("idle");
         set_physics_process(false);
         set_position({0, 0});
         velocity = {};
       },
       [this] { set_physics_process(true); }},
      // RUN
      {[this] {
         _play("run");
         // Drops any vertical speed, also when coming from DUCK or a revive; grounded is emitted
         // on those entries too.
         velocity = {move_speed, 0};
         grounded.emit();
       },
       nullptr},
      // JUMP
      {[this] {
         _play("jump");
         // Only the vertical speed changes: a jump from RUN or DUCK keeps its forward speed, while
         // one from IDLE goes straight up until landing enters RUN.
         velocity.y = -jump_speed;
         jumped.emit();
       },
       nullptr},
      // DUCK
      {[this] {
         _play("duck");
         _set_ducking_shapes(true);
       },
       [this] { _set_ducking_shapes(false); }},
      // DEAD
      {[this] {
         velocity = {};
         _play("dead");
         set_physics_process(false);
         died.emit();
       },
       nullptr},
  };
  Sm::Builder b(State::IDLE);
  for (const State s : {State::IDLE, State::RUN, State::JUMP, State::DUCK, State::DEAD}) {
    b.state(s);
    const Steps& st = steps[int(s)];
    b.on_enter(st.enter);
    if (st.exit) b.on_exit(st.exit);
    // A duck in the air changes the fall, not the state.
    if (s == State::JUMP)
      b.on<DuckEvent>(engine::sm::test([this] {
                        // With a force_fall_speed of 1200, a speed of -300 becomes 900 and 1300
                        // stays. Returning false leaves the row untaken, as JUMP's enter step
                        // would launch the dinosaur again.
                        velocity.y = dino::duck_speed(velocity.y, force_fall_speed);
                        return false;
                      }),
                      State::JUMP);
    for (const dino::Transition& t : dino::TRANSITIONS) {
      if (t.from != s) continue;
      switch (t.event) {
        case dino::Event::RUN:
          add_row<RunEvent>(b, t, this);
          break;
        case dino::Event::JUMP:
          add_row<JumpEvent>(b, t, this);
          break;
        case dino::Event::DUCK:
          add_row<DuckEvent>(b, t, this);
          break;
        case dino::Event::DIE:
          add_row<DieEvent>(b, t, this);
          break;
        case dino::Event::RESTART:
          add_row<RestartEvent>(b, t, this);
          break;
        case dino::Event::REVIVE:
          // Back on the ground line where it fell, moving again.
          b.on<ReviveEvent>(t.to, engine::sm::action([this] {
                              // RUN's enter step does not restart the physics step that DEAD
                              // stopped, so it is done here.
                              set_position({get_position().x, 0});
                              set_physics_process(true);
                            }));
          break;
      }
    }
  }
  _sm = b.build();
}

}  // namespace app
