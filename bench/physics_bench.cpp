// Physics cost: one fixed step of a busy world, and batches of ray and shape queries.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Moves by a sine-shaped offset per physics step instead of a velocity. At 60 steps a second the
// offsets add up to a sway from the start point to about 160 px right of it and back, roughly
// every 2.1 s.
class Shuttle : public AnimatableBody2D {
 public:
  float phase = 0;
  void _physics_process(double dt) override {
    phase += float(dt);
    set_position(get_position() + Vector2{std::sin(phase * 3) * 4, 0});
  }
};

template <typename T>
T* place(Node* parent, Vector2 at, Ref<Shape2D> shape) {
  auto* n = parent->add_new_child<T>();
  n->set_position(at);
  // The `template` keyword is required because the type of `n` depends on T.
  n->template add_new_child<CollisionShape2D>(std::move(shape));
  return n;
}

// 200 rigid balls in a walled box, 100 areas, 20 moving platforms.
void build(SceneTree& tree) {
  Node* root = tree.get_root();
  // The floor's top lies at y = 1280 and the side walls' inner faces at x = 0 and x = 720; the top
  // stays open.
  place<StaticBody2D>(root, {360, 1290}, make_ref<RectangleShape2D>(Vector2{740, 20}));
  place<StaticBody2D>(root, {-10, 640}, make_ref<RectangleShape2D>(Vector2{20, 1300}));
  place<StaticBody2D>(root, {730, 640}, make_ref<RectangleShape2D>(Vector2{20, 1300}));
  // The fixed seed repeats the layout from run to run. Braced initialisers evaluate left to right,
  // so x is drawn before y.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(20, 700), y(20, 1200);
  for (int i = 0; i < 200; ++i)
    place<RigidBody2D>(root, {x(rng), y(rng)}, make_ref<CircleShape2D>(8));
  for (int i = 0; i < 100; ++i) place<Area2D>(root, {x(rng), y(rng)}, make_ref<CircleShape2D>(30));
  // Rows sit 55 px apart, from y = 100 to y = 1145.
  for (int i = 0; i < 20; ++i)
    place<Shuttle>(root, {x(rng), 100.0f + i * 55}, make_ref<RectangleShape2D>(Vector2{80, 10}));
}

void BM_PhysicsStep(benchmark::State& state) {
  SceneTree tree;
  build(tree);
  for (int i = 0; i < 120; ++i) tree.step(1.0 / 60);  // let it settle into a busy state
  // The world is never rebuilt, so each iteration continues from the state the last one left.
  for (auto _ : state) tree.step(1.0 / 60);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

// Runs 10,000 prepared queries per iteration in the busy world after one step.
template <typename Q, typename Make, typename Run>
void query_batch(benchmark::State& state, unsigned seed, Make make, Run run) {
  SceneTree tree;
  build(tree);
  tree.step(1.0 / 60);
  PhysicsWorld* w = PhysicsWorld::of(&tree);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
  auto point = [&] { return Vector2{x(rng), y(rng)}; };
  std::vector<Q> queries(10000);
  // Filled before the timed loop, so random numbers and query setup cost nothing in the result.
  for (auto& q : queries) make(q, point);
  for (auto _ : state) {
    size_t hits = 0;
    for (const auto& q : queries) hits += run(*w, q);
    benchmark::DoNotOptimize(hits);
  }
}

void BM_Rays10k(benchmark::State& state) {
  query_batch<PhysicsWorld::RayQuery>(
      state, 3,
      [](PhysicsWorld::RayQuery& r, auto& point) {
        r.from = point();
        // The second point only gives an offset from the centre: (720, 1280) yields (108, 192), so
        // a ray may end outside the box.
        r.to = r.from + (point() - Vector2{360, 640}) * 0.3f;  // up to about 220 px long
        r.areas = true;
      },
      [](PhysicsWorld& w, const PhysicsWorld::RayQuery& r) {
        return size_t(w.intersect_ray(r).has_value());
      });
}
BENCHMARK(BM_Rays10k)->Unit(benchmark::kMillisecond);

void BM_ShapeQueries10k(benchmark::State& state) {
  // One capsule serves all the queries; only their positions differ.
  auto capsule = make_ref<CapsuleShape2D>(24, 48);
  query_batch<PhysicsWorld::ShapeQuery>(
      state, 5,
      [&](PhysicsWorld::ShapeQuery& q, auto& point) {
        q.shape = capsule;
        q.transform = Transform2D::make(point(), 0, {1, 1});
        q.areas = true;
      },
      [](PhysicsWorld& w, const PhysicsWorld::ShapeQuery& q) {
        // Adds every overlap found, whereas a ray adds at most one.
        return w.intersect_shape(q).size();
      });
}
BENCHMARK(BM_ShapeQueries10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
