/*
 * Climbs from the tab to its box and on to the pager, null-checking each step, then scrolls by the
 * shop's child index.
 */
#include "client/pages/home/shop_focus.h"

#include "global/gui/scroll_tab_container.h"

namespace app {

void focus_shop_tab(engine::Node* tab) {
  engine::Node* box = tab ? tab->get_parent() : nullptr;
  engine::Node* shop = box ? box->get_node_or_null("ShopTab") : nullptr;
  auto* pager = box ? dynamic_cast<ScrollTabContainer*>(box->get_parent()) : nullptr;
  if (!shop || !pager) return;
  pager->set_current_tab(shop->get_index());
}

}  // namespace app
