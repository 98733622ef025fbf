/*
 * Sounds are loaded once into a map by name, and each play takes a player from the back of _pool
 * or makes one. Players are child nodes; their finished signal leads to _on_player_finished, which
 * returns them to the pool or frees them and lowers the count that play_audio raised. Button
 * presses arrive through one signal shared by all buttons, connected only while the service is in
 * the tree.
 */
#include "global/services/sfx/sfx_manager.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/ui/base_button.h"

namespace app {

using engine::AudioStream;
using engine::AudioStreamPlayer;
using engine::Ref;

SfxManager::SfxManager() : Node("SfxManager") {}

SfxManager::~SfxManager() = default;

void SfxManager::_enter_tree() {
  // Entering the tree again keeps the loaded sounds and the players, which _exit_tree has put back
  // into the pool.
  if (!_started) {
    _started = true;
    _load_sfx();
    for (int i = 0; i < pool_capacity; ++i) _pool.push_back(_make_player());
  }
  engine::BaseButton::any_pressed().connect(this, &SfxManager::_on_button_pressed);
}

void SfxManager::_exit_tree() {
  engine::BaseButton::any_pressed().disconnect(this, &SfxManager::_on_button_pressed);
  // Leaving the tree stops every player without `finished`: they are all idle again.
  _pool.clear();
  // Rebuilt from the children because players that were sounding are not in _pool. Those already
  // queued for deletion stay out, or the pool would hold dangling pointers. The pool can exceed
  // pool_capacity here; surplus players are freed as they finish later sounds.
  for (const auto& child : children())
    if (auto* p = dynamic_cast<AudioStreamPlayer*>(child.get()); p && !p->is_queued_for_deletion())
      _pool.push_back(p);
  _playing = 0;
}

void SfxManager::_load_sfx() {
  for (const std::string& file : engine::list_files(sfx_dir)) {
    const std::string ext = engine::path_get_extension(file);
    if (ext != "wav" && ext != "ogg") continue;
    // Cuts the extension and its dot: "slide_up.wav" has 12 characters, less 3 and 1 leaves the 8
    // of "slide_up".
    const std::string name = file.substr(0, file.size() - ext.size() - 1);
    // Of click.wav and click.ogg, the one listed first is kept.
    if (name.empty() || _sfx.count(name)) continue;
    Ref<AudioStream> stream = AudioStream::load(engine::path_join(sfx_dir, file));
    if (!stream) continue;  // the loader has logged why
    _sfx.emplace(name, std::move(stream));
    _names.push_back(name);
  }
  if (_names.empty()) engine::log_error("No sound effects found in %s", sfx_dir);
}

AudioStreamPlayer* SfxManager::_make_player() {
  auto* player = add_new_child<AudioStreamPlayer>("SfxPlayer");
  player->set_bus(BUS);
  // Effects sound on while the tree is paused (the pause overlay's own buttons click).
  player->set_process_mode(engine::ProcessMode::kAlways);
  player->finished.connect(this, [this, player] { _on_player_finished(player); });
  return player;
}

void SfxManager::play(const std::string& id, float pitch) {
  auto it = _sfx.find(id);
  if (it == _sfx.end()) {
    engine::log_error("Sfx %s not found", id);
    return;
  }
  play_audio(it->second, pitch);
}

void SfxManager::play_audio(const Ref<AudioStream>& audio, float pitch) {
  if (!audio) {
    engine::log_error("SfxManager: no sound to play");
    return;
  }
  if (!is_inside_tree()) {
    engine::log_error("SfxManager: cannot play outside the tree");
    return;
  }
  AudioStreamPlayer* player;
  // With five idle players, seven sounds at once empty the pool and make two more players; at a
  // capacity of 5, the first five to finish refill it and the last two are freed.
  if (_pool.empty()) {
    player = _make_player();
  } else {
    player = _pool.back();
    _pool.pop_back();
  }
  player->set_stream(audio);
  player->set_pitch_scale(pitch);
  player->play();
  ++_playing;
  played.emit(audio.get());
}

void SfxManager::_on_player_finished(AudioStreamPlayer* player) {
  // The guard keeps the count from going below zero if a player reports its end after _exit_tree
  // has reset it.
  if (_playing > 0) --_playing;
  if (int(_pool.size()) < pool_capacity) {
    _pool.push_back(player);
  } else {
    // The player is still emitting its own finished signal here, so its deletion has to wait.
    player->queue_free();
  }
}

void SfxManager::_on_button_pressed(engine::BaseButton* button) {
  if (button->play_click) play(SfxLibrary::CLICK);
}

Ref<AudioStream> SfxManager::get_sfx(const std::string& id) const {
  auto it = _sfx.find(id);
  return it == _sfx.end() ? nullptr : it->second;
}

}  // namespace app
