/*
 * Chooses the channel in the constructor, by matching configured names against the build's feature
 * flags, and creates that channel's proxy from a fixed table. The proxy is owned by the node tree
 * and held here only weakly.
 */
#include "global/services/channel/channel_provider.h"

#include "engine/core/log.h"
#include "engine/os/os.h"
#include "global/services/channel/debug_proxy.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/channel/taptap_io/taptap_io_proxy.h"

namespace app {

namespace {

struct ProxyClass {
  const char* name;
  std::unique_ptr<engine::Node> (*make)();
};

template <typename T>
std::unique_ptr<engine::Node> make_proxy() {
  return std::make_unique<T>();
}

// A new proxy class needs a row here, or create_proxy returns null for its name.
constexpr ProxyClass kProxyClasses[] = {
    {DebugProxy::CLASS_NAME, &make_proxy<DebugProxy>},
    {Leyuan233Proxy::CLASS_NAME, &make_proxy<Leyuan233Proxy>},
    {TapTapCnProxy::CLASS_NAME, &make_proxy<TapTapCnProxy>},
    {TapTapIoProxy::CLASS_NAME, &make_proxy<TapTapIoProxy>},
};

}  // namespace

const engine::ChannelEntry& ChannelProvider::debug_channel() {
  static const engine::ChannelEntry entry{"debug", DebugProxy::CLASS_NAME, ""};
  return entry;
}

ChannelProvider::ChannelProvider() : Node("ChannelProvider") {
  _choose();
}

engine::Node* ChannelProvider::current_proxy() {
  ChannelProvider* self = instance();
  return self ? self->proxy() : nullptr;
}

std::unique_ptr<engine::Node> ChannelProvider::create_proxy(std::string_view class_name) {
  for (const ProxyClass& c : kProxyClasses)
    if (class_name == c.name) return c.make();
  return nullptr;
}

void ChannelProvider::_choose() {
  const engine::ChannelEntry* match = nullptr;
  // There is no break, so a later match replaces an earlier one: if entries 1 and 3 both match,
  // entry 3 is used.
  for (const engine::ChannelEntry& entry : engine::AppConfig::channels())
    if (engine::os().has_feature(entry.name)) match = &entry;

  _channel = match ? *match : debug_channel();
  std::unique_ptr<engine::Node> made = create_proxy(_channel.proxy);
  if (!made) {
    // Falling back to the debug proxy would let everybody in: the channel stays unrecognised.
    engine::log_error("Failed to load channel proxy %s for channel %s", _channel.proxy,
                      _channel.name);
    // _channel still holds the chosen entry here, while proxy() stays null.
    return;
  }
  // Copied before the move below, which leaves made empty.
  const std::string name = made->get_name();
  _proxy = add_child(std::move(made));
  engine::log_info("Current channel: %s", name);
}

}  // namespace app
