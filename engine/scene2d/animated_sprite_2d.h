#pragma once
// A sprite that plays the named animations of a SpriteFrames resource, drawn through Sprite2D
// (each frame sets the texture and its region). It advances in the per-frame update, so it
// stands still while its node cannot process (a paused tree) and follows the time scale.
#include <string>

#include "engine/scene2d/sprite_2d.h"
#include "engine/scene2d/sprite_frames.h"

namespace engine {

class AnimatedSprite2D : public Sprite2D {
 public:
  AnimatedSprite2D() = default;
  explicit AnimatedSprite2D(std::string name) : Sprite2D(std::move(name)) {}

  void set_sprite_frames(Ref<SpriteFrames> frames);
  const Ref<SpriteFrames>& get_sprite_frames() const { return _frames; }
  // Shows frame 0 of the animation; an unknown name is logged and shows nothing.
  void set_animation(const std::string& name);
  const std::string& get_animation() const { return _name; }

  // Plays `name` (the current animation when empty) from where it is; a finished non-looping
  // animation starts again.
  void play(const std::string& name = {});
  // Stands still on the current frame.
  void stop();
  bool is_playing() const { return _playing; }

  // Clamped to the animation's frames; restarts the wait for the next one.
  void set_frame(int frame);
  int get_frame() const { return _frame; }
  int get_frame_count() const;

  Signal<> frame_changed;
  // When a non-looping animation reaches its end.
  Signal<> animation_finished;

  void _process(double delta) override;

 private:
  void _show();
  // The current animation, or nullptr; by index, so adding animations keeps it valid.
  const SpriteFrames::Animation* _anim() const;
  Ref<SpriteFrames> _frames;
  int _index = -1;
  std::string _name;
  int _frame = 0;
  double _elapsed = 0;
  bool _playing = false;
};

}  // namespace engine
