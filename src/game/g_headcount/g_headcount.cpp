/*
 * Drives the waves as detached coroutines: start, revive and a right answer each call _start_wave,
 * and _wave_async moves people out, brings new ones in, then opens the answer. The stage's groups
 * are the state it shares with the counting methods, since a person counts as inside only while a
 * child of `house`. After a wait the wave tests its run again and fetches the weak stage anew
 * before touching people. Stopping leaves _run as it is, so the state test ends the wave then.
 */
#include "game/g_headcount/g_headcount.h"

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

void pop() {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
}

// Moves `person` under `to`, keeping its place on screen (a walk on it goes on).
void move_keeping_place(engine::Node2D* person, engine::Node2D* to) {
  // The position is read before the removal and written back after the adding, because the new
  // parent has its own origin.
  const engine::Vector2 at = person->get_global_position();
  std::unique_ptr<engine::Node> node = person->get_parent()->remove_child(person);
  to->add_child(std::move(node));
  person->set_global_position(at);
}

void free_children(engine::Node* group) {
  for (const auto& child : group->children()) child->queue_free();
}

}  // namespace

GHeadcount::GHeadcount() {
  set_name("GHeadcount");
}

GHeadcount::~GHeadcount() {
  // Detached waves use this object's members whenever they resume, so tasks are cancelled before
  // those members are destroyed.
  cancel_tasks();
}

void GHeadcount::set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GHeadcount::set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

// Newcomers stay under `door` or `chimney` until their wave ends, so people still walking in are
// not counted.
int GHeadcount::normal_inside() const {
  HeadcountStage* st = stage.get();
  if (!st) return 0;
  int n = 0;
  for (const auto& child : st->house->children())
    if (auto* p = dynamic_cast<HeadcountCharacter*>(child.get()); p && p->is_normal()) ++n;
  return n;
}

int GHeadcount::everyone_inside() const {
  HeadcountStage* st = stage.get();
  return st ? st->house->get_child_count() : 0;
}

void GHeadcount::check_response(int count) {
  // A wrong answer leaves _sub_state at WAITING_RESPONSE; after it, only the state test can turn
  // further answers away.
  if (_sub_state != SubState::WAITING_RESPONSE || state() != State::STARTED) return;
  const int normal = normal_inside();
  if (count != normal) {
    stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
    return;
  }
  // Aliens are left out of the answer but do score: with 4 ordinary people and 1 alien inside, 4
  // is right, adds 5 points and shows 4.
  set_score(_score + everyone_inside());
  if (HeadcountStage* st = stage.get()) st->count_label->set_text(std::to_string(normal));
  _start_wave();
}

void GHeadcount::_start_wave() {
  // Set before the wave begins, so a second answer cannot score the same house twice.
  _sub_state = SubState::SPAWNING;
  _wave_async(_run).detach();
}

Task<bool> GHeadcount::_go_on_async(uint64_t run) {
  engine::SceneTree* tree = get_tree();
  while (tree && run == _run && state() == State::PAUSED) co_await tree->process_frame;
  co_return _alive(run);
}

Task<bool> GHeadcount::_wait_async(uint64_t run, double seconds) {
  // A pausable timer: it stands still while the game is paused.
  if (engine::SceneTree* tree = get_tree()) co_await tree->create_timer(seconds, false);
  co_return co_await _go_on_async(run);
}

engine::Ref<engine::Tween> GHeadcount::_walk(HeadcountCharacter* person, engine::Vector2 to) {
  const engine::Vector2 from = person->get_global_position();
  // 300 units at speed 200 take 1.5 seconds; a speed of zero or less gives a walk of no length
  // instead of a division by zero.
  const double seconds = _character_speed > 0 ? (to - from).length() / _character_speed : 0.0;
  // Full length whatever the animation setting: the wave's timing is the game.
  engine::Ref<engine::Tween> tw = person->create_tween();
  // Animates the global position, so the target holds when the person changes parent on the way.
  tw->tween_property(person, &engine::Node2D::get_global_position,
                     &engine::Node2D::set_global_position, to, seconds);
  return tw;
}

Task<> GHeadcount::_wave_async(uint64_t run) {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // Yields a frame first, so _start_wave returns to its caller before the state is tested.
  co_await tree->process_frame;
  if (!co_await _go_on_async(run)) co_return;

  HeadcountStage* st = stage.get();
  if (!st) co_return;
  const int leaving = headcount::leavers(_random->unit(), st->house->get_child_count());
  for (int i = 0; i < leaving; ++i) {
    if (!co_await _go_on_async(run) || !(st = stage.get())) co_return;
    // Each move shortens the house's list, so the last child is a new person every time; leavers()
    // stays below the head count, so the list cannot run out.
    auto* person =
        static_cast<HeadcountCharacter*>(st->house->get_child(st->house->get_child_count() - 1));
    move_keeping_place(person, st->exit);
    _latest_walk = _walk(person, st->exit->get_global_position());
    pop();
    if (!co_await _wait_async(run, _spawn_interval)) co_return;
  }
  if (leaving > 0 && !co_await _wait_async(run, 1.0)) co_return;

  const int level = _difficulty->value;
  const std::vector<headcount::Type> types =
      headcount::draw_types(_spawn_count, headcount::alien_chance(level), *_random);
  const std::vector<headcount::Way> ways =
      headcount::draw_ways(_spawn_count, headcount::chimney_chance(level), *_random);
  for (size_t i = 0; i < types.size(); ++i) {
    if (!co_await _go_on_async(run) || !(st = stage.get())) co_return;
    // `types` and `ways` have equal length and are read in parallel: entry i of both describes one
    // person.
    engine::Node2D* group = ways[i] == headcount::Way::CHIMNEY ? st->chimney : st->door;
    auto* person = group->add_child(std::make_unique<HeadcountCharacter>(types[i], _random));
    _latest_walk = _walk(person, st->house->get_global_position());
    pop();
    if (!co_await _wait_async(run, _spawn_interval)) co_return;
  }

  // Follows the last walk started; stopping it also ends this loop, and the test below then ends
  // the wave.
  while (_latest_walk && _latest_walk->is_running()) {
    co_await tree->process_frame;
    if (run != _run) co_return;
  }
  if (!co_await _go_on_async(run) || !(st = stage.get())) co_return;
  for (engine::Node2D* group : {st->door, st->chimney})
    for (int i = group->get_child_count() - 1; i >= 0; --i)
      move_keeping_place(static_cast<engine::Node2D*>(group->get_child(i)), st->house);
  free_children(st->exit);
  // Raised only by a completed wave: an easy game brings 3, then 4, then 5 people.
  ++_spawn_count;
  // Set before the signal, so a listener may answer from inside its handler.
  _sub_state = SubState::WAITING_RESPONSE;
  spawn_completed.emit();
}

void GHeadcount::_clear_people() {
  HeadcountStage* st = stage.get();
  if (!st) return;
  for (engine::Node2D* group : {st->door, st->chimney, st->house, st->exit}) {
    // Gone at once, so the next wave counts only its own people.
    while (group->get_child_count() > 0) {
      engine::Node* child = group->get_child(group->get_child_count() - 1);
      group->remove_child(child).reset();
    }
  }
}

void GHeadcount::_stop_latest_walk() {
  if (_latest_walk) _latest_walk->kill();
  _latest_walk.reset();
}

Dictionary GHeadcount::_get_default_record() {
  return headcount::default_record();
}

Dictionary GHeadcount::_get_reward(const Dictionary& data) {
  const headcount::Reward r =
      headcount::reward(data.get("score", 0).as_int(0), _difficulty->value, _coin_threshold);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

Task<> GHeadcount::_do_start_async(Dictionary data) {
  // Retires older waves before the people they handle are destroyed.
  ++_run;
  _clear_people();
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  _difficulty = difficulty ? difficulty : Difficulty::EASY;
  _spawn_count = headcount::first_spawn_count(_difficulty->value);
  set_score(0);
  set_highscore(record.get(_difficulty->name, 0).as_int(0));
  if (HeadcountStage* st = stage.get()) st->count_label->set_text("0");
  _start_wave();
  co_return;
}

// People stay on stage here; starting or reviving clears them.
Task<> GHeadcount::_do_stop_async(Dictionary data) {
  _stop_latest_walk();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t score = data.get("score", 0).as_int(0);
  // The highscore field keeps the old best until the next start.
  if (score > _highscore) {
    record[_difficulty->name] = score;
    _save_record();
  }
  co_return;
}

// Score and _spawn_count survive, but the house starts empty: a wave cut short comes again at the
// same size.
Task<> GHeadcount::_do_revive_async(Dictionary) {
  ++_run;
  _stop_latest_walk();
  _clear_people();
  if (HeadcountStage* st = stage.get()) st->count_label->set_text("0");
  _start_wave();
  co_return;
}

// Only retires the running wave; the score, people and wave size are reset in _do_start_async.
Task<> GHeadcount::_do_restart_async(Dictionary) {
  ++_run;
  co_return;
}

}  // namespace app
