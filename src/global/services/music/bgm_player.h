#pragma once
// The one music track, looping on the "Bgm" bus. It plays on while the tree is paused. The home
// page starts it when it is not playing; the game page fades it down and back up.
#include <string>

#include "engine/audio/audio_stream_player.h"
#include "engine/util/tween.h"
#include "global/autoload.h"

namespace app {

class BgmPlayer : public engine::AudioStreamPlayer, public Autoload<BgmPlayer> {
 public:
  static constexpr const char* TRACK_PATH = "res://resources/audio/bgm/bgm.ogg";
  static constexpr const char* BUS = "Bgm";

  BgmPlayer();
  ~BgmPlayer() override;

  // Read when the player first enters the tree (tests point it elsewhere).
  std::string track_path = TRACK_PATH;

  // Moves the volume to `db` over `seconds` (also while paused), ending any fade under way.
  engine::Ref<engine::Tween> fade_volume_db(float db, double seconds);

  void _enter_tree() override;

 private:
  engine::Ref<engine::Tween> _fade;
  bool _loaded = false;
};

}  // namespace app
