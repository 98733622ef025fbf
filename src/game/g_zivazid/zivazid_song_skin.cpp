/*
 * Presents a song as a skin: each overridden getter asks get_song first and falls back to ASkin
 * when it gives null. Nothing is cached, so a changed resource shows at the next call.
 */
#include "game/g_zivazid/zivazid_song_skin.h"

#include "global/gui/texture_group.h"
#include "global/services/skins/skin_loader.h"

namespace app {

engine::Ref<ZivazidSong> ZivazidSongSkin::get_song() const {
  auto song = std::dynamic_pointer_cast<ZivazidSong>(resource);
  // A song without a music description counts as no song, which lets the getters use music_info
  // without testing it.
  return song && song->music_info ? song : nullptr;
}

std::string ZivazidSongSkin::get_skin_name() const {
  auto song = get_song();
  return song ? song->music_info->title : ASkin::get_skin_name();
}

std::vector<std::string> ZivazidSongSkin::get_authors() const {
  auto song = get_song();
  return song ? split_authors(song->music_info->artists) : ASkin::get_authors();
}

std::string ZivazidSongSkin::get_source() const {
  auto song = get_song();
  return song ? song->music_info->source : ASkin::get_source();
}

std::string ZivazidSongSkin::get_thumbnail() const {
  auto song = get_song();
  return song ? song->music_info->cover : ASkin::get_thumbnail();
}

void ZivazidSongSkin::register_type() {
  ZivazidSong::register_type();
  // The check covers only the loader's registration; the skin kind below is registered on each
  // call.
  if (!engine::ResourceLoader::has_type(TextureGroup::TYPE)) TextureGroup::register_type();
  SkinLoader::register_resource_kind(
      TextureGroup::TYPE, [](const engine::Dictionary& d, const std::string& path) {
        return engine::Ref<engine::Resource>(TextureGroup::from_data(d, path));
      });
  SkinLoader::register_skin_class(TYPE, [] { return engine::make_ref<ZivazidSongSkin>(); });
}

}  // namespace app
