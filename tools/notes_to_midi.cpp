// Turns a song written as note text into a standard MIDI file:
//   notes_to_midi SONG.notes OUT.mid OUT.loop [REPEATS]
// The song is written REPEATS times in a row (default 1); OUT.loop receives the length of one
// pass in frames at 44100 Hz, so the renderer can cut out exactly one pass.
//
// Song text, one statement per line, '#' starts a comment:
//   tempo 80                      beats (quarter notes) per minute
//   meter 4                       beats per bar
//   bars 16                       length of one pass
//   track NAME channel C program P [volume V] [pan P] [reverb R] [chorus C] [velocity V]
//   at BAR BEAT TOKEN...          tokens laid end to end from that bar and beat (both from 1)
//   every FIRST-LAST BEAT TOKEN...  the same in each bar from FIRST to LAST
// A token is NOTE[:BEATS][@VELOCITY]; NOTE is a name with octave (C4, F#3, Bb2), a MIDI number
// (36, for drums), several joined with '+' for a chord, or 'r' for a rest. BEATS defaults to the
// previous token's length on the line (1 at its start).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Note {
  int64_t start, end;  // ticks
  int key, velocity;
};

struct Track {
  std::string name;
  int channel = 0, program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0, velocity = 80;
  std::vector<Note> notes;
};

constexpr int kTicksPerBeat = 480;

struct Song {
  double tempo = 120;
  int meter = 4;
  int bars = 0;
  std::vector<Track> tracks;
};

std::string g_file;
int g_line = 0;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), g_line, what.c_str());
  std::exit(1);
}

int parse_int(const std::string& s) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used);
  } catch (...) {
    fail("not a whole number: " + s);
  }
  if (used != s.size()) fail("not a whole number: " + s);
  return v;
}

double parse_number(const std::string& s) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (...) {
    fail("not a number: " + s);
  }
  if (used != s.size()) fail("not a number: " + s);
  return v;
}

int parse_key(const std::string& s) {
  if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) {
    int k = parse_int(s);
    if (k < 0 || k > 127) fail("note number out of range: " + s);
    return k;
  }
  static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  if (s.empty() || !kSteps.count(s[0])) fail("bad note: " + s);
  int semitone = kSteps.at(s[0]);
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) semitone += s[i++] == '#' ? 1 : -1;
  if (i >= s.size()) fail("note without octave: " + s);
  int octave = parse_int(s.substr(i));
  int key = (octave + 1) * 12 + semitone;  // C4 = 60
  if (key < 0 || key > 127) fail("note out of range: " + s);
  return key;
}

// Lays the tokens from `tick` on; returns nothing, adds notes to the track.
void lay(Track& t, int64_t tick, const std::vector<std::string>& tokens) {
  double beats = 1;
  for (const std::string& tok : tokens) {
    std::string body = tok;
    int velocity = t.velocity;
    if (size_t at = body.find('@'); at != std::string::npos) {
      velocity = parse_int(body.substr(at + 1));
      if (velocity < 1 || velocity > 127) fail("velocity out of range: " + tok);
      body = body.substr(0, at);
    }
    if (size_t colon = body.find(':'); colon != std::string::npos) {
      beats = parse_number(body.substr(colon + 1));
      if (!(beats > 0)) fail("length must be positive: " + tok);
      body = body.substr(0, colon);
    }
    int64_t len = int64_t(std::llround(beats * kTicksPerBeat));
    if (body != "r") {
      std::stringstream keys(body);
      std::string k;
      while (std::getline(keys, k, '+'))
        t.notes.push_back({tick, tick + len, parse_key(k), velocity});
    }
    tick += len;
  }
}

Song read_song(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "notes_to_midi: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  g_file = path;
  Song song;
  std::string line;
  while (std::getline(in, line)) {
    ++g_line;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::stringstream ss(line);
    std::vector<std::string> w;
    for (std::string x; ss >> x;) w.push_back(x);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    auto bar_tick = [&](int bar, double beat) {
      if (bar < 1 || beat < 1) fail("bars and beats count from 1");
      return int64_t(std::llround(((bar - 1) * song.meter + (beat - 1)) * kTicksPerBeat));
    };
    if (cmd == "tempo" && w.size() == 2) {
      song.tempo = parse_number(w[1]);
      if (!(song.tempo > 0)) fail("tempo must be positive");
    } else if (cmd == "meter" && w.size() == 2) {
      song.meter = parse_int(w[1]);
      if (song.meter < 1) fail("meter must be positive");
    } else if (cmd == "bars" && w.size() == 2) {
      song.bars = parse_int(w[1]);
      if (song.bars < 1) fail("bars must be positive");
    } else if (cmd == "track" && w.size() >= 2 && w.size() % 2 == 0) {
      Track t;
      t.name = w[1];
      for (size_t i = 2; i + 1 < w.size(); i += 2) {
        int v = parse_int(w[i + 1]);
        if (v < 0 || v > 127) fail("value out of range: " + w[i + 1]);
        if (w[i] == "channel")
          t.channel = v;
        else if (w[i] == "program")
          t.program = v;
        else if (w[i] == "volume")
          t.volume = v;
        else if (w[i] == "pan")
          t.pan = v;
        else if (w[i] == "reverb")
          t.reverb = v;
        else if (w[i] == "chorus")
          t.chorus = v;
        else if (w[i] == "velocity")
          t.velocity = v;
        else
          fail("unknown track setting: " + w[i]);
      }
      if (t.channel > 15) fail("channel out of range");
      song.tracks.push_back(t);
    } else if (cmd == "at" && w.size() >= 4) {
      if (song.tracks.empty()) fail("notes before any track");
      lay(song.tracks.back(), bar_tick(parse_int(w[1]), parse_number(w[2])),
          std::vector<std::string>(w.begin() + 3, w.end()));
    } else if (cmd == "every" && w.size() >= 4) {
      if (song.tracks.empty()) fail("notes before any track");
      size_t dash = w[1].find('-');
      if (dash == std::string::npos) fail("every needs FIRST-LAST bars");
      int first = parse_int(w[1].substr(0, dash)), last = parse_int(w[1].substr(dash + 1));
      if (last < first) fail("every: last bar before first");
      for (int bar = first; bar <= last; ++bar)
        lay(song.tracks.back(), bar_tick(bar, parse_number(w[2])),
            std::vector<std::string>(w.begin() + 3, w.end()));
    } else {
      fail("cannot read: " + line);
    }
  }
  if (song.bars == 0) fail("the song needs 'bars'");
  if (song.tracks.empty()) fail("the song has no track");
  const int64_t end = int64_t(song.bars) * song.meter * kTicksPerBeat;
  for (auto& t : song.tracks)
    for (auto& n : t.notes)
      if (n.end > end) {
        g_line = 0;
        fail("track " + t.name + " has a note past the last bar");
      }
  return song;
}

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
  Song song = read_song(argv[1]);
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
