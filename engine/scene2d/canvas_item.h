#pragma once
// Something drawn on a canvas layer. Items form chains through direct CanvasItem parents: the
// transform, the visibility and the modulate are inherited along a chain, and the z-index is
// relative to the parent item (unless z_as_relative is off). A plain Node between two items
// starts a new chain at the layer's origin, while the layer itself is found through any
// ancestors.
//
// Drawing is immediate: the drawing pass calls `_draw` with the canvas set to the item's
// transform, modulate and clip, whenever the screen is redrawn (any change anywhere). Keep it
// cheap and free of side effects; call queue_redraw() when what `_draw` shows changes for a
// reason the item's own setters do not see.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/render/draw_types.h"

namespace engine {

class Canvas;
class CanvasLayer;
class InputEvent;
class Material;

class CanvasItem : public Node {
 public:
  static constexpr int kZMin = -4096;
  static constexpr int kZMax = 4096;

  CanvasItem() = default;
  explicit CanvasItem(std::string name) : Node(std::move(name)) {}

  // ---- transform: translate(position + pivot) * rotate * scale * translate(-pivot) ----
  void set_position(Vector2 position);
  Vector2 get_position() const { return _position; }
  void set_rotation(float radians);
  float get_rotation() const { return _rotation; }
  void set_rotation_degrees(float degrees) { set_rotation(float(deg_to_rad(degrees))); }
  float get_rotation_degrees() const { return float(rad_to_deg(_rotation)); }
  void set_scale(Vector2 scale);
  Vector2 get_scale() const { return _scale; }
  // The point the rotation and scale turn about, in local coordinates.
  void set_pivot_offset(Vector2 pivot);
  Vector2 get_pivot_offset() const { return _pivot; }
  // Local to the parent item's coordinates.
  virtual Transform2D get_transform() const { return _xform; }
  // Local to the layer's coordinates (the product along the item chain).
  Transform2D get_global_transform() const;
  // The layer's transform; on the default canvas, the viewport's camera (see Viewport).
  Transform2D get_canvas_transform() const;
  // Local to design units (viewport coordinates, where input events are).
  Transform2D get_global_transform_with_canvas() const;
  // A point in design units in local coordinates, and back.
  Vector2 viewport_to_local(Vector2 point) const;
  Vector2 local_to_viewport(Vector2 point) const;
  // The event with its positions in local coordinates.
  std::unique_ptr<InputEvent> make_input_local(const InputEvent& event) const;

  // The parent when it is an item (the chain this item inherits from), else nullptr.
  CanvasItem* get_parent_item() const;
  // The nearest layer above (through any nodes); nullptr for the default canvas.
  CanvasLayer* get_canvas_layer_node() const;
  int get_canvas_layer() const;

  // ---- visibility ----
  void set_visible(bool visible);
  bool is_visible() const { return _visible; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible, and so are the item chain above it and its layer, and it is in the tree.
  bool is_visible_in_tree() const;

  // ---- colour: modulate tints the item and its chain below it; self_modulate only itself ----
  void set_modulate(Color c);
  Color get_modulate() const { return _modulate; }
  void set_self_modulate(Color c);
  Color get_self_modulate() const { return _self_modulate; }
  // The modulate along the chain (own included, self_modulate excluded).
  Color get_inherited_modulate() const;

  // ---- draw order within the layer: by z, then tree order ----
  void set_z_index(int z);
  int get_z_index() const { return _z_index; }
  void set_z_as_relative(bool relative);
  bool is_z_relative() const { return _z_relative; }
  // The z used for sorting: own z plus the parent item's effective z when relative.
  int get_effective_z_index() const;
  // Moves the node last among its siblings (drawn last, gets input first).
  void move_to_front();

  // ---- clipping: descendants draw only inside get_clip_rect() ----
  void set_clip_children(bool clip);
  bool is_clipping_children() const { return _clip_children; }
  void set_clip_rect(const Rect2& rect);
  // In local coordinates; controls clip to their own rect.
  virtual Rect2 get_clip_rect() const { return _clip_rect; }

  void set_blend_mode(BlendMode mode);
  BlendMode get_blend_mode() const { return _blend; }
  // Named parameters for drawing classes that stand in for shaders.
  void set_material(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& get_material() const { return _material; }

  // ---- drawing ----
  // While only this item's place on screen changes (a pager's tab scrolling by) and nothing
  // drawn in it does, an accelerated drawer may copy one picture of it and its chain instead
  // of drawing them: much cheaper, though semi-transparent pixels may come out a step of
  // rounding apart. Frames where it stands still draw it as usual.
  void set_moves_as_picture(bool on) { _moves_as_picture = on; }
  bool is_moving_as_picture() const { return _moves_as_picture; }
  // Asks for the item to be drawn again.
  void queue_redraw();
  // Grows on every queue_redraw: what `_draw` shows may have changed (pictures the drawer keeps
  // of unchanged items compare it).
  uint64_t get_draw_version() const { return _draw_version; }
  // Draws the item in local coordinates.
  virtual void _draw(Canvas& canvas) {}
  // False for an item whose drawing depends on where it is (it draws in global coordinates or
  // asks what the screen shows): the drawer then never takes a moved item's drawing to have
  // moved along with it, and runs `_draw` to learn where it lands.
  virtual bool draws_at_transform() const { return true; }
  // A rect in local coordinates that `_draw` fills with fully opaque pixels, every one of them,
  // whatever lies under it; false (the default) for none. The drawer skips the items drawn
  // before it that it hides, so claim only what is certain.
  virtual bool get_opaque_rect(Rect2& rect) const { return false; }

  Signal<> visibility_changed;

 protected:
  // Called after position, rotation, scale or pivot change.
  virtual void _transform_changed() {}
  void _update_transform();

 private:
  Vector2 _position;
  float _rotation = 0;
  Vector2 _scale{1, 1};
  Vector2 _pivot;
  Transform2D _xform;
  bool _visible = true;
  Color _modulate;
  Color _self_modulate;
  int _z_index = 0;
  bool _z_relative = true;
  bool _clip_children = false;
  bool _moves_as_picture = false;
  Rect2 _clip_rect;
  BlendMode _blend = BlendMode::kMix;
  std::shared_ptr<Material> _material;
  // Versions come from one counter, so an item made where a destroyed one lived never shows
  // the version the drawer remembers of the old one.
  static uint64_t _next_draw_version();
  uint64_t _draw_version = _next_draw_version();
};

}  // namespace engine
