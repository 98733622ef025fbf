#include "global/services/acquirables/reward_video.h"

#include "engine/core/log.h"

namespace app {

namespace {

RewardVideo& source() {
  static RewardVideo video;
  return video;
}

engine::Task<bool> no_ad_service() {
  engine::log_error("No ad service: the rewarded video is not verified");
  co_return false;
}

}  // namespace

engine::Task<bool> show_reward_video() {
  if (source()) return source()();
  return no_ad_service();
}

void set_reward_video(RewardVideo video) {
  source() = std::move(video);
}

}  // namespace app
