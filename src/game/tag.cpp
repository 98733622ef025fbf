/*
 * Defines the shared category tags, one bit each, so that several fit in one mask: CLASSIC with
 * NUMBERS is 1 + 16 = 17.
 */
#include "game/tag.h"

namespace app {

using engine::make_ref;

const engine::Ref<Tag> Tag::CLASSIC = make_ref<Tag>(Tag::Key{}, ":CLASSIC", 1u);
const engine::Ref<Tag> Tag::MULTIPLAYER = make_ref<Tag>(Tag::Key{}, ":MULTIPLAYER", 2u);
const engine::Ref<Tag> Tag::REFLEX = make_ref<Tag>(Tag::Key{}, ":REFLEX", 4u);
const engine::Ref<Tag> Tag::CHESS = make_ref<Tag>(Tag::Key{}, ":CHESS", 8u);
const engine::Ref<Tag> Tag::NUMBERS = make_ref<Tag>(Tag::Key{}, ":NUMBERS", 16u);
const engine::Ref<Tag> Tag::ENDLESS = make_ref<Tag>(Tag::Key{}, ":ENDLESS", 32u);
const engine::Ref<Tag> Tag::MATCH3 = make_ref<Tag>(Tag::Key{}, ":MATCH3", 64u);
const engine::Ref<Tag> Tag::CARD = make_ref<Tag>(Tag::Key{}, ":CARD", 128u);
const engine::Ref<Tag> Tag::MUSIC = make_ref<Tag>(Tag::Key{}, ":MUSIC", 256u);
const engine::Ref<Tag> Tag::ALL = make_ref<Tag>(Tag::Key{}, ":ALL", 0xFFFFFFFFu);

const std::vector<engine::Ref<Tag>>& Tag::tags() {
  // Built on the first call and then kept, copying the references as they are at that moment; a
  // call made while static objects are still being initialised could store null ones for good.
  static const std::vector<engine::Ref<Tag>> list{CLASSIC, MULTIPLAYER, REFLEX, CHESS, NUMBERS,
                                                  ENDLESS, MATCH3,      CARD,   MUSIC};
  return list;
}

}  // namespace app
