/*
 * Controls one sound from the main thread while the mixer works on the same state. Settings are
 * kept twice: in the voice's own fields, which outlast a playback, and in the shared state,
 * written under the server's lock once there is a server. Play and seek both go through start_at,
 * which swaps in a fresh playback, and the end of a stream comes back through the `finished` flag.
 */
#include "engine/audio/audio_voice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"

namespace engine {

// Runs `fn` on the shared state, under the mixer's lock when a mixer can see it.
template <typename F>
void AudioVoice::with_state(F&& fn) const {
  if (AudioServer* s = _state->server) {
    std::lock_guard<std::mutex> g(s->_lock);
    fn();
  } else {
    fn();
  }
}

AudioVoice::AudioVoice() : _state(std::make_unique<detail::VoiceState>()) {}

AudioVoice::~AudioVoice() {
  Ref<AudioStreamPlayback> old;  // released after the lock
  if (AudioServer* s = _state->server) {
    std::lock_guard<std::mutex> g(s->_lock);
    // Must happen before _state is freed, since the server was given a raw pointer to it.
    s->detach(_state.get());
    old = std::move(_state->playback);
  }
}

// Attaches on the first play, so a voice can be set up before a server exists.
bool AudioVoice::ensure_server() {
  if (_state->server) return true;
  AudioServer* s = AudioServer::get_singleton();
  if (!s) {
    log_error("No audio server: cannot play");
    return false;
  }
  std::lock_guard<std::mutex> g(s->_lock);
  s->attach(_state.get());
  return true;
}

void AudioVoice::set_stream(Ref<AudioStream> stream) {
  stop();
  _stream = std::move(stream);
}

void AudioVoice::set_bus(int bus) {
  _bus = bus;
  with_state([&] { _state->bus = bus; });
}

void AudioVoice::set_volume_db(float db) {
  if (std::isnan(db)) {
    log_error("Audio volume is not a number");
    return;
  }
  _volume_db = db;
  float gain = db_to_linear(db);
  with_state([&] { _state->gain = gain; });
}

void AudioVoice::set_pitch_scale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    log_error("Invalid pitch scale %f", scale);
    return;
  }
  _pitch = std::clamp(scale, 0.01f, 16.0f);
  double p = _pitch;
  with_state([&] { _state->pitch = p; });
}

// Needs a stream; both callers check. Playback, flags and positions change in one locked step, so
// the mixer cannot meet the new playback with the old positions.
void AudioVoice::start_at(double seconds, bool paused) {
  // Decoders are made and positioned here, off the audio thread and outside the lock.
  Ref<AudioStreamPlayback> pb = _stream->instantiate_playback();
  pb->seek(seconds);
  const double at = pb->get_played_frames();
  const float gain = db_to_linear(_volume_db);
  with_state([&] {
    std::swap(_state->playback, pb);
    _state->playing = true;
    _state->paused = paused;
    _state->held = _held;
    _state->bus = _bus;
    // gain_now jumps to the target too, so the new sound does not start from the previous level.
    _state->gain = _state->gain_now = gain;
    _state->pitch = _pitch;
    // reported must be reset with the others, or a backward seek would stay stuck at the old,
    // higher position.
    _state->epoch_start = _state->mixed = _state->reported = at;
    _state->advanced = false;
    // Drops an end that was not polled yet; it belongs to the previous run.
    _state->finished.store(false);
  });
  // `pb` now holds the previous playback and is freed here, on the main thread.
}

void AudioVoice::play(double from_seconds) {
  if (!_stream) return;
  if (!ensure_server()) return;
  _paused = false;
  start_at(from_seconds, false);
}

void AudioVoice::stop() {
  Ref<AudioStreamPlayback> old;
  with_state([&] {
    old = std::move(_state->playback);
    _state->playing = false;
    _state->advanced = false;
    _state->finished.store(false);
  });
}

void AudioVoice::seek(double seconds) {
  bool active = false;
  with_state([&] { active = _state->playing && _state->playback; });
  // Called outside with_state because start_at takes the same non-recursive lock.
  if (active && _stream) start_at(seconds, _paused);
}

void AudioVoice::set_paused(bool paused) {
  _paused = paused;
  with_state([&] { _state->paused = paused; });
}

void AudioVoice::set_held(bool held) {
  _held = held;
  with_state([&] { _state->held = held; });
}

bool AudioVoice::is_playing() const {
  bool on = false;
  with_state([&] { on = _state->playing && !_state->paused; });
  return on;
}

double AudioVoice::get_playback_position() const {
  AudioServer* s = _state->server;
  if (!s) return 0.0;
  std::lock_guard<std::mutex> g(s->_lock);
  detail::VoiceState& v = *_state;
  if (!v.playing || !v.playback) return 0.0;
  const double source_rate = double(v.playback->get_mix_rate()) * v.pitch;
  double lag = s->_latency;
  if (lag > 0 && v.advanced && !v.paused && !v.held) {
    // Between device pulls the sound goes on at its own speed: interpolate with the clock.
    uint64_t now = SDL_GetPerformanceCounter();
    double since = now > s->_last_mix_counter
                       ? double(now - s->_last_mix_counter) / double(SDL_GetPerformanceFrequency())
                       : 0.0;
    // With 0.05 s of latency and a pull 0.02 s ago, lag is 0.03 s; at 44100 Hz and pitch 1 the
    // position is 1323 frames behind mixed.
    lag = std::max(0.0, lag - since);
  }
  double at = std::max(v.mixed - lag * source_rate, v.epoch_start);
  // A pitch change can move the estimate back; the last reported value is the floor that hides it.
  at = std::max(at, v.reported);
  v.reported = at;
  return v.playback->played_to_position(at);
}

// Reads and clears in one atomic step, so no lock is needed and an end is reported once.
bool AudioVoice::take_finished() {
  return _state->finished.exchange(false);
}

}  // namespace engine
