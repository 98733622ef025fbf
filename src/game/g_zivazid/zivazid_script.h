#pragma once
// One chart of a song: its notes, the difficulty it was saved as and the editor's snap grid.
// The chart file, written by the chart editor and read by the game:
//
//   {
//     "music_info": "res://resources/songs/<id>.json",
//     "difficulty": 0,
//     "spb": 8,
//     "notes": {
//       "1": [
//         1.25,
//         2.5
//       ]
//     }
//   }
//
// "notes" holds one member per cell that has notes, cells in ascending order, each with its
// times in ascending order. Times are written with single precision, each as the shortest
// decimal that reads back to the same 32-bit float.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/resource_loader.h"
#include "game/g_zivazid/zivazid_note_data.h"
#include "global/services/music/music_info.h"

namespace app {

class ZivazidScript : public engine::Resource {
 public:
  static constexpr const char* TYPE = "ZivazidScript";
  static constexpr int64_t kDefaultSpb = 4;

  engine::Ref<MusicInfo> music_info;  // null when its description did not load
  // The description's path as the file named it; kept when the description did not load, so a
  // chart written back still names its song.
  std::string music_info_path;
  int64_t difficulty = 0;                           // 0 easy, 1 moderate, 2 hard
  int64_t spb = kDefaultSpb;                        // the editor's snap steps per bar, at least 1
  std::vector<engine::Ref<ZivazidNoteData>> notes;  // in no required order

  // The chart in a file's text; null when the text is not a JSON object. Notes come in the
  // file's order. Members that cannot be notes (a key that is no cell 1 to 12, a value that is
  // no array, a time that is no finite number) are skipped with one log line per chart; a
  // missing difficulty reads 0, a missing spb or one below 1 reads 4. `what` names the chart in
  // messages.
  static engine::Ref<ZivazidScript> deserialize(std::string_view json,
                                                const std::string& what = "script");
  // The chart file's text (ending with a line break). Notes of UNDEFINED, of no cell, or at a
  // time that is no finite 32-bit float are left out.
  static std::string serialize(const ZivazidScript& script);

  // The chart file at `path`; null with "Failed to load script from <path>" logged when it is
  // missing or not a JSON object.
  static engine::Ref<ZivazidScript> load(const std::string& path);

  // The description's path: the loaded one's, else the one the file named.
  std::string get_music_info_path() const;

  std::string get_resource_type() const override { return TYPE; }
};

}  // namespace app
