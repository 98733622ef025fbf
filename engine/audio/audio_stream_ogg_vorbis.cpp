/*
 * Checks an Ogg Vorbis file once, then gives each playback its own vorbisfile decoder over the
 * same compressed bytes. The decoder reads memory through callbacks that act like fread, fseek and
 * ftell. load_from_memory() opens a temporary decoder to learn the format and length, and the
 * playbacks later open theirs from the stored bytes. The base class drives each playback through
 * read_source() and seek_source().
 */
#include "engine/audio/audio_stream_ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>  // SEEK_SET
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

namespace {

// The bytes are shared and constant while the read position is private, so several playbacks of
// one sound don't disturb each other.
struct MemorySource {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t pos = 0;
};

// Hands out whole items only, as fread does: with 10 bytes left and items of 4, at most 2 are
// copied and the position moves by 8.
size_t mem_read(void* ptr, size_t size, size_t count, void* src) {
  auto* m = static_cast<MemorySource*>(src);
  if (size == 0) return 0;
  size_t left = m->bytes->size() - m->pos;
  size_t n = std::min(count, left / size);
  if (n == 0) return 0;
  std::memcpy(ptr, m->bytes->data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(src);
  int64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? int64_t(m->pos)
                                      : int64_t(m->bytes->size());
  int64_t to = base + offset;
  // The end itself is a valid target, which lets vorbisfile measure the data by seeking there. A
  // refused seek leaves the position unchanged.
  if (to < 0 || to > int64_t(m->bytes->size())) return -1;
  m->pos = size_t(to);
  return 0;
}

long mem_tell(void* src) {
  return long(static_cast<MemorySource*>(src)->pos);
}

// No close callback, since the shared pointer releases the bytes. The seek callback is what makes
// the stream seekable, which its total length and ov_pcm_seek depend on.
const ov_callbacks kMemoryCallbacks = {mem_read, mem_seek, nullptr, mem_tell};

const char* ov_error_text(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EVERSION:
      return "Vorbis version mismatch";
    case OV_EBADHEADER:
      return "invalid Vorbis header";
    case OV_EFAULT:
      return "decoder fault";
    default:
      return "corrupt stream";
  }
}

// The decoder keeps a pointer to _src, so the object must stay at one address; the base class
// already forbids copying.
class OggPlayback : public AudioStreamPlayback {
 public:
  OggPlayback(std::shared_ptr<const std::vector<uint8_t>> bytes, int channels, int rate,
              int64_t frames, bool loop, double loop_offset)
      : AudioStreamPlayback(rate, frames, loop, loop_offset), _channels(channels) {
    _src.bytes = std::move(bytes);
    // Opening reads the headers at once, so the bytes must be in place first. On failure every
    // read returns 0 and the playback ends at its first mix.
    _open = ov_open_callbacks(&_src, &_vf, nullptr, 0, kMemoryCallbacks) == 0;
  }
  ~OggPlayback() override {
    if (_open) ov_clear(&_vf);
  }

 protected:
  // ov_read_float may return fewer frames than asked, so it is called until `dst` is full or the
  // data stops.
  int read_source(float* dst, int frames) override {
    if (!_open) return 0;
    int done = 0;
    int failures = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int section = 0;
      long got = ov_read_float(&_vf, &pcm, frames - done, &section);
      // OV_HOLE is negative, so it must be tested before the general stop below. Eight holes per
      // call are skipped; the ninth ends the call with the frames gathered so far.
      if (got == OV_HOLE) {
        if (++failures > 8) break;  // damaged data: play what decodes
        continue;
      }
      if (got <= 0) break;
      const int ch = std::min(_channels, 2);
      // The decoder returns one array per channel. Mono goes to both sides, and channels after the
      // second are dropped.
      for (long i = 0; i < got; ++i) {
        float l = pcm[0][i];
        float r = ch > 1 ? pcm[1][i] : l;
        dst[2 * (done + i)] = l;
        dst[2 * (done + i) + 1] = r;
      }
      done += int(got);
    }
    return done;
  }
  void seek_source(int64_t frame) override {
    if (_open && ov_pcm_seek(&_vf, frame) != 0) {
      // Leave the decoder where it is; the mixer treats a failed read as the end.
    }
  }

 private:
  MemorySource _src;
  OggVorbis_File _vf{};
  int _channels;
  bool _open = false;
};

}  // namespace

AudioStreamOggVorbis::AudioStreamOggVorbis(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                           std::string name, int channels, int rate, int64_t frames)
    : _bytes(std::move(bytes)),
      _name(std::move(name)),
      _channels(channels),
      _rate(rate),
      _frames(frames) {}

Ref<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_file(const std::string& path) {
  auto bytes = read_file(path);
  if (!bytes) {
    log_error("Failed to open audio file %s", path);
    return nullptr;
  }
  // The loader takes over a vector of its own, hence the copy. The path doubles as the name shown
  // in its errors.
  auto s = load_from_memory(std::vector<uint8_t>(bytes->begin(), bytes->end()), path);
  if (s) s->set_path(path);
  return s;
}

Ref<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_memory(std::vector<uint8_t> bytes,
                                                                 const std::string& name) {
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  MemorySource src{shared, 0};
  OggVorbis_File vf;
  int rc = ov_open_callbacks(&src, &vf, nullptr, 0, kMemoryCallbacks);
  if (rc != 0) {
    // A failed open has already released the decoder's state, so no ov_clear is needed on this
    // return.
    log_error("Failed to load Ogg Vorbis %s: %s", name, ov_error_text(rc));
    return nullptr;
  }
  vorbis_info* info = ov_info(&vf, -1);
  ogg_int64_t frames = ov_pcm_total(&vf, -1);
  // `info` points into the decoder, so its values are copied out before ov_clear.
  int channels = info ? info->channels : 0;
  int rate = info ? int(info->rate) : 0;
  // Chained files with changing formats are not worth supporting here.
  bool uniform = ov_streams(&vf) == 1;
  ov_clear(&vf);
  // A negative `frames` is an error code from ov_pcm_total, so this test covers failure as well as
  // an empty stream.
  if (channels < 1 || rate <= 0 || frames <= 0 || !uniform) {
    log_error("Failed to load Ogg Vorbis %s: unsupported layout (%d channels, %d Hz)", name,
              channels, rate);
    return nullptr;
  }
  return make_ref<AudioStreamOggVorbis>(shared, name, channels, rate, int64_t(frames));
}

// Only the pointer to the bytes is copied. The loop settings are taken now, so changing them later
// affects new playbacks, not this one.
Ref<AudioStreamPlayback> AudioStreamOggVorbis::instantiate_playback() const {
  return std::make_shared<OggPlayback>(_bytes, _channels, _rate, _frames, has_loop(),
                                       get_loop_offset());
}

}  // namespace engine
