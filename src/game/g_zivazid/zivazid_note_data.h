#pragma once
// One note of a chart: the cell it lights and its moment in the song's audio.
#include <cstdint>

#include "engine/io/resource_loader.h"
#include "game/g_zivazid/zivazid_cell.h"

namespace app {

class ZivazidNoteData : public engine::Resource {
 public:
  static constexpr const char* TYPE = "ZivazidNoteData";

  ZivazidNoteData();
  ZivazidNoteData(ZivazidCell::Id cell, double timestamp);

  ZivazidCell::Id cell = ZivazidCell::UNDEFINED;
  double timestamp = 0;  // seconds from the start of the audio
  // Unique within the run: every note made takes the next value of one counter that starts at
  // 1, so the game and the editor can tell notes apart. Never stored.
  const int64_t id;
  bool selected = false;  // the chart editor's mark; never stored

  // a sorts before b: the earlier note first, on a tie the smaller cell.
  static bool compare(const ZivazidNoteData& a, const ZivazidNoteData& b) {
    return a.timestamp != b.timestamp ? a.timestamp < b.timestamp : a.cell < b.cell;
  }
  static bool compare(const engine::Ref<ZivazidNoteData>& a,
                      const engine::Ref<ZivazidNoteData>& b) {
    return compare(*a, *b);
  }
  // The id the next note will take.
  static int64_t peek_next_id();

  std::string get_resource_type() const override { return TYPE; }
};

}  // namespace app
