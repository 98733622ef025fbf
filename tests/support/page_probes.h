#pragma once
// What a page test looks for after a press: the out-of-ticket offer a page added, and the text
// of the newest toast.
#include <string>

#include "client/components/out_of_ticket_overlay.h"
#include "engine/core/node.h"
#include "global/gui/toast.h"
#include "global/services/toast_manager.h"

namespace testsupport {

// The offer among the page's children that is not on its way out, or null.
inline app::OutOfTicketOverlay* find_out_of_ticket(engine::Node* page) {
  if (!page) return nullptr;
  for (const auto& c : page->children())
    if (auto* o = dynamic_cast<app::OutOfTicketOverlay*>(c.get()))
      if (!o->is_queued_for_deletion()) return o;
  return nullptr;
}

// The newest toast's text ("" when none was shown).
inline std::string last_toast(app::ToastManager* toasts) {
  std::string text;
  if (!toasts) return text;
  for (const auto& c : toasts->children())
    if (auto* t = dynamic_cast<app::Toast*>(c.get())) text = t->_label->get_text();
  return text;
}

}  // namespace testsupport
