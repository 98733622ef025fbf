#pragma once
// One player's presence in the mixer, used from the main thread: which stream plays on which bus,
// how loud and how fast, and where it is. AudioStreamPlayer wraps it for the node tree; the
// mixer's own tests use it directly.
#include <atomic>
#include <memory>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioServer;

namespace detail {
// Shared between the main thread and the mixer; every field but `finished` under the lock.
struct VoiceState {
  AudioServer* server = nullptr;
  Ref<AudioStreamPlayback> playback;
  int bus = 0;
  float gain = 1.0f;      // target, from volume_db
  float gain_now = 1.0f;  // reached at the end of the last block
  double pitch = 1.0;
  bool playing = false;
  bool paused = false;  // by the caller
  bool held = false;    // by the tree's pause
  // Positions in played source frames (see AudioStreamPlayback::get_played_frames).
  double epoch_start = 0;  // where the last play or seek began
  double mixed = 0;        // after the last mix
  bool advanced = false;   // moved in the last mix
  double reported = 0;     // last position handed out: positions never go back
  std::atomic<bool> finished{false};
};
}  // namespace detail

class AudioVoice {
 public:
  AudioVoice();
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // A new stream stops the current one.
  void set_stream(Ref<AudioStream> stream);
  const Ref<AudioStream>& get_stream() const { return _stream; }
  // Index of the bus; an index that does not exist plays on the master bus.
  void set_bus(int bus);
  int get_bus() const { return _bus; }
  void set_volume_db(float db);
  float get_volume_db() const { return _volume_db; }
  // Speed and pitch together (the stream is resampled); clamped to 0.01..16.
  void set_pitch_scale(float scale);
  float get_pitch_scale() const { return _pitch; }

  // Starts (again) from `from_seconds`; does nothing without a stream or an audio server.
  void play(double from_seconds = 0.0);
  void stop();
  // Moves a playing or paused stream; ignored when stopped.
  void seek(double seconds);
  void set_paused(bool paused);
  bool is_paused() const { return _paused; }
  // Stops the sound moving without ending it (the tree's pause for a pausable player).
  void set_held(bool held);
  bool is_held() const { return _held; }
  // Started and not yet ended or stopped; a held voice still plays, a paused one does not.
  bool is_playing() const;
  // Seconds into the stream as heard: frames mixed, less the device's latency, advanced
  // smoothly between device pulls; never goes back until the next play or seek. 0 when stopped.
  double get_playback_position() const;
  // True once for each end of the stream the mixer reached (main thread polls this).
  bool take_finished();

  AudioServer* get_server() const { return _state->server; }

 private:
  bool ensure_server();
  template <typename F>
  void with_state(F&& fn) const;
  void start_at(double seconds, bool paused);

  std::unique_ptr<detail::VoiceState> _state;
  Ref<AudioStream> _stream;
  int _bus = 0;
  float _volume_db = 0;
  float _pitch = 1.0f;
  bool _paused = false;
  bool _held = false;
};

}  // namespace engine
