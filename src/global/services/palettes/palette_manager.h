#pragma once
// The palette service: the list of palettes (shipped official and community ones, then the user's
// own), the palette in force, the try-out of a locked palette, the unlocks (the palette editor and
// each bought palette) and the recolouring of the whole interface. Every node that implements
// PaletteReceiver is painted when it joins the tree, again when it is ready, and after every
// apply, try-out or colour edit.
//
// Files: the shipped palettes in res://global/services/palettes (official_palette_N.json,
// community_palette_N.json); in user://palettes the custom palettes (custom_palette_N.json), the
// current palette (current_palette.json) and the unlocks (features.cfg, password-encrypted with
// the app configuration's application key outside debug builds).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/io/config_file.h"
#include "global/autoload.h"
#include "global/services/palettes/palette.h"

namespace engine {
class SceneTreeTimer;
class Theme;
class LabelSettings;
}  // namespace engine

namespace app {

class PaletteReceiver;

class PaletteManager : public engine::Node, public Autoload<PaletteManager> {
 public:
  static constexpr const char* BUILTIN_DIR = "res://global/services/palettes";
  static constexpr const char* USER_DIR = "user://palettes";
  static constexpr const char* CURRENT_PALETTE_PATH = "user://palettes/current_palette.json";
  static constexpr const char* FEATURES_PATH = "user://palettes/features.cfg";
  static constexpr const char* OFFICIAL_PREFIX = "official_palette_";
  static constexpr const char* COMMUNITY_PREFIX = "community_palette_";
  static constexpr const char* CUSTOM_PREFIX = "custom_palette_";

  enum class Feature { EDITOR = 0, PALETTE = 1 };

  PaletteManager();
  ~PaletteManager() override;

  // --- tuning ----------------------------------------------------------------------------------
  int editor_price = 2000;
  int save_palette_price = 100;
  float pressed_modulate = 0.2f;
  float placeholder_modulate = 0.2f;
  float disabled_modulate = 0.5f;
  // Read when the service first joins the tree. The shared interface theme, recoloured in place
  // (the default theme when left unset), and the shared label styles whose font colour follows
  // the text colour (the theme's own when left empty).
  engine::Ref<engine::Theme> theme;
  std::vector<engine::Ref<engine::LabelSettings>> label_settings;

  // --- state -----------------------------------------------------------------------------------
  // The applied palette: a copy (name and colours) kept apart from the list. Never null once the
  // service has started.
  const engine::Ref<Palette>& get_current_palette() const { return _current_palette; }
  // The palette being tried out, or null.
  const engine::Ref<Palette>& get_temp_palette() const { return _temp_palette; }
  // The tried-out palette during a try-out, else the current palette.
  const engine::Ref<Palette>& get_palette_in_force() const {
    return _temp_palette ? _temp_palette : _current_palette;
  }
  bool is_editor_unlocked() const { return _editor_unlocked; }
  // Every palette in list order: official, community and custom ones by number, then those added
  // during the run.
  const std::vector<engine::Ref<Palette>>& get_palettes() const { return _palettes; }
  // Null when no palette has that name.
  engine::Ref<Palette> find_palette(const std::string& name) const;

  // --- operations ------------------------------------------------------------------------------
  // Recolours the theme, makes a copy of the palette the current one, stores it and broadcasts it.
  void apply_palette(const engine::Ref<Palette>& palette);
  // Makes the palette the tried-out one and broadcasts it; the current palette is untouched.
  void try_out_palette(const engine::Ref<Palette>& palette);
  // Applies the current palette again and ends any try-out.
  void restore_palette();

  // Colour edits of the current palette: stored, recoloured for that colour alone, broadcast.
  void set_color_1(const engine::Color& color) { set_color(Palette::COLOR_1, color); }
  void set_color_2(const engine::Color& color) { set_color(Palette::COLOR_2, color); }
  void set_color_3(const engine::Color& color) { set_color(Palette::COLOR_3, color); }
  void set_color_4(const engine::Color& color) { set_color(Palette::COLOR_4, color); }
  void set_text_color(const engine::Color& color) { set_color(Palette::TEXT_COLOR, color); }
  void set_icon_color(const engine::Color& color) { set_color(Palette::ICON_COLOR, color); }
  void set_background_color(const engine::Color& color) {
    set_color(Palette::BACKGROUND_COLOR, color);
  }
  void set_color(int color_index, const engine::Color& color);
  // Edits during a drag are stored once per short interval: the end of a drag stores the last
  // one now.
  void store_edits_now();

  // "" on success; else the text to show: ":PALETTE_NAME_EMPTY", or the translated
  // ":PALETTE_EXISTS" followed by ": " and the name. On success an unlocked copy is numbered,
  // appended and stored as a custom palette.
  std::string add_palette(const engine::Ref<Palette>& palette);
  // Removes a custom palette and its file; built-in palettes are refused (logged).
  void remove_palette(const engine::Ref<Palette>& palette);
  // EDITOR: the editor is bought. PALETTE: `data` holds the bought palette's name.
  void unlock_feature(Feature feature, const engine::Variant& data = {});

  // Paints the node and each of its descendants that implement PaletteReceiver.
  void apply_palette_recursive(engine::Node* node, const engine::Ref<Palette>& palette);

  // Recolours the shared interface theme and the screen's clear colour with every colour.
  void apply_palette_to_theme(const Palette& palette);
  // Recolours what one colour drives: colour 3 the fills of buttons, the hovered menu item, the
  // filled part of sliders and the selected tab; colour 4 the button border, text-field fill,
  // menu panel, slider track and unselected tab; the text colour the font and icon colours of
  // labels and link buttons and the shared label styles; the icon colour those of buttons, text
  // fields, menus and tabs; the background colour the screen's clear colour. Colours 1 and 2
  // reach widgets only through apply_palette.
  void recolor_theme(int color_index, const engine::Color& color);

  // The list or an unlock changed.
  engine::Signal<> updated;
  engine::Signal<const engine::Ref<Palette>&> palette_applied;

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  enum class Kind { kOfficial, kCommunity, kCustom };
  void _start();
  void _load_kind(const char* dir, const char* prefix, Kind kind);
  void _put(const engine::Ref<Palette>& palette);
  void _load_unlocks();
  bool _store_unlocks();
  void _load_current_palette();
  bool _store_current_palette();
  // The colour edits' store: queued on the background writer, at most once per
  // kEditStoreInterval while edits keep coming, the last edit always landing.
  void _store_edited_palette();
  void _queue_edited_palette();
  void _end_edit_store_interval();
  struct ThemeTargets;
  void _take_theme_targets();
  void _recolor_text(int group, const engine::Color& color);
  void _broadcast(engine::Ref<Palette> palette);
  void _paint(engine::Node* node, const engine::Ref<Palette>& palette, uint64_t generation);
  void _paint(engine::Node* node, const engine::Weak<engine::Node>& alive,
              const engine::Ref<Palette>& palette, uint64_t generation);
  void _on_node_added(engine::Node* node);
  void _on_tree_reshaped(engine::Node* node);
  void _collect_receivers(engine::Node* node);
  struct Receiver {
    engine::Weak<engine::Node> node;
    PaletteReceiver* receiver = nullptr;
  };
  // Paints one receiver if it is still in the tree; false once a newer broadcast has started.
  bool _paint_receiver(Receiver r, const engine::Ref<Palette>& palette, uint64_t generation);
  int _next_custom_index() const;
  static std::string _custom_path(int index);

  std::vector<engine::Ref<Palette>> _palettes;
  engine::Ref<Palette> _current_palette;
  engine::Ref<Palette> _temp_palette;
  bool _editor_unlocked = false;
  // The unlocks as stored: "feature"/"editor" and "palette"/<name>.
  engine::ConfigFile _unlocks;
  // False in a release build without an application key: the unlocks are then never written.
  bool _unlocks_writable = true;
  bool _unlocks_encrypted = false;
  std::string _unlocks_password;
  bool _started = false;
  uint64_t _broadcast_generation = 0;
  // The receivers in the tree, in tree order: a broadcast goes through them instead of the
  // whole tree. Gathered again once a receiver joins or leaves, or nodes change order.
  std::vector<Receiver> _receivers;
  bool _receivers_stale = true;
  std::vector<Receiver> _painting;  // the list the running broadcast goes through
  std::vector<Receiver> _joined;    // receivers that joined while one ran
  int _broadcasts_running = 0;
  std::unique_ptr<ThemeTargets> _theme_targets;
  static constexpr double kEditStoreInterval = 0.25;
  engine::Ref<engine::SceneTreeTimer> _edit_store_timer;
  uint64_t _edit_store_connection = 0;
  bool _edit_store_pending = false;
};

}  // namespace app
