/*
 * Picks a loader by file extension, and turns decoded source frames into output frames at a
 * requested step. mix() walks a fractional position through a small buffer of decoded frames and
 * calls fill() when the interpolation needs frames beyond it. fill() pulls from the decoder
 * through read_source() and, for a loop, sends it back with seek_source(). Position and buffer
 * indices count played frames across loops; only played_to_position() folds them back into the
 * stream.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_stream_ogg_vorbis.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Only `s` is lowered, and only for ASCII letters, so `suffix` must be given in lower case.
bool ends_with_nocase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}
}  // namespace

Ref<AudioStream> AudioStream::load(const std::string& path) {
  if (ends_with_nocase(path, ".wav")) return AudioStreamWAV::load_from_file(path);
  if (ends_with_nocase(path, ".ogg")) return AudioStreamOggVorbis::load_from_file(path);
  log_error("Unsupported audio file %s", path);
  return nullptr;
}

// Nothing is decoded here: the buffer starts empty at frame 0, so the derived class must leave its
// decoder at the start.
AudioStreamPlayback::AudioStreamPlayback(int mix_rate, int64_t length_frames, bool loop,
                                         double loop_offset_s)
    : _rate(mix_rate > 0 ? mix_rate : 44100), _length(length_frames > 0 ? length_frames : 0) {
  _loop_start = int64_t(std::llround(loop_offset_s * _rate));
  // A loop needs a known length and something to repeat.
  _loop = loop && _length > 0 && _loop_start >= 0 && _loop_start < _length;
}

// A first pass runs to the end; later ones cover only the loop part. With length 100 and loop
// start 40, 130 played frames give 40 + (30 mod 60) = frame 70.
double AudioStreamPlayback::played_to_position(double played) const {
  if (played < 0) played = 0;
  if (_length <= 0) return played / _rate;
  if (!_loop || played < double(_length)) return std::min(played, double(_length)) / _rate;
  double loop_len = double(_length - _loop_start);
  return (double(_loop_start) + std::fmod(played - double(_length), loop_len)) / _rate;
}

// Drops the buffer and clears both end flags, so a finished playback can be mixed again. The
// played count restarts from the target, forgetting earlier loops.
void AudioStreamPlayback::seek(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  double frame = seconds * _rate;
  if (_length > 0) frame = std::min(frame, double(_length));
  _pos = frame;
  // Keep one frame of history for the interpolation.
  int64_t first = std::max<int64_t>(0, int64_t(std::floor(frame)) - 1);
  seek_source(first);
  _buf_first = first;
  _buf_count = 0;
  _eof = false;
  _ended = false;
}

void AudioStreamPlayback::fill(int64_t lo, int64_t hi) {
  bool looped_empty = false;
  while (!_eof && _buf_first + _buf_count <= hi) {
    int64_t end = _buf_first + _buf_count;
    int64_t keep_from = std::max(lo, _buf_first);
    if (keep_from >= end) {
      // The wanted range starts past everything buffered: the decoder still reads in sequence, and
      // the skipped frames are dropped here.
      _buf_first = end;
      _buf_count = 0;
    } else if (keep_from > _buf_first) {
      int keep = int(end - keep_from);
      // Slides the frames still needed to the front; source and destination may overlap, hence
      // memmove.
      std::memmove(_buf.data(), _buf.data() + size_t(keep_from - _buf_first) * 2,
                   size_t(keep) * 2 * sizeof(float));
      _buf_first = keep_from;
      _buf_count = keep;
    }
    int space = kBufferFrames - _buf_count;
    if (space <= 0) return;  // cannot happen while hi - lo < kBufferFrames
    int got = read_source(_buf.data() + size_t(_buf_count) * 2, space);
    if (got > 0) {
      _buf_count += got;
      looped_empty = false;
      continue;
    }
    // A second empty read straight after the jump means the loop yields nothing; it ends the
    // stream instead of spinning forever.
    if (_loop && !looped_empty) {
      // The played count goes on; the decoder starts over at the loop point.
      seek_source(_loop_start);
      looped_empty = true;
      continue;
    }
    _eof = true;
  }
}

int AudioStreamPlayback::mix(float* out, int frames, double step) {
  // Written as a negation so that NaN is caught too.
  if (!(step > 0) || !std::isfinite(step)) step = 1.0;
  for (int n = 0; n < frames; ++n) {
    int64_t i = int64_t(std::floor(_pos));
    if (!_loop && _length > 0 && i >= _length) {
      _ended = true;
      return n;
    }
    if (i + 2 >= _buf_first + _buf_count && !_eof) fill(i - 1, i + 2);
    // Reached when the source runs out before the declared length, or when no length is known.
    if (_eof && i >= _buf_first + _buf_count) {
      _ended = true;
      return n;
    }
    float f = float(_pos - double(i));
    float al, ar, bl, br, cl, cr, dl, dr;
    frame_at(i - 1, al, ar);
    frame_at(i, bl, br);
    if (f == 0.0f) {
      // Exact sample positions pass through untouched (pitch 1 at the mixer's own rate).
      out[2 * n] = bl;
      out[2 * n + 1] = br;
    } else {
      frame_at(i + 1, cl, cr);
      frame_at(i + 2, dl, dr);
      // Catmull-Rom cubic: smooth and cheap, no overshoot worth a limiter.
      auto cubic = [f](float a, float b, float c, float d) {
        return b + 0.5f * f *
                       (c - a +
                        f * (2.0f * a - 5.0f * b + 4.0f * c - d + f * (3.0f * (b - c) + d - a)));
      };
      out[2 * n] = cubic(al, bl, cl, dl);
      out[2 * n + 1] = cubic(ar, br, cr, dr);
    }
    _pos += step;
    // Ending on the last frame (not on the next request) makes the end time exact.
    if (!_loop && _length > 0 && _pos >= double(_length)) {
      _ended = true;
      return n + 1;
    }
  }
  return frames;
}

}  // namespace engine
