/*
 * Mirrors the physics nodes of a scene tree into a Box2D world, steps it and answers ray, shape
 * and sweep queries. acquire makes one world per tree, and it is destroyed once its last object
 * has left. sync pushes a node's transform, shapes, filter and mass to its body; a step syncs all
 * objects, runs the solver, copies awake rigid bodies back and then sends contact changes as
 * signals. Queries sync first, then search Box2D's broad phase or a grid that is rebuilt when
 * stale. Nodes use pixels and bodies metres.
 */
#include "engine/physics/physics_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/physics_body_2d.h"

namespace engine {

using physics_detail::ContactEntry;
using physics_detail::ShapePiece;

namespace {

constexpr float kPpm = PhysicsWorld::kPixelsPerMetre;
// Our own distance tests, casts and overlaps run in pixels: the solver's fixed skin on
// polygons (b2_polygonRadius) then shrinks to a hundredth of a pixel. A moving body keeps
// kSafeGap from what it touches before casting (a cast that starts within its tolerance
// reports nothing) and stops kStopGap short.
constexpr float kSafeGap = 0.1f;
constexpr float kStopGap = 0.05f;

b2Vec2 to_b2(Vector2 v) {
  return {v.x / kPpm, v.y / kPpm};
}
Vector2 from_b2(b2Vec2 v) {
  return {v.x * kPpm, v.y * kPpm};
}

CollisionObject2D* owner_of(b2Fixture* f) {
  // The pointer is stored when sync creates the body, and it is what leads from a fixture back to
  // its node.
  return reinterpret_cast<CollisionObject2D*>(f->GetBody()->GetUserData().pointer);
}
int shape_of(const b2Fixture* f) {
  // The group index carries the shape index set by rebuild_shapes. It has no grouping effect,
  // because PhysicsContactFilter replaces the default filter that would read it.
  return f->GetFilterData().groupIndex;
}

// A shape's distance proxy in pixels; only circles carry a radius.
struct PxShape {
  // The proxy points into v of the same object, so a copy would refer to the other object's array;
  // hence the deleted copy constructor.
  b2DistanceProxy proxy;
  b2Vec2 v[b2_maxPolygonVertices];
  PxShape() = default;
  PxShape(const PxShape&) = delete;
  explicit PxShape(const b2Shape* s) {
    proxy.m_radius = 0;
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        v[0] = kPpm * c->m_p;
        proxy.m_count = 1;
        proxy.m_radius = kPpm * c->m_radius;
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        v[0] = kPpm * e->m_vertex1;
        v[1] = kPpm * e->m_vertex2;
        proxy.m_count = 2;
        break;
      }
      default: {
        // build_shape produces circles, edges and polygons only, so what is left here is a
        // polygon.
        auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) v[i] = kPpm * p->m_vertices[i];
        proxy.m_count = p->m_count;
      }
    }
    proxy.m_vertices = v;
  }
};

b2Transform px(b2Transform x) {
  // Only the position has a unit; the rotation stays as it is.
  x.p *= kPpm;
  return x;
}

// A transform moved so that `origin` (metres) is at 0: the narrow phase of two shapes far from
// the world's origin keeps the precision of the floats near them.
b2Transform about(b2Transform x, const b2Vec2& origin) {
  x.p -= origin;
  return x;
}

b2DistanceOutput px_distance(const PxShape& a, const b2Transform& xa, const PxShape& b,
                             const b2Transform& xb, bool use_radii) {
  b2DistanceInput in;
  in.proxyA = a.proxy;
  in.proxyB = b.proxy;
  // Both transforms shift by the same amount, the position of a, which leaves the distance
  // unchanged. The shift is added back to the two points below, in pixels.
  in.transformA = px(about(xa, xa.p));
  in.transformB = px(about(xb, xa.p));
  in.useRadii = use_radii;
  b2SimplexCache cache;
  // A count of 0 tells b2Distance that there is no earlier simplex to start from.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  out.pointA += kPpm * xa.p;
  out.pointB += kPpm * xa.p;
  return out;
}

// The result of gap_between. The mover is passed as a, so the normal is the direction that pushes
// it away from the obstacle b.
struct Gap {
  float gap;       // between the surfaces, in pixels; negative inside
  b2Vec2 normal;   // from b toward a
  b2Vec2 point_b;  // pixels
};

// Distance between the surfaces of two shapes (metre transforms); for overlapping cores the
// normal comes from the contact manifold.
Gap gap_between(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  PxShape pa(a), pb(b);
  // Measured between cores, where a circle is just its centre, and the radii are subtracted
  // afterwards. A circle of radius 10 with its centre 25 pixels from a polygon has a gap of 15.
  const b2DistanceOutput out = px_distance(pa, xa, pb, xb, false);
  const float ra = pa.proxy.m_radius, rb = pb.proxy.m_radius;
  // Below this the two points nearly coincide, and their difference gives no usable direction.
  if (out.distance > 1e-4f) {
    b2Vec2 n = out.pointA - out.pointB;
    n *= 1.0f / out.distance;
    return {out.distance - ra - rb, n, out.pointB + rb * n};
  }
  // Cores overlap: ask the narrow phase for the separating normal (b to a).
  b2Manifold m;
  m.pointCount = 0;
  auto ta = a->GetType(), tb = b->GetType();
  bool flip = false;
  const b2Shape* s1 = b;
  const b2Shape* s2 = a;
  b2Transform x1 = xb, x2 = xa;
  auto collide = [&](const b2Shape* p, const b2Transform& xp, const b2Shape* q,
                     const b2Transform& xq) {
    auto tp = p->GetType(), tq = q->GetType();
    if (tp == b2Shape::e_circle && tq == b2Shape::e_circle)
      b2CollideCircles(&m, static_cast<const b2CircleShape*>(p), xp,
                       static_cast<const b2CircleShape*>(q), xq);
    else if (tp == b2Shape::e_polygon && tq == b2Shape::e_circle)
      b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(p), xp,
                                static_cast<const b2CircleShape*>(q), xq);
    else if (tp == b2Shape::e_polygon && tq == b2Shape::e_polygon)
      b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(p), xp,
                        static_cast<const b2PolygonShape*>(q), xq);
    else if (tp == b2Shape::e_edge && tq == b2Shape::e_circle)
      b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(p), xp,
                             static_cast<const b2CircleShape*>(q), xq);
    else if (tp == b2Shape::e_edge && tq == b2Shape::e_polygon)
      b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(p), xp,
                              static_cast<const b2PolygonShape*>(q), xq);
    else
      return false;
    return true;
  };
  // The manifold functions take the "larger" kind first.
  auto rank = [](b2Shape::Type t) {
    return t == b2Shape::e_edge ? 2 : t == b2Shape::e_polygon ? 1 : 0;
  };
  // With b first the manifold normal already runs from b to a. When a has the higher rank it must
  // go first, which turns the normal round, and flip records that it has to be negated.
  if (rank(ta) > rank(tb)) {
    flip = true;
    s1 = a;
    s2 = b;
    x1 = xa;
    x2 = xb;
  }
  // Two edges have no manifold function here, and a manifold may come back without points. Both
  // cases fall back to an upward normal and the gap that coinciding cores would have.
  if (!collide(s1, x1, s2, x2) || m.pointCount == 0) return {-ra - rb, b2Vec2(0, -1), kPpm * xb.p};
  b2WorldManifold wm;
  wm.Initialize(&m, x1, s1->m_radius, x2, s2->m_radius);
  float sep = wm.separations[0];
  // The deepest contact point decides the gap.
  for (int i = 1; i < m.pointCount; ++i) sep = std::min(sep, wm.separations[i]);
  // The world manifold subtracts both radii from the separation. For polygons and edges that
  // radius is only the solver's skin, so it is added back; a circle's radius is real and stays
  // subtracted.
  for (const b2Shape* s : {s1, s2})
    if (s->GetType() != b2Shape::e_circle) sep += s->m_radius;
  // The manifold normal points from s1 to s2; its separation includes the polygon skins.
  b2Vec2 n = flip ? -wm.normal : wm.normal;
  return {kPpm * sep, n, kPpm * wm.points[0]};
}

bool shapes_overlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b,
                    const b2Transform& xb) {
  PxShape pa(a), pb(b);
  // Radii are included, so a circle overlaps from its rim on. The small tolerance makes shapes
  // that just touch count as overlapping.
  return px_distance(pa, xa, pb, xb, true).distance < 1e-3f;
}

// Moving a body by hand or changing its shapes does not wake what rests on it.
void wake_touching(b2Body* body) {
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

b2AABB shape_box(const b2Shape* s, const b2Transform& xf) {
  b2AABB box;
  s->ComputeAABB(&box, xf, 0);
  return box;
}

// Broad-phase walks through the tree templates directly (inlined with the callback).
template <typename F>
struct QueryFn {
  // Adapts a callable to the callback interface of the tree. fn returns true to go on and false to
  // stop the walk.
  const b2BroadPhase* bp;
  F fn;
  bool QueryCallback(int32 proxy) {
    return fn(static_cast<b2FixtureProxy*>(bp->GetUserData(proxy))->fixture);
  }
};
template <typename F>
void query(b2World& w, const b2AABB& box, F fn) {
  // The broad phase stores enlarged boxes, so fn also gets fixtures that merely come near; callers
  // need an exact test of their own.
  const b2BroadPhase& bp = w.GetContactManager().m_broadPhase;
  QueryFn<F> cb{&bp, std::move(fn)};
  bp.Query(&cb, box);
}

bool excluded(const std::vector<uint64_t>& ex, uint64_t rid) {
  return std::find(ex.begin(), ex.end(), rid) != ex.end();
}

bool sees(const CollisionObject2D* o, uint32_t mask, bool bodies, bool areas,
          const std::vector<uint64_t>& exclude) {
  // One common bit is enough: layer 2 against mask 3 gives 2 and passes, layer 4 against mask 3
  // gives 0 and does not.
  if (!(o->get_collision_layer() & mask)) return false;
  if (o->is_area() ? !areas : !bodies) return false;
  return !excluded(exclude, o->get_rid());
}

// One b2 shape of a piece, with every point through `xf` (pixels) into metres.
struct BuiltShape {
  // Storage for each kind of shape, so that building needs no allocation. shape points into this
  // struct and holds good until the next build_shape call on it.
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  const b2Shape* shape = nullptr;
};
bool build_shape(const ShapePiece& piece, const Transform2D& xf, BuiltShape& out) {
  // A false result means that the piece is degenerate at this scale, and callers skip it.
  const Vector2 sc = xf.get_scale();
  switch (piece.type) {
    case ShapePiece::kCircle: {
      // A circle cannot become an ellipse, so the larger scale wins: radius 10 under scale (2, 3)
      // gives 30.
      float r = piece.radius * std::max(sc.x, sc.y);
      // Written as a negated comparison so that a NaN radius is refused too.
      if (!(r > 0.01f)) return false;
      out.circle.m_p = to_b2(xf.xform(piece.center));
      out.circle.m_radius = r / kPpm;
      out.shape = &out.circle;
      return true;
    }
    case ShapePiece::kSegment: {
      if (piece.points.size() != 2) return false;
      Vector2 a = xf.xform(piece.points[0]), b = xf.xform(piece.points[1]);
      if (a.distance_to(b) < 0.05f) return false;
      out.edge.SetTwoSided(to_b2(a), to_b2(b));
      out.shape = &out.edge;
      return true;
    }
    case ShapePiece::kPolygon: {
      const size_t n = piece.points.size();
      // Checked before the points are copied, because v has room for b2_maxPolygonVertices
      // entries.
      if (n < 3 || n > size_t(b2_maxPolygonVertices)) return false;
      b2Vec2 v[b2_maxPolygonVertices];
      float area = 0;
      for (size_t i = 0; i < n; ++i) v[i] = to_b2(xf.xform(piece.points[i]));
      // The cross products add up to twice the signed area, hence the 0.5 below; the absolute
      // value accepts either winding.
      for (size_t i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
      // The solver cannot take slivers (it would substitute a box).
      if (std::abs(area) * 0.5f < 1e-6f) return false;
      out.polygon.Set(v, int32(n));
      out.shape = &out.polygon;
      return true;
    }
  }
  return false;
}

// Ties a tree to the world it owns; the tree pointer serves as the lookup key.
struct Registration {
  const SceneTree* tree;
  std::unique_ptr<PhysicsWorld> world;
};
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}

}  // namespace

// Pairs collide when either's mask meets the other's layer; areas pair with nothing in the
// solver (their overlaps come from our own pass).
class PhysicsContactFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    // Area fixtures are created as sensors, so this test keeps areas out of the solver's pairs.
    if (a->IsSensor() || b->IsSensor()) return false;
    const CollisionObject2D* oa = owner_of(a);
    const CollisionObject2D* ob = owner_of(b);
    // One direction is enough: if a has mask 2 and b has layer 2, they collide even when b's mask
    // is 0.
    return (oa->get_collision_mask() & ob->get_collision_layer()) ||
           (ob->get_collision_mask() & oa->get_collision_layer());
  }
};

PhysicsWorld::PhysicsWorld(SceneTree& tree)
    : _tree(tree),
      _world(std::make_unique<b2World>(b2Vec2(0, kGravity / kPpm))),
      _filter(std::make_unique<PhysicsContactFilter>()) {
  _world->SetContactFilter(_filter.get());
  // The hook captures this, so the destructor has to remove it.
  _hook = tree.add_phase_hook(TreePhase::kPhysicsStep, [this](double dt) { step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  _tree.remove_phase_hook(_hook);
  // The nodes may outlive the world, and their null checks on _world and _body depend on these
  // pointers being cleared.
  for (CollisionObject2D* o : _objects) {
    o->_world = nullptr;
    o->_body = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::of(const SceneTree* tree) {
  for (auto& r : registry())
    if (r.tree == tree) return r.world.get();
  return nullptr;
}

PhysicsWorld& PhysicsWorld::acquire(SceneTree& tree) {
  if (PhysicsWorld* w = of(&tree)) return *w;
  registry().push_back({&tree, std::make_unique<PhysicsWorld>(tree)});
  return *registry().back().world;
}

void PhysicsWorld::release_if_empty() {
  // A signal handler can remove the last object during a step. The world must then survive until
  // step has finished, which calls this again.
  if (!_objects.empty() || _stepping) return;
  auto& r = registry();
  auto it = std::find_if(r.begin(), r.end(),
                         [this](const Registration& x) { return x.world.get() == this; });
  if (it == r.end()) return;
  // Ownership is taken out before the entry is erased, so the registry is already consistent when
  // the world is destroyed. That happens on return, so a caller must not touch its members
  // afterwards; remove and step both make this their last call.
  auto keep = std::move(it->world);  // destroyed when this returns
  r.erase(it);
}

void PhysicsWorld::add(CollisionObject2D* obj) {
  // The list stays sorted by id, which makes the order of syncing and reporting the order of
  // creation, whatever the order of entering the tree.
  auto it = std::lower_bound(_objects.begin(), _objects.end(), obj,
                             [](auto* a, auto* b) { return a->get_rid() < b->get_rid(); });
  _objects.insert(it, obj);
  obj->_world = this;
  _grid_valid = false;
  // No body is made here. The first sync sees the null _body and creates it with the transform of
  // that moment.
  obj->_shapes_dirty = true;
  obj->_applied_valid = false;
  _dirty = true;
}

void PhysicsWorld::remove(CollisionObject2D* obj, bool report) {
  // Exits go out while the object still has its world and body; the pointers are cleared further
  // down.
  if (report) end_own_contacts(obj);
  end_contacts_with(obj, report);
  std::erase(_objects, obj);
  _grid_valid = false;
  if (obj->_body) _world->DestroyBody(obj->_body);
  obj->_body = nullptr;
  obj->_world = nullptr;
  obj->_contacts.clear();
  // Has to stay last, since it may destroy this world.
  release_if_empty();
}

void PhysicsWorld::sync(CollisionObject2D* obj, double step_delta) {
  using Kind = CollisionObject2D::Kind;
  // Brings one body in line with its node. A positive step_delta means that a solver step follows;
  // -1 means a sync for a query or move, in which an animatable body keeps its place. The body
  // comes first, then fixtures, then mass, because each builds on the one before. The grid is
  // dropped because boxes and fixtures may change here.
  _grid_valid = false;
  const Transform2D g = obj->get_global_transform();
  const Kind kind = obj->get_kind();
  auto* rigid = kind == Kind::kRigid ? static_cast<RigidBody2D*>(obj) : nullptr;
  if (!obj->_body) {
    b2BodyDef def;
    // Animatable and character bodies fall to the last case and become kinematic.
    def.type = kind == Kind::kRigid                           ? b2_dynamicBody
               : kind == Kind::kStatic || kind == Kind::kArea ? b2_staticBody
                                                              : b2_kinematicBody;
    def.position = to_b2(g.origin);
    def.angle = g.get_rotation();
    def.userData.pointer = reinterpret_cast<uintptr_t>(obj);
    if (rigid) {
      def.linearVelocity = to_b2(rigid->_velocity);
      def.angularVelocity = rigid->_angular_velocity;
      def.gravityScale = rigid->_gravity_scale;
    }
    obj->_body = _world->CreateBody(&def);
    obj->_applied = g;
    obj->_applied_valid = true;
    obj->_shapes_dirty = true;
  }
  b2Body* body = obj->_body;
  // _applied is the transform that node and body last agreed on. step refreshes it for the rigid
  // bodies it moves, so a difference here means that code moved the node.
  if (obj->_applied_valid && !(g == obj->_applied)) {
    // A body has no scale of its own; scale is baked into the fixture points, so they have to be
    // rebuilt.
    if (g.get_scale() != obj->_applied.get_scale()) obj->_shapes_dirty = true;
    if (kind == Kind::kAnimatable && step_delta > 0) {
      // Reaches the new place within the step, pushing and carrying what it meets.
      b2Vec2 from = body->GetPosition();
      // Takes the shorter way round: from 3.0 to -3.0 radians the plain difference is -6.0, and
      // the remainder is about 0.28.
      float da = std::remainder(g.get_rotation() - body->GetAngle(), 6.2831853f);
      b2Vec2 v = to_b2(g.origin) - from;
      // The velocity that covers the distance in exactly this step: 0.1 m in 1/60 s gives 6 m/s.
      v *= float(1.0 / step_delta);
      body->SetLinearVelocity(v);
      body->SetAngularVelocity(float(da / step_delta));
    } else if (kind != Kind::kAnimatable) {
      // Called before the jump, while the contact list still names what rests on the body.
      wake_touching(body);
      body->SetTransform(to_b2(g.origin), g.get_rotation());
      body->SetAwake(true);
    }
    // An animatable body that was not given a velocity keeps its old _applied, so the next step
    // still sees the difference and carries it over.
    if (kind != Kind::kAnimatable || step_delta > 0) obj->_applied = g;
  } else if (kind == Kind::kAnimatable && step_delta > 0) {
    // The node did not move since the last step. Without this, the body would drift on with the
    // velocity it was given then.
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
  }
  if (obj->_shapes_dirty) rebuild_shapes(obj);
  if (obj->_filter_dirty) {
    wake_touching(body);
    // Makes Box2D ask the contact filter again for pairs that already exist.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    obj->_filter_dirty = false;
  }
  if (rigid) {
    if (rigid->_type_dirty) {
      body->SetType(rigid->_freeze ? b2_kinematicBody : b2_dynamicBody);
      if (rigid->_freeze) {
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
      }
      rigid->_type_dirty = false;
      // SetType makes Box2D recompute the mass from the fixtures, so the node's own mass has to be
      // applied again.
      rigid->_mass_dirty = true;
    }
    // While the body is frozen the flag stays set, and the mass is applied at the sync that
    // unfreezes it.
    if (rigid->_mass_dirty && !rigid->_freeze) {
      body->ResetMassData();
      b2MassData md;
      body->GetMassData(&md);
      const float m = std::max(rigid->_mass, 1e-4f);
      if (md.mass > 0) {
        // The fixtures yield a mass at density 1, and the inertia is scaled by the same factor as
        // the mass: a computed mass of 4 with inertia 2 and a wanted mass of 1 gives inertia 0.5.
        md.I *= m / md.mass;
        md.mass = m;
        body->SetMassData(&md);
      }
      rigid->_mass_dirty = false;
    }
  }
  obj->_xform_dirty = false;
}

void PhysicsWorld::rebuild_shapes(CollisionObject2D* obj) {
  b2Body* body = obj->_body;
  // The contacts vanish with the fixtures, so neighbours must be woken before these are destroyed.
  wake_touching(body);
  while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
  const Transform2D g = obj->get_global_transform();
  const Transform2D frame_inv =
      Transform2D::make(g.origin, g.get_rotation(), {1, 1}).affine_inverse();
  // The body carries position and rotation, so this keeps only what remains of the node's
  // transform, its scale. At scale (2, 2), a child at (10, 0) ends up 20 pixels from the body's
  // origin.
  const Transform2D to_body = frame_inv * g;
  int index = 0;
  BuiltShape built;
  for (const auto& child : obj->children()) {
    auto* sn = dynamic_cast<CollisionShapeNode2D*>(child.get());
    if (!sn) continue;
    // A disabled child still uses up an index, so turning one off does not renumber the others:
    // with the middle one of three disabled, 0 and 2 remain.
    const int shape_index = index++;
    if (sn->is_disabled()) continue;
    const Transform2D rel = to_body * sn->get_transform();
    _pieces.clear();
    sn->build_pieces(_pieces);
    for (const ShapePiece& piece : _pieces) {
      if (!build_shape(piece, rel, built)) continue;
      b2FixtureDef def;
      def.shape = built.shape;
      // Nonzero so that ResetMassData has a mass for sync to scale to the node's.
      def.density = 1;
      def.friction = 1;
      def.isSensor = obj->is_area();
      // Pieces of one node share its index, so a concave outline is reported as one shape.
      def.filter.groupIndex = int16(shape_index);
      body->CreateFixture(&def);
    }
  }
  obj->_shapes_dirty = false;
  // New fixtures change the computed mass, so sync has to set the node's mass once more; it does
  // so right after this call.
  if (obj->get_kind() == CollisionObject2D::Kind::kRigid)
    static_cast<RigidBody2D*>(obj)->_mass_dirty = true;
}

void PhysicsWorld::sync_all() {
  // Repeated queries cost nothing while no object is marked dirty and both the frame and the step
  // count are those of the last sync.
  if (!_dirty && _synced_frame == _tree.get_frame() && _synced_steps == _steps) return;
  for (size_t i = 0; i < _objects.size(); ++i) sync(_objects[i], -1);
  _dirty = false;
  _synced_frame = _tree.get_frame();
  _synced_steps = _steps;
}

void PhysicsWorld::step(double delta) {
  if (_tree.is_paused() || delta <= 0) return;
  // Holds off release_if_empty until the signal handlers run by report have returned.
  _stepping = true;
  // Passing the real delta turns the moves of animatable bodies into velocities for the Step
  // below.
  for (size_t i = 0; i < _objects.size(); ++i) sync(_objects[i], delta);
  _world->Step(float(delta), 8, 3);
  ++_steps;
  _grid_valid = false;
  for (CollisionObject2D* o : _objects) {
    if (o->get_kind() != CollisionObject2D::Kind::kRigid) continue;
    auto* r = static_cast<RigidBody2D*>(o);
    // Frozen bodies are placed by code, and a sleeping body has not moved.
    if (r->_freeze || !o->_body->IsAwake()) continue;
    o->set_global_position(from_b2(o->_body->GetPosition()));
    o->set_global_rotation(o->_body->GetAngle());
    // Read back from the node and not computed from the body, so that the next sync compares equal
    // values and does not mistake rounding for a move.
    o->_applied = o->get_global_transform();
  }
  // Nodes and bodies agree now, so a query made by a handler in report need not sync again unless
  // something changes.
  _dirty = false;
  _synced_frame = _tree.get_frame();
  _synced_steps = _steps;
  report();
  _stepping = false;
  release_if_empty();
}

void PhysicsWorld::gather_contacts(std::vector<ContactEntry>& out, CollisionObject2D* obj) {
  b2Body* body = obj->_body;
  if (!body) return;
  // Areas have no solver contacts, so their overlaps are found with a broad-phase query and an
  // exact test. Other objects read the contacts that the solver already holds.
  if (obj->is_area()) {
    const uint32_t mask = obj->get_collision_mask();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2Transform& xa = body->GetTransform();
      query(*_world, f->GetAABB(0), [&](b2Fixture* g) {
        CollisionObject2D* o = owner_of(g);
        // Only the area's own mask counts; the other object's mask plays no part.
        if (o == obj || !(o->get_collision_layer() & mask)) return true;
        if (o->is_area() && !static_cast<Area2D*>(o)->is_monitorable()) return true;
        if (!shapes_overlap(f->GetShape(), xa, g->GetShape(), g->GetBody()->GetTransform()))
          return true;
        // Starts as not reported; report sets the flag just before it sends the enter.
        out.push_back({o->get_rid(), shape_of(g), shape_of(f), Weak<CollisionObject2D>(o), false});
        return true;
      });
    }
  } else {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      if (!c->IsTouching() || !c->IsEnabled()) continue;
      b2Fixture* own = c->GetFixtureA();
      b2Fixture* other = c->GetFixtureB();
      // Box2D may list either fixture first, so the pair is turned to put this object's own one
      // first.
      if (own->GetBody() != body) std::swap(own, other);
      CollisionObject2D* o = owner_of(other);
      out.push_back(
          {o->get_rid(), shape_of(other), shape_of(own), Weak<CollisionObject2D>(o), false});
    }
  }
  std::sort(out.begin(), out.end());
  // Several pieces of one node share a shape index, so the same triple can turn up more than once.
  // Sorting has made such entries neighbours, as unique needs.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ContactEntry& a, const ContactEntry& b) { return a.same(b); }),
            out.end());
}

void PhysicsWorld::report() {
  // Works in two passes: the changes of all objects are collected first, and signals go out
  // afterwards. A handler may add or remove objects, which would upset a loop over _objects that
  // emits as it goes.
  _events.clear();
  for (CollisionObject2D* obj : _objects) {
    if (!obj->_is_monitoring()) continue;
    _scratch.clear();
    gather_contacts(_scratch, obj);
    auto& old = obj->_contacts;
    // Both lists are sorted: one merge gives the exits and the enters.
    size_t i = 0, j = 0;
    // With old contacts A, B and new ones B, C, the merge gives an exit for A, carries B over and
    // gives an enter for C.
    while (i < old.size() || j < _scratch.size()) {
      if (j == _scratch.size() || (i < old.size() && old[i] < _scratch[j])) {
        // An overlap whose enter was never sent ends without an exit.
        if (old[i].reported) _events.push_back({obj, old[i], false});
        ++i;
      } else if (i == old.size() || _scratch[j] < old[i]) {
        _events.push_back({obj, _scratch[j], true});
        ++j;
      } else {
        _scratch[j].reported = old[i].reported;
        ++i;
        ++j;
      }
    }
    old.swap(_scratch);
  }
  if (_events.empty()) return;
  // Emitting works on a local list, so _events stays free for other use meanwhile; the buffer is
  // handed back at the end to keep its memory.
  std::vector<Event> events;
  events.swap(_events);
  for (const Event& ev : events) {
    CollisionObject2D* mon = ev.monitor.get();
    CollisionObject2D* other = ev.entry.other.get();
    // An earlier handler may have freed either object.
    if (!mon || !other) continue;
    auto& list = mon->_contacts;
    auto has_reported = [&](uint64_t rid) {
      for (const ContactEntry& e : list)
        if (e.other_rid == rid && e.reported) return true;
      return false;
    };
    if (ev.entered) {
      auto it = std::lower_bound(list.begin(), list.end(), ev.entry);
      // An earlier handler may have ended this contact, for instance by turning monitoring off.
      // The enter is sent only if the entry is still listed and not yet reported.
      if (it == list.end() || !it->same(ev.entry) || it->reported) continue;
      // Asked before this entry is flagged, or it would find itself and no enter would be the
      // first.
      const bool first = !has_reported(ev.entry.other_rid);
      it->reported = true;
      // A copy, because a handler can change the list that it points into.
      ContactEntry e = *it;
      mon->_report_contact(e, other, true, first);
    } else {
      mon->_report_contact(ev.entry, other, false, !has_reported(ev.entry.other_rid));
    }
  }
  events.clear();
  if (_events.empty()) _events.swap(events);
}

void PhysicsWorld::end_own_contacts(CollisionObject2D* obj) {
  std::vector<ContactEntry> list;
  // Emptied before any signal goes out, so handlers already see an object without contacts.
  list.swap(obj->_contacts);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].reported) continue;
    CollisionObject2D* other = list[i].other.get();
    if (!other) continue;
    // Marks the final reported entry of each object. For entries X, X, Y the first X is not last;
    // the second X and Y are.
    bool last = true;
    for (size_t k = i + 1; k < list.size(); ++k)
      if (list[k].other_rid == list[i].other_rid && list[k].reported) last = false;
    obj->_report_contact(list[i], other, false, last);
  }
}

void PhysicsWorld::end_contacts_with(CollisionObject2D* obj, bool report) {
  struct Ended {
    Weak<CollisionObject2D> monitor;
    ContactEntry entry;
    bool last;
  };
  // Exits are gathered while the lists are cleaned and sent afterwards, since a handler may change
  // _objects. The weak pointer covers a monitor freed by an earlier handler.
  std::vector<Ended> ended;
  const uint64_t rid = obj->get_rid();
  for (CollisionObject2D* mon : _objects) {
    if (mon == obj || mon->_contacts.empty()) continue;
    auto& list = mon->_contacts;
    size_t first = ended.size();
    for (const ContactEntry& e : list)
      if (report && e.other_rid == rid && e.reported) ended.push_back({mon, e, false});
    // The entries from first on belong to this monitor, so the newest of them is its last contact
    // with obj.
    if (ended.size() > first) ended.back().last = true;
    std::erase_if(list, [rid](const ContactEntry& e) { return e.other_rid == rid; });
  }
  for (const Ended& e : ended)
    if (CollisionObject2D* mon = e.monitor.get()) mon->_report_contact(e.entry, obj, false, e.last);
}

// ---- query grid -----------------------------------------------------------------------------

namespace {
// Cells are 64 pixels wide, expressed in metres like the fixture boxes.
constexpr float kCell = 64 / kPpm;
constexpr int kMaxGridSide = 128;
constexpr int kMaxCellsPerFixture = 256;
}  // namespace

int PhysicsWorld::cell_x(float x) const {
  // Positions outside the grid land in the border cells, so queries reaching past the edge need no
  // special case. There must be at least one cell.
  return std::clamp(int(std::floor((x - _ox) / _cell)), 0, _gw - 1);
}
int PhysicsWorld::cell_y(float y) const {
  return std::clamp(int(std::floor((y - _oy) / _cell)), 0, _gh - 1);
}

void PhysicsWorld::ensure_grid() {
  if (_grid_valid) return;
  _grid_valid = true;
  // Fixtures are stored cell by cell in one array, _cell_items, and _cell_start tells where each
  // cell's part begins. Very large fixtures go to _big, which every query checks.
  _big.clear();
  _cell_items.clear();
  b2AABB all;
  bool any = false;
  for (CollisionObject2D* o : _objects)
    for (b2Fixture* f = o->_body ? o->_body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
      if (any) {
        all.Combine(f->GetAABB(0));
      } else {
        all = f->GetAABB(0);
        any = true;
      }
    }
  if (!any) {
    _gw = _gh = 0;
    return;
  }
  const b2Vec2 ext = all.upperBound - all.lowerBound;
  // Cells grow so that at most 128 fit along the longer side: an extent of 12800 pixels gives
  // cells of 100 pixels, a small one keeps 64.
  _cell = std::max(kCell, std::max(ext.x, ext.y) / kMaxGridSide);
  _ox = all.lowerBound.x;
  _oy = all.lowerBound.y;
  _gw = std::min(kMaxGridSide, int(ext.x / _cell) + 1);
  _gh = std::min(kMaxGridSide, int(ext.y / _cell) + 1);
  // One slot more than there are cells, so that c + 1 is the end of the last cell as well.
  _cell_start.assign(size_t(_gw * _gh + 1), 0);
  // Counting pass, then the fill: one contiguous list per cell.
  for (int pass = 0; pass < 2; ++pass) {
    for (CollisionObject2D* o : _objects)
      for (b2Fixture* f = o->_body ? o->_body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        const b2AABB& b = f->GetAABB(0);
        const int x0 = cell_x(b.lowerBound.x), x1 = cell_x(b.upperBound.x);
        const int y0 = cell_y(b.lowerBound.y), y1 = cell_y(b.upperBound.y);
        // A fixture over 16 by 16 cells is still listed in all 256 of them; one over 17 by 16 goes
        // to _big.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerFixture) {
          if (pass == 0) _big.push_back(f);
          continue;
        }
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            // Counts are kept one slot further on, at c + 1, so that the running sum turns them
            // into start positions.
            const size_t c = size_t(y * _gw + x);
            if (pass == 0)
              ++_cell_start[c + 1];
            else
              _cell_items[_cell_fill[c]++] = f;
          }
      }
    if (pass == 0) {
      // Counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell owns items 2
      // to 4.
      for (size_t c = 1; c < _cell_start.size(); ++c) _cell_start[c] += _cell_start[c - 1];
      _cell_items.resize(_cell_start.back());
      // The next free slot of each cell, moved on by the second pass while _cell_start stays
      // intact.
      _cell_fill.assign(_cell_start.begin(), _cell_start.end() - 1);
    }
  }
}

template <typename F>
void PhysicsWorld::grid_query(float x0, float y0, float x1, float y1, F&& fn) {
  // Needed because a cell is coarser than the query box, and fixtures in _big were not sorted by
  // place at all.
  auto overlaps = [&](const b2AABB& b) {
    return b.lowerBound.x <= x1 && b.upperBound.x >= x0 && b.lowerBound.y <= y1 &&
           b.upperBound.y >= y0;
  };
  for (b2Fixture* f : _big)
    if (overlaps(f->GetAABB(0)) && !fn(f)) return;
  if (_gw == 0) return;
  // The queried range is clamped to the grid, so these indexes are valid even for a box lying
  // outside it.
  const int cx0 = cell_x(x0), cx1 = cell_x(x1), cy0 = cell_y(y0), cy1 = cell_y(y1);
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) {
      const size_t c = size_t(y * _gw + x);
      for (uint32_t i = _cell_start[c]; i < _cell_start[c + 1]; ++i) {
        b2Fixture* f = _cell_items[i];
        const b2AABB& b = f->GetAABB(0);
        // A fixture over columns 2 to 5, queried from column 4 on, is reported from column 4
        // alone.
        if (!overlaps(b)) continue;
        // Reported only from the cell holding the overlap's low corner: once per fixture.
        if (cell_x(std::max(b.lowerBound.x, x0)) != x || cell_y(std::max(b.lowerBound.y, y0)) != y)
          continue;
        if (!fn(f)) return;
      }
    }
}

// Walks the cells along the ray in order; fn(fixture, input) returns the new limit fraction.
template <typename F>
void PhysicsWorld::grid_ray(Vector2 from_px, Vector2 to_px, F&& fn) {
  b2RayCastInput in;
  in.p1 = to_b2(from_px);
  in.p2 = to_b2(to_px);
  in.maxFraction = 1;
  // Each call returns the limit for the next one, so a hit shortens the ray for all that follows
  // and the last accepted hit is the nearest.
  for (b2Fixture* f : _big) in.maxFraction = fn(f, in);
  if (_gw == 0) return;
  const b2Vec2 d = in.p2 - in.p1;
  // Clip to the grid.
  float t0 = 0, t1 = 1;
  const float lo[2] = {_ox, _oy}, hi[2] = {_ox + _gw * _cell, _oy + _gh * _cell};
  const float p[2] = {in.p1.x, in.p1.y}, dd[2] = {d.x, d.y};
  for (int k = 0; k < 2; ++k) {
    // The ray runs parallel to this pair of sides, so dividing by dd is ruled out: it is either
    // between them all along or misses the grid.
    if (std::abs(dd[k]) < 1e-12f) {
      if (p[k] < lo[k] || p[k] > hi[k]) return;
      continue;
    }
    // Fractions at which the ray crosses the two sides. From x = -1 to x = 3 over a grid from 0 to
    // 2 they are 0.25 and 0.75.
    float a = (lo[k] - p[k]) / dd[k], b = (hi[k] - p[k]) / dd[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  // Either the ray misses the grid, or a fixture in _big was hit before the ray reaches it.
  if (t0 > t1 || t0 > in.maxFraction) return;
  const b2Vec2 start = in.p1 + t0 * d;
  int x = cell_x(start.x), y = cell_y(start.y);
  const int sx = d.x > 0 ? 1 : -1, sy = d.y > 0 ? 1 : -1;
  const float inf = 1e30f;
  // tx and ty are the ray fractions at which the next vertical and horizontal cell border is
  // crossed, and dtx and dty are the fractions one cell takes. Going right, the next border is the
  // cell's far side, hence the added 1.
  float tx = d.x != 0 ? ((x + (sx > 0)) * _cell + _ox - in.p1.x) / d.x : inf;
  float ty = d.y != 0 ? ((y + (sy > 0)) * _cell + _oy - in.p1.y) / d.y : inf;
  const float dtx = d.x != 0 ? _cell / std::abs(d.x) : inf;
  const float dty = d.y != 0 ? _cell / std::abs(d.y) : inf;
  // A path crosses at most 128 columns and 128 rows, so the guard of 512 steps does not cut a
  // regular walk short.
  for (int guard = 0; guard < 4 * kMaxGridSide; ++guard) {
    const size_t c = size_t(y * _gw + x);
    // A fixture spanning several cells is tested again in each; the limit already set by its first
    // hit keeps a repeat from bringing a farther one.
    for (uint32_t i = _cell_start[c]; i < _cell_start[c + 1]; ++i)
      in.maxFraction = fn(_cell_items[i], in);
    const float next = std::min(tx, ty);
    if (next > in.maxFraction || next > t1) break;  // a hit nearer than the next cell, or out
    // Steps into the neighbour whose border the ray meets first.
    if (tx < ty) {
      x += sx;
      tx += dtx;
    } else {
      y += sy;
      ty += dty;
    }
    if (x < 0 || x >= _gw || y < 0 || y >= _gh) break;
  }
}

// ---- queries --------------------------------------------------------------------------------

std::optional<PhysicsWorld::RayHit> PhysicsWorld::intersect_ray(const RayQuery& q) {
  // A ray shorter than a thousandth of a pixel has no usable direction.
  if ((q.to - q.from).length_squared() < 1e-6f) return std::nullopt;
  sync_all();
  // Must follow sync_all, since syncing an object invalidates the grid.
  ensure_grid();
  std::optional<RayHit> hit;
  grid_ray(q.from, q.to, [&](b2Fixture* f, const b2RayCastInput& in) {
    CollisionObject2D* o = owner_of(f);
    // Returning the limit unchanged makes the ray pass through this fixture.
    if (!sees(o, q.mask, q.bodies, q.areas, q.exclude)) return in.maxFraction;
    b2RayCastOutput out;
    if (!f->RayCast(&out, in, 0)) return in.maxFraction;
    const b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
    hit = RayHit{from_b2(point), {out.normal.x, out.normal.y}, o, shape_of(f), o->get_rid()};
    return out.fraction;
  });
  return hit;
}

std::vector<PhysicsWorld::ShapeHit> PhysicsWorld::intersect_shape(const ShapeQuery& q) {
  std::vector<ShapeHit> hits;
  if (!q.shape || q.max_results <= 0) return hits;
  sync_all();
  ensure_grid();
  std::vector<ShapePiece>& pieces = _query_pieces;
  pieces.clear();
  q.shape->append_pieces(pieces);
  // build_shape has already put q.transform into the points, so the query shape sits at identity
  // in world space.
  b2Transform identity;
  identity.SetIdentity();
  BuiltShape built;
  for (const ShapePiece& piece : pieces) {
    if (!build_shape(piece, q.transform, built)) continue;
    const b2AABB box = shape_box(built.shape, identity);
    grid_query(
        box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, [&](b2Fixture* f) {
          CollisionObject2D* o = owner_of(f);
          if (!sees(o, q.mask, q.bodies, q.areas, q.exclude)) return true;
          const int s = shape_of(f);
          // A node can have several fixtures, and the query shape several pieces; an object and
          // shape index pair is listed once.
          for (const ShapeHit& h : hits)
            if (h.rid == o->get_rid() && h.shape == s) return true;
          if (!shapes_overlap(built.shape, identity, f->GetShape(), f->GetBody()->GetTransform()))
            return true;
          hits.push_back({o, s, o->get_rid()});
          // False stops the walk as soon as max_results is reached; the check after it stops the
          // remaining pieces.
          return int(hits.size()) < q.max_results;
        });
    if (int(hits.size()) >= q.max_results) break;
  }
  return hits;
}

// ---- swept motion ---------------------------------------------------------------------------

std::optional<KinematicCollision2D> PhysicsWorld::move(CollisionObject2D* obj, Vector2 motion,
                                                       bool test_only) {
  sync_all();
  // sync_all may return early, so the moving object is synced on its own. After that the move has
  // three stages: push the shapes out of touch, cast them along the motion, then close in on the
  // surface that was hit.
  sync(obj, -1);
  b2Body* body = obj->_body;
  const Vector2 start = obj->get_global_position();
  // Without shapes nothing can block, so the full motion is done.
  if (!body || !body->GetFixtureList()) {
    if (!test_only) obj->set_global_position(start + motion);
    return std::nullopt;
  }
  const uint32_t mask = obj->get_collision_mask();
  auto blocks = [&](b2Fixture* g) {
    CollisionObject2D* o = owner_of(g);
    // Only the mover's mask counts here, unlike solver pairs, where either side's mask is enough.
    // Areas do not block.
    return o != obj && !o->is_area() && (o->get_collision_layer() & mask);
  };
  // A trial copy; the body itself stays in place until the end, which also makes test_only
  // possible.
  b2Transform xf = body->GetTransform();

  // Out of touch first: a cast that starts within its tolerance reports nothing.
  for (int iter = 0; iter < 4; ++iter) {
    bool pushed = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box = shape_box(f->GetShape(), xf);
      const float margin = kSafeGap / kPpm;
      box.lowerBound -= b2Vec2(margin, margin);
      box.upperBound += b2Vec2(margin, margin);
      query(*_world, box, [&](b2Fixture* g) {
        if (!blocks(g)) return true;
        Gap gp = gap_between(f->GetShape(), xf, g->GetShape(), g->GetBody()->GetTransform());
        if (gp.gap >= kSafeGap) return true;
        // Moves by what is missing to the full gap: at a gap of -0.4 pixels the shape moves 0.5
        // pixels along the normal. Later fixtures are tested from the new place, and further
        // rounds handle a push that leads into something else.
        xf.p += ((kSafeGap - gp.gap) / kPpm) * gp.normal;
        pushed = true;
        return true;
      });
    }
    if (!pushed) break;
  }

  const b2Vec2 m = to_b2(motion);
  const float len = m.Length();
  float best = 1;
  b2Fixture* hit_own = nullptr;
  b2Fixture* hit_other = nullptr;
  if (len > 1e-7f) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box = shape_box(f->GetShape(), xf);
      b2Transform moved = xf;
      moved.p += m;
      // The box covers the start and the end of the motion, so all that the shape may sweep
      // through is queried.
      box.Combine(shape_box(f->GetShape(), moved));
      query(*_world, box, [&](b2Fixture* g) {
        if (!blocks(g)) return true;
        PxShape pa(g->GetShape()), pb(f->GetShape());
        b2ShapeCastInput in;
        in.proxyA = pa.proxy;
        in.proxyB = pb.proxy;
        // Positions are taken relative to the mover, in pixels, to keep float precision far from
        // the world's origin. The obstacle is A and stands still; the mover is B and gets the
        // translation.
        in.transformA = px(about(g->GetBody()->GetTransform(), xf.p));
        in.transformB = px(about(xf, xf.p));
        in.translationB = kPpm * m;
        b2ShapeCastOutput out;
        // lambda is the fraction of the motion done at contact, and the smallest over all pairs
        // wins.
        if (b2ShapeCast(&out, &in) && out.lambda < best) {
          best = out.lambda;
          hit_own = f;
          hit_other = g;
        }
        return true;
      });
    }
  }
  float travel = len * best;
  Gap final_gap{0, b2Vec2(0, 0), b2Vec2(0, 0)};
  if (hit_other) {
    // A hit implies that len passed the check above, so the division is sound.
    const b2Vec2 dir = (1.0f / len) * m;
    const b2Transform& xo = hit_other->GetBody()->GetTransform();
    // The cast stops up to a solver skin short; close in to the real surface.
    for (int k = 0; k < 3; ++k) {
      b2Transform at = xf;
      at.p += travel * dir;
      final_gap = gap_between(hit_own->GetShape(), at, hit_other->GetShape(), xo);
      // How much of each unit travelled closes the gap: 1 when head-on, near 0 when grazing.
      // Grazing contacts stop here, since the division below would make the correction huge.
      const float approach = -b2Dot(dir, final_gap.normal);
      if (final_gap.gap <= kStopGap * 2 || approach < 0.05f) break;
      // With a gap of 0.65 pixels and an approach of 0.5, this adds (0.65 - 0.05) / 0.5 = 1.2
      // pixels, but the travel does not exceed the whole motion.
      travel = std::min(len, travel + (final_gap.gap - kStopGap) / kPpm / approach);
    }
    // Backs off a little along the motion, though not behind its start, so the next move does not
    // begin in contact.
    travel = std::max(0.0f, travel - kStopGap / kPpm);
  }
  const Vector2 recovered = from_b2(xf.p);
  const Vector2 travel_px = len > 0 ? motion * (travel / len) : Vector2{};
  if (!test_only) {
    // The push out of touch is added to the position but not to travel, so travel and remainder
    // always sum to the requested motion.
    obj->set_global_position(recovered + travel_px);
    // Moves the body along at once, so that a following move or query starts from the new place.
    sync(obj, -1);
  }
  if (!hit_other) return std::nullopt;
  KinematicCollision2D c;
  CollisionObject2D* other = owner_of(hit_other);
  c.normal = {final_gap.normal.x, final_gap.normal.y};
  c.position = {final_gap.point_b.x, final_gap.point_b.y};
  c.collider = other;
  c.collider_rid = other->get_rid();
  c.collider_shape = shape_of(hit_other);
  c.local_shape = shape_of(hit_own);
  c.travel = travel_px;
  c.remainder = motion - travel_px;
  return c;
}

}  // namespace engine
