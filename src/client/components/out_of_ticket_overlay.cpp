/*
 * Offers a rewarded video for tickets and holds the tree paused meanwhile. _enter_tree decides
 * between refusing and pausing, _ready writes the offer, and _exit_tree restores the pause state.
 * Confirming starts _acquire_async, which closes the overlay through the base's _confirm once
 * tickets were granted.
 */
#include "client/components/out_of_ticket_overlay.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/toast_manager.h"

namespace app {

OutOfTicketOverlay::OutOfTicketOverlay(std::string name)
    : ConfirmOverlay(std::move(name), Layers::OUT_OF_TICKET) {
  free_on_exit = true;
  set_title(":OUT_OF_TICKETS");
  _label = _content->add_new_child<engine::Label>("Label");
  _label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _label->set_autowrap(true);
  _label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _confirm_button->set_text(":WATCH_AD");
}

void OutOfTicketOverlay::_enter_tree() {
  ConfirmOverlay::_enter_tree();
  // First of all, so that leaving (however early) puts back what was there.
  _was_paused = get_tree()->is_paused();
  TicketManager* tickets = TicketManager::instance();
  if (!tickets || tickets->is_full() || tickets->available_ad_count <= 0 ||
      tickets->get_ad_cooldown() > 0) {
    // queue_free does not remove the node at once, so this flag makes _ready and _confirm do
    // nothing in the meantime.
    _refused = true;
    if (auto* toasts = ToastManager::instance()) toasts->make_toast(":INSUFFICIENT_TICKETS");
    queue_free();
    return;
  }
  get_tree()->set_paused(true);
}

void OutOfTicketOverlay::_ready() {
  ConfirmOverlay::_ready();
  if (_refused) return;
  const int64_t reward = TicketManager::instance() ? TicketManager::instance()->ad_reward : 0;
  _label->set_text(
      engine::format("%s x %d", engine::tr(":REFILL_TICKETS_REMINDER").c_str(), int(reward)));
}

void OutOfTicketOverlay::_exit_tree() {
  // Runs after a refusal too, where it puts back the unchanged state. A tree that was paused
  // before the overlay came stays paused.
  get_tree()->set_paused(_was_paused);
  ConfirmOverlay::_exit_tree();
}

void OutOfTicketOverlay::_confirm() {
  // _acquiring ignores further presses while a video is under way.
  if (_acquiring || _refused) return;
  _acquire_async().detach();
}

engine::Task<> OutOfTicketOverlay::_acquire_async() {
  TicketManager* tickets = TicketManager::instance();
  if (!tickets) co_return;
  _acquiring = true;
  const int granted = co_await tickets->acquire_ad_async();
  // Reset before the result is checked, or a failed video would block the next try.
  _acquiring = false;
  if (granted <= 0) co_return;  // stays open for another try or cancel
  if (auto* toasts = ToastManager::instance())
    toasts->make_toast(
        engine::format("%s: %d", engine::tr(":REMAINING_TICKETS").c_str(), int(tickets->count)));
  // Calls the base directly, as this class's own _confirm would start another video.
  ConfirmOverlay::_confirm();
}

}  // namespace app
