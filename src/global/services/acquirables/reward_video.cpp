/*
 * Sends each rewarded-video request to the installed function if there is one, else to the ad
 * service, else to a task that answers false.
 */
#include "global/services/acquirables/reward_video.h"

#include "engine/core/log.h"
#include "global/services/ad/ad_manager.h"

namespace app {

namespace {

RewardVideo& source() {
  // Built on first use, so it does not depend on the initialisation order of other files.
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
  if (AdManager* ads = AdManager::instance()) return ads->show_reward_video_async();
  return no_ad_service();
}

void set_reward_video(RewardVideo video) {
  source() = std::move(video);
}

}  // namespace app
