/*
 * Runs a round by moving pins through three lists: _queued, _flying and _attached. fire() takes
 * the front pin, _physics_process raises it while the core turns, and the core's pin_entered
 * signal moves it to _attached and puts a new pin at the end of the queue. A flying pin that
 * touches an attached one leads to _collide, which stops the game. The lists hold plain pointers
 * to pins that the scene tree owns, so lists and nodes must be changed together.
 */
#include "game/g_coreball/g_coreball.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {
constexpr double kSlideSeconds = 0.1;

template <typename T>
bool remove_from(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

GCoreball::GCoreball() {
  set_name("GCoreball");
}

GCoreball::~GCoreball() {
  cancel_tasks();
}

void GCoreball::_ready() {
  Game::_ready();
  set_physics_process(false);
  CoreballCore* core = _core.get();
  if (!core || !_queue_container.get()) {
    engine::log_error("GCoreball is not set up.");
    return;
  }
  core->pin_entered.connect(this, [this](CoreballPin* pin) { _on_pin_entered_core(pin); });
  if (engine::BaseButton* button = _fire_button.get())
    button->pressed.connect(this, [this] { fire(); });
}

void GCoreball::fire() {
  engine::Node2D* queue = _queue_container.get();
  if (state() != State::STARTED || _queued.empty() || !queue) return;
  CoreballPin* pin = _queued.front();
  _queued.erase(_queued.begin());
  _flying.push_back(pin);
  pin->set_state(PinState::FLYING);
  // After a quick second shot the front pin may still be sliding up, so it is put on the front
  // slot and every shot starts from the same place.
  pin->set_position(coreball::queue_slot(0));
  // The earlier slide must end here, or it would go on pulling the pin just fired and the waiting
  // ones towards their old slots.
  if (_slide) _slide->kill();
  _slide = queue->create_tween();
  _slide->set_parallel(true);
  _slide->set_trans(engine::Transition::kExpo);
  _slide->set_ease(engine::EaseType::kOut);
  for (size_t i = 0; i < _queued.size(); ++i) {
    _queued[i]->set_z_index(int(i));
    _slide->tween_property(_queued[i], &engine::CanvasItem::get_position,
                           &engine::CanvasItem::set_position, coreball::queue_slot(int(i)),
                           kSlideSeconds);
  }
}

void GCoreball::_physics_process(double delta) {
  if (CoreballCore* core = _core.get()) core->rotate_container(float(_level.core_speed * delta));
  const float rise = float(coreball::PIN_FLYING_SPEED * delta);
  // At 800 units a second, a step of 1/60 s lifts a pin by about 13.3.
  for (CoreballPin* pin : _flying) pin->translate({0, -rise});
}

void GCoreball::_watch(CoreballPin* pin) {
  pin->area_entered.connect(this,
                            [this, pin](engine::Area2D* other) { _on_pin_touched(pin, other); });
}

void GCoreball::_on_pin_entered_core(CoreballPin* pin) {
  if (state() != State::STARTED || !remove_from(_flying, pin)) return;
  // Touching a stuck pin in the same step as the core counts as the collision.
  for (CoreballPin* a : _attached) {
    if (a->overlaps_area(pin)) {
      // Goes back into _flying so that _free_pins still finds this pin; it is not counted as
      // attached.
      _flying.push_back(pin);
      _collide();
      return;
    }
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  _attached.push_back(pin);
  _watch(pin);
  // Moved into the turning container once the world's report of this step is over.
  if (engine::SceneTree* tree = get_tree())
    tree->call_deferred(
        [this, weak = engine::Weak<CoreballPin>(pin)] { _attach_where_arrived(weak); }, this);
  ++_pins_attached;
  if (CoreballCore* core = _core.get()) core->set_text(std::to_string(_pins_attached));
  pins_updated.emit(_pins_attached, _level.target);
  // The queue's length is its first free slot: with 11 pins left in slots 0 to 10, the new one
  // waits in slot 11.
  _enqueue_pin(int(_queued.size()));
}

// By the time this runs the pin may be gone or the round cleared. _free_pins sets its pins back to
// QUEUED, so the FLYING check drops those still waiting to be deleted.
void GCoreball::_attach_where_arrived(engine::Weak<CoreballPin> weak) {
  CoreballPin* pin = weak.get();
  CoreballCore* core = _core.get();
  if (!pin || !core || pin->get_state() != PinState::FLYING) return;
  // The head stops on the circle where the starting pins' heads stand.
  const engine::Vector2 centre = core->get_global_position();
  const engine::Vector2 offset = pin->get_global_position() - centre;
  const float length = offset.length();
  // Scales the offset to the circle's radius and keeps its direction; a pin exactly at the centre
  // has none, and scaling it would divide by zero.
  if (length > 0) pin->set_global_position(centre + offset * (CoreballCore::RADIUS / length));
  core->add_pin(pin);
}

void GCoreball::_on_pin_touched(CoreballPin* attached, engine::Area2D* other) {
  if (state() != State::STARTED) return;
  auto* pin = dynamic_cast<CoreballPin*>(other);
  if (!pin || pin == attached) return;
  // Only flying pins count, so attached neighbours may overlap without ending the round.
  if (std::find(_flying.begin(), _flying.end(), pin) == _flying.end()) return;
  _collide();
}

void GCoreball::_collide() {
  // This highscore is the best from before the round; _do_stop_async changes only the record.
  stop_async(Dictionary{{"pins_attached", int64_t(_pins_attached)},
                        {"target", int64_t(_level.target)},
                        {"highscore", highscore}})
      .detach();
}

void GCoreball::_enqueue_pin(int index) {
  engine::Node2D* queue = _queue_container.get();
  if (!queue) return;
  auto pin = std::make_unique<CoreballPin>();
  pin->set_name("CoreballPin" + std::to_string(index));
  pin->set_position(coreball::queue_slot(index));
  pin->set_z_index(index);
  _queued.push_back(queue->add_child(std::move(pin)));
}

void GCoreball::_free_pins() {
  if (_slide) _slide->kill();
  _slide = {};
  for (auto* list : {&_queued, &_flying, &_attached}) {
    for (CoreballPin* pin : *list) {
      // queue_free deletes later, so until then the pin is hidden and on layer 0, while the lists
      // drop their pointers at once.
      pin->set_state(PinState::QUEUED);
      pin->set_visible(false);
      pin->queue_free();
    }
    list->clear();
  }
}

Dictionary GCoreball::_get_default_record() {
  return coreball::default_record();
}

Dictionary GCoreball::_get_reward(const Dictionary& data) {
  const coreball::Reward r =
      coreball::reward(int(data.get("pins_attached", 0).as_int(0)),
                       int(data.get("target", _level.target).as_int(_level.target)), _difficulty);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

Task<> GCoreball::_do_start_async(Dictionary data) {
  // A missing difficulty counts as 0, easy, while one that is no number or out of range gives 1.
  _difficulty = coreball::difficulty_of(data.get("difficulty", 0));
  _level = coreball::level_of(_difficulty);
  _pins_attached = 0;
  highscore = coreball::best_of(record, _difficulty);
  _free_pins();
  if (CoreballCore* core = _core.get()) {
    for (int i = 0; i < _level.starting_pins; ++i) {
      const coreball::Placement at = coreball::starting_pin(i, _level.starting_pins);
      auto pin = std::make_unique<CoreballPin>();
      pin->set_name("StartingPin" + std::to_string(i));
      pin->set_position(at.position);
      pin->set_rotation(at.rotation);
      CoreballPin* added = core->add_pin(std::move(pin));
      _attached.push_back(added);
      _watch(added);
    }
    core->set_text("0");
  }
  for (int i = 0; i < _level.target; ++i) _enqueue_pin(i);
  pins_updated.emit(0, _level.target);
  set_physics_process(true);
  co_return;
}

Task<> GCoreball::_do_stop_async(Dictionary) {
  set_physics_process(false);
  if (SfxManager* sfx = SfxManager::instance())
    sfx->play(_pins_attached >= _level.target ? "won" : "lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // Only a strictly higher count is saved; an equal one writes nothing.
  if (_pins_attached > highscore) {
    coreball::set_best(record, _difficulty, _pins_attached);
    _save_record();
  }
  co_return;
}

Task<> GCoreball::_do_restart_async(Dictionary) {
  set_physics_process(false);
  _free_pins();
  co_return;
}

}  // namespace app
