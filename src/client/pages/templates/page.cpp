/*
 * Turns page paths into registry scenes and swaps a tree's current scene for another page.
 * navigate_absolute, navigate_relative and navigate_back end in change_page, which checks the
 * target and then spawns _transition_async on the tree's task scope. That coroutine enters its
 * tree in a shared list for as long as it runs, and the list is what turns a second request away.
 * Apart from this, a page starts a wait for the back key when it enters the tree and drops both
 * wait and connection when it leaves.
 */
#include "client/pages/templates/page.h"

#include <algorithm>
#include <memory>

#include "client/pages/templates/scene_transition_overlay.h"
#include "engine/core/log.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/transition_overlay.h"
#include "global/scene_registry.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {

// Trees with a change of page running.
std::vector<const engine::SceneTree*>& busy_trees() {
  static std::vector<const engine::SceneTree*> trees;
  return trees;
}

constexpr double kBackKeyDelay = 1.0;

}  // namespace

// --- path rules --------------------------------------------------------------------------------

std::string Page::normalize_path(std::string_view path) {
  std::string out;
  size_t i = 0;
  // "home//g_2048/" gives "/home", then both slashes are skipped and "/g_2048" is added; after the
  // last slash i and end are both 13, so no empty segment follows.
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    if (end > i) {
      out += '/';
      out.append(path.substr(i, end - i));
    }
    i = end;
  }
  return out.empty() ? std::string(ROOT_PATH) : out;
}

std::string Page::page_path_of(std::string_view scene_path) {
  const std::string_view root = PAGES_ROOT;
  const size_t slash = scene_path.rfind('/');
  // "client/pages" itself fails because its last slash, at 6, lies inside the 12 characters of the
  // root; "client/pages_old/x" fails because the character after the root is not a slash.
  if (!scene_path.starts_with(root) || slash == std::string_view::npos || slash < root.size() ||
      (scene_path.size() > root.size() && scene_path[root.size()] != '/')) {
    engine::log_error("Page scene %s is not below %s", std::string(scene_path), PAGES_ROOT);
    return {};
  }
  return normalize_path(scene_path.substr(root.size(), slash - root.size()));
}

std::string Page::scene_path_of(std::string_view page_path) {
  const std::string p = normalize_path(page_path);
  if (p == ROOT_PATH) return {};
  return std::string(PAGES_ROOT) + p + "/" + p.substr(p.rfind('/') + 1) + "_page";
}

std::string Page::parent_path_of(std::string_view page_path) {
  const std::string p = normalize_path(page_path);
  // A normalized path starts with "/", so rfind finds one; slash 0 means a top page or the root,
  // and the root is thus its own parent.
  const size_t slash = p.rfind('/');
  return slash == 0 ? std::string(ROOT_PATH) : p.substr(0, slash);
}

// --- pages and transitions ---------------------------------------------------------------------

Page* Page::open_first_page(engine::SceneTree& tree, const std::string& path) {
  auto page = SceneRegistry::instantiate_as<Page>(scene_path_of(path));
  if (!page) {
    engine::log_error("Failed to open the first page %s", path);
    return nullptr;
  }
  return static_cast<Page*>(tree.add_scene(std::move(page)));
}

bool Page::is_transitioning(const engine::SceneTree* tree) {
  const auto& trees = busy_trees();
  return std::find(trees.begin(), trees.end(), tree) != trees.end();
}

// True means that the change was accepted, not that the new page is current yet.
bool Page::change_page(engine::SceneTree& tree, const std::string& path,
                       const std::string& transition_scene) {
  const std::string target = normalize_path(path);
  if (is_transitioning(&tree)) {
    engine::log_info("Navigation to %s ignored: a change of page is still running", target);
    return false;
  }
  const std::string scene = scene_path_of(target);
  // Checked before the curtain is made, so an unknown path leaves the current page untouched.
  if (scene.empty() || !SceneRegistry::has_scene(scene)) {
    engine::log_error("Failed to open page %s: no page scene %s", target, scene);
    return false;
  }
  engine::spawn(tree.task_scope(), &Page::_transition_async, &tree, target, transition_scene)
      .detach();
  return true;
}

// Static and with its strings taken by value, because the page that asked for the change is freed
// near the end; nothing here may reach for that page's members.
engine::Task<> Page::_transition_async(engine::SceneTree* tree, std::string path,
                                       std::string transition_scene) {
  busy_trees().push_back(tree);
  // Runs on every way out of the coroutine; an entry left behind would block all later navigation
  // in this tree.
  engine::ScopeGuard done([tree] { std::erase(busy_trees(), tree); });

  // The curtain joins the root at the end of this frame and is in place a frame later.
  engine::Weak<TransitionOverlay> curtain;
  if (!transition_scene.empty()) {
    if (auto made = SceneRegistry::instantiate_as<TransitionOverlay>(transition_scene)) {
      // Ownership goes to the root, so only a weak reference is kept and it is tested again after
      // each wait.
      curtain = made.get();
      // A lambda holding a unique_ptr cannot be copied; the shared holder can, and it frees the
      // curtain if the deferred call does not run.
      auto holder = std::make_shared<std::unique_ptr<engine::Node>>(std::move(made));
      engine::Node* root = tree->get_root();
      tree->call_deferred([root, holder] {
        if (*holder) root->add_child(std::move(*holder));
      });
      do {
        co_await tree->process_frame;
      } while (curtain && !curtain->is_inside_tree());
      if (curtain) co_await curtain->transit_in_async();
    }
  }

  std::unique_ptr<engine::Node> page = SceneRegistry::instantiate(scene_path_of(path));
  if (page) {
    // The new page is still owned here during this wait, and the current scene is read only after
    // it.
    co_await tree->create_timer(0);
    // The new page is set up before the old one leaves.
    engine::Node* old = tree->get_current_scene();
    engine::Node* added = tree->get_root()->add_child(std::move(page));
    tree->set_current_scene(added);
    // remove_child hands over ownership: the old page is out of the tree but stays alive until the
    // curtain has slid out.
    std::unique_ptr<engine::Node> old_page;
    if (old && old != added && old->get_parent()) old_page = old->get_parent()->remove_child(old);

    if (curtain) co_await curtain->transit_out_async();
    old_page.reset();
  } else {
    engine::log_error("Failed to open page %s", path);
    // The old page stays current, and the curtain must still go or it would keep covering it.
    if (curtain) co_await curtain->transit_out_async();
  }
  if (curtain) curtain->queue_free();
}

// --- Page --------------------------------------------------------------------------------------

Page::Page(std::string name, std::string scene_path)
    : Control(std::move(name)),
      transition_scene(SceneTransitionOverlay::PATH),
      _scene_path(std::move(scene_path)) {
  // Pages answer while the game under them is paused.
  set_process_mode(engine::ProcessMode::kAlways);
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
}

Page::~Page() {
  _disconnect_back();
}

void Page::_enter_tree() {
  path = page_path_of(_scene_path);
  _back_wait = _connect_back_async();
}

void Page::_exit_tree() {
  // Cancelled before disconnecting, so that the wait cannot connect the key after the page has
  // left.
  _back_wait.cancel();
  _disconnect_back();
}

engine::Task<> Page::_connect_back_async() {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  // For the first second of a page the back key does nothing.
  co_await tree->create_timer(kBackKeyDelay);
  engine::Viewport* vp = engine::Viewport::of(tree);
  // Things may have changed during the wait: the page may have left the tree, or the key may be
  // connected already.
  if (!vp || !is_inside_tree() || is_back_connected()) co_return;
  _back_viewport = vp;
  _back_connection = vp->go_back_requested.connect(this, [this] { navigate_back(); });
}

void Page::_disconnect_back() {
  if (engine::Viewport* vp = _back_viewport.get())
    vp->go_back_requested.disconnect(_back_connection);
  _back_viewport.reset();
  _back_connection = 0;
}

bool Page::is_back_connected() const {
  engine::Viewport* vp = _back_viewport.get();
  return vp && vp->go_back_requested.is_connected(_back_connection);
}

void Page::navigate_absolute(const std::string& absolute) {
  engine::SceneTree* tree = get_tree();
  if (!tree) {
    engine::log_error("Page %s cannot navigate to %s outside the tree", path, absolute);
    return;
  }
  change_page(*tree, absolute, transition_scene);
}

void Page::navigate_relative(const std::string& relative) {
  // Doubled slashes are dropped later by normalize_path, but ".." is kept as an ordinary segment.
  navigate_absolute(path + "/" + relative);
}

void Page::navigate_back() {
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  const std::string parent = parent_path_of(path);
  if (parent == ROOT_PATH) {
    ToastManager* toasts = ToastManager::instance();
    if (toasts && toasts->is_displaying_toast()) {
      tree->quit();
    } else if (toasts) {
      toasts->make_toast(":BACK_QUIT_PROMPT");
    } else {
      engine::log_error("Page %s: no ToastManager for the quit prompt", path);
    }
    return;
  }
  // A refused change keeps the key connected, so the user can press it again.
  if (change_page(*tree, parent, transition_scene)) _disconnect_back();
}

void Page::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (engine::CanvasItem* icon : _icons)
    if (icon) icon->set_self_modulate(palette->icon_color);
}

}  // namespace app
