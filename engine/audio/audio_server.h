#pragma once
// The mixer: buses, the voices that play streams into them, and the two drivers. In a window the
// SDL audio device pulls the mix on its own thread; headless, the virtual clock pumps it on the
// main thread, so positions and ends are exact in tests.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_effect.h"

namespace engine {

namespace detail {
struct VoiceState;
}

// Linear gain of a volume in decibels; minus infinity is silence.
float db_to_linear(float db);
float linear_to_db(float linear);

class AudioServer {
 public:
  static constexpr int kDefaultMixRate = 44100;
  static constexpr int kBlockFrames = 512;

  // The first server made becomes the singleton until it is destroyed. With default_layout the
  // project's buses are made: 0 "Master", 1 "Bgm", 2 "Sfx", 3 "Zivazid" (a spectrum analyser
  // first on it); otherwise only "Master".
  explicit AudioServer(int mix_rate = kDefaultMixRate, bool default_layout = true);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  static AudioServer* get_singleton();

  // --- buses (main thread) --------------------------------------------------------------------
  int get_bus_count() const { return int(_buses.size()); }
  // Adds a bus that sends to `send` (which must come before it); returns its index, or the
  // existing index when the name is taken.
  int add_bus(const std::string& name, const std::string& send = "Master");
  // -1 when no bus has that name.
  int get_bus_index(std::string_view name) const;
  std::string get_bus_name(int bus) const;
  void set_bus_volume_db(int bus, float db);
  float get_bus_volume_db(int bus) const;
  void set_bus_mute(int bus, bool mute);
  bool is_bus_mute(int bus) const;
  void add_bus_effect(int bus, Ref<AudioEffect> effect);
  int get_bus_effect_count(int bus) const;
  Ref<AudioEffect> get_bus_effect(int bus, int index) const;

  // --- drivers ----------------------------------------------------------------------------------
  // Opens the SDL audio device, which then pulls the mix; false (logged) keeps the headless
  // driver. The mix rate becomes the device's.
  bool open_device();
  void close_device();
  bool has_device() const { return _device != 0; }
  int get_mix_rate() const { return _rate; }
  // How far behind the mix the listener is: one device buffer, 0 headless.
  double get_output_latency() const { return _latency; }
  // Seconds since the device last pulled the mix (0 headless).
  double get_time_since_last_mix() const;
  // Headless driver: mixes `seconds` worth of frames (kept exact over many calls) or `frames`.
  // Ignored while a device is open.
  void pump(double seconds);
  void pump_frames(int64_t frames);
  // Headless driver that keeps the output: mixes `frames` interleaved stereo frames into `out`.
  void mix(float* out, int frames);
  int64_t get_frames_mixed() const;

  // Test switch: from start to stop, the master output is kept and then written to `path` as a
  // 32-bit float stereo WAV (unclipped, so clipping can be measured).
  bool start_recording(const std::string& path);
  bool stop_recording();
  bool is_recording() const { return _recording; }

 private:
  friend class AudioVoice;
  struct Bus {
    std::string name;
    int send = -1;
    float volume_db = 0;
    bool mute = false;
    float gain_now = 1.0f;  // audio thread: gain reached at the end of the last block
    std::vector<Ref<AudioEffect>> effects;
    std::vector<float> buffer;  // kBlockFrames stereo
  };

  std::mutex& lock() const { return _lock; }
  void attach(detail::VoiceState* voice);  // both under lock
  void detach(detail::VoiceState* voice);
  void mix_locked(float* out, int frames);
  void mix_block(float* out, int frames);
  static void device_callback(void* user, unsigned char* stream, int len);
  bool valid_bus(int bus) const { return bus >= 0 && bus < int(_buses.size()); }

  mutable std::mutex _lock;
  int _rate;
  double _latency = 0;
  std::vector<Bus> _buses;
  std::vector<detail::VoiceState*> _voices;
  std::vector<float> _voice_buffer;  // kBlockFrames stereo
  std::vector<float> _pump_buffer;
  uint32_t _device = 0;
  bool _audio_subsystem = false;
  int64_t _frames_mixed = 0;
  uint64_t _last_mix_counter = 0;
  double _pumped_seconds = 0;
  int64_t _pumped_frames = 0;
  bool _recording = false;
  std::string _recording_path;
  std::vector<float> _recorded;
};

}  // namespace engine
