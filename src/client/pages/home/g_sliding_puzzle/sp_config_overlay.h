#pragma once
// The Sliding Puzzle configuration panel: Start for a new battle and Load for the saved one.
// A saved game whose countdown is spent is finished (its reward was paid), so it is not offered.
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"
#include "game/g_sliding_puzzle/sp_snapshot.h"

namespace app {

class SpConfigOverlay : public SoloConfigOverlay {
 public:
  explicit SpConfigOverlay(std::string name = "SpConfigOverlay");

  engine::Button* _load_button = nullptr;

  const engine::Ref<SpSnapshot>& get_snapshot() const { return _snapshot; }
  // Null or a finished game offers nothing.
  void set_snapshot(engine::Ref<SpSnapshot> snapshot);

  void _ready() override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<SpSnapshot> _snapshot;
};

}  // namespace app
