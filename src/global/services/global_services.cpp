#include "global/services/global_services.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "game/card/card_skin_preset.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "game/g_zuma/g_zuma_map.h"
#include "global/gui/loading_overlay.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/daily_chest_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/android_bridge.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/data_store.h"
#include "global/services/game_info_manager.h"
#include "global/services/keyboard_manager.h"
#include "global/services/login/login_manager.h"
#include "global/services/music/bgm_player.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/random_manager.h"
#include "global/services/record_manager.h"
#include "global/services/review_manager.h"
#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/scale_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/share_manager.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/update_manager.h"
#include "global/services/user_event_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

namespace {
template <typename T, typename... Args>
T* add(engine::SceneTree& tree, Args&&... args) {
  auto node = std::make_unique<T>(std::forward<Args>(args)...);
  // Services answer while the tree is paused (toasts, music, the curtain live among them).
  node->set_process_mode(engine::ProcessMode::kAlways);
  return tree.get_root()->add_child(std::move(node));
}
}  // namespace

void create_global_services(engine::SceneTree& tree, std::optional<uint64_t> seed) {
  if (!engine::AppConfig::is_loaded()) engine::AppConfig::load();

  // The random source before anything that draws when it is made.
  add<RandomManager>(tree, seed);

  // Palettes first: every node that joins after it is painted as it joins.
  add<PaletteManager>(tree);
  // Feedback, scaling and tweening, which the settings put into effect.
  add<ScaleManager>(tree);
  add<SfxManager>(tree);
  add<VibrationManager>(tree);
  add<TweenManager>(tree);
  add<BgmPlayer>(tree);
  add<ToastManager>(tree);
  add<LoadingOverlay>(tree);
  add<RibbonManager>(tree);
  add<KeyboardManager>(tree);
  add<AppSettingsManager>(tree);

  // Storage and the catalogue.
  add<RecordManager>(tree);
  add<SaveGameManager>(tree);
  add<DataStore>(tree);
  add<GameInfoManager>(tree);

  // The channel and what goes through it.
  add<ChannelProvider>(tree);
  // On 233 Leyuan the user is in once the home page's guide was acknowledged.
  Leyuan233Proxy::set_guide_acknowledged_reader([] {
    AppSettingsManager* settings = AppSettingsManager::instance();
    engine::Setting* acknowledged =
        settings ? settings->get_setting("preferences", "home_page_guide_acknowledged") : nullptr;
    return acknowledged && acknowledged->get_value().as_bool();
  });
  add<LoginManager>(tree);
  add<ShareManager>(tree);
  add<ReviewManager>(tree);
  add<UpdateManager>(tree);
  add<UserEventManager>(tree);
  add<AndroidBridge>(tree);

  // Ads, then the economy that pays for rewarded videos, then the skins it unlocks.
  add<AdManager>(tree);
  add<CoinManager>(tree);
  add<TicketManager>(tree);
  add<TcgManager>(tree);
  add<DailyChestManager>(tree);
  // Skin resource kinds before the skins are read.
  if (!engine::ResourceLoader::has_type(CardSkinPreset::TYPE)) CardSkinPreset::register_type();
  if (!SkinLoader::has_skin_class(ZivazidSongSkin::TYPE)) ZivazidSongSkin::register_type();
  if (!engine::ResourceLoader::has_type(ZumaMap::TYPE)) ZumaMap::register_type();
  add<SkinManager>(tree);
  add<SkinSelectionManager>(tree);
}

}  // namespace app
