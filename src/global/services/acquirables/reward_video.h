#pragma once
// The rewarded video that the stores, the daily chest and the skin unlocks pay with. It answers
// whether the reward is verified. By default it is the ad service's (not verified, with an error
// logged, while there is none); tests put a scripted one in its place.
#include <functional>

#include "engine/core/task.h"

namespace app {

using RewardVideo = std::function<engine::Task<bool>()>;

// Plays the video through the current source.
engine::Task<bool> show_reward_video();
// Replaces the source; an empty function restores the ad service.
void set_reward_video(RewardVideo video);

}  // namespace app
