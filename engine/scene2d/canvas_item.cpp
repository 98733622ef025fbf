/*
 * Holds an item's place, visibility, colour, z-index, clip and blend, and works out what it
 * inherits by climbing its parents. Most setters return early on an equal value, otherwise store
 * the new one and call mark_canvas_dirty(), so an unchanged value costs no frame. Only the local
 * matrix is cached; global transforms, modulates and effective z are computed again on each call,
 * at a cost that grows with depth.
 */
#include "engine/scene2d/canvas_item.h"

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/render/material.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"

namespace engine {

void CanvasItem::set_position(Vector2 position) {
  if (position == _position) return;
  _position = position;
  _update_transform();
}

void CanvasItem::set_rotation(float radians) {
  // The angle is compared as given, not wrapped, so going from 0 to a full turn still counts as a
  // change.
  if (radians == _rotation) return;
  _rotation = radians;
  _update_transform();
}

void CanvasItem::set_scale(Vector2 scale) {
  if (scale == _scale) return;
  _scale = scale;
  _update_transform();
}

void CanvasItem::set_pivot_offset(Vector2 pivot) {
  if (pivot == _pivot) return;
  _pivot = pivot;
  _update_transform();
}

void CanvasItem::_update_transform() {
  // Setting the origin directly keeps the pivot in place. With position (100, 50), pivot (10, 0)
  // and scale 2, the origin is (110, 50) - (20, 0) = (90, 50), and the pivot lands on 90 + 2 * 10
  // = 110, which is position + pivot.
  Transform2D rs = Transform2D::make({}, _rotation, _scale);
  // translate(position + pivot) * rs * translate(-pivot)
  rs.origin = _position + _pivot - rs.basis_xform(_pivot);
  _xform = rs;
  mark_canvas_dirty();
  // Runs after _xform is stored, so an override that reads get_transform() sees the new matrix.
  _transform_changed();
}

CanvasItem* CanvasItem::get_parent_item() const {
  return dynamic_cast<CanvasItem*>(get_parent());
}

Transform2D CanvasItem::get_global_transform() const {
  Transform2D t = get_transform();
  for (const CanvasItem* p = get_parent_item(); p; p = p->get_parent_item())
    t = p->get_transform() * t;
  return t;
}

CanvasLayer* CanvasItem::get_canvas_layer_node() const {
  for (Node* p = get_parent(); p; p = p->get_parent())
    if (auto* l = dynamic_cast<CanvasLayer*>(p)) return l;
  return nullptr;
}

int CanvasItem::get_canvas_layer() const {
  CanvasLayer* l = get_canvas_layer_node();
  // 0 is also what an item under a layer numbered 0 gets; get_canvas_layer_node() tells the two
  // apart.
  return l ? l->get_layer() : 0;
}

Transform2D CanvasItem::get_canvas_transform() const {
  CanvasLayer* l = get_canvas_layer_node();
  if (l) return l->get_transform();
  const Viewport* v = Viewport::of(get_tree());
  return v ? v->get_world_transform() : Transform2D{};
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
  return get_canvas_transform() * get_global_transform();
}

Vector2 CanvasItem::viewport_to_local(Vector2 point) const {
  return get_global_transform_with_canvas().affine_inverse().xform(point);
}

Vector2 CanvasItem::local_to_viewport(Vector2 point) const {
  return get_global_transform_with_canvas().xform(point);
}

std::unique_ptr<InputEvent> CanvasItem::make_input_local(const InputEvent& event) const {
  return event.xformed_by(get_global_transform_with_canvas().affine_inverse());
}

void CanvasItem::set_visible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  mark_canvas_dirty();
  // Emitted for this item's own flag only: descendants that appear or vanish with it do not emit
  // here.
  visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
  if (!is_inside_tree()) return false;
  const CanvasItem* top = this;
  for (const CanvasItem* c = this; c; c = c->get_parent_item()) {
    if (!c->_visible) return false;
    top = c;
  }
  // Hidden items above the chain do not matter; a hidden layer anywhere above does.
  for (Node* p = top->get_parent(); p; p = p->get_parent())
    if (auto* l = dynamic_cast<CanvasLayer*>(p); l && !l->is_visible()) return false;
  return true;
}

void CanvasItem::set_modulate(Color c) {
  if (c == _modulate) return;
  _modulate = c;
  mark_canvas_dirty();
}

void CanvasItem::set_self_modulate(Color c) {
  if (c == _self_modulate) return;
  _self_modulate = c;
  mark_canvas_dirty();
}

Color CanvasItem::get_inherited_modulate() const {
  Color m = _modulate;
  for (const CanvasItem* p = get_parent_item(); p; p = p->get_parent_item()) m = p->_modulate * m;
  return m;
}

void CanvasItem::set_z_index(int z) {
  // Clamped before the comparison, so asking for 5000 twice stores 4096 once and the second call
  // returns early.
  z = std::clamp(z, kZMin, kZMax);
  if (z == _z_index) return;
  _z_index = z;
  mark_canvas_dirty();
}

void CanvasItem::set_z_as_relative(bool relative) {
  if (relative == _z_relative) return;
  _z_relative = relative;
  mark_canvas_dirty();
}

int CanvasItem::get_effective_z_index() const {
  int z = _z_index;
  const CanvasItem* c = this;
  // An item's flag is tested before climbing, so a non-relative ancestor still adds its own z and
  // ends the sum: 2 under a non-relative 10 under 100 gives 12.
  while (c->_z_relative) {
    c = c->get_parent_item();
    if (!c) break;
    z += c->_z_index;
  }
  return std::clamp(z, kZMin, kZMax);
}

void CanvasItem::move_to_front() {
  Node* p = get_parent();
  if (!p) return;
  p->move_child(this, p->get_child_count() - 1);
  mark_canvas_dirty();
}

void CanvasItem::set_clip_children(bool clip) {
  if (clip == _clip_children) return;
  _clip_children = clip;
  mark_canvas_dirty();
}

void CanvasItem::set_clip_rect(const Rect2& rect) {
  if (rect == _clip_rect) return;
  _clip_rect = rect;
  mark_canvas_dirty();
}

void CanvasItem::set_blend_mode(BlendMode mode) {
  if (mode == _blend) return;
  _blend = mode;
  mark_canvas_dirty();
}

void CanvasItem::set_material(std::shared_ptr<Material> material) {
  // There is no equality check: setting the same material again still asks for a redraw.
  _material = std::move(material);
  queue_redraw();
}

uint64_t CanvasItem::_next_draw_version() {
  static uint64_t last = 0;
  return ++last;
}

void CanvasItem::queue_redraw() {
  // Placement and colour setters leave the version alone, which lets the drawer tell a moved or
  // tinted item from one whose own drawing changed.
  _draw_version = _next_draw_version();
  mark_canvas_dirty();
}

}  // namespace engine
