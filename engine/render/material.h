#pragma once
// Materials carry named parameters, as shader materials do ("lod", "ratio"). There are no
// shaders here: a drawing class (a blur backdrop, a wipe transition) reads the parameters and
// draws the same effect with geometry, either itself or through draw_rect below.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class Texture;

using ShaderParam =
    std::variant<std::monostate, bool, int64_t, double, Vector2, Color, Ref<Texture>>;

class Material : public RefCounted {
 public:
  ~Material() override = default;

  void set_shader_parameter(const std::string& name, ShaderParam value);
  void set_shader_parameter(const std::string& name, double value) {
    set_shader_parameter(name, ShaderParam(value));
  }
  void set_shader_parameter(const std::string& name, int value) {
    set_shader_parameter(name, ShaderParam(int64_t(value)));
  }
  void set_shader_parameter(const std::string& name, bool value) {
    set_shader_parameter(name, ShaderParam(value));
  }
  // Null (std::monostate) when unset.
  ShaderParam get_shader_parameter(const std::string& name) const;
  bool has_shader_parameter(const std::string& name) const;
  // Typed reads: numbers convert among bool, int and float; anything else gives the fallback.
  double get_float(const std::string& name, double fallback = 0) const;
  Color get_color(const std::string& name, Color fallback = colors::kWhite) const;
  Vector2 get_vector2(const std::string& name, Vector2 fallback = {}) const;
  const std::vector<std::pair<std::string, ShaderParam>>& get_parameters() const { return _params; }
  // Grows on every change, so drawers can cache what they built from the parameters.
  uint64_t get_version() const { return _version; }
  // Grows on a change of any material: the drawing pass draws a frame when it moved, so an effect
  // animated through its parameters alone still shows.
  static uint64_t get_change_generation();

  // Draws the effect over `rect` (local coordinates of the item). Returns false when this
  // material adds nothing of its own, so the item draws itself as usual.
  virtual bool draw_rect(Canvas& canvas, const Rect2& rect, Color modulate) { return false; }
  // True when the effect shows what was drawn under it: redrawing only part of the screen
  // could then show it a mix of old and new pixels.
  virtual bool reads_screen() const { return false; }

 protected:
  virtual void _parameter_changed(const std::string& name) {}

 private:
  const ShaderParam* _find(const std::string& name) const;
  std::vector<std::pair<std::string, ShaderParam>> _params;
  uint64_t _version = 0;
};

}  // namespace engine
