#pragma once
// A region that reports bodies and areas entering and leaving it. Overlaps are found by the
// world's own pass after each step (areas often sit on code-moved parents, which the solver
// does not pair), compared with the previous step's.
#include <vector>

#include "engine/physics/collision_object_2d.h"

namespace engine {

class Area2D : public CollisionObject2D {
 public:
  Area2D() : CollisionObject2D(Kind::kArea) {}

  // Turning monitoring off ends every overlap with an exit at once.
  void set_monitoring(bool on);
  bool is_monitoring() const { return _monitoring; }
  // Whether other areas see this one (from the next step).
  void set_monitorable(bool on) { _monitorable = on; }
  bool is_monitorable() const { return _monitorable; }

  std::vector<CollisionObject2D*> get_overlapping_bodies() const;
  std::vector<class Area2D*> get_overlapping_areas() const;
  bool overlaps_body(const CollisionObject2D* body) const;
  bool overlaps_area(const Area2D* area) const;
  bool has_overlapping_bodies() const;

  Signal<CollisionObject2D*> body_entered;
  Signal<CollisionObject2D*> body_exited;
  Signal<Area2D*> area_entered;
  Signal<Area2D*> area_exited;
  // (other's id, other, other's shape index, own shape index)
  Signal<uint64_t, CollisionObject2D*, int, int> body_shape_entered;
  Signal<uint64_t, CollisionObject2D*, int, int> body_shape_exited;
  Signal<uint64_t, Area2D*, int, int> area_shape_entered;
  Signal<uint64_t, Area2D*, int, int> area_shape_exited;

 protected:
  bool _is_monitoring() const override { return _monitoring; }
  void _report_contact(const physics_detail::ContactEntry& e, CollisionObject2D* other,
                       bool entered, bool edge) override;

 private:
  bool _monitoring = true;
  bool _monitorable = true;
};

}  // namespace engine
