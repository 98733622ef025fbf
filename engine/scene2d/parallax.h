#pragma once
// A background that scrolls with the camera at its own rates. ParallaxBackground is a canvas
// layer (number -100 by default, so below the world); each ParallaxLayer child moves by the
// scroll times its motion scale plus its motion offset. The scroll is the current camera's
// shift of the world (none without a camera) plus the background's own scroll offset.
//
// A layer with a mirroring size repeats its children every that many local units along each
// axis where it is non-zero: the layer's position is wrapped into one period and the layer
// draws the extra copies, so it covers the view without seams however far the scroll goes.
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/node_2d.h"

namespace engine {

class ParallaxBackground : public CanvasLayer {
 public:
  ParallaxBackground() : CanvasLayer("ParallaxBackground", -100) {}
  explicit ParallaxBackground(std::string name, int layer = -100)
      : CanvasLayer(std::move(name), layer) {}

  // Added to the camera's scroll (a background scrolled by code, without a camera).
  void set_scroll_offset(Vector2 offset);
  Vector2 get_scroll_offset() const { return _scroll; }
  // The camera's shift plus the scroll offset, in design units.
  Vector2 get_total_scroll() const;

 private:
  Vector2 _scroll;
};

class ParallaxLayer : public Node2D {
 public:
  ParallaxLayer() = default;
  explicit ParallaxLayer(std::string name) : Node2D(std::move(name)) {}

  // (1, 1) moves with the world; (0, 0) stays still.
  void set_motion_scale(Vector2 scale);
  Vector2 get_motion_scale() const { return _motion_scale; }
  void set_motion_offset(Vector2 offset);
  Vector2 get_motion_offset() const { return _motion_offset; }
  // The repeat period in local units per axis; 0 does not repeat along that axis.
  void set_mirroring(Vector2 mirroring);
  Vector2 get_mirroring() const { return _mirroring; }

  // The position moved by the scroll and wrapped into one mirroring period.
  Transform2D get_transform() const override;
  // Draws the children again at the other periods needed to cover the view.
  void _draw(Canvas& canvas) override;
  bool draws_at_transform() const override { return false; }

 private:
  Vector2 _motion_scale{1, 1};
  Vector2 _motion_offset;
  Vector2 _mirroring;
};

}  // namespace engine
