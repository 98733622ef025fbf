#pragma once
// The Klotski start panel: the size slider (3 to 9, 6 at most with a picture), the challenge
// switch, a grid of picture choices led by the numbers choice, and Load for the saved game. A
// press of a locked picture keeps the current choice and opens the unlock panel; only a confirmed
// unlock makes the picture current.
#include <vector>

#include "client/components/skin_picker.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/base_button.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/g_klotski/klotski_snapshot.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/toggle.h"

namespace app {

// A picture choice: a skin tile; the numbers choice has no skin.
class KlotskiTextureToggle : public SkinToggle {
 public:
  explicit KlotskiTextureToggle(std::string name = "KlotskiTextureToggle")
      : SkinToggle(std::move(name)) {}
  bool locked() const { return is_locked(); }
};

// The unlock panel of a picture: coins or a video, then ":PATTERN_UNLOCKED".
class KlotskiUnlockOverlay : public SkinUnlockOverlay {
 public:
  explicit KlotskiUnlockOverlay(std::string name = "KlotskiUnlockOverlay")
      : SkinUnlockOverlay(std::move(name)) {
    unlocked_toast = ":PATTERN_UNLOCKED";
  }
};

class KlotskiConfigOverlay : public SoloConfigOverlay {
 public:
  explicit KlotskiConfigOverlay(std::string name = "KlotskiConfigOverlay");

  int number_max_size = 9;
  int texture_max_size = 6;

  engine::Label* _size_label = nullptr;
  GrabberSlider* _size_slider = nullptr;
  Toggle* _challenge_toggle = nullptr;
  engine::GridContainer* _grid = nullptr;
  KlotskiTextureToggle* _number_toggle = nullptr;
  std::vector<KlotskiTextureToggle*> _texture_toggles;
  KlotskiUnlockOverlay* _unlock_overlay = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<KlotskiSnapshot>& get_snapshot() const { return _snapshot; }
  // Null disables Load.
  void set_snapshot(engine::Ref<KlotskiSnapshot> snapshot);
  KlotskiTextureToggle* current() const { return _current; }
  // The choice of a press in the group.
  void choose(KlotskiTextureToggle* toggle);

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // {"size", "mode", "texture": the current choice's skin or null}.
  engine::Dictionary _build_start_data() override;

 private:
  void _make_current(KlotskiTextureToggle* toggle);
  void _show_size();

  std::shared_ptr<engine::ButtonGroup> _group;
  KlotskiTextureToggle* _current = nullptr;
  KlotskiTextureToggle* _pending = nullptr;
  engine::Ref<KlotskiSnapshot> _snapshot;
};

}  // namespace app
