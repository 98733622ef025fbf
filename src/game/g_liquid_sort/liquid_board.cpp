/*
 * Builds one widget per model tube, turns taps into queued pours and plays the queue with
 * coroutines that move those widgets. A press reaches `tap`, which decides against model and
 * queue, then `_pump_flow` awaits `_pour_flow` for the front entry. The model changes only after
 * the levels have moved, and the entry leaves the queue only once its tube is home. `reset` and
 * `load` go through `_teardown` and `_build`, so the raw widget pointers kept here last for one
 * game. Because a signal handler may start a new game, the flows compare `_generation` after
 * emitting, before they touch those pointers again.
 */
#include "game/g_liquid_sort/liquid_board.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "game/g_liquid_sort/liquid_particles.h"
#include "game/g_liquid_sort/liquid_stream.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Color;
using engine::EaseType;
using engine::Ref;
using engine::Task;
using engine::TaskScope;
using engine::Transition;
using engine::Vector2;

namespace {

// A step through the tween service: no time while animations are off.
template <typename T, typename G, typename S, typename V>
Task<> animate(T* object, G getter, S setter, const V& to, double duration, Transition trans,
               EaseType ease) {
  Ref<engine::Tween> tw = object->create_tween();
  tw->set_trans(trans)->set_ease(ease);
  // Without the service the tween is driven directly, so the step still ends at its target value
  // and the awaiting flow goes on.
  if (TweenManager* tm = TweenManager::instance())
    return tm->tween_property_async(tw, object, getter, setter, to, duration);
  tw->tween_property(object, getter, setter, to, duration);
  // The tween is a parameter, not a capture: a coroutine keeps its parameters in its frame, while
  // captures would die with the temporary lambda at the end of this statement.
  return [](Ref<engine::Tween> t) -> Task<> { co_await t; }(tw);
}

// In the tube's own coordinates: a 60 by 200 tube gives (30, 124), as 200 * 0.62 = 124. Lift
// target and rotation must both use this point, or the mouth misses the target.
Vector2 tilt_pivot(const LiquidTube& tube) {
  return {tube.get_size().x / 2, tube.get_size().y * LiquidBoard::TILT_PIVOT};
}

}  // namespace

LiquidBoard::LiquidBoard() : Control("Board"), _own_random(RandomManager::system_seed()) {
  // Board content stops while the game is paused, whatever the page around it does.
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterStop);
  // There is nothing to follow until a game exists; `reset` and `load` switch processing on.
  set_process(false);
}

LiquidBoard::~LiquidBoard() {
  // The flows hold a raw pointer to this board, so they are cancelled before any of its state
  // goes.
  _scope.cancel();
  cancel_tasks();
}

// Any index outside the tubes, the -1 used for "none" included, gives null, so callers can pass
// such indices unchecked.
LiquidTube* LiquidBoard::get_tube(int i) const {
  return i >= 0 && i < int(_tubes.size()) ? _tubes[size_t(i)] : nullptr;
}

// --- games --------------------------------------------------------------------------------------

void LiquidBoard::_teardown() {
  // Raised first, so that a flow whose own signal led here sees the change as soon as the handler
  // returns and stops.
  ++_generation;
  // The pump and the pour it plays end before the widgets they move go.
  _scope.cancel();
  for (Ref<engine::Tween>& tw : _scale_tweens)
    if (tw) tw->kill();
  _scale_tweens.clear();
  // The pointers are gathered first because `remove_child` changes the list being walked.
  std::vector<Node*> leaving;
  for (const auto& child : children()) leaving.push_back(child.get());
  for (Node* child : leaving) {
    if (is_inside_tree()) {
      // Freed at the end of the frame; renamed so the new widgets take their names at once.
      if (!child->is_queued_for_deletion())
        child->set_name(std::string(child->get_name()) + "Leaving");
      // Hidden at once, since the old widgets stay in the tree beside the new ones until they are
      // freed.
      if (auto* item = dynamic_cast<engine::CanvasItem*>(child)) item->hide();
      child->queue_free();
    } else {
      // Outside the tree the board takes ownership back and destroys the child immediately.
      remove_child(child).reset();
    }
  }
  // These are non-owning pointers into the children dropped above; none may survive into the next
  // game.
  _tubes.clear();
  _homes.clear();
  _hit_rects.clear();
  _stream = nullptr;
  _splashes.clear();
  _free_splashes.clear();
  _queue.clear();
  // A cancelled pump doesn't reach its own last line, so the flag is cleared here. Left true, it
  // would keep `tap` from ever starting a pump for the new game.
  _pumping = false;
  _selection = -1;
  _stream_source = _stream_target = -1;
  _pouring = _tilting = -1;
}

void LiquidBoard::reset(const Ref<Difficulty>& difficulty) {
  _teardown();
  _difficulty = difficulty ? difficulty : Difficulty::EASY;
  // The deal must precede `_build`, which takes the tube count, capacity and layers from the
  // model.
  model = LiquidModel::new_board(_difficulty, *_random);
  _history.clear();
  _moves = 0;
  _build();
  // Signals go out after the board is complete, so a handler that reads it finds the new game.
  moves_updated.emit(_moves);
  selected_changed.emit(_selection);
  set_process(true);
}

void LiquidBoard::load(const Ref<LiquidSnapshot>& snapshot) {
  // Checked before the teardown and before any field is read. `reset` then copes with a null
  // difficulty by falling back to EASY.
  if (!snapshot || !snapshot->model || snapshot->model->tubes.empty()) {
    engine::log_error("LiquidBoard: a snapshot without a model; dealing a new game instead");
    reset(snapshot ? snapshot->difficulty : Difficulty::EASY);
    return;
  }
  _teardown();
  _difficulty = snapshot->difficulty ? snapshot->difficulty : Difficulty::EASY;
  model = *snapshot->model;
  _history = snapshot->previous_states;
  // A negative counter in the snapshot becomes 0.
  _moves = std::max(0, snapshot->moves);
  _build();
  moves_updated.emit(_moves);
  selected_changed.emit(_selection);
  set_process(true);
}

// Model and history are both handed over, so a game resumed from the snapshot can still undo.
// During a pour the model is the one before it until the levels have finished.
Ref<LiquidSnapshot> LiquidBoard::get_snapshot() const {
  auto snapshot = engine::make_ref<LiquidSnapshot>(_difficulty, _moves, model);
  snapshot->previous_states = _history;
  return snapshot;
}

void LiquidBoard::_build() {
  const int n = int(model.tubes.size());
  _tubes.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    auto tube = std::make_unique<LiquidTube>();
    tube->set_name("Tube" + std::to_string(i));
    tube->capacity = model.capacity;
    tube->tube_index = i;
    tube->tube_count = n;
    tube->layers = model.tubes[size_t(i)];
    tube->set_mouse_filter(kMouseFilterStop);
    // The handler keeps the index, not the widget, and looks the tube up when the event comes.
    // Event positions are relative to the tube, so its position is added to get the board
    // coordinates `tap` expects.
    tube->gui_input.connect(this, [this, i](engine::InputEvent* event) {
      if (!event || !_is_tap(*event)) return;
      event->accept();
      if (LiquidTube* t = get_tube(i)) tap(event->get_position() + t->get_position());
    });
    LiquidTube* raw = add_child(std::move(tube));
    if (_palette)
      raw->apply_palette(_palette);
    else
      raw->setup(model.capacity);
    raw->setup_color_span(n - LiquidModel::EMPTY_TUBES);
    _tubes.push_back(raw);
  }
  // Both lists run parallel to `_tubes` and are indexed without checks in `_tween_scale` and
  // `_pulse`.
  _scale_tweens.assign(size_t(n), nullptr);
  _scale_targets.assign(size_t(n), 1.0f);

  _stream = add_new_child<LiquidStream>();
  _stream->set_name("Stream");
  _stream->setup(engine::colors::kWhite);
  if (_palette) _stream->apply_palette(_palette);
  _stream->set_z_index(_STREAM_Z);
  _stream->hide();

  for (int i = 0; i < PARTICLE_POOL_SIZE; ++i) {
    auto* splash = add_new_child<LiquidParticles>();
    splash->set_name("Splash" + std::to_string(i));
    splash->set_z_index(_STREAM_Z);
    splash->finished.connect(this, [this, splash] { _release_splash(splash); });
    _splashes.push_back(splash);
    // Every emitter starts out idle, so it stands in both lists: `_splashes` holds the whole pool,
    // `_free_splashes` those ready for use.
    _free_splashes.push_back(splash);
  }
  // Comes last because it needs the heights of all tubes, and it fills `_homes`, which the pours
  // fly back to.
  _lay_out();
}

void LiquidBoard::_lay_out() {
  // The tallest tube sets one common height, so that all rows share the same cell size.
  float tube_height = 0;
  for (LiquidTube* t : _tubes) tube_height = std::max(tube_height, t->total_height());
  _layout = LiquidBoardRules::layout(int(_tubes.size()), get_size(), tube_height);
  _homes.resize(_tubes.size());
  for (int i = 0; i < int(_tubes.size()); ++i) {
    LiquidTube* t = _tubes[size_t(i)];
    const engine::Rect2 r = _layout.tube_rect(i);
    t->set_position(r.position);
    t->set_size(r.size);
    t->setup(model.capacity);
    // Scaled about the centre; the tilt pivot is taken only while the tube pours.
    t->set_pivot_offset(r.size / 2);
    // Kept apart from the widget's position, which changes while the tube pours.
    _homes[size_t(i)] = r.position;
  }
}

void LiquidBoard::_sync_tubes() {
  // Only the tubes whose layers changed: a redraw of the others would cost the frames after it
  // the picture the drawer keeps of the tubes that stand still.
  for (int i = 0; i < int(_tubes.size()); ++i) {
    LiquidTube* t = _tubes[size_t(i)];
    const LiquidModel::Tube& layers = model.tubes[size_t(i)];
    // All three are compared because a pour changes what is drawn and the visual level separately
    // from `layers`; a tube with the right layers may still show an unfinished level.
    if (t->layers != layers || t->get_drawn_layers() != layers ||
        t->get_visual_count() != float(layers.size()))
      t->set_layers(layers);
  }
}

// --- taps ---------------------------------------------------------------------------------------

bool LiquidBoard::_is_tap(const engine::InputEvent& event) const {
  // A press (not a release) of the first finger; the desktop mouse is finger 0.
  const auto* touch = event.as<engine::InputEventScreenTouch>();
  return touch && touch->pressed && touch->index == 0;
}

// Takes the presses that land on the board itself, such as those in the gaps between tubes; `tap`
// treats them like presses on a tube.
void LiquidBoard::_gui_input(engine::InputEvent& event) {
  if (!_is_tap(event)) return;
  accept_event();
  tap(event.get_position());
}

void LiquidBoard::tap(Vector2 point) {
  if (_tubes.empty()) return;
  _hit_rects.resize(_tubes.size());
  // Read afresh for each tap, since scaling and flight change where the tubes are.
  for (size_t i = 0; i < _tubes.size(); ++i) _hit_rects[i] = _tubes[i]->get_rect();
  // The pouring tube is skipped, so a tap beneath it can reach the tube it hovers over.
  const int tapped = LiquidBoardRules::hit_tube(_hit_rects, point, _pouring);
  const LiquidBoardRules::Tap decided =
      LiquidBoardRules::decide_tap(model, _queue, _selection, tapped);
  // The decision already counts the pours ahead of this one, so it may be appended while another
  // is playing.
  if (decided.action == LiquidBoardRules::TapAction::QUEUE) _queue.push_back(decided.pour);
  _selection = decided.selection;
  _refresh_selection();
  selected_changed.emit(_selection);
  // A running pump finds the new entry by itself when it checks the queue again; a second pump
  // would play the same front entry twice.
  if (!_pumping && !_queue.empty()) _pump_flow(_scope, this).detach();
}

void LiquidBoard::_refresh_selection() {
  for (int i = 0; i < int(_tubes.size()); ++i) {
    LiquidTube* t = _tubes[size_t(i)];
    t->set_selected(i == _selection);
    // Judged on projected contents, so the marks can change when a pour is queued, before any
    // liquid has moved.
    t->set_valid_target(LiquidBoardRules::is_valid_target(model, _queue, _selection, i));
    _tween_scale(i, i == _selection ? _SELECTED_SCALE : 1.0f, _SELECT_TWEEN_TIME,
                 Transition::kQuad);
  }
}

void LiquidBoard::_tween_scale(int i, float to, double duration, Transition trans) {
  LiquidTube* t = _tubes[size_t(i)];
  Ref<engine::Tween>& running = _scale_tweens[size_t(i)];
  float& target = _scale_targets[size_t(i)];
  // While a tween runs, its goal is what counts, not the scale it has reached; at rest the actual
  // scale is compared. This lets `_refresh_selection` call here for every tube without restarting
  // anything.
  const bool moving = running && running->is_valid();
  // A tween on its way there already (a finish pulse springing back) is left to end.
  if (moving ? target == to : t->get_scale() == Vector2(to, to)) return;
  if (moving) running->kill();
  target = to;
  // The tilting tube keeps its tilt pivot; moving it to the centre in mid-tilt would make the tube
  // jump.
  if (i != _tilting) t->set_pivot_offset(t->get_size() / 2);
  // Always its full time, animations on or off.
  running = t->create_tween();
  running
      ->tween_property(t, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2(to, to), duration)
      .set_trans(trans)
      .set_ease(EaseType::kOut);
}

void LiquidBoard::_pulse(int i) {
  LiquidTube* t = _tubes[size_t(i)];
  const float base = t->is_selected() ? _SELECTED_SCALE : 1.0f;
  Ref<engine::Tween>& running = _scale_tweens[size_t(i)];
  // The old tween is killed and dropped so that `_tween_scale` sees a tube at rest and doesn't
  // return early. An unselected tube jumps to 1.04 and springs to 1; a selected one jumps to 1.08
  // * 1.04 = 1.1232 and springs to 1.08.
  if (running) running->kill();
  running = nullptr;
  if (i != _tilting) t->set_pivot_offset(t->get_size() / 2);
  t->set_scale({base * _PULSE_SCALE, base * _PULSE_SCALE});
  _scale_targets[size_t(i)] = base * _PULSE_SCALE;
  _tween_scale(i, base, _PULSE_TIME, Transition::kSpring);
}

// --- undo ---------------------------------------------------------------------------------------

void LiquidBoard::undo() {
  // This also guarantees an empty queue, so no flow is animating the tubes that are about to be
  // redrawn.
  if (!can_undo()) return;
  model = std::move(_history.back());
  _history.pop_back();
  _moves = std::max(0, _moves - 1);
  // The selected tube may be empty in the restored state, so the selection doesn't carry over.
  _selection = -1;
  _refresh_selection();
  _sync_tubes();
  moves_updated.emit(_moves);
  selected_changed.emit(-1);
  board_updated.emit(get_snapshot());
  if (LiquidBoardRules::is_won(model, _queue)) won.emit();
}

// --- pours --------------------------------------------------------------------------------------

void LiquidBoard::_place_stream() {
  // Between pours both indices are -1, both lookups give null and the stream stays where it is.
  LiquidTube* s = get_tube(_stream_source);
  LiquidTube* t = get_tube(_stream_target);
  if (_stream && s && t) _stream->place(s->rim_global_pos(), t->surface_world_pos());
}

void LiquidBoard::_process(double) {
  // The stream follows the tilting mouth and the rising level.
  if (_stream && _stream->is_visible()) _place_stream();
}

void LiquidBoard::_splash(Vector2 screen_point, Color color) {
  LiquidParticles* splash = nullptr;
  if (!_free_splashes.empty()) {
    splash = _free_splashes.back();
    _free_splashes.pop_back();
  } else {
    // Every kept emitter still flies: one more joins the pool.
    splash = add_new_child<LiquidParticles>();
    splash->set_name("Splash" + std::to_string(_splashes.size()));
    splash->set_z_index(_STREAM_Z);
    splash->finished.connect(this, [this, splash] { _release_splash(splash); });
    _splashes.push_back(splash);
  }
  // The surface point comes in viewport coordinates, while a child's position is relative to the
  // board.
  splash->set_position(viewport_to_local(screen_point));
  splash->set_color(color);
  splash->restart();
}

void LiquidBoard::_release_splash(LiquidParticles* splash) {
  // An emitter reports its end also when it never flew (a fresh one, its first frame), and one
  // of the last game's may report before it is freed: only this game's idle ones are kept.
  if (std::find(_splashes.begin(), _splashes.end(), splash) == _splashes.end()) return;
  // Listing an emitter twice would let two splashes take the same one, the second cutting off the
  // first.
  if (std::find(_free_splashes.begin(), _free_splashes.end(), splash) != _free_splashes.end())
    return;
  _free_splashes.push_back(splash);
}

Task<> LiquidBoard::_pump_flow(TaskScope&, LiquidBoard* self) {
  const unsigned generation = self->_generation;
  self->_pumping = true;
  while (!self->_queue.empty()) {
    // The entry is passed by value: taps during the pour append to the queue and may move its
    // storage.
    co_await _pour_flow(self->_scope, self, self->_queue.front());
    if (generation != self->_generation) co_return;
    // Erased only after the flight home. Until then the entry blocks undo, the win and another
    // pour from the same tube.
    self->_queue.erase(self->_queue.begin());
    // The erased entry no longer bars its source, and the valid targets are worked out again
    // without it.
    self->_refresh_selection();
    if (LiquidBoardRules::is_won(self->model, self->_queue)) {
      self->won.emit();
      if (generation != self->_generation) co_return;
    }
  }
  self->_pumping = false;
}

Task<> LiquidBoard::_pour_flow(TaskScope&, LiquidBoard* self, PourOp op) {
  const unsigned generation = self->_generation;
  LiquidTube* s = self->get_tube(op.source);
  LiquidTube* t = self->get_tube(op.target);
  // Nothing has been changed yet at this point, so the pump simply drops the entry and goes on.
  if (!s || !t || op.amount < 1) co_return;
  const int a = op.amount;

  // 1-2. The moving layers show in the colour the source draws for them.
  const Color drawn = s->layer_color(op.color_idx);
  const LiquidModel::Tube& source_now = self->model.tubes[size_t(op.source)];
  LiquidModel::Tube target_after = self->model.tubes[size_t(op.target)];
  // The target gets its future layers at once, but its visual count stays at the old level, so the
  // new ones appear only as the count rises in step 9.
  target_after.insert(target_after.end(), size_t(a), op.color_idx);
  const float s_count = float(source_now.size());
  const float t_count = float(self->model.tubes[size_t(op.target)].size());
  s->begin_pour_visual(source_now, s_count);
  t->begin_pour_visual(target_after, t_count);
  // With 3 layers in the source, 1 in the target and an amount of 2, the override starts at index
  // 1 in both. The source level later falls from 3 to 1 while the target's rises from 1 to 3.
  s->set_top_override(drawn, int(s_count) - a);
  t->set_top_override(drawn, int(t_count));

  // 3. The stream over everything, the source over the other tubes and out of the taps' way.
  LiquidStream* stream = self->_stream;
  self->_stream_source = op.source;
  self->_stream_target = op.target;
  self->_pouring = op.source;
  stream->set_color(drawn);
  stream->set_progress(0);
  stream->set_tail(0);
  stream->set_z_index(_STREAM_Z);
  // Placed once before it is shown, so its first frame doesn't appear where the last pour left it.
  self->_place_stream();
  stream->show();
  s->set_z_index(_ANIMATING_TUBE_Z);
  s->set_mouse_filter(kMouseFilterIgnore);

  // 4-5. Lift to where the tilted mouth stands over the target's middle.
  const float tilt = s->tilt_toward(t->rim_global_pos()) * LiquidBoardRules::TILT;
  const Vector2 place =
      LiquidBoardRules::pour_place(engine::Rect2(self->home_of(op.target), t->get_size()),
                                   s->get_size(), tilt_pivot(*s).y, tilt);
  co_await animate(s, &engine::CanvasItem::get_position, &engine::Control::set_position, place,
                   _LIFT_TIME, Transition::kQuad, EaseType::kOut);

  // 6. Tilt about the tilt pivot.
  self->_tilting = op.source;
  // The pivot moves while the tube is still upright. `_tilting` is set before it, so a scale tween
  // started by a tap doesn't centre the pivot again.
  s->set_pivot_offset(tilt_pivot(*s));
  co_await animate(s, &engine::CanvasItem::get_rotation, &engine::CanvasItem::set_rotation, tilt,
                   _TILT_TIME, Transition::kQuad, EaseType::kOut);

  // 7-8. The stream reaches the surface and splashes.
  co_await animate(stream, &LiquidStream::get_progress, &LiquidStream::set_progress, 1.0f,
                   _STREAM_GROW_TIME, Transition::kQuad, EaseType::kIn);
  self->_splash(t->surface_world_pos(), drawn);

  // 9. Both levels together, always their full time.
  {
    // One parallel tween drives both counts, so what leaves the source arrives in the target in
    // the same frames.
    Ref<engine::Tween> levels = self->create_tween();
    levels->set_parallel(true)->set_trans(Transition::kQuad)->set_ease(EaseType::kOut);
    const double level_time = LiquidBoardRules::level_time(a);
    levels->tween_property(s, &LiquidTube::get_visual_count, &LiquidTube::set_visual_count,
                           s_count - float(a), level_time);
    levels->tween_property(t, &LiquidTube::get_visual_count, &LiquidTube::set_visual_count,
                           t_count + float(a), level_time);
    co_await levels;
  }

  // 10-11. The stream's upper end follows it down; the moving layers take their own colours.
  co_await animate(stream, &LiquidStream::get_tail, &LiquidStream::set_tail, 1.0f,
                   _STREAM_RECEDE_TIME, Transition::kQuad, EaseType::kIn);
  stream->hide();
  // Cleared together with hiding the stream, so that `_place_stream` has no tubes to follow.
  self->_stream_source = self->_stream_target = -1;
  s->clear_top_override();
  t->clear_top_override();

  // 12-13. From here on the model holds this pour.
  self->_history.push_back(self->model.clone());
  self->model.apply_pour(op.source, op.target);
  // Tells the projection to skip this entry, which is still queued. Otherwise it would count
  // twice: a source that went from 3 layers to 1 would be projected as empty.
  if (!self->_queue.empty()) self->_queue.front().applied = true;
  // Takes the layers from the changed model, ending the temporary ones set up for the pour.
  self->_sync_tubes();
  ++self->_moves;
  self->moves_updated.emit(self->_moves);
  // A handler may have started a new game; `s` and `t` then belong to the old one, and the cleanup
  // below would write into the new game's state.
  if (generation != self->_generation) co_return;

  // 14-16.
  self->_pulse(op.target);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::FILL);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  self->board_updated.emit(self->get_snapshot());
  if (generation != self->_generation) co_return;

  // 17-18. Upright again, then home, taking taps once more.
  co_await animate(s, &engine::CanvasItem::get_rotation, &engine::CanvasItem::set_rotation, 0.0f,
                   _SETTLE_TIME, Transition::kQuad, EaseType::kInOut);
  // Upright again, the tube needs its tilt pivot no more; the next scale tween may centre it.
  self->_tilting = -1;
  co_await animate(s, &engine::CanvasItem::get_position, &engine::Control::set_position,
                   self->home_of(op.source), _RETURN_TIME, Transition::kQuad, EaseType::kInOut);
  s->set_rotation(0);
  s->set_position(self->home_of(op.source));
  s->set_z_index(0);
  s->set_mouse_filter(kMouseFilterStop);
  // Makes the tube visible to `hit_tube` again, now that it stands at home.
  self->_pouring = -1;
}

// The palette is kept even when there are no tubes yet, because `_build` applies it to the widgets
// of each later game.
void LiquidBoard::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  _palette = palette;
  for (LiquidTube* t : _tubes) t->apply_palette(palette);
  if (_stream) _stream->apply_palette(palette);
}

}  // namespace app
