/*
 * Keeps the toy's state: on or off, the counter and the freebie on show. _ready loads the counter,
 * puts the parts in their off state and connects the button to toggle, which counts and draws a
 * freebie on one press and collects it on the next. No field remembers the freebie: the visible
 * icon is the state, so showing or hiding an icon elsewhere changes what is paid out. The parts
 * are held weakly and may be absent.
 */
#include "game/g_switch/g_switch.h"

#include "engine/core/log.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using switch_toy::Freebie;

GSwitch::GSwitch() {
  set_name("GSwitch");
}

GSwitch::~GSwitch() {
  cancel_tasks();
}

engine::Dictionary GSwitch::_get_default_record() {
  return engine::Dictionary{{"highscore", switch_toy::to_array({0})}};
}

void GSwitch::_ready() {
  Game::_ready();
  bool damaged = false;
  score = switch_toy::read(record.get("highscore"), &damaged);
  if (damaged)
    engine::log_error("g_switch record: a damaged counter, read as %s",
                      switch_toy::text(score).c_str());
  _on = false;
  // An icon left visible would count as a freebie on show and be paid out at the next switch-off.
  for (FreebieIcon* icon : {_ticket_icon.get(), _coin_icon.get(), _card_icon.get()})
    if (icon) icon->set_visible(false);
  if (Switch* s = _switch.get()) s->set_on(false);
  if (SwitchLamp* l = _lamp.get()) l->set_on(false);
  if (engine::BaseButton* b = _switch_button.get()) b->pressed.connect(this, [this] { toggle(); });
}

void GSwitch::toggle() {
  _on = !_on;
  if (Switch* s = _switch.get()) s->set_on(_on);
  if (SwitchLamp* l = _lamp.get()) l->set_on(_on);
  if (_on) {
    switch_toy::add_one(score);
    // Record and save come before the signal, so listeners run when the new count is already
    // stored.
    record["highscore"] = switch_toy::to_array(score);
    _save_record();
    score_updated.emit(score);
    _draw_freebie();
    _play(_on_sfx);
  } else {
    // The call does the paying out as well as choosing the sound.
    _play(_collect() ? _reward_sfx : _off_sfx);
  }
}

Freebie GSwitch::shown_freebie() const {
  for (Freebie f : {Freebie::TICKET, Freebie::COIN, Freebie::CARD})
    if (FreebieIcon* icon = _icon_of(f); icon && icon->is_visible()) return f;
  return Freebie::NONE;
}

FreebieIcon* GSwitch::_icon_of(Freebie f) const {
  switch (f) {
    case Freebie::TICKET:
      return _ticket_icon.get();
    case Freebie::COIN:
      return _coin_icon.get();
    case Freebie::CARD:
      return _card_icon.get();
    case Freebie::NONE:
      break;
  }
  return nullptr;
}

void GSwitch::_draw_freebie() {
  // A source given through set_random is a plain pointer that is not owned here, so it must
  // outlive its use.
  engine::Random& random = _random ? *_random : _own_random;
  // A draw of NONE has no icon, so _icon_of gives null and nothing appears.
  if (FreebieIcon* icon = _icon_of(switch_toy::draw(_probabilities, random.unit())))
    icon->set_visible(true);
}

bool GSwitch::_collect() {
  const Freebie shown = shown_freebie();
  if (shown == Freebie::NONE) return false;
  AcquirableManager* store = nullptr;
  const char* refused = nullptr;
  if (shown == Freebie::TICKET) {
    store = TicketManager::instance();
    refused = TICKET_FULL_TOAST;
  } else if (shown == Freebie::COIN) {
    store = CoinManager::instance();
    refused = COIN_FULL_TOAST;
  } else {
    // Cards have no refusal text: refused stays null and a refused card brings no toast.
    store = TcgManager::instance();
  }
  // acquire(1) is the payout itself and must stay ahead of the refused test; the other way round,
  // a card would never be paid.
  if (store && !store->acquire(1) && refused)
    if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(refused);
  // The icon goes even when the store refused or is absent, and the result is still true, so the
  // reward sound plays.
  _icon_of(shown)->set_visible(false);
  return true;
}

void GSwitch::_play(const engine::Ref<engine::AudioStream>& sound) {
  if (!sound) return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play_audio(sound);
}

void GSwitch::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (FreebieIcon* t = _ticket_icon.get())
    for (auto* part : t->_parts) part->set_modulate(palette->color_1);
  if (FreebieIcon* c = _coin_icon.get())
    for (auto* part : c->_parts) part->set_modulate(palette->color_2);
  if (FreebieIcon* card = _card_icon.get()) {
    const engine::Color colours[] = {palette->color_1, palette->color_2, palette->color_3,
                                     palette->color_4};
    // The colours follow the order in which FreebieIcon adds the card's layers: Pink takes
    // color_1, Yellow color_2, Cyan color_3 and Blue color_4.
    for (size_t i = 0; i < card->_parts.size() && i < 4; ++i)
      card->_parts[i]->set_modulate(colours[i]);
  }
}

}  // namespace app
