#pragma once
// Effects on a bus. They process the bus's stereo signal in place on the audio thread, before the
// bus's volume, and must not allocate there.
#include "engine/core/object.h"

namespace engine {

class AudioEffect : public RefCounted {
 public:
  ~AudioEffect() override = default;
  // Called under the mixer's lock when the effect joins a bus and when the mix rate changes.
  virtual void set_mix_rate(int rate) {}
  virtual void process(float* stereo, int frames) = 0;
};

}  // namespace engine
