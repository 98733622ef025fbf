/*
 * Turns elapsed time into a frame index and hands that frame's texture and region to the sprite.
 * Choosing an animation resolves its name to an index once; _process then spends the accumulated
 * time one frame period at a time, and _show applies each new frame. The picture is updated before
 * frame_changed is emitted, so listeners see the new one.
 */
#include "engine/scene2d/animated_sprite_2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Steps that land a hair short of a frame boundary through rounding still reach it.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void AnimatedSprite2D::set_sprite_frames(Ref<SpriteFrames> frames) {
  _frames = std::move(frames);
  // The same name may sit at another index in the new resource, so it is resolved again; this also
  // returns to frame 0.
  set_animation(_name);
}

void AnimatedSprite2D::set_animation(const std::string& name) {
  _name = name;
  _index = _frames ? _frames->index_of(name) : -1;
  if (_index < 0 && _frames && !name.empty())
    log_error("AnimatedSprite2D %s: no animation \"%s\"", get_name(), name);
  _elapsed = 0;
  const bool changed = _frame != 0;
  _frame = 0;
  _show();
  if (changed) frame_changed.emit();
}

const SpriteFrames::Animation* AnimatedSprite2D::_anim() const {
  if (!_frames || _index < 0 || _index >= int(_frames->animations().size())) return nullptr;
  return &_frames->animations()[size_t(_index)];
}

int AnimatedSprite2D::get_frame_count() const {
  const SpriteFrames::Animation* a = _anim();
  return a ? int(a->frames.size()) : 0;
}

void AnimatedSprite2D::play(const std::string& name) {
  if (!name.empty() && (name != _name || !_anim())) set_animation(name);
  const SpriteFrames::Animation* a = _anim();
  // Only an animation resting on its last frame rewinds; one stopped at frame 2 of 5 goes on from
  // there.
  if (a && !a->loop && !_playing && _frame == get_frame_count() - 1) set_frame(0);
  _playing = true;
}

void AnimatedSprite2D::stop() {
  _playing = false;
  _elapsed = 0;
}

void AnimatedSprite2D::set_frame(int frame) {
  frame = std::clamp(frame, 0, std::max(0, get_frame_count() - 1));
  _elapsed = 0;
  if (frame == _frame) return;
  _frame = frame;
  _show();
  frame_changed.emit();
}

void AnimatedSprite2D::_show() {
  const SpriteFrames::Animation* a = _anim();
  if (!a || a->frames.empty()) {
    set_texture(nullptr);
    return;
  }
  const SpriteFrames::Frame& f = a->frames[size_t(_frame)];
  set_texture(f.texture);
  const bool region = f.region.size.x > 0 && f.region.size.y > 0;
  set_region_enabled(region);
  if (region) set_region_rect(f.region);
}

void AnimatedSprite2D::_process(double delta) {
  const int count = get_frame_count();
  if (!_playing || count == 0) return;
  const SpriteFrames::Animation& a = *_anim();
  const double period = 1.0 / a.fps;
  _elapsed += delta;
  // At 10 fps a delta of 0.25 s passes two frames and keeps 0.05 s for the next call.
  while (_playing && _elapsed + kTimeEpsilon >= period) {
    _elapsed -= period;
    if (_frame + 1 < count) {
      ++_frame;
    } else if (a.loop) {
      _frame = 0;
    } else {
      // Cleared before the signal, so a handler that calls play() finds the animation ended and
      // rewinds it.
      _playing = false;
      _elapsed = 0;
      animation_finished.emit();
      return;
    }
    _show();
    frame_changed.emit();
  }
}

}  // namespace engine
