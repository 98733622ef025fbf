#pragma once
// Creates the global services once each, below the tree's root and named after their classes,
// in the order their needs fix: the app configuration and the random source (seeded with `seed`,
// or from the system without one) first; the economy, palettes, channel and
// settings after it; the settings and channel before ads; the catalogue, settings and cards
// before skins; skins before the skin selection.
#include <cstdint>
#include <optional>

#include "engine/core/scene_tree.h"

namespace app {

void create_global_services(engine::SceneTree& tree, std::optional<uint64_t> seed = std::nullopt);

}  // namespace app
