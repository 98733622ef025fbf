#pragma once
// A node that plays one stream on a bus. It follows the tree's pause through its process mode
// (a pausable player holds its place while the tree is paused; one that runs always goes on),
// and `finished` is emitted on the main loop, once per end of the stream.
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

class SceneTree;

class AudioStreamPlayer : public Node {
 public:
  AudioStreamPlayer();
  explicit AudioStreamPlayer(std::string name);
  ~AudioStreamPlayer() override;

  // A new stream stops the current one.
  void set_stream(Ref<AudioStream> stream);
  const Ref<AudioStream>& get_stream() const { return _voice.get_stream(); }
  // The stream's length in seconds (0 without a stream).
  double get_stream_length() const;
  // By name; a name that no bus has plays on "Master".
  void set_bus(const std::string& bus);
  const std::string& get_bus() const { return _bus; }
  void set_volume_db(float db) { _voice.set_volume_db(db); }
  float get_volume_db() const { return _voice.get_volume_db(); }
  void set_pitch_scale(float scale) { _voice.set_pitch_scale(scale); }
  float get_pitch_scale() const { return _voice.get_pitch_scale(); }
  // Starts playing when the player enters the tree.
  void set_autoplay(bool on) { _autoplay = on; }
  bool is_autoplay_enabled() const { return _autoplay; }

  // Plays from `from_position` seconds; only inside the tree (an error otherwise).
  void play(double from_position = 0.0);
  void stop();
  void seek(double to_position) { _voice.seek(to_position); }
  // Playing and not paused by set_stream_paused; a player held by the tree's pause is playing.
  bool is_playing() const { return _voice.is_playing(); }
  void set_stream_paused(bool paused) { _voice.set_paused(paused); }
  bool get_stream_paused() const { return _voice.is_paused(); }
  // Seconds into the stream as heard (see AudioVoice::get_playback_position).
  double get_playback_position() const { return _voice.get_playback_position(); }

  Signal<> finished;

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  void resolve_bus();
  void on_frame();

  AudioVoice _voice;
  std::string _bus = "Master";
  bool _autoplay = false;
  SceneTree* _watched = nullptr;
};

}  // namespace engine
