#pragma once
// One game of Coreball: the starting pins on the turning core, the queue below it, the shots of
// the fire button, pins sticking where they arrive and the collision that ends the game, then
// the record of the difficulty and the reward. Reaching the target does not end play. No revive.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/scene2d/node_2d.h"
#include "engine/ui/base_button.h"
#include "engine/util/tween.h"
#include "game/g_coreball/coreball_core.h"
#include "game/g_coreball/coreball_pin.h"
#include "game/g_coreball/coreball_rules.h"
#include "game/game.h"

namespace app {

class GCoreball : public Game {
 public:
  using PinState = CoreballPin::State;

  GCoreball();
  ~GCoreball() override;

  // --- components (scene data the page sets) ---
  engine::Weak<CoreballCore> _core;
  engine::Weak<engine::Node2D> _queue_container;  // its origin is the front slot
  engine::Weak<engine::BaseButton> _fire_button;

  // (pins attached, target)
  engine::Signal<int, int> pins_updated;

  int difficulty() const { return _difficulty; }
  int target() const { return _level.target; }
  int pins_attached() const { return _pins_attached; }
  double highscore = 0;
  const std::vector<CoreballPin*>& queued_pins() const { return _queued; }
  const std::vector<CoreballPin*>& flying_pins() const { return _flying; }
  const std::vector<CoreballPin*>& attached_pins() const { return _attached; }

  // Shoots the front pin while the game runs and the queue is not empty.
  void fire();

  void _ready() override;
  void _physics_process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _free_pins();
  void _enqueue_pin(int index);
  void _watch(CoreballPin* pin);
  void _on_pin_entered_core(CoreballPin* pin);
  void _on_pin_touched(CoreballPin* attached, engine::Area2D* other);
  void _attach_where_arrived(engine::Weak<CoreballPin> pin);
  void _collide();

  int _difficulty = 0;
  coreball::Level _level;
  int _pins_attached = 0;
  std::vector<CoreballPin*> _queued;
  std::vector<CoreballPin*> _flying;
  std::vector<CoreballPin*> _attached;
  engine::Ref<engine::Tween> _slide;
};

}  // namespace app
