#pragma once
// Every screen of the app is a page: a full-screen control that is the tree's current scene.
// Pages are named by the folders of their scenes below the pages root "client/pages": the page
// whose scene is "client/pages/home/g_2048/g_2048_page" has the path "/home/g_2048", and opening
// "/home/g_2048" builds that scene from the scene registry.
//
// A change of page runs behind the curtain (transition_scene): it slides in over 0.5 s, the new
// page is added and made current (its set-up runs under the curtain), then the old page is
// removed (its leave steps run after the new page is ready), the curtain slides out, and the
// old page and the curtain are freed. A navigation asked for while a change is still running
// is ignored.
//
// The phone's back key reaches a page one second after it entered the tree: on a page below
// the top it opens the parent page; on a top page ("/home", "/login") it shows
// ":BACK_QUIT_PROMPT", and quits when a toast is still on screen.
//
// Subclasses that override _enter_tree, _exit_tree or apply_palette call the base first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/ui/control.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Viewport;
}

namespace app {

class Page : public engine::Control, public PaletteReceiver {
 public:
  static constexpr const char* PAGES_ROOT = "client/pages";
  // The top pages' parent.
  static constexpr const char* ROOT_PATH = "/";

  // --- path rules ------------------------------------------------------------------------------
  // Leading "/" added, empty segments dropped: "home/" and "//home" give "/home"; "" gives "/".
  static std::string normalize_path(std::string_view path);
  // The page path of a page scene: "client/pages/home/g_2048/g_2048_page" gives "/home/g_2048".
  // "" (logged) for a scene outside the pages root.
  static std::string page_path_of(std::string_view scene_path);
  // The scene of a page path: "/home/g_2048" and "home/g_2048" give
  // "client/pages/home/g_2048/g_2048_page". "" for the root.
  static std::string scene_path_of(std::string_view page_path);
  // Everything before the last "/": "/home/g_2048" gives "/home", "/home" gives "/".
  static std::string parent_path_of(std::string_view page_path);

  // --- pages without a page to start from ----------------------------------------------------
  // Builds the page at `path` and makes it the current scene at once (the app's first page).
  static Page* open_first_page(engine::SceneTree& tree, const std::string& path);
  // Opens the page at `path` through the page transition; false (logged) when the path names
  // no page scene, and false (logged at info level) while another change of page is running.
  static bool change_page(engine::SceneTree& tree, const std::string& path,
                          const std::string& transition_scene);
  // A change of page is running in this tree.
  static bool is_transitioning(const engine::SceneTree* tree);

  // `scene_path` is the page class's PATH; the page's path is computed from it.
  Page(std::string name, std::string scene_path);
  ~Page() override;

  // --- exported --------------------------------------------------------------------------------
  // Resources: the scene of the curtain, a TransitionOverlay.
  std::string transition_scene;
  // Palettes: tinted with the palette's icon colour.
  std::vector<engine::CanvasItem*> _icons;

  // Computed when the page enters the tree: its folder below the pages root.
  std::string path;
  const std::string& get_scene_path() const { return _scene_path; }

  // --- navigation ------------------------------------------------------------------------------
  // "login", "/home", "/home/g_2048": the leading "/" may be left out.
  void navigate_absolute(const std::string& absolute);
  // This page's path joined with `relative` by "/" ("g_2048" from "/home").
  void navigate_relative(const std::string& relative);
  // The parent page; on a top page, the quit prompt or the quit.
  void navigate_back();
  // Whether the back key reaches this page now.
  bool is_back_connected() const;

  void apply_palette(const engine::Ref<Palette>& palette) override;

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  static engine::Task<> _transition_async(engine::SceneTree* tree, std::string path,
                                          std::string transition_scene);
  engine::Task<> _connect_back_async();
  void _disconnect_back();

  std::string _scene_path;
  engine::Weak<engine::Viewport> _back_viewport;
  uint64_t _back_connection = 0;
  engine::Task<> _back_wait;
};

}  // namespace app
