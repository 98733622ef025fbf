#pragma once
// Reads a song written as note text (tools/music/*.notes), for the tools that turn it into MIDI
// and into the rhythm game's charts. Errors print "FILE:LINE: what" and end the program.
//
// Song text, one statement per line, a word that starts with '#' starts a comment:
//   tempo 80                      beats (quarter notes) per minute
//   meter 4                       beats per bar
//   bars 16                       length of one pass
//   track NAME channel C program P [volume V] [pan P] [reverb R] [chorus C] [velocity V]
//   at BAR BEAT TOKEN...          tokens laid end to end from that bar and beat (both from 1)
//   every FIRST-LAST BEAT TOKEN...  the same in each bar from FIRST to LAST
// A token is NOTE[:BEATS][@VELOCITY]; NOTE is a name with octave (C4, F#3, Bb2), a MIDI number
// (36, for drums), several joined with '+' for a chord, or 'r' for a rest. BEATS defaults to the
// previous token's length on the line (1 at its start).
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace notes {

struct Note {
  int64_t start, end;  // ticks
  int key, velocity;
};

struct Track {
  std::string name;
  int channel = 0, program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0, velocity = 80;
  std::vector<Note> notes;
};

inline constexpr int kTicksPerBeat = 480;

struct Song {
  double tempo = 120;
  int meter = 4;
  int bars = 0;
  std::vector<Track> tracks;
};

inline std::string g_file;
inline int g_line = 0;

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), g_line, what.c_str());
  std::exit(1);
}

inline int parse_int(const std::string& s) {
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

inline double parse_number(const std::string& s) {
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

inline int parse_key(const std::string& s) {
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
inline void lay(Track& t, int64_t tick, const std::vector<std::string>& tokens) {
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

inline Song read_song(const std::string& path) {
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
    // A comment starts at a '#' that begins a word, so sharps (F#3) stay notes.
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line.resize(i);
        break;
      }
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

}  // namespace notes
