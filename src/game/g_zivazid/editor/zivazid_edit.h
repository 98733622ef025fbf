#pragma once
// Undoable changes of a chart's notes, and the editor's history of them. Edits find notes by
// cell and exact time (the first such note in chart order), not by identity, so an edit still
// applies after the notes it touched were removed and added again by other edits.
#include <memory>
#include <vector>

#include "game/g_zivazid/editor/zivazid_editor_data.h"

namespace app {

class ZivazidEdit {
 public:
  using Cell = ZivazidCell::Id;
  virtual ~ZivazidEdit() = default;
  virtual void execute() {}
  virtual void undo() {}
};

class ZivazidEditAddNote : public ZivazidEdit {
 public:
  ZivazidEditAddNote(engine::Ref<ZivazidEditorData> data, std::vector<Cell> cells,
                     std::vector<double> timestamps, bool select = false);
  void execute() override;
  void undo() override;

 private:
  struct Entry {
    Cell cell;
    double time;
    bool refused = false;  // a duplicate when first executed: never added, never removed
    bool added = false;
  };
  engine::Ref<ZivazidEditorData> _data;
  std::vector<Entry> _entries;
  bool _select;
  bool _executed = false;
};

class ZivazidEditMoveNote : public ZivazidEdit {
 public:
  ZivazidEditMoveNote(engine::Ref<ZivazidEditorData> data, std::vector<Cell> old_cells,
                      std::vector<double> old_timestamps, std::vector<Cell> new_cells,
                      std::vector<double> new_timestamps);
  void execute() override;
  void undo() override;

 private:
  struct Entry {
    Cell old_cell;
    double old_time;
    Cell new_cell;
    double new_time;
  };
  engine::Ref<ZivazidEditorData> _data;
  std::vector<Entry> _entries;
};

class ZivazidEditRemoveNote : public ZivazidEdit {
 public:
  ZivazidEditRemoveNote(engine::Ref<ZivazidEditorData> data, std::vector<Cell> cells,
                        std::vector<double> timestamps);
  void execute() override;
  void undo() override;

 private:
  struct Entry {
    Cell cell;
    double time;
    bool removed = false;
  };
  engine::Ref<ZivazidEditorData> _data;
  std::vector<Entry> _entries;
};

// The undo and redo stacks, both unbounded.
class ZivazidEditHistory {
 public:
  // Executes `edit`, pushes it for undo and forgets what could be redone.
  void execute(std::unique_ptr<ZivazidEdit> edit);
  // False when there is nothing to undo (or redo).
  bool undo();
  bool redo();
  void clear();
  size_t undo_size() const { return _undo.size(); }
  size_t redo_size() const { return _redo.size(); }

 private:
  std::vector<std::unique_ptr<ZivazidEdit>> _undo;
  std::vector<std::unique_ptr<ZivazidEdit>> _redo;
};

}  // namespace app
