/*
 * Builds and draws the chart editor's timeline: bars with beat marks, and lanes that hold the
 * notes. A lane fills itself from the model in setup, then keeps its map of widgets in step
 * through the model's signals. Selection lives in the note data, so a widget only needs a redraw
 * to show it. Positions follow from the beat interval and beat width, which setup stores before it
 * places the first note.
 */
#include "game/g_zivazid/editor/zivazid_editor_widgets.h"

#include <string>

#include "engine/render/canvas.h"
#include "engine/ui/label.h"

namespace app {

using engine::Color;
using engine::Rect2;
using engine::Ref;
using engine::Vector2;

namespace {
constexpr Color kMark(1, 1, 1, 0.35f);
constexpr Color kBarLine(1, 1, 1, 0.7f);
constexpr Color kLane(1, 1, 1, 0.06f);
constexpr Color kLaneLine(1, 1, 1, 0.15f);
}  // namespace

ZivazidTick::ZivazidTick() : Control("ZivazidTick") {
  set_h_size_flags(engine::kSizeExpandFill);
  set_mouse_filter(kMouseFilterIgnore);
}

void ZivazidTick::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  canvas.draw_line({0, size.y * 0.5f}, {0, size.y}, kMark, 1);
}

ZivazidBar::ZivazidBar() : Control("ZivazidBar") {
  set_mouse_filter(kMouseFilterIgnore);
  _ticks = add_new_child<engine::HBoxContainer>("Ticks");
  _ticks->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _ticks->add_theme_constant_override("separation", 0);
  // Blank slot for the first beat, which the bar line already marks. With bpb 4 there is this slot
  // and three ticks, each a quarter of the bar wide.
  _ticks->add_new_child<engine::Control>("First")->set_h_size_flags(engine::kSizeExpandFill);
  _label = add_new_child<engine::Label>("Number", "0");
  _label->set_position({4, 0});
  _label->add_theme_font_size_override("font_size", 14);
}

void ZivazidBar::set_bar_number(int64_t number) {
  _number = number;
  _label->set_text(std::to_string(number));
}

void ZivazidBar::set_bpb(int64_t bpb) {
  _bpb = bpb;
  // Removal runs from the end and stops at the blank slot, so a bpb of 1 or less leaves no ticks.
  while (_ticks->get_child_count() > 1) {
    engine::Node* last = _ticks->get_child(_ticks->get_child_count() - 1);
    _ticks->remove_child(last);
  }
  for (int64_t i = 1; i < bpb; ++i) _ticks->add_new_child<ZivazidTick>();
}

void ZivazidBar::_draw(engine::Canvas& canvas) {
  canvas.draw_line({0, 0}, {0, get_size().y}, kBarLine, 1);
}

ZivazidNote::ZivazidNote(Ref<ZivazidNoteData> note)
    : Control("ZivazidNote"), data(std::move(note)) {
  set_size({SIZE, SIZE});
  set_mouse_filter(kMouseFilterIgnore);
}

void ZivazidNote::update_tint() {
  queue_redraw();
}

void ZivazidNote::_draw(engine::Canvas& canvas) {
  const Color tint = data && data->selected ? _selected_color : _normal_color;
  // Centres the tail on the diamond, which is drawn later and so lies on top. A tail of 240 gives
  // x = (32 - 240) / 2 = -104, so it reaches from -104 to 136 around the centre at 16.
  const float x = (SIZE - tail_length) / 2;
  canvas.draw_rect(Rect2({x, SIZE / 2 - 2}, {tail_length, 4}), Color(tint.r, tint.g, tint.b, 0.3f));
  const Vector2 c(SIZE / 2, SIZE / 2);
  const Vector2 diamond[] = {{c.x, 2}, {SIZE - 2, c.y}, {c.x, SIZE - 2}, {2, c.y}};
  canvas.draw_colored_polygon(diamond, tint);
}

ZivazidNoteContainer::ZivazidNoteContainer(ZivazidCell::Id id)
    : Control("ZivazidNoteContainer"), cell(id) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({0, 40});
}

void ZivazidNoteContainer::setup(const Ref<ZivazidEditorData>& data, double beat_interval,
                                 float beat_width, int64_t bpb) {
  _data = data;
  _beat_interval = beat_interval;
  _beat_width = beat_width;
  _bpb = bpb;
  for (const auto& n : data->get_notes()) _add(n);
  data->note_added.connect(this, [this](const Ref<ZivazidNoteData>& n) { _add(n); });
  data->note_removed.connect(this, [this](const Ref<ZivazidNoteData>& n) { _remove(n); });
  data->note_selected.connect(this, [this](const Ref<ZivazidNoteData>& n) { _tint(n); });
  data->note_deselected.connect(this, [this](const Ref<ZivazidNoteData>& n) { _tint(n); });
}

void ZivazidNoteContainer::_add(const Ref<ZivazidNoteData>& note) {
  // Every lane hears of every added note, so each takes only its own cell's. An id that already
  // has a widget is left alone.
  if (note->cell != cell || notes.count(note->id)) return;
  auto* widget = add_new_child<ZivazidNote>(note);
  notes[note->id] = widget;
  place_note(widget);
}

void ZivazidNoteContainer::_remove(const Ref<ZivazidNoteData>& note) {
  // Found by id and not by cell, so the widget goes even if the note's cell has changed since it
  // was added.
  auto it = notes.find(note->id);
  if (it == notes.end()) return;
  ZivazidNote* widget = it->second;
  notes.erase(it);
  remove_child(widget);
}

void ZivazidNoteContainer::_tint(const Ref<ZivazidNoteData>& note) {
  auto it = notes.find(note->id);
  if (it != notes.end()) it->second->update_tint();
}

void ZivazidNoteContainer::place_notes(float beat_width) {
  _beat_width = beat_width;
  for (auto& [id, widget] : notes) place_note(widget);
}

void ZivazidNoteContainer::place_note(ZivazidNote* note) const {
  // Puts the diamond's centre on the note's time. At 1.5 s with a 0.5 s beat 60 wide, that is 3 *
  // 60 - 16 = 164, with the centre at 180. The beat interval must not be zero, and y uses the
  // lane's height at the time of the call.
  const float x =
      float(note->data->timestamp / _beat_interval) * _beat_width - ZivazidNote::SIZE / 2;
  note->set_position({x, (get_size().y - ZivazidNote::SIZE) / 2});
  note->tail_length = _beat_width * float(_bpb);
  note->queue_redraw();
}

void ZivazidNoteContainer::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  if (cell % 2 == 0) canvas.draw_rect(Rect2({0, 0}, size), kLane);
  canvas.draw_line({0, size.y}, {size.x, size.y}, kLaneLine, 1);
}

}  // namespace app
