/*
 * Applies and reverts note changes on the shared editor data, and keeps the executed edits on an
 * undo and a redo stack. An edit holds its own list of cells and times, and writes back the time
 * the data really used, so that the next undo or redo looks for the note where it now lies. The
 * history moves an edit from one stack to the other as it is undone and redone.
 */
#include "game/g_zivazid/editor/zivazid_edit.h"

#include "engine/core/log.h"

namespace app {

using engine::Ref;

ZivazidEditAddNote::ZivazidEditAddNote(Ref<ZivazidEditorData> data, std::vector<Cell> cells,
                                       std::vector<double> timestamps, bool select)
    : _data(std::move(data)), _select(select) {
  // Lists of different lengths leave the edit without entries, so executing and undoing it change
  // nothing.
  if (cells.size() != timestamps.size()) {
    engine::log_error("Note count must match timestamp count");
    return;
  }
  for (size_t i = 0; i < cells.size(); ++i) _entries.push_back({cells[i], timestamps[i]});
}

void ZivazidEditAddNote::execute() {
  for (Entry& e : _entries) {
    if (e.refused) continue;
    const double used = _data->add_note(e.cell, e.time, _select);
    e.added = used >= 0;
    if (e.added) {
      e.time = used;
    } else if (!_executed) {
      e.refused = true;
    }
  }
  _executed = true;
}

void ZivazidEditAddNote::undo() {
  for (Entry& e : _entries) {
    // Skips what this edit did not add, so that a note which was there before is not removed in
    // its place.
    if (!e.added) continue;
    _data->remove_note(_data->find_note(e.cell, e.time));
    e.added = false;
  }
}

ZivazidEditMoveNote::ZivazidEditMoveNote(Ref<ZivazidEditorData> data, std::vector<Cell> old_cells,
                                         std::vector<double> old_timestamps,
                                         std::vector<Cell> new_cells,
                                         std::vector<double> new_timestamps)
    : _data(std::move(data)) {
  const size_t n = old_cells.size();
  if (old_timestamps.size() != n || new_cells.size() != n || new_timestamps.size() != n) {
    engine::log_error("All arrays must have the same size");
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    _entries.push_back({old_cells[i], old_timestamps[i], new_cells[i], new_timestamps[i]});
  }
}

void ZivazidEditMoveNote::execute() {
  for (Entry& e : _entries) {
    auto note = _data->find_note(e.old_cell, e.old_time);
    if (!note) continue;
    const double used = _data->move_note(note, e.new_cell, e.new_time);
    // A negative result means that the data did not move the note, and the wanted time is then
    // kept.
    if (used >= 0) e.new_time = used;
  }
}

void ZivazidEditMoveNote::undo() {
  for (Entry& e : _entries) {
    auto note = _data->find_note(e.new_cell, e.new_time);
    if (!note) continue;
    const double used = _data->move_note(note, e.old_cell, e.old_time);
    if (used >= 0) e.old_time = used;
  }
}

ZivazidEditRemoveNote::ZivazidEditRemoveNote(Ref<ZivazidEditorData> data, std::vector<Cell> cells,
                                             std::vector<double> timestamps)
    : _data(std::move(data)) {
  if (cells.size() != timestamps.size()) {
    engine::log_error("Note count must match timestamp count");
    return;
  }
  for (size_t i = 0; i < cells.size(); ++i) _entries.push_back({cells[i], timestamps[i]});
}

void ZivazidEditRemoveNote::execute() {
  for (Entry& e : _entries) {
    auto note = _data->find_note(e.cell, e.time);
    // Remembered per entry, so that undo brings back only the notes this execution took out.
    e.removed = note != nullptr;
    if (note) _data->remove_note(note);
  }
}

void ZivazidEditRemoveNote::undo() {
  for (Entry& e : _entries) {
    if (!e.removed) continue;
    // Back as a new note, unselected; on the grid when snapping, so a redo looks there.
    const double used = _data->add_note(e.cell, e.time);
    if (used >= 0) e.time = used;
    e.removed = false;
  }
}

void ZivazidEditHistory::execute(std::unique_ptr<ZivazidEdit> edit) {
  if (!edit) return;
  edit->execute();
  _undo.push_back(std::move(edit));
  _redo.clear();
}

bool ZivazidEditHistory::undo() {
  if (_undo.empty()) return false;
  auto edit = std::move(_undo.back());
  _undo.pop_back();
  edit->undo();
  _redo.push_back(std::move(edit));
  return true;
}

bool ZivazidEditHistory::redo() {
  if (_redo.empty()) return false;
  auto edit = std::move(_redo.back());
  _redo.pop_back();
  edit->execute();
  _undo.push_back(std::move(edit));
  return true;
}

void ZivazidEditHistory::clear() {
  _undo.clear();
  _redo.clear();
}

}  // namespace app
