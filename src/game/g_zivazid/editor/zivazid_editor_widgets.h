#pragma once
// The chart editor's pieces on screen: the ruler's bars and beat marks, one lane of notes per
// cell, and the notes on it. A lane follows the model's signals; it makes, tints and frees the
// widgets of its own cell's notes.
#include <cstdint>
#include <map>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"
#include "engine/ui/control.h"
#include "game/g_zivazid/editor/zivazid_editor_data.h"

namespace engine {
class Label;
}

namespace app {

class ZivazidTick : public engine::Control {
 public:
  static constexpr const char* PATH = "game/g_zivazid/editor/zivazid_tick";
  ZivazidTick();
  void _draw(engine::Canvas& canvas) override;
};

class ZivazidBar : public engine::Control {
 public:
  static constexpr const char* PATH = "game/g_zivazid/editor/zivazid_bar";
  ZivazidBar();

  void set_bar_number(int64_t number);
  int64_t get_bar_number() const { return _number; }
  // Keeps the first mark and puts bpb - 1 new ones after it.
  void set_bpb(int64_t bpb);
  int64_t get_bpb() const { return _bpb; }
  engine::HBoxContainer* get_ticks() const { return _ticks; }

  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Label* _label = nullptr;
  engine::HBoxContainer* _ticks = nullptr;
  int64_t _number = 0;
  int64_t _bpb = 1;
};

class ZivazidNote : public engine::Control {
 public:
  static constexpr const char* PATH = "game/g_zivazid/editor/zivazid_note";
  static constexpr float SIZE = 32;

  explicit ZivazidNote(engine::Ref<ZivazidNoteData> data);

  engine::Color _normal_color = engine::Color(1, 1, 1);
  engine::Color _selected_color =
      engine::Color(0x2c / 255.0f, 0xae / 255.0f, 0xc0 / 255.0f);  // #2caec0
  const engine::Ref<ZivazidNoteData> data;
  engine::Vector2 drag_start;
  float tail_length = 0;

  // Follows the note's `selected` mark.
  void update_tint();

  engine::Signal<ZivazidNote*, bool> left_clicked;  // with whether Ctrl was held
  engine::Signal<ZivazidNote*> right_clicked;
  engine::Signal<ZivazidNote*> dragged;
  engine::Signal<ZivazidNote*> dropped;

  void _draw(engine::Canvas& canvas) override;
};

class ZivazidNoteContainer : public engine::Control {
 public:
  explicit ZivazidNoteContainer(ZivazidCell::Id cell = ZivazidCell::UNDEFINED);

  ZivazidCell::Id cell;
  std::map<int64_t, ZivazidNote*> notes;  // by note id

  // Makes the widgets of the model's notes of this cell and follows its signals.
  void setup(const engine::Ref<ZivazidEditorData>& data, double beat_interval, float beat_width,
             int64_t bpb);
  // Places every note again (after a zoom).
  void place_notes(float beat_width);
  void place_note(ZivazidNote* note) const;

  engine::Signal<ZivazidNote*> note_left_clicked;
  engine::Signal<ZivazidNote*> note_right_clicked;
  engine::Signal<ZivazidNote*> note_dragged;
  engine::Signal<ZivazidNote*> note_dropped;

  void _draw(engine::Canvas& canvas) override;

 private:
  void _add(const engine::Ref<ZivazidNoteData>& note);
  void _remove(const engine::Ref<ZivazidNoteData>& note);
  void _tint(const engine::Ref<ZivazidNoteData>& note);

  engine::Ref<ZivazidEditorData> _data;
  double _beat_interval = 0.5;
  float _beat_width = 60;
  int64_t _bpb = 4;
};

}  // namespace app
