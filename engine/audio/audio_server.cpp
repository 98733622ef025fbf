/*
 * Mixes voices through a chain of buses into stereo float sound, either from SDL's device callback
 * or on request through mix() and the pump calls. Those paths all take _lock and end in
 * mix_block(), which adds voices to their buses and then runs effects and volumes from the last
 * bus back to Master. An open device drives the mixing alone: pumping then does nothing and mix()
 * returns silence. The mixed result can also be collected and saved as a WAV file.
 */
#include "engine/audio/audio_server.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

namespace {

// The first server constructed takes this slot; later ones leave it alone, and only its holder
// clears it on destruction.
AudioServer* g_singleton = nullptr;

// Pushes the lowest byte first, as RIFF requires, whatever the host's byte order: 18 becomes 18,
// 0, 0, 0.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put_tag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// 32-bit float stereo WAV, written atomically.
bool write_float_wav(const std::string& path, const std::vector<float>& samples, int rate) {
  const uint32_t data_bytes = uint32_t(samples.size() * sizeof(float));
  std::vector<uint8_t> head;
  put_tag(head, "RIFF");
  // The RIFF size counts what follows it: the WAVE tag, the fmt and fact chunks, the data header
  // and the samples, so 50 + data_bytes.
  put_u32(head, 4 + (8 + 18) + (8 + 4) + 8 + data_bytes);
  put_tag(head, "WAVE");
  put_tag(head, "fmt ");
  // 18 bytes rather than 16, because the chunk ends with an extension size, written below as 0.
  put_u32(head, 18);
  put_u16(head, 3);  // IEEE float
  put_u16(head, 2);
  put_u32(head, uint32_t(rate));
  // Bytes per second: a frame is two 4-byte floats, so 44100 Hz gives 352800.
  put_u32(head, uint32_t(rate) * 8);
  put_u16(head, 8);
  put_u16(head, 32);
  put_u16(head, 0);
  put_tag(head, "fact");
  put_u32(head, 4);
  // The fact chunk counts frames, not single samples, hence the half.
  put_u32(head, uint32_t(samples.size() / 2));
  put_tag(head, "data");
  put_u32(head, data_bytes);
  std::string bytes(head.begin(), head.end());
  // Little-endian hosts only, like every target of the app.
  bytes.append(reinterpret_cast<const char*>(samples.data()), data_bytes);
  return write_file_atomic(path, bytes) == Error::kOk;
}

}  // namespace

float db_to_linear(float db) {
  // NaN becomes unity gain so that it cannot spread through the mix. Otherwise 0 dB gives 1, -20
  // dB gives 0.1 and minus infinity gives exact silence.
  if (std::isnan(db)) return 1.0f;
  if (db == -std::numeric_limits<float>::infinity()) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float linear) {
  // The negated test catches NaN along with zero and negative values.
  if (!(linear > 0)) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(linear);
}

AudioServer::AudioServer(int mix_rate, bool default_layout)
    : _rate(mix_rate > 0 ? mix_rate : kDefaultMixRate) {
  // mix_locked() hands out at most kBlockFrames frames at a time, so one stereo block is enough
  // for these and for the bus buffers.
  _voice_buffer.assign(size_t(kBlockFrames) * 2, 0.0f);
  _pump_buffer.assign(size_t(kBlockFrames) * 2, 0.0f);
  _voices.reserve(64);
  Bus master;
  master.name = "Master";
  master.buffer.assign(size_t(kBlockFrames) * 2, 0.0f);
  // Master has to be index 0: mix_block() writes that bus to the output, and unknown sends and
  // voice buses fall back to it.
  _buses.push_back(std::move(master));
  if (default_layout) {
    // The project's bus layout: music and effects have their own volume settings, and the
    // rhythm game's songs go through an analyser for its spectrum display.
    add_bus("Bgm");
    add_bus("Sfx");
    int z = add_bus("Zivazid");
    add_bus_effect(z, make_ref<AudioEffectSpectrumAnalyzer>());
  }
  if (!g_singleton) g_singleton = this;
}

AudioServer::~AudioServer() {
  // Closed before the voices are released, so that no callback is mixing them meanwhile.
  close_device();
  {
    std::lock_guard<std::mutex> g(_lock);
    // The list holds plain pointers to voices, so their link back is cleared here, or they would
    // keep the address of a destroyed server.
    for (auto* v : _voices) {
      v->server = nullptr;
      v->playing = false;
    }
    _voices.clear();
  }
  if (g_singleton == this) g_singleton = nullptr;
}

AudioServer* AudioServer::get_singleton() {
  return g_singleton;
}

// --- buses ----------------------------------------------------------------------------------

int AudioServer::add_bus(const std::string& name, const std::string& send) {
  // A known name returns its existing bus and leaves that bus's send as it was.
  int existing = get_bus_index(name);
  if (existing >= 0) return existing;
  // Looked up before the new bus is appended, so a send index is always lower than the bus's own.
  // With three buses present the new one gets index 3 and can send to 0, 1 or 2; mix_block()
  // depends on this order.
  int to = get_bus_index(send);
  if (to < 0) {
    log_error("Audio bus %s sends to unknown bus %s; using Master", name, send);
    to = 0;
  }
  Bus bus;
  bus.name = name;
  bus.send = to;
  bus.buffer.assign(size_t(kBlockFrames) * 2, 0.0f);
  // Appending can move the whole vector, which must not happen while a mix is walking it.
  std::lock_guard<std::mutex> g(_lock);
  _buses.push_back(std::move(bus));
  return int(_buses.size()) - 1;
}

int AudioServer::get_bus_index(std::string_view name) const {
  for (size_t i = 0; i < _buses.size(); ++i)
    if (_buses[i].name == name) return int(i);
  return -1;
}

std::string AudioServer::get_bus_name(int bus) const {
  return valid_bus(bus) ? _buses[size_t(bus)].name : std::string();
}

void AudioServer::set_bus_volume_db(int bus, float db) {
  if (!valid_bus(bus)) {
    log_error("Audio bus %d does not exist", bus);
    return;
  }
  if (std::isnan(db)) {
    log_error("Audio bus %d: volume is not a number", bus);
    return;
  }
  std::lock_guard<std::mutex> g(_lock);
  // Only the target is stored; the next mixed block ramps the gain to it. Minus infinity is
  // accepted as silence.
  _buses[size_t(bus)].volume_db = db;
}

float AudioServer::get_bus_volume_db(int bus) const {
  return valid_bus(bus) ? _buses[size_t(bus)].volume_db : 0.0f;
}

void AudioServer::set_bus_mute(int bus, bool mute) {
  if (!valid_bus(bus)) {
    log_error("Audio bus %d does not exist", bus);
    return;
  }
  std::lock_guard<std::mutex> g(_lock);
  _buses[size_t(bus)].mute = mute;
}

bool AudioServer::is_bus_mute(int bus) const {
  return valid_bus(bus) && _buses[size_t(bus)].mute;
}

void AudioServer::add_bus_effect(int bus, Ref<AudioEffect> effect) {
  if (!valid_bus(bus) || !effect) {
    log_error("Cannot add an audio effect to bus %d", bus);
    return;
  }
  std::lock_guard<std::mutex> g(_lock);
  // The effect learns the rate before it joins the list, so its first process() call already has
  // it. Effects run in the order they were added.
  effect->set_mix_rate(_rate);
  _buses[size_t(bus)].effects.push_back(std::move(effect));
}

int AudioServer::get_bus_effect_count(int bus) const {
  return valid_bus(bus) ? int(_buses[size_t(bus)].effects.size()) : 0;
}

Ref<AudioEffect> AudioServer::get_bus_effect(int bus, int index) const {
  if (!valid_bus(bus)) return nullptr;
  const auto& fx = _buses[size_t(bus)].effects;
  return index >= 0 && index < int(fx.size()) ? fx[size_t(index)] : nullptr;
}

// --- voices -----------------------------------------------------------------------------------

void AudioServer::attach(detail::VoiceState* voice) {
  // A voice listed twice would be mixed twice per block. Neither this nor detach() takes _lock, so
  // the caller must hold it wherever a mix could be running.
  if (std::find(_voices.begin(), _voices.end(), voice) == _voices.end()) _voices.push_back(voice);
  voice->server = this;
}

void AudioServer::detach(detail::VoiceState* voice) {
  auto it = std::find(_voices.begin(), _voices.end(), voice);
  // The last entry fills the gap; order does not matter because voices are summed.
  if (it != _voices.end()) {
    *it = _voices.back();
    _voices.pop_back();
  }
  voice->server = nullptr;
}

// --- mixing -----------------------------------------------------------------------------------

void AudioServer::mix_locked(float* out, int frames) {
  // A request for 2 * kBlockFrames + 10 frames runs as two full blocks and one of 10.
  for (int done = 0; done < frames;) {
    int n = std::min(kBlockFrames, frames - done);
    mix_block(out + size_t(done) * 2, n);
    done += n;
  }
  _frames_mixed += frames;
  _last_mix_counter = SDL_GetPerformanceCounter();
}

void AudioServer::mix_block(float* out, int n) {
  const size_t samples = size_t(n) * 2;
  // Voices and sends add into these buffers, so the previous block has to be cleared first.
  for (auto& bus : _buses) std::fill_n(bus.buffer.begin(), samples, 0.0f);

  float* tmp = _voice_buffer.data();
  for (auto* v : _voices) {
    v->advanced = false;
    // A paused or held voice is not asked for sound, so it keeps its gain and picks up from there
    // when it resumes.
    if (!v->playing || v->paused || v->held || !v->playback) continue;
    // Source frames per output frame: a 22050 Hz sound at pitch 1 on a 44100 Hz mix steps by 0.5,
    // at pitch 2 by 1.
    const double step = double(v->playback->get_mix_rate()) * v->pitch / double(_rate);
    const int got = v->playback->mix(tmp, n, step);
    float* dst = _buses[size_t(valid_bus(v->bus) ? v->bus : 0)].buffer.data();
    const float g0 = v->gain_now, g1 = v->gain;
    if (g0 == g1) {
      for (int i = 0; i < got * 2; ++i) dst[i] += tmp[i] * g1;
    } else {
      // A short ramp instead of a step: volume tweens and fades do not click.
      const float dg = (g1 - g0) / float(n);
      // Counting from i + 1 lands the last frame of the block exactly on the new gain: 0 to 1 over
      // 4 frames gives 0.25, 0.5, 0.75, 1.
      for (int i = 0; i < got; ++i) {
        float g = g0 + dg * float(i + 1);
        dst[2 * i] += tmp[2 * i] * g;
        dst[2 * i + 1] += tmp[2 * i + 1] * g;
      }
    }
    v->gain_now = g1;
    v->mixed = v->playback->get_played_frames();
    v->advanced = true;
    // A short count also means the sound ran out. The frames it did deliver are already in the
    // bus, so the tail is heard.
    if (got < n || v->playback->is_ended()) {
      v->playing = false;
      v->advanced = false;
      v->finished.store(true, std::memory_order_release);
    }
  }

  // Buses send only to earlier buses, so walking backwards sums every bus before it is read.
  for (int b = int(_buses.size()) - 1; b >= 0; --b) {
    Bus& bus = _buses[size_t(b)];
    float* buf = bus.buffer.data();
    // Effects run before volume and mute, so an analyser still sees the signal of a muted bus.
    for (auto& fx : bus.effects) fx->process(buf, n);
    const float target = bus.mute ? 0.0f : db_to_linear(bus.volume_db);
    const float g0 = bus.gain_now;
    float* dst = b > 0 ? _buses[size_t(bus.send)].buffer.data() : out;
    // Only Master writes to the output, so it is cleared just before Master adds to it.
    if (b == 0) std::fill_n(out, samples, 0.0f);
    if (g0 == target) {
      // A bus already at zero gain adds nothing and is skipped; one just muted takes the ramp
      // below first.
      if (target != 0.0f)
        for (size_t i = 0; i < samples; ++i) dst[i] += buf[i] * target;
    } else {
      const float dg = (target - g0) / float(n);
      for (int i = 0; i < n; ++i) {
        float g = g0 + dg * float(i + 1);
        dst[2 * i] += buf[2 * i] * g;
        dst[2 * i + 1] += buf[2 * i + 1] * g;
      }
    }
    bus.gain_now = target;
  }
  // Taken before device_callback() clamps, so a recording keeps peaks beyond 1.0.
  if (_recording) _recorded.insert(_recorded.end(), out, out + samples);
}

void AudioServer::pump(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    log_error("Audio pump: invalid duration %f", seconds);
    return;
  }
  if (_device) return;
  // Counting from a running total keeps the frame count exact however the time is sliced.
  _pumped_seconds += seconds;
  // At 44100 Hz, slices of 0.0001 s are 4.41 frames each: the totals round to 4, 9 and 13, so the
  // calls mix 4, 5 and 4 frames and no fraction is lost.
  int64_t target = int64_t(std::llround(_pumped_seconds * _rate));
  int64_t n = target - _pumped_frames;
  _pumped_frames = target;
  pump_frames(n);
}

// Advances voices, effects and any recording without giving the sound to anyone; the scratch
// buffer is overwritten block after block.
void AudioServer::pump_frames(int64_t frames) {
  if (_device || frames <= 0) return;
  std::lock_guard<std::mutex> g(_lock);
  while (frames > 0) {
    int n = int(std::min<int64_t>(frames, kBlockFrames));
    mix_locked(_pump_buffer.data(), n);
    frames -= n;
  }
}

void AudioServer::mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  // The callback is already advancing the voices; mixing here as well would make them run too
  // fast.
  if (_device) {
    std::fill_n(out, size_t(frames) * 2, 0.0f);
    return;
  }
  std::lock_guard<std::mutex> g(_lock);
  mix_locked(out, frames);
}

int64_t AudioServer::get_frames_mixed() const {
  std::lock_guard<std::mutex> g(_lock);
  return _frames_mixed;
}

double AudioServer::get_time_since_last_mix() const {
  if (!_device) return 0.0;
  uint64_t last;
  {
    std::lock_guard<std::mutex> g(_lock);
    last = _last_mix_counter;
  }
  uint64_t now = SDL_GetPerformanceCounter();
  // The counters are unsigned, so without the comparison a last value above now would wrap to a
  // huge time.
  return now > last ? double(now - last) / double(SDL_GetPerformanceFrequency()) : 0.0;
}

// --- device -----------------------------------------------------------------------------------

void AudioServer::device_callback(void* user, unsigned char* stream, int len) {
  auto* self = static_cast<AudioServer*>(user);
  auto* out = reinterpret_cast<float*>(stream);
  // SDL counts in bytes and a frame takes 8, so 4096 bytes are 512 frames.
  const int frames = len / int(2 * sizeof(float));
  std::lock_guard<std::mutex> g(self->_lock);
  self->mix_locked(out, frames);
  // Summed voices can exceed full scale. The limit applies only here; callers of mix() get the raw
  // sum.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

// True when the kernel lists a sound card. Without one, ALSA's library prints a screenful of
// its own errors on any open, and nothing stops it short of linking it ourselves.
bool has_sound_card() {
  std::FILE* f = std::fopen("/proc/asound/cards", "r");
  // A system without this file counts as having no card.
  if (!f) return false;
  char line[256];
  bool card = false;
  while (!card && std::fgets(line, sizeof line, f))
    card = std::strstr(line, "no soundcards") == nullptr;
  std::fclose(f);
  return card;
}

// The drivers to try, in order: the sound servers first (they fail quietly when none runs),
// the ones that go to the hardware (ALSA, and sndio and OSS, which end up there) only when
// there is a card for them, then whatever else SDL has. SDL_AUDIODRIVER, when set, is the
// user's choice: SDL's own pick (an empty name) is the only candidate then.
std::vector<std::string> audio_driver_order() {
  const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
  // An empty variable counts as unset. The empty name returned tells open_device() to set no
  // driver hint.
  if (chosen && *chosen) return {""};
  std::vector<std::string> known;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) known.emplace_back(SDL_GetAudioDriver(i));
  auto has = [&](const char* n) { return std::find(known.begin(), known.end(), n) != known.end(); };
  constexpr const char* kServers[] = {"pipewire", "pulseaudio"};
  constexpr const char* kHardware[] = {"alsa", "sndio", "dsp"};
  std::vector<std::string> order;
  for (const char* n : kServers)
    if (has(n)) order.emplace_back(n);
  const bool card = has_sound_card();
  for (const char* n : kHardware)
    if (card && has(n)) order.emplace_back(n);
  for (const std::string& n : known) {
    // dummy and disk are not sound; the others are placed above.
    if (n == "dummy" || n == "disk" || std::find(order.begin(), order.end(), n) != order.end())
      continue;
    // Hardware drivers left out above for want of a card are still in the known list and would
    // otherwise come back in here.
    if (std::find(std::begin(kHardware), std::end(kHardware), n) != std::end(kHardware)) continue;
    order.push_back(n);
  }
  return order;
}

}  // namespace

bool AudioServer::open_device() {
  if (_device) return true;
  SDL_AudioSpec want{};
  want.freq = kDefaultMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: the rhythm game wants little latency
  want.callback = &AudioServer::device_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID dev = 0;
  for (const std::string& driver : audio_driver_order()) {
    // The previous candidate started but opened no device. It has to be shut down before SDL can
    // start another driver.
    if (_audio_subsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      _audio_subsystem = false;
    }
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint is needed only while the subsystem starts; resetting it keeps this candidate from
    // influencing later starts.
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) continue;
    _audio_subsystem = true;
    // Only the rate and the buffer size may differ from the request. SDL converts format and
    // channels itself, so device_callback() can count on stereo floats.
    dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (dev != 0) break;
  }
  if (dev == 0) {
    if (_audio_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audio_subsystem = false;
    // One line: the drivers' own reasons would only repeat "no device" in their words.
    log_warning("No audio device; running without sound");
    return false;
  }
  {
    // SDL opens devices paused, so the new rate reaches the server and its effects before the
    // first callback, which the unpause below allows.
    std::lock_guard<std::mutex> g(_lock);
    _rate = have.freq > 0 ? have.freq : kDefaultMixRate;
    // One buffer's length in seconds: 512 frames at 48000 Hz are about 0.0107.
    _latency = double(have.samples) / double(_rate);
    for (auto& bus : _buses)
      for (auto& fx : bus.effects) fx->set_mix_rate(_rate);
    _device = dev;
    // Starts the clock for get_time_since_last_mix(), which would otherwise measure from an older
    // mix or from none.
    _last_mix_counter = SDL_GetPerformanceCounter();
  }
  SDL_PauseAudioDevice(dev, 0);
  log_info("Audio device: %s, %d Hz, %d frames per buffer", SDL_GetCurrentAudioDriver(), _rate,
           int(have.samples));
  return true;
}

void AudioServer::close_device() {
  if (_device) {
    // Must come before taking _lock: the callback takes it too, so waiting for the callback while
    // holding it would deadlock.
    SDL_CloseAudioDevice(_device);  // waits for a running callback
    std::lock_guard<std::mutex> g(_lock);
    _device = 0;
    _latency = 0;
    // Both pump totals restart together, because pump() mixes the difference between them.
    _pumped_seconds = 0;
    _pumped_frames = 0;
  }
  if (_audio_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audio_subsystem = false;
  }
}

// --- recording --------------------------------------------------------------------------------

bool AudioServer::start_recording(const std::string& path) {
  if (path.empty()) {
    log_error("Audio recording needs a file path");
    return false;
  }
  std::lock_guard<std::mutex> g(_lock);
  _recording_path = path;
  // Starting again during a recording drops what was collected so far and switches to the new
  // path.
  _recorded.clear();
  // Room for ten seconds of stereo, 882000 floats at 44100 Hz, so the mixer does not have to grow
  // the vector during that time.
  _recorded.reserve(size_t(_rate) * 2 * 10);
  _recording = true;
  return true;
}

bool AudioServer::stop_recording() {
  std::vector<float> samples;
  std::string path;
  {
    std::lock_guard<std::mutex> g(_lock);
    if (!_recording) return false;
    _recording = false;
    // Swapping takes the samples out without copying, and the file is written after the lock is
    // released, so mixing does not wait for the disk.
    samples.swap(_recorded);
    path.swap(_recording_path);
  }
  if (!write_float_wav(path, samples, _rate)) {
    log_error("Failed to write audio recording %s", path);
    return false;
  }
  return true;
}

}  // namespace engine
