#pragma once
// The app's one random source. Its seed comes from --seed or, without one, from the system, and
// is logged once at start so a run seen in the window can be replayed. Each game draws from its
// own stream, named after the game's folder and derived from the app seed, so a draw added to
// one game never shifts another's; the stream lives as long as the app, so restarting a game
// goes on drawing from where the last game stopped.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/util/random.h"
#include "global/autoload.h"

namespace app {

class RandomManager : public engine::Node, public Autoload<RandomManager> {
 public:
  // Without a seed, one is drawn from the system.
  explicit RandomManager(std::optional<uint64_t> seed = std::nullopt);

  uint64_t get_seed() const { return _seed; }
  // The seed of the named stream, for a source that keeps its own generator.
  uint64_t seed_for(std::string_view name) const {
    return engine::Random::stream_seed(_seed, name);
  }
  // The named stream, created at its first use (the reference stays valid while this lives).
  engine::Random& stream(const std::string& name);

  // A seed from the system's entropy source.
  static uint64_t system_seed();

 private:
  uint64_t _seed = 0;
  std::map<std::string, engine::Random, std::less<>> _streams;
};

}  // namespace app
