#pragma once
// One Box2D world per scene tree, stepped in the tree's fixed physics step (never while the
// tree is paused). It exists while the tree has collision objects. Pixels map to metres by one
// constant. Nothing is reported inside the solver's step: contacts and overlaps are gathered
// after it and reported in the objects' creation order, so handlers may change anything.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/collision_object_2d.h"

class b2World;
class b2Fixture;

namespace engine {

class Area2D;
struct KinematicCollision2D;

class PhysicsWorld {
 public:
  static constexpr float kPixelsPerMetre = 100;
  static constexpr float kGravity = 980;  // px/s², down

  explicit PhysicsWorld(SceneTree& tree);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `tree`, or nullptr while it has no collision objects.
  static PhysicsWorld* of(const SceneTree* tree);
  // The world of `tree`, made when missing; it goes when its last object leaves.
  static PhysicsWorld& acquire(SceneTree& tree);
  SceneTree& tree() const { return _tree; }

  // Queries see every object where its node is now, except objects moved only through a
  // plain parent since the last step in the same frame (those are seen from the next one).
  struct RayQuery {
    Vector2 from, to;
    uint32_t mask = 0xffffffffu;
    std::vector<uint64_t> exclude;
    bool bodies = true;
    bool areas = false;
  };
  struct RayHit {
    Vector2 position, normal;
    CollisionObject2D* collider = nullptr;
    int shape = 0;
    uint64_t rid = 0;
  };
  // The nearest hit along the ray.
  std::optional<RayHit> intersect_ray(const RayQuery& q);

  struct ShapeQuery {
    Ref<Shape2D> shape;
    Transform2D transform;
    uint32_t mask = 0xffffffffu;
    std::vector<uint64_t> exclude;
    bool bodies = true;
    bool areas = false;
    int max_results = 32;
  };
  struct ShapeHit {
    CollisionObject2D* collider = nullptr;
    int shape = 0;
    uint64_t rid = 0;
  };
  std::vector<ShapeHit> intersect_shape(const ShapeQuery& q);

  // The swept move of a character (see CharacterBody2D).
  std::optional<KinematicCollision2D> move(CollisionObject2D* obj, Vector2 motion, bool test_only);

  // Steps the world by `delta` seconds (the tree's hook calls this).
  void step(double delta);

  // ---- for the nodes ----
  void add(CollisionObject2D* obj);
  // Ends its overlaps with exits (none when `report` is off: the object is being destroyed).
  void remove(CollisionObject2D* obj, bool report = true);
  // Ends the overlaps `obj` tracks, with exits.
  void end_own_contacts(CollisionObject2D* obj);
  // Brings one object's solver body up to date with its node.
  void sync(CollisionObject2D* obj, double step_delta = 0);
  void mark_dirty() { _dirty = true; }
  b2World& solver() { return *_world; }

 private:
  void sync_all();
  void release_if_empty();
  void rebuild_shapes(CollisionObject2D* obj);
  void gather_contacts(std::vector<physics_detail::ContactEntry>& out, CollisionObject2D* obj);
  void report();
  void end_contacts_with(CollisionObject2D* obj, bool report);

  SceneTree& _tree;
  std::unique_ptr<b2World> _world;
  std::unique_ptr<class PhysicsContactFilter> _filter;
  std::vector<CollisionObject2D*> _objects;  // by creation order
  int _hook = 0;
  bool _dirty = true;
  bool _stepping = false;
  uint64_t _synced_frame = ~0ull;
  uint64_t _steps = 0, _synced_steps = ~0ull;
  // Scratch, kept to avoid allocating every step.
  std::vector<physics_detail::ContactEntry> _scratch;
  struct Event {
    Weak<CollisionObject2D> monitor;
    physics_detail::ContactEntry entry;
    bool entered;
  };
  std::vector<Event> _events;
  std::vector<physics_detail::ShapePiece> _pieces;
  std::vector<physics_detail::ShapePiece> _query_pieces;

  // A uniform grid over the fixtures for the queries, rebuilt when something moved: the
  // solver's tree is tuned for its own pair finding and costs several times more per query.
  void ensure_grid();
  template <typename F>
  void grid_query(float x0, float y0, float x1, float y1, F&& fn);
  template <typename F>
  void grid_ray(Vector2 from, Vector2 to, F&& fn);
  int cell_x(float x) const;
  int cell_y(float y) const;
  std::vector<uint32_t> _cell_start;  // per cell, into _cell_items (one extra at the end)
  std::vector<uint32_t> _cell_fill;
  std::vector<b2Fixture*> _cell_items;
  std::vector<b2Fixture*> _big;  // fixtures over too many cells: always tested
  float _cell = 0.64f, _ox = 0, _oy = 0;
  int _gw = 0, _gh = 0;
  bool _grid_valid = false;
};

}  // namespace engine
