#pragma once
// A texture (or a region of it, or one frame of a sheet) drawn at the node, centred by default.
#include <memory>

#include "engine/scene2d/node_2d.h"

namespace engine {

class Texture;

class Sprite2D : public Node2D {
 public:
  Sprite2D() = default;
  explicit Sprite2D(std::string name) : Node2D(std::move(name)) {}

  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return _texture; }
  void set_centered(bool centered);
  bool is_centered() const { return _centered; }
  // Moves the picture relative to the node (after centring).
  void set_offset(Vector2 offset);
  Vector2 get_offset() const { return _offset; }
  void set_flip_h(bool flip);
  bool is_flipped_h() const { return _flip_h; }
  void set_flip_v(bool flip);
  bool is_flipped_v() const { return _flip_v; }
  // Draws only `region` (texture pixels) when enabled.
  void set_region_enabled(bool enabled);
  bool is_region_enabled() const { return _region_enabled; }
  void set_region_rect(const Rect2& rect);
  Rect2 get_region_rect() const { return _region; }
  // A sheet of hframes x vframes pictures; `frame` counts row by row.
  void set_hframes(int n);
  int get_hframes() const { return _hframes; }
  void set_vframes(int n);
  int get_vframes() const { return _vframes; }
  void set_frame(int frame);
  int get_frame() const { return _frame; }

  // The drawn rect in local coordinates (empty without a texture).
  Rect2 get_rect() const;

  void _draw(Canvas& canvas) override;

 private:
  Rect2 _source() const;
  std::shared_ptr<Texture> _texture;
  bool _centered = true;
  Vector2 _offset;
  bool _flip_h = false, _flip_v = false;
  bool _region_enabled = false;
  Rect2 _region;
  int _hframes = 1, _vframes = 1, _frame = 0;
};

}  // namespace engine
