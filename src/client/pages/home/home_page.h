#pragma once
// The home page, a top page. Until its pager and other tabs exist it shows the games tab, with
// the wallet counters at its top, over the painted background. It starts the music when it is
// not playing.
#include "client/pages/home/games_tab.h"
#include "client/pages/templates/page.h"

namespace app {

class HomePage : public Page {
 public:
  static constexpr const char* PATH = "client/pages/home/home_page";

  HomePage();

  GamesTab* _games_tab = nullptr;

  void _ready() override;
};

}  // namespace app
