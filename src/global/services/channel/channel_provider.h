#pragma once
// Picks the distribution channel once, when it is created (the app configuration is loaded by
// then): the last entry of the app
// configuration's `channels` whose name is a flag of the running build, else the debug channel.
// Only that entry's proxy is created, from a fixed registry of proxy classes (never from a path
// the configuration names); it stays this service's child for the whole run and starts (looks up
// its plugin) when the service enters the tree.
//
// Services never keep the proxy: they ask for it on every call and act by its class
// (DebugProxy, Leyuan233Proxy, TapTapCnProxy), doing nothing for one they do not know.
#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/app_config.h"
#include "global/autoload.h"

namespace app {

class ChannelProvider : public engine::Node, public Autoload<ChannelProvider> {
 public:
  // name "debug", proxy "DebugProxy", no ad network.
  static const engine::ChannelEntry& debug_channel();

  ChannelProvider();

  // The channel's proxy; null when the configured proxy class is unknown (then no service
  // recognises the channel).
  engine::Node* proxy() const { return _proxy.get(); }
  const engine::ChannelEntry& channel() const { return _channel; }

  // The running service's proxy, or null when there is none.
  static engine::Node* current_proxy();
  template <typename T>
  static T* current_proxy_as() {
    return dynamic_cast<T*>(current_proxy());
  }

  // A new proxy of a known class ("DebugProxy", "Leyuan233Proxy", "TapTapCnProxy",
  // "TapTapIoProxy"); null for any other name.
  static std::unique_ptr<engine::Node> create_proxy(std::string_view class_name);

 private:
  void _choose();

  engine::Weak<engine::Node> _proxy;
  engine::ChannelEntry _channel;
};

}  // namespace app
