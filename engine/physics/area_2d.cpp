/*
 * Answers overlap questions from the contact list that the physics world keeps for the area, and
 * turns changes in that list into signals. An entry counts here once its enter has been reported,
 * so the getters agree with the signals already sent. Bodies and areas share the list and are told
 * apart by is_area.
 */
#include "engine/physics/area_2d.h"

namespace engine {

void Area2D::set_monitoring(bool on) {
  if (on == _monitoring) return;
  _monitoring = on;
  if (!on) _end_contacts();
}

std::vector<CollisionObject2D*> Area2D::get_overlapping_bodies() const {
  std::vector<CollisionObject2D*> out;
  for (const auto& e : _contacts_view()) {
    CollisionObject2D* o = e.other.get();
    // Entries are sorted by the other object's id, so those of one object are neighbours and
    // comparing with the last pushed pointer drops repeats: a body touching with shapes 0 and 1 is
    // listed once.
    if (o && e.reported && !o->is_area() && (out.empty() || out.back() != o)) out.push_back(o);
  }
  return out;
}

std::vector<Area2D*> Area2D::get_overlapping_areas() const {
  std::vector<Area2D*> out;
  for (const auto& e : _contacts_view()) {
    CollisionObject2D* o = e.other.get();
    if (o && e.reported && o->is_area() && (out.empty() || out.back() != o))
      out.push_back(static_cast<Area2D*>(o));
  }
  return out;
}

bool Area2D::overlaps_body(const CollisionObject2D* body) const {
  for (const auto& e : _contacts_view())
    if (e.reported && e.other.get() == body && body && !body->is_area()) return true;
  return false;
}

bool Area2D::overlaps_area(const Area2D* area) const {
  for (const auto& e : _contacts_view())
    if (e.reported && e.other.get() == area && area) return true;
  return false;
}

bool Area2D::has_overlapping_bodies() const {
  return !get_overlapping_bodies().empty();
}

void Area2D::_report_contact(const physics_detail::ContactEntry& e, CollisionObject2D* other,
                             bool entered, bool edge) {
  if (other->is_area())
    physics_detail::emit_contact(area_entered, area_exited, area_shape_entered, area_shape_exited,
                                 e, static_cast<Area2D*>(other), entered, edge);
  else
    physics_detail::emit_contact(body_entered, body_exited, body_shape_entered, body_shape_exited,
                                 e, other, entered, edge);
}

}  // namespace engine
