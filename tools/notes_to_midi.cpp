// Turns a song written as note text into a standard MIDI file:
//   notes_to_midi SONG.notes OUT.mid OUT.loop [REPEATS]
// The song is written REPEATS times in a row (default 1); OUT.loop receives the length of one
// pass in frames at 44100 Hz, so the renderer can cut out exactly one pass.
// The song text is described in notes_song.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "notes_song.h"

namespace {

using notes::kTicksPerBeat;
using notes::Note;
using notes::Song;
using notes::Track;

void put_var(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7f;
  while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7f));
  while (n) out.push_back(buf[--n]);
}

void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

struct Event {
  int64_t tick;
  int order;  // at the same tick: controls, then note offs, then note ons
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> chunk(const std::vector<Event>& events_in, int64_t end_tick) {
  std::vector<Event> events = events_in;
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  int64_t now = 0;
  for (const Event& e : events) {
    put_var(body, uint32_t(e.tick - now));
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  put_var(body, uint32_t(std::max<int64_t>(0, end_tick - now)));
  body.insert(body.end(), {0xff, 0x2f, 0x00});
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  put_be(out, uint32_t(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s SONG.notes OUT.mid OUT.loop [REPEATS]\n", argv[0]);
    return 2;
  }
  Song song = notes::read_song(argv[1]);
  int repeats = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
  const int64_t pass = int64_t(song.bars) * song.meter * kTicksPerBeat;
  // One beat of silence after the last pass lets the renderer reach the end of it.
  const int64_t end = pass * repeats + kTicksPerBeat;

  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  put_be(file, 6, 4);
  put_be(file, 1, 2);
  put_be(file, uint32_t(song.tracks.size() + 1), 2);
  put_be(file, kTicksPerBeat, 2);

  const uint32_t us_per_beat = uint32_t(std::llround(60e6 / song.tempo));
  std::vector<Event> conductor = {{0,
                                   0,
                                   {0xff, 0x51, 0x03, uint8_t(us_per_beat >> 16),
                                    uint8_t(us_per_beat >> 8), uint8_t(us_per_beat)}},
                                  {0, 0, {0xff, 0x58, 0x04, uint8_t(song.meter), 2, 24, 8}}};
  auto tr = chunk(conductor, end);
  file.insert(file.end(), tr.begin(), tr.end());

  for (const Track& t : song.tracks) {
    const uint8_t ch = uint8_t(t.channel);
    std::vector<Event> ev = {
        {0, 0, {uint8_t(0xc0 | ch), uint8_t(t.program)}},
        {0, 0, {uint8_t(0xb0 | ch), 7, uint8_t(t.volume)}},
        {0, 0, {uint8_t(0xb0 | ch), 10, uint8_t(t.pan)}},
        {0, 0, {uint8_t(0xb0 | ch), 91, uint8_t(t.reverb)}},
        {0, 0, {uint8_t(0xb0 | ch), 93, uint8_t(t.chorus)}},
    };
    for (int r = 0; r < repeats; ++r) {
      for (const Note& n : t.notes) {
        int64_t off = pass * r;
        ev.push_back({n.start + off, 2, {uint8_t(0x90 | ch), uint8_t(n.key), uint8_t(n.velocity)}});
        ev.push_back({n.end + off, 1, {uint8_t(0x80 | ch), uint8_t(n.key), 0}});
      }
    }
    auto c = chunk(ev, end);
    file.insert(file.end(), c.begin(), c.end());
  }

  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "notes_to_midi: cannot write %s\n", argv[2]);
    return 1;
  }
  // One pass in frames at 44100 Hz, as the renderer counts them.
  const double seconds = double(song.bars) * song.meter * 60.0 / song.tempo;
  std::FILE* loop = std::fopen(argv[3], "w");
  if (!loop) {
    std::fprintf(stderr, "notes_to_midi: cannot write %s\n", argv[3]);
    return 1;
  }
  std::fprintf(loop, "%lld\n", static_cast<long long>(std::llround(seconds * 44100)));
  std::fclose(loop);
  return 0;
}
