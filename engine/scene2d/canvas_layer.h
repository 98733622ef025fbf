#pragma once
// A drawing layer: the canvas items below it (through any plain nodes) draw in its own pass,
// above every layer with a smaller number; items outside any layer belong to the root's
// default canvas, layer 0. The layer's transform (offset, rotation, scale) moves everything in
// it: overlays slide in and out by tweening the offset. Input reaches nodes of higher layers
// first.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

class CanvasLayer : public Node {
 public:
  CanvasLayer() = default;
  explicit CanvasLayer(std::string name, int layer = 1) : Node(std::move(name)), _layer(layer) {}

  void set_layer(int layer);
  int get_layer() const { return _layer; }

  // A hidden layer draws nothing of its subtree (nested layers included).
  void set_visible(bool visible);
  bool is_visible() const { return _visible; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

  // A layer whose items rarely change (a backdrop): when it is the first layer drawn, the
  // drawer keeps it as a picture of the screen and draws it again only when one of its items
  // changes.
  void set_static(bool on);
  bool is_static() const { return _static; }
  // Of a static layer: nonzero names everything its items draw (besides where they are), so
  // a new layer drawing the same reuses the picture of the last; 0 leaves it to the items.
  virtual uint64_t get_content_key() const { return 0; }

  void set_offset(Vector2 offset);
  Vector2 get_offset() const { return _offset; }
  void set_rotation(float radians);
  float get_rotation() const { return _rotation; }
  void set_scale(Vector2 scale);
  Vector2 get_scale() const { return _scale; }
  // offset * rotation * scale: from the layer's items' coordinates to design units.
  Transform2D get_transform() const { return _xform; }

  Signal<> visibility_changed;

 private:
  void _update();
  int _layer = 1;
  bool _visible = true;
  bool _static = false;
  Vector2 _offset;
  float _rotation = 0;
  Vector2 _scale{1, 1};
  Transform2D _xform;
};

}  // namespace engine
