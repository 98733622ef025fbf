// Every scene the app ships, by path. A page that is not built yet stands in as a placeholder
// under its own path, so navigation to it already works.
#include <memory>

#include "client/app_scenes.h"
#include "client/components/out_of_ticket_overlay.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/home/g_minesweeper/g_minesweeper_page.h"
#include "client/pages/home/home_page.h"
#include "client/pages/login/login_page.h"
#include "client/pages/placeholder_page.h"
#include "client/pages/templates/scene_transition_overlay.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"

namespace app {

namespace {
void placeholder(const char* scene_path) {
  SceneRegistry::register_scene(scene_path, [scene_path] {
    return std::unique_ptr<engine::Node>(new PlaceholderPage(scene_path));
  });
}
}  // namespace

void register_app_scenes() {
  SceneRegistry::register_class<SceneTransitionOverlay>();
  SceneRegistry::register_class<Toast>();
  SceneRegistry::register_class<LoginPage>();
  SceneRegistry::register_class<HomePage>();
  SceneRegistry::register_class<G2048Page>();
  SceneRegistry::register_class<GMinesweeperPage>();
  SceneRegistry::register_class<OutOfTicketOverlay>();
}

}  // namespace app
