/*
 * Loads one looping track on first entering the tree and plays it on its own bus, with volume
 * fades of which one runs at a time.
 */
#include "global/services/music/bgm_player.h"

#include "engine/core/log.h"

namespace app {

BgmPlayer::BgmPlayer() {
  set_name("BgmPlayer");
  set_process_mode(engine::ProcessMode::kAlways);
}

BgmPlayer::~BgmPlayer() = default;

void BgmPlayer::_enter_tree() {
  if (!_loaded) {
    // Set before the load, so a missing track is logged once and not retried on each entry.
    _loaded = true;
    if (engine::Ref<engine::AudioStream> track = engine::AudioStream::load(track_path)) {
      track->set_loop(true);
      set_stream(track);
    } else {
      engine::log_error("Failed to load the music track %s", track_path);
    }
    set_bus(BUS);
  }
  // Runs last, so the base class enters the tree with stream and bus in place.
  AudioStreamPlayer::_enter_tree();
}

engine::Ref<engine::Tween> BgmPlayer::fade_volume_db(float db, double seconds) {
  // Two live tweens would both write the volume each frame.
  if (_fade) _fade->kill();
  _fade = create_tween();
  _fade->set_pause_mode(engine::TweenPauseMode::kProcess);
  _fade->tween_property(this, &AudioStreamPlayer::get_volume_db, &AudioStreamPlayer::set_volume_db,
                        db, seconds);
  return _fade;
}

}  // namespace app
