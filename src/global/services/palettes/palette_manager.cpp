#include "global/services/palettes/palette_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"
#include "engine/io/user_file.h"
#include "engine/os/os.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

using engine::Color;
using engine::Error;
using engine::Node;
using engine::Ref;

namespace {

constexpr const char* kFeatureSection = "feature";
constexpr const char* kEditorKey = "editor";
constexpr const char* kPaletteSection = "palette";
constexpr const char* kExtension = ".json";

// The n of "<prefix><n>.json"; -1 for any other name.
long file_number(const std::string& file, const std::string& prefix) {
  const std::string ext = kExtension;
  if (file.size() <= prefix.size() + ext.size()) return -1;
  if (file.compare(0, prefix.size(), prefix) != 0) return -1;
  if (file.compare(file.size() - ext.size(), ext.size(), ext) != 0) return -1;
  const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - ext.size());
  if (digits.empty() || digits.size() > 9) return -1;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return std::stol(digits);
}

}  // namespace

void PaletteManager::_enter_tree() {
  const bool first = !_started;
  if (first) _start();
  get_tree()->node_added.connect(this, &PaletteManager::_on_node_added);
  get_tree()->node_removed.connect(this, &PaletteManager::_on_tree_reshaped);
  get_tree()->child_order_changed.connect(this, &PaletteManager::_on_tree_reshaped);
  get_tree()->leaving_foreground.connect(this, &PaletteManager::store_edits_now);
  _receivers_stale = true;
  if (first) apply_palette(_current_palette);
}

void PaletteManager::_exit_tree() {
  get_tree()->node_added.disconnect(this, &PaletteManager::_on_node_added);
  get_tree()->node_removed.disconnect(this, &PaletteManager::_on_tree_reshaped);
  get_tree()->child_order_changed.disconnect(this, &PaletteManager::_on_tree_reshaped);
  _receivers.clear();
  _receivers_stale = true;
  get_tree()->leaving_foreground.disconnect(this, &PaletteManager::store_edits_now);
  // The last colour edit lands with what else the app queues before it ends.
  const bool pending = _edit_store_pending;
  _end_edit_store_interval();
  if (pending) _queue_edited_palette();
}

// --- start ----------------------------------------------------------------------------------

void PaletteManager::_start() {
  _started = true;
  _take_theme_targets();
  Error err = engine::make_dir_recursive(USER_DIR);
  if (err != Error::kOk)
    engine::log_error("Failed to create palette folder %s: %s", USER_DIR,
                      engine::error_string(err));
  _load_kind(BUILTIN_DIR, OFFICIAL_PREFIX, Kind::kOfficial);
  _load_kind(BUILTIN_DIR, COMMUNITY_PREFIX, Kind::kCommunity);
  _load_kind(USER_DIR, CUSTOM_PREFIX, Kind::kCustom);
  if (_palettes.empty()) engine::log_error("No palettes found in %s", BUILTIN_DIR);
  _load_unlocks();
  _load_current_palette();
}

void PaletteManager::_load_kind(const char* dir, const char* prefix, Kind kind) {
  struct Entry {
    long number;
    std::string file;
  };
  std::vector<Entry> entries;
  for (const std::string& file : engine::list_files(dir)) {
    long n = file_number(file, prefix);
    if (n >= 0) entries.push_back({n, file});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.number < b.number; });
  for (const Entry& e : entries) {
    const std::string path = engine::path_join(dir, e.file);
    auto loaded = std::dynamic_pointer_cast<Palette>(engine::ResourceLoader::load(path));
    if (!loaded) {
      engine::log_error("Failed to load palette %s", path);
      continue;
    }
    // Shipped files are cached by the loader; the list keeps its own copy so that its flags
    // belong to this service alone.
    Ref<Palette> p = loaded->duplicate();
    // The file decides the kind and the number, whatever its fields say: the number names the
    // file that a removal deletes.
    p->official = kind == Kind::kOfficial;
    p->community = kind == Kind::kCommunity;
    p->index = int(e.number);
    p->unlocked = kind != Kind::kCommunity;
    _put(p);
  }
}

void PaletteManager::_put(const Ref<Palette>& palette) {
  for (auto& p : _palettes)
    if (p->name == palette->name) {
      p = palette;
      return;
    }
  _palettes.push_back(palette);
}

Ref<Palette> PaletteManager::find_palette(const std::string& name) const {
  for (const auto& p : _palettes)
    if (p->name == name) return p;
  return nullptr;
}

// --- unlocks ----------------------------------------------------------------------------------

void PaletteManager::_load_unlocks() {
  _unlocks.clear();
  _editor_unlocked = false;
  _unlocks_writable = true;
  _unlocks_encrypted = !engine::OS::get().is_debug_build();
  _unlocks_password = _unlocks_encrypted ? engine::AppConfig::application_key() : std::string();
  if (_unlocks_encrypted && _unlocks_password.empty()) {
    // A release build must never fall back to a key of its own: the file stays as it is.
    _unlocks_writable = false;
    engine::log_error("Failed to load palette unlocked config: %s",
                      "no application key is configured");
    return;
  }

  engine::ConfigFile cfg;
  const engine::UserFileState state = engine::load_user_config(
      cfg, FEATURES_PATH, "Failed to load palette unlocked config", _unlocks_password);
  if (state == engine::UserFileState::kMissing) {
    _unlocks.set_value(kFeatureSection, kEditorKey, false);
    _store_unlocks();
    return;
  }
  if (state != engine::UserFileState::kLoaded) {
    // Kept aside, or (when it cannot be moved) never written over: it may hold bought palettes.
    _unlocks_writable = engine::user_file_writable(state);
    return;
  }

  _unlocks = cfg;
  _editor_unlocked = _unlocks.get_value(kFeatureSection, kEditorKey, false).as_bool();
  for (const std::string& name : cfg.get_section_keys(kPaletteSection)) {
    Ref<Palette> p = find_palette(name);
    if (!p) {
      _unlocks.erase_section_key(kPaletteSection, name);
      continue;
    }
    // Official and custom palettes are always unlocked; only a community palette is bought.
    if (p->community) p->unlocked = cfg.get_value(kPaletteSection, name, false).as_bool();
  }
}

bool PaletteManager::_store_unlocks() {
  if (!_unlocks_writable) {
    engine::log_error("Palette unlocks are not saved to %s", FEATURES_PATH);
    return false;
  }
  Error err = _unlocks_encrypted ? _unlocks.save_encrypted_pass(FEATURES_PATH, _unlocks_password)
                                 : _unlocks.save(FEATURES_PATH);
  if (err != Error::kOk) {
    engine::log_error("Failed to save palette unlocked config at %s: %s", FEATURES_PATH,
                      engine::error_string(err));
    return false;
  }
  return true;
}

void PaletteManager::unlock_feature(Feature feature, const engine::Variant& data) {
  switch (feature) {
    case Feature::EDITOR:
      _editor_unlocked = true;
      _unlocks.set_value(kFeatureSection, kEditorKey, true);
      _store_unlocks();
      updated.emit();
      return;
    case Feature::PALETTE: {
      const std::string name = data.is_string() ? data.as_string_ref() : std::string();
      if (name.empty()) {
        engine::log_error("Invalid palette name: %s", data.to_string());
        return;
      }
      Ref<Palette> p = find_palette(name);
      if (!p) {
        engine::log_error("Invalid palette name: %s", name);
        return;
      }
      if (p->unlocked) return;
      p->unlocked = true;
      _unlocks.set_value(kPaletteSection, name, true);
      _store_unlocks();
      updated.emit();
      return;
    }
  }
  engine::log_error("Unknown palette feature: %d", int(feature));
}

// --- current palette ---------------------------------------------------------------------------

void PaletteManager::_load_current_palette() {
  const char* what = "Failed to load current palette";
  engine::Dictionary data;
  engine::UserFileState state = engine::load_user_json_object(CURRENT_PALETTE_PATH, what, data);
  if (state == engine::UserFileState::kLoaded) {
    const engine::Variant* type = data.find("type");
    if (type && type->is_string() && type->as_string_ref() == Palette::TYPE) {
      _current_palette = Palette::from_data(data, CURRENT_PALETTE_PATH)->clone();
      return;
    }
    state = engine::set_aside_user_file(CURRENT_PALETTE_PATH, what,
                                        engine::format("%s: not a palette", CURRENT_PALETTE_PATH));
  }
  _current_palette = _palettes.empty() ? engine::make_ref<Palette>() : _palettes.front()->clone();
  _store_current_palette();
}

void PaletteManager::_store_edited_palette() {
  // A drag sends an edit per frame: one write starts an interval in which edits only mark the
  // file stale; its end writes the newest colours (and starts another interval).
  if (_edit_store_timer) {
    _edit_store_pending = true;
    return;
  }
  _queue_edited_palette();
  if (!is_inside_tree()) return;
  _edit_store_timer = get_tree()->create_timer(kEditStoreInterval);
  _edit_store_connection = _edit_store_timer->timeout.connect(this, [this] {
    const bool pending = _edit_store_pending;
    _end_edit_store_interval();
    if (pending) _store_edited_palette();
  });
}

void PaletteManager::store_edits_now() {
  if (_edit_store_pending) _queue_edited_palette();
}

void PaletteManager::_queue_edited_palette() {
  _edit_store_pending = false;
  Error err = engine::ResourceLoader::save_async(_current_palette, CURRENT_PALETTE_PATH);
  if (err != Error::kOk)
    engine::log_error("Failed to save current palette at %s: %s", CURRENT_PALETTE_PATH,
                      engine::error_string(err));
}

void PaletteManager::_end_edit_store_interval() {
  if (_edit_store_timer && _edit_store_connection)
    _edit_store_timer->timeout.disconnect(_edit_store_connection);
  _edit_store_timer = nullptr;
  _edit_store_connection = 0;
  _edit_store_pending = false;
}

bool PaletteManager::_store_current_palette() {
  // A synchronous write replaces any queued one: no older edit may land after it.
  _edit_store_pending = false;
  Error err = engine::ResourceLoader::save(_current_palette, CURRENT_PALETTE_PATH);
  if (err != Error::kOk) {
    engine::log_error("Failed to save current palette at %s: %s", CURRENT_PALETTE_PATH,
                      engine::error_string(err));
    return false;
  }
  return true;
}

// --- applying -----------------------------------------------------------------------------------

void PaletteManager::apply_palette(const Ref<Palette>& palette) {
  if (!palette) {
    engine::log_error("apply_palette: no palette given");
    return;
  }
  const Ref<Palette> source = palette;  // may be the current palette itself
  apply_palette_to_theme(*source);
  _current_palette = source->clone();
  _store_current_palette();
  _broadcast(_current_palette);
}

void PaletteManager::try_out_palette(const Ref<Palette>& palette) {
  if (!palette) {
    engine::log_error("try_out_palette: no palette given");
    return;
  }
  _temp_palette = palette;
  apply_palette_to_theme(*palette);
  _broadcast(palette);
}

void PaletteManager::restore_palette() {
  apply_palette(_current_palette);
  _temp_palette = nullptr;
}

void PaletteManager::set_color(int color_index, const Color& color) {
  if (!_current_palette || !_current_palette->set_color(color_index, color)) {
    engine::log_error("Invalid palette colour index: %d", color_index);
    return;
  }
  _store_edited_palette();
  recolor_theme(color_index, color);
  _broadcast(_current_palette);
}

// --- the list
// -------------------------------------------------------------------------------------

std::string PaletteManager::_custom_path(int index) {
  return engine::path_join(USER_DIR, CUSTOM_PREFIX + std::to_string(index) + kExtension);
}

int PaletteManager::_next_custom_index() const {
  int n = 1;
  if (!_palettes.empty()) {
    const Palette& last = *_palettes.back();
    if (!last.official && !last.community) n = last.index + 1;
  }
  // A file left behind (a failed removal, a hand-made file) is never overwritten.
  while (engine::file_exists(_custom_path(n))) ++n;
  return n;
}

std::string PaletteManager::add_palette(const Ref<Palette>& palette) {
  if (!palette || palette->name.empty()) return ":PALETTE_NAME_EMPTY";
  if (find_palette(palette->name)) return engine::tr(":PALETTE_EXISTS") + ": " + palette->name;
  Ref<Palette> p = palette->clone();
  p->unlocked = true;
  p->index = _next_custom_index();
  _palettes.push_back(p);
  const std::string path = _custom_path(p->index);
  Error err = engine::ResourceLoader::save(p, path);
  if (err != Error::kOk)
    engine::log_error("Failed to save palette at %s: %s", path, engine::error_string(err));
  updated.emit();
  return "";
}

void PaletteManager::remove_palette(const Ref<Palette>& palette) {
  if (!palette) {
    engine::log_error("remove_palette: no palette given");
    return;
  }
  auto it = std::find(_palettes.begin(), _palettes.end(), palette);
  if (it == _palettes.end())
    it = std::find_if(_palettes.begin(), _palettes.end(),
                      [&](const Ref<Palette>& p) { return p->name == palette->name; });
  const bool builtin = palette->official || palette->community ||
                       (it != _palettes.end() && ((*it)->official || (*it)->community));
  if (builtin) {
    engine::log_error("Builtin palettes cannot be removed");
    return;
  }
  if (it == _palettes.end()) {
    engine::log_error("Palette %s is not in the list", palette->name);
    return;
  }
  const std::string path = _custom_path((*it)->index);
  _palettes.erase(it);
  Error err = engine::remove_path(path);
  if (err != Error::kOk)
    engine::log_error("Failed to remove palette at %s: %s", path, engine::error_string(err));
  updated.emit();
}

// --- broadcast
// ------------------------------------------------------------------------------------

void PaletteManager::_on_node_added(Node* node) {
  if (node == this) return;
  auto* receiver = dynamic_cast<PaletteReceiver*>(node);
  if (!receiver) return;
  _receivers_stale = true;
  if (_broadcasts_running > 0) _joined.push_back({engine::Weak<Node>(node), receiver});
  Ref<Palette> palette = get_palette_in_force();
  if (!palette) return;
  // Painted again once ready, with the palette taken now. Ready runs once per node, so a node
  // that joins again later is not given a connection that would never fire.
  if (!node->is_node_ready())
    node->ready.connect(
        node, [receiver, palette] { receiver->apply_palette(palette); }, engine::kConnectOneShot);
  receiver->apply_palette(palette);
}

void PaletteManager::_on_tree_reshaped(Node* node) {
  // A node that leaves or moves may hold receivers; one that moves changes their order.
  if (!_receivers_stale && node != this &&
      (node->get_child_count() > 0 || dynamic_cast<PaletteReceiver*>(node)))
    _receivers_stale = true;
}

void PaletteManager::_collect_receivers(Node* node) {
  if (auto* receiver = dynamic_cast<PaletteReceiver*>(node))
    _receivers.push_back({engine::Weak<Node>(node), receiver});
  for (int i = 0; i < node->get_child_count(); ++i) _collect_receivers(node->get_child(i));
}

bool PaletteManager::_paint_receiver(Receiver r, const Ref<Palette>& palette, uint64_t generation) {
  Node* node = r.node.get();
  if (node && node->is_inside_tree()) r.receiver->apply_palette(palette);
  return generation == _broadcast_generation;
}

void PaletteManager::_broadcast(Ref<Palette> palette) {
  const uint64_t generation = ++_broadcast_generation;
  if (is_inside_tree()) {
    if (_receivers_stale) {
      _receivers.clear();
      _collect_receivers(get_tree()->get_root());
      _receivers_stale = false;
    }
    // Receivers may free nodes, add some or broadcast again while painted: the list is gone
    // through as it was, each one checked to be still in the tree, those that join meanwhile
    // painted after it, and a newer broadcast ends this one (it has painted them all).
    ++_broadcasts_running;
    _joined.clear();
    _painting.assign(_receivers.begin(), _receivers.end());
    bool current = true;
    for (size_t i = 0; current && i < _painting.size(); ++i)
      current = _paint_receiver(_painting[i], palette, generation);
    for (size_t i = 0; current && i < _joined.size(); ++i)
      current = _paint_receiver(_joined[i], palette, generation);
    if (current) _joined.clear();
    --_broadcasts_running;
  }
  // A receiver that changed the palette again has already broadcast the newer one.
  if (generation != _broadcast_generation) return;
  palette_applied.emit(palette);
}

void PaletteManager::apply_palette_recursive(Node* node, const Ref<Palette>& palette) {
  if (!node || !palette) return;
  Ref<Palette> p = palette;
  _paint(node, p, _broadcast_generation);
}

void PaletteManager::_paint(Node* node, const Ref<Palette>& palette, uint64_t generation) {
  _paint(node, engine::Weak<Node>(node), palette, generation);
}

void PaletteManager::_paint(Node* node, const engine::Weak<Node>& alive,
                            const Ref<Palette>& palette, uint64_t generation) {
  // Receivers may free nodes or palettes change while painting: each step checks that its node
  // still exists and that no newer broadcast has started.
  if (auto* receiver = dynamic_cast<PaletteReceiver*>(node)) {
    receiver->apply_palette(palette);
    if (!alive || generation != _broadcast_generation) return;
  }
  for (int i = 0; i < node->get_child_count();) {
    Node* child = node->get_child(i);
    // Most nodes are leaves that take no palette: nothing runs for them, nothing can move.
    if (child->get_child_count() == 0 && !dynamic_cast<PaletteReceiver*>(child)) {
      ++i;
      continue;
    }
    const engine::Weak<Node> child_alive(child);
    _paint(child, child_alive, palette, generation);
    if (!alive || generation != _broadcast_generation) return;
    // Siblings may have moved: go on after the child, or at its place when it has left.
    if (child_alive && child->get_parent() == node)
      i = node->get_child(i) == child ? i + 1 : child->get_index() + 1;
  }
}

}  // namespace app
