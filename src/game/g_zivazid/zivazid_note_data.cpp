/*
 * Numbers notes from one process-wide atomic counter; relaxed ordering is enough because only the
 * uniqueness of the ids matters, not their order against other memory.
 */
#include "game/g_zivazid/zivazid_note_data.h"

#include <atomic>

namespace app {

namespace {

std::atomic<int64_t> g_next_id{1};

}  // namespace

ZivazidNoteData::ZivazidNoteData() : id(g_next_id.fetch_add(1, std::memory_order_relaxed)) {}

ZivazidNoteData::ZivazidNoteData(ZivazidCell::Id cell_, double timestamp_) : ZivazidNoteData() {
  cell = cell_;
  timestamp = timestamp_;
}

int64_t ZivazidNoteData::peek_next_id() {
  return g_next_id.load(std::memory_order_relaxed);
}

}  // namespace app
