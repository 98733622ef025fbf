#pragma once
// A node holding a Curve2D (in its local coordinates), and followers placed along it. A
// follower is placed whenever its progress changes, so tweening `progress` moves it.
#include "engine/scene2d/curve_2d.h"
#include "engine/scene2d/node_2d.h"

namespace engine {

class Path2D : public Node2D {
 public:
  Path2D() = default;
  explicit Path2D(std::string name) : Node2D(std::move(name)) {}

  // Places the followers below it again.
  void set_curve(Ref<Curve2D> curve);
  const Ref<Curve2D>& get_curve() const { return _curve; }

 private:
  Ref<Curve2D> _curve;
};

class PathFollow2D : public Node2D {
 public:
  PathFollow2D() = default;
  explicit PathFollow2D(std::string name) : Node2D(std::move(name)) {}

  // Distance along the curve in px: wrapped into [0, length) with loop on, else clamped to
  // [0, length].
  void set_progress(float progress);
  float get_progress() const { return _progress; }
  // Progress as a fraction of the length.
  void set_progress_ratio(float ratio);
  float get_progress_ratio() const;
  void set_loop(bool loop);
  bool has_loop() const { return _loop; }
  // Turns the node along the direction of travel.
  void set_rotates(bool rotates);
  bool is_rotating() const { return _rotates; }

  // Places the node from its progress (after an edit of the parent's curve).
  void update_placement();

  void _enter_tree() override { update_placement(); }

 private:
  const Curve2D* _curve() const;
  float _fit(float progress, float length) const;
  float _progress = 0;
  bool _loop = true;
  bool _rotates = true;
};

}  // namespace engine
