// Makes the rhythm game's easy, moderate and hard charts of a song from its note text:
//   zivazid_charts SONG.notes SONG_ID OUT_DIR
// writes OUT_DIR/SONG_ID_easy.json, _medium.json and _hard.json, naming the song's description
// res://resources/songs/SONG_ID.json. The charts are committed; the editor may refine them.
//
// Onsets come from the tracks named "melody..." (the tune) and "bass". Every onset is put on the
// eighth-note grid; easy takes tune notes on beats at least two beats apart, moderate every tune
// note on a beat, hard every tune note, the bass where the tune rests and the bass with the tune
// on each bar's first beat. Keys follow the music: the bass on the bottom cells, the tune above,
// its highest notes on the top cells, successive notes alternating between the two hands. A cell
// is used again only three beats later (a press late in its window is never taken by the cell's
// next note); a note that finds no free cell is left out. The first and last bar stay empty.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/io/file_access.h"
#include "game/g_zivazid/zivazid_script.h"
#include "notes_song.h"

namespace {

using app::ZivazidCell;
using Cell = ZivazidCell::Id;

constexpr int64_t kStep = notes::kTicksPerBeat / 2;  // the eighth-note grid
constexpr int64_t kCellRest = 3 * notes::kTicksPerBeat;

struct Onset {
  int64_t tick;
  int key;
  bool tune;  // else bass
};

// Cells by height (0 bottom, 1 upper block, 2 top) and hand (0 left, 1 right); the middle cells
// belong to both hands.
const std::vector<Cell> kByHeight[3][2] = {
    {{ZivazidCell::L_BL, ZivazidCell::L_BR, ZivazidCell::M_B},
     {ZivazidCell::R_BR, ZivazidCell::R_BL, ZivazidCell::M_B}},
    {{ZivazidCell::L_TL, ZivazidCell::L_TR}, {ZivazidCell::R_TR, ZivazidCell::R_TL}},
    {{ZivazidCell::L_T, ZivazidCell::M_T}, {ZivazidCell::R_T, ZivazidCell::M_T}},
};

class Placer {
 public:
  // The cell for a note at `tick` of `height` for `hand`, or UNDEFINED when every cell that
  // fits is still resting. Tries the height for the hand, then the nearer heights, then the
  // other hand.
  Cell place(int64_t tick, int height, int hand, bool rising) {
    const int order[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    for (int h : {hand, 1 - hand})
      for (int level : order[height]) {
        std::vector<Cell> cells = kByHeight[level][h];
        if (rising && cells.size() > 1) std::swap(cells[0], cells[1]);
        for (Cell c : cells)
          if (free(c, tick)) {
            _last[c] = tick;
            return c;
          }
      }
    return ZivazidCell::UNDEFINED;
  }

 private:
  bool free(Cell c, int64_t tick) const {
    auto it = _last.find(c);
    return it == _last.end() || tick - it->second >= kCellRest;
  }
  std::map<Cell, int64_t> _last;
};

struct Hit {
  Cell cell;
  double time;
};

struct Level {
  const char* name;
  int difficulty;
  int spb;
  int64_t gap;   // least ticks between chart times
  bool eighths;  // tune notes off the beat too
  bool bass;     // bass where the tune rests, and with the tune on first beats
};

std::vector<Hit> make_chart(const notes::Song& song, const std::vector<Onset>& onsets,
                            const Level& level) {
  const int64_t bar = int64_t(song.meter) * notes::kTicksPerBeat;
  const int64_t first = bar, last = int64_t(song.bars - 1) * bar;  // [first, last)
  int lo = 127, hi = 0;
  for (const Onset& o : onsets)
    if (o.tune) lo = std::min(lo, o.key), hi = std::max(hi, o.key);
  const int top = hi - (hi - lo) / 4;  // the tune's highest quarter goes to the top cells

  // One tune key and one bass key per grid step.
  std::map<int64_t, std::pair<int, int>> steps;  // tick -> (tune key, bass key), -1 none
  for (const Onset& o : onsets) {
    const int64_t tick = (o.tick + kStep / 2) / kStep * kStep;
    auto [it, added] = steps.try_emplace(tick, -1, -1);
    int& key = o.tune ? it->second.first : it->second.second;
    key = o.tune ? std::max(key, o.key) : (key < 0 ? o.key : std::min(key, o.key));
  }

  std::vector<Hit> out;
  Placer placer;
  int hand = 0, previous_tune = -1;
  int64_t previous = -level.gap;
  const double seconds_per_tick = 60.0 / song.tempo / notes::kTicksPerBeat;
  auto add = [&](int64_t tick, Cell c) {
    if (c != ZivazidCell::UNDEFINED) out.push_back({c, double(tick) * seconds_per_tick});
  };
  for (const auto& [tick, keys] : steps) {
    if (tick < first || tick >= last || tick - previous < level.gap) continue;
    const bool on_beat = tick % notes::kTicksPerBeat == 0;
    const auto [tune, bass] = keys;
    if (tune >= 0 && (on_beat || level.eighths)) {
      const bool rising = tune > previous_tune;
      const Cell c = placer.place(tick, tune >= top ? 2 : 1, hand, rising);
      if (c == ZivazidCell::UNDEFINED) continue;
      add(tick, c);
      previous_tune = tune;
      if (level.bass && bass >= 0 && tick % bar == 0)
        add(tick, placer.place(tick, 0, 1 - hand, false));
    } else if (level.bass && bass >= 0 && on_beat) {
      const Cell c = placer.place(tick, 0, hand, false);
      if (c == ZivazidCell::UNDEFINED) continue;
      add(tick, c);
    } else {
      continue;
    }
    previous = tick;
    hand = 1 - hand;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SONG.notes SONG_ID OUT_DIR\n", argv[0]);
    return 2;
  }
  const notes::Song song = notes::read_song(argv[1]);
  const std::string id = argv[2], dir = argv[3];
  std::vector<Onset> onsets;
  for (const notes::Track& t : song.tracks) {
    const bool tune = t.name.rfind("melody", 0) == 0;
    if (!tune && t.name != "bass") continue;
    for (const notes::Note& n : t.notes) onsets.push_back({n.start, n.key, tune});
  }
  const Level levels[] = {
      {"easy", 0, 4, 2 * notes::kTicksPerBeat, false, false},
      {"medium", 1, 4, notes::kTicksPerBeat, false, false},
      {"hard", 2, 8, kStep, true, true},
  };
  for (const Level& level : levels) {
    app::ZivazidScript script;
    script.music_info_path = "res://resources/songs/" + id + ".json";
    script.difficulty = level.difficulty;
    script.spb = level.spb;
    for (const auto& n : make_chart(song, onsets, level))
      script.notes.push_back(engine::make_ref<app::ZivazidNoteData>(n.cell, n.time));
    const std::string path = dir + "/" + id + "_" + level.name + ".json";
    if (engine::write_file_atomic(path, app::ZivazidScript::serialize(script)) !=
        engine::Error::kOk) {
      std::fprintf(stderr, "zivazid_charts: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu notes\n", path.c_str(), script.notes.size());
  }
  return 0;
}
