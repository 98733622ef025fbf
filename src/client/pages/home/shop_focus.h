#pragma once
// The wallet counters on a home tab lead to the shop: the pager that holds `tab` scrolls to its
// sibling "ShopTab". Nothing happens where the pager holds no shop (a tab shown on its own).
namespace engine {
class Node;
}

namespace app {

void focus_shop_tab(engine::Node* tab);

}  // namespace app
