// Chart files of the rhythm game (ZivazidScript::deserialize): the chart editor opens any file.
// Besides "no crash, no sanitizer report": every note read is on a cell 1 to 12 at a finite
// time, the grid is at least one step a bar, and a chart that reads writes back to a text that
// reads as the same chart and writes the same text again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/g_zivazid/zivazid_script.h"
#include "global/services/music/music_info.h"

namespace {

using fuzz::check;

void check_notes(const app::ZivazidScript& script) {
  check(script.spb >= 1);
  for (const auto& note : script.notes) {
    check(note != nullptr);
    check(app::ZivazidCell::is_cell(note->cell));
    check(std::isfinite(note->timestamp));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  app::MusicInfo::register_type();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Ref<app::ZivazidScript> script = app::ZivazidScript::deserialize(text, "fuzz");
  if (!script) return 0;
  check_notes(*script);
  const std::string written = app::ZivazidScript::serialize(*script);
  engine::Ref<app::ZivazidScript> again = app::ZivazidScript::deserialize(written, "fuzz again");
  check(again != nullptr);
  check_notes(*again);
  check(again->notes.size() == script->notes.size());
  check(again->difficulty == script->difficulty);
  check(again->spb == script->spb);
  check(again->get_music_info_path() == script->get_music_info_path());
  check(app::ZivazidScript::serialize(*again) == written);
  return 0;
}
