/*
 * Gives the physics tests a headless tree, short ways to make shapes and place nodes, and a step
 * by whole frames.
 */
#pragma once
// A headless tree with helpers to place physics nodes.
#include <memory>

#include "engine/physics/area_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/headless_tree.h"

namespace physics_test {

using namespace engine;

inline Ref<Shape2D> circle(float r) {
  return make_ref<CircleShape2D>(r);
}
inline Ref<Shape2D> rect(Vector2 size) {
  return make_ref<RectangleShape2D>(size);
}

class PhysicsTest : public ::testing::Test {
 protected:
  engine::testing::HeadlessTree headless;
  Node* root() { return headless.root(); }
  SceneTree& tree() { return headless.tree(); }
  PhysicsWorld* world() { return PhysicsWorld::of(&tree()); }

  // Position and shapes are set before the node joins the tree, so it enters complete. pos is
  // relative to the parent, and the list order sets the child order. The tree owns the node; the
  // returned pointer lasts until it is freed.
  template <typename T>
  T* add(Vector2 pos, std::initializer_list<Ref<Shape2D>> shapes, Node* parent = nullptr) {
    auto node = std::make_unique<T>();
    node->set_position(pos);
    for (const auto& s : shapes) node->template add_new_child<CollisionShape2D>(s);
    return (parent ? parent : root())->add_child(std::move(node));
  }
  void steps(int n) { headless.advance_frames(n); }
};

}  // namespace physics_test
