#pragma once
// Sounds. A stream is the shared, unchanging sound; every play makes its own playback, which
// decodes it and resamples it to the mixer's rate and pitch.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/io/resource_loader.h"

namespace engine {

class AudioStreamPlayback;

class AudioStream : public Resource {
 public:
  ~AudioStream() override = default;

  // A new, independent playback positioned at the start (main thread).
  virtual Ref<AudioStreamPlayback> instantiate_playback() const = 0;
  // Length in frames of the source; the mixer resamples from get_mix_rate().
  virtual int64_t get_length_frames() const = 0;
  virtual int get_mix_rate() const = 0;
  virtual int get_channels() const = 0;
  double get_length() const {
    int rate = get_mix_rate();
    return rate > 0 ? double(get_length_frames()) / rate : 0.0;
  }

  // Looping streams start again at the loop offset when they end and never finish.
  // Playbacks read these when they are made.
  void set_loop(bool on) { _loop.store(on); }
  bool has_loop() const { return _loop.load(); }
  void set_loop_offset(double seconds) { _loop_offset.store(seconds < 0 ? 0 : seconds); }
  double get_loop_offset() const { return _loop_offset.load(); }

  // Loads a WAV or Ogg Vorbis file (res://, user:// or a plain path) by its extension; null (and
  // an error in the log) on failure.
  static Ref<AudioStream> load(const std::string& path);

 private:
  std::atomic<bool> _loop{false};
  std::atomic<double> _loop_offset{0.0};
};

// One playing instance. Created on the main thread; mixed on the audio thread under the
// mixer's lock, so its state never needs its own synchronisation.
class AudioStreamPlayback {
 public:
  virtual ~AudioStreamPlayback() = default;
  AudioStreamPlayback(const AudioStreamPlayback&) = delete;
  AudioStreamPlayback& operator=(const AudioStreamPlayback&) = delete;

  // Moves to `seconds` of the source (clamped to the stream).
  void seek(double seconds);
  // Writes up to `frames` interleaved stereo frames to `out`, reading `step` source frames per
  // output frame (source rate / mix rate x pitch). Returns the frames written, fewer than asked
  // when the stream ends. Allocation-free.
  int mix(float* out, int frames, double step);
  // The last frame has been mixed (never for a loop).
  bool is_ended() const { return _ended; }

  // Source frames played so far, counting every loop (grows without wrapping).
  double get_played_frames() const { return _pos; }
  // Position in the stream, in seconds, of a count of played frames (wraps for loops).
  double played_to_position(double played_frames) const;
  double get_position() const { return played_to_position(_pos); }
  int get_mix_rate() const { return _rate; }
  bool is_looping() const { return _loop; }

 protected:
  AudioStreamPlayback(int mix_rate, int64_t length_frames, bool loop, double loop_offset_s);
  // Decodes up to `frames` source frames as interleaved stereo; 0 at the end of the source.
  virtual int read_source(float* dst, int frames) = 0;
  // Moves the decoder so that the next read starts at `frame`.
  virtual void seek_source(int64_t frame) = 0;

 private:
  static constexpr int kBufferFrames = 1024;
  // Makes source frames [lo, hi] available when the source has them.
  void fill(int64_t lo, int64_t hi);
  void frame_at(int64_t k, float& l, float& r) const {
    int64_t i = k - _buf_first;
    if (i < 0 || i >= _buf_count) {
      l = r = 0.0f;
      return;
    }
    l = _buf[size_t(i) * 2];
    r = _buf[size_t(i) * 2 + 1];
  }

  int _rate;
  int64_t _length;  // frames; 0 when unknown
  bool _loop;
  int64_t _loop_start = 0;
  double _pos = 0;         // played source frames (virtual: keeps growing across loops)
  int64_t _buf_first = 0;  // played-frame index of _buf's first frame
  int _buf_count = 0;
  bool _eof = false;
  bool _ended = false;
  std::array<float, kBufferFrames * 2> _buf{};
};

}  // namespace engine
