#pragma once
// Short sound effects on a small pool of players on the "Sfx" bus. The effects are the files of
// res://resources/audio/sfx, named after the file without its extension ("click" for click.wav).
// Any number can sound at once: an empty pool makes a new player, and a player that finishes
// goes back to the pool while it holds fewer than pool_capacity, else it is freed. Every button
// of the app plays "click" when it fires unless its play_click flag is false.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "global/autoload.h"
#include "global/services/sfx/sfx_library.h"

namespace engine {
class AudioStreamPlayer;
class BaseButton;
}  // namespace engine

namespace app {

class SfxManager : public engine::Node, public Autoload<SfxManager> {
 public:
  static constexpr const char* SFX_DIR = "res://resources/audio/sfx";
  static constexpr const char* BUS = "Sfx";

  SfxManager();
  ~SfxManager() override;

  // Idle players kept for reuse; read when the service enters the tree and when a player ends.
  int pool_capacity = 5;
  // Where the effects are read from (tests point it elsewhere before the service starts).
  std::string sfx_dir = SFX_DIR;

  // Plays the effect of that name at that pitch scale; an unknown name logs "Sfx %s not found".
  void play(const std::string& id, float pitch = 1.0f);
  // Plays a sound the caller holds (a game's own effect) the same way.
  void play_audio(const engine::Ref<engine::AudioStream>& audio, float pitch = 1.0f);

  // The loaded effect, or null.
  engine::Ref<engine::AudioStream> get_sfx(const std::string& id) const;
  bool has_sfx(const std::string& id) const { return _sfx.count(id) != 0; }
  // Effect names in file order.
  const std::vector<std::string>& get_sfx_names() const { return _names; }
  int get_idle_count() const { return int(_pool.size()); }
  // Players now sounding.
  int get_playing_count() const { return _playing; }

  // Every sound that starts (a game's test listens for its own).
  engine::Signal<engine::AudioStream*> played;

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  void _load_sfx();
  engine::AudioStreamPlayer* _make_player();
  void _on_player_finished(engine::AudioStreamPlayer* player);
  void _on_button_pressed(engine::BaseButton* button);

  std::unordered_map<std::string, engine::Ref<engine::AudioStream>> _sfx;
  std::vector<std::string> _names;
  std::vector<engine::AudioStreamPlayer*> _pool;
  int _playing = 0;
  bool _started = false;
};

}  // namespace app
