#pragma once
// Game categories as bits, with their translation keys.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace app {

class Tag : public engine::RefCounted {
 public:
  static const engine::Ref<Tag> CLASSIC;
  static const engine::Ref<Tag> MULTIPLAYER;
  static const engine::Ref<Tag> REFLEX;
  static const engine::Ref<Tag> CHESS;
  static const engine::Ref<Tag> NUMBERS;
  static const engine::Ref<Tag> ENDLESS;
  static const engine::Ref<Tag> MATCH3;
  static const engine::Ref<Tag> CARD;
  static const engine::Ref<Tag> MUSIC;
  static const engine::Ref<Tag> ALL;  // every one of the 32 low bits
  // The nine categories in filter order (ALL is not among them).
  static const std::vector<engine::Ref<Tag>>& tags();

  const std::string name;
  const uint32_t value;

  struct Key {  // only this class can make one, so only its shared instances exist
    explicit Key() = default;
  };
  Tag(Key, std::string n, uint32_t v) : name(std::move(n)), value(v) {}
};

}  // namespace app
