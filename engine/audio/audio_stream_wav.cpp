/*
 * Turns WAV data into float samples through SDL and plays them from memory. Loading runs from file
 * bytes to a memory reader to load_rw, which converts to one or two float channels at the file's
 * own rate. A stream keeps its samples in one const vector behind a shared pointer. Each playback
 * holds that pointer and a cursor of its own, so several can read the same sound at once and may
 * outlive the stream.
 */
#include "engine/audio/audio_stream_wav.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

namespace {

class WavPlayback : public AudioStreamPlayback {
 public:
  // The base is built first, so it reads the size through the parameter before that is moved into
  // _samples. channels must not be zero.
  WavPlayback(std::shared_ptr<const std::vector<float>> samples, int channels, int rate, bool loop,
              double loop_offset)
      : AudioStreamPlayback(rate, int64_t(samples->size() / size_t(channels)), loop, loop_offset),
        _samples(std::move(samples)),
        _channels(channels),
        _frames(int64_t(_samples->size() / size_t(_channels))) {}

 protected:
  // Writes up to `frames` stereo frames and returns how many, 0 at the end of the data. A mono
  // sample fills both sides: 0.5 becomes 0.5, 0.5.
  int read_source(float* dst, int frames) override {
    int64_t n = std::min<int64_t>(frames, _frames - _cursor);
    if (n <= 0) return 0;
    const float* src = _samples->data() + size_t(_cursor) * size_t(_channels);
    if (_channels == 2) {
      std::memcpy(dst, src, size_t(n) * 2 * sizeof(float));
    } else {
      for (int64_t i = 0; i < n; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
    }
    _cursor += n;
    return int(n);
  }
  // _frames itself is a valid position: the next read then returns 0.
  void seek_source(int64_t frame) override { _cursor = std::clamp<int64_t>(frame, 0, _frames); }

 private:
  std::shared_ptr<const std::vector<float>> _samples;
  int _channels;
  int64_t _frames;
  int64_t _cursor = 0;
};

Ref<AudioStreamWAV> load_rw(SDL_RWops* rw, const std::string& name) {
  if (!rw) {
    log_error("Failed to open audio file %s: %s", name, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 makes SDL close rw, on failure too, so no path here does it.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    log_error("Failed to load WAV %s: %s", name, SDL_GetError());
    return nullptr;
  }
  // Anything but mono becomes stereo. The same rate goes in and out, so only format and channel
  // count are converted.
  int channels = spec.channels == 1 ? 1 : 2;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Uint8(channels),
                        spec.freq) < 0) {
    log_error("Failed to convert WAV %s: %s", name, SDL_GetError());
    SDL_FreeWAV(buf);
    return nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len * len_mult.
  std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
  if (len > 0) std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    log_error("Failed to convert WAV %s: %s", name, SDL_GetError());
    return nullptr;
  }
  // 1000 bytes of 16-bit mono are 500 samples; converted they take 2000 bytes, hence 500 floats.
  size_t out_bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
  std::vector<float> samples(out_bytes / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return make_ref<AudioStreamWAV>(std::move(samples), channels, spec.freq);
}

}  // namespace

AudioStreamWAV::AudioStreamWAV(std::vector<float> samples, int channels, int mix_rate)
    : _channels(channels == 1 ? 1 : 2), _rate(mix_rate > 0 ? mix_rate : 44100) {
  if (channels != 1 && channels != 2) {
    log_error("Audio stream with %d channels is not supported", channels);
    samples.clear();
  }
  // Drops a trailing partial frame: 7 stereo samples become 6, which is 3 frames.
  samples.resize(samples.size() - samples.size() % size_t(_channels));
  _samples = std::make_shared<const std::vector<float>>(std::move(samples));
}

Ref<AudioStreamWAV> AudioStreamWAV::load_from_file(const std::string& path) {
  auto bytes = read_file(path);
  if (!bytes) {
    log_error("Failed to open audio file %s", path);
    return nullptr;
  }
  auto s = load_from_memory(bytes->data(), bytes->size(), path);
  if (s) s->set_path(path);
  return s;
}

Ref<AudioStreamWAV> AudioStreamWAV::load_from_memory(const void* data, size_t size,
                                                     const std::string& name) {
  if (!data || size == 0) {
    log_error("Failed to load WAV %s: empty data", name);
    return nullptr;
  }
  return load_rw(SDL_RWFromConstMem(data, int(size)), name);
}

Ref<AudioStreamPlayback> AudioStreamWAV::instantiate_playback() const {
  return std::make_shared<WavPlayback>(_samples, _channels, _rate, has_loop(), get_loop_offset());
}

int64_t AudioStreamWAV::get_length_frames() const {
  return int64_t(_samples->size() / size_t(_channels));
}

}  // namespace engine
