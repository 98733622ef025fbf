#pragma once
// The Switch toy: the switch button turns the lamp on and off. Every switch-on adds one to the
// counter of all switch-ons, stores it in the record at once and may show a freebie beside the
// lamp; switching off collects it. The game is never started: it stays configuring while the
// page is open.
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/base_button.h"
#include "engine/util/random.h"
#include "game/g_switch/switch_counter.h"
#include "game/g_switch/switch_parts.h"
#include "game/game.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class GSwitch : public Game, public PaletteReceiver {
 public:
  // Toasts of a freebie the full wallet refuses (translation keys).
  static constexpr const char* TICKET_FULL_TOAST = ":SWITCH_TICKETS_FULL";
  static constexpr const char* COIN_FULL_TOAST = ":SWITCH_COINS_FULL";

  GSwitch();
  ~GSwitch() override;

  // --- exported ---
  std::vector<double> _probabilities = switch_toy::DEFAULT_PROBABILITIES;
  engine::Ref<engine::AudioStream> _on_sfx;
  engine::Ref<engine::AudioStream> _off_sfx;
  engine::Ref<engine::AudioStream> _reward_sfx;

  // --- components (scene data the page sets) ---
  engine::Weak<Switch> _switch;
  engine::Weak<SwitchLamp> _lamp;
  engine::Weak<engine::BaseButton> _switch_button;
  engine::Weak<FreebieIcon> _ticket_icon;
  engine::Weak<FreebieIcon> _coin_icon;
  engine::Weak<FreebieIcon> _card_icon;

  switch_toy::Counter score = {0};
  engine::Signal<const switch_toy::Counter&> score_updated;

  bool is_on() const { return _on; }
  // The switch button's press.
  void toggle();
  // Where the freebie draw comes from (the app's seeded stream for this game; a test's own).
  void set_random(engine::Random* random) { _random = random; }
  // The freebie showing now, NONE when none.
  switch_toy::Freebie shown_freebie() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _get_default_record() override;

 private:
  void _draw_freebie();
  // True when a freebie was showing.
  bool _collect();
  FreebieIcon* _icon_of(switch_toy::Freebie f) const;
  void _play(const engine::Ref<engine::AudioStream>& sound);

  bool _on = false;
  engine::Random* _random = nullptr;
  engine::Random _own_random;
};

}  // namespace app
