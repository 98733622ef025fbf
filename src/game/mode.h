#pragma once
// Play modes. Only the shared instances exist, so modes compare by identity.
#include <string>

#include "engine/core/object.h"

namespace app {

class Mode : public engine::RefCounted {
 public:
  static const engine::Ref<Mode> NORMAL;
  static const engine::Ref<Mode> ENDLESS;
  static const engine::Ref<Mode> CHALLENGE;
  static const engine::Ref<Mode> PVP;
  static const engine::Ref<Mode> PVE;

  // NORMAL for any value that names no mode.
  static engine::Ref<Mode> from_value(long long value);

  const std::string name;
  const int value;

  struct Key {  // only this class can make one, so only its shared instances exist
    explicit Key() = default;
  };
  // Only the shared instances above are made (the key is private to the class).
  Mode(Key, std::string n, int v) : name(std::move(n)), value(v) {}
};

class Difficulty : public engine::RefCounted {
 public:
  static const engine::Ref<Difficulty> EASY;
  static const engine::Ref<Difficulty> MODERATE;
  static const engine::Ref<Difficulty> HARD;

  // MODERATE for any value that names no difficulty.
  static engine::Ref<Difficulty> from_value(long long value);

  const std::string name;  // a translation key, also the key of per-difficulty records
  const int value;

  struct Key {  // only this class can make one, so only its shared instances exist
    explicit Key() = default;
  };
  Difficulty(Key, std::string n, int v) : name(std::move(n)), value(v) {}
};

}  // namespace app
