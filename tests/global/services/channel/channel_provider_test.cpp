// Choosing the channel from the configuration and the build flags.
#include <gtest/gtest.h>

#include "channel_test_fixture.h"
#include "global/services/channel/debug_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/channel/taptap_io/taptap_io_proxy.h"

namespace app::testing {
namespace {

using ChannelProviderTest = ChannelTest;

// Checks how a build flag and the configured channel list select one entry, and how its proxy name
// becomes the single child node of the provider. `start_channel` sets the flags and adds a
// provider, which chooses and creates the proxy at once, so configuration and plugins have to be
// in place before it. The current proxy is reached through static calls, so loops remove each
// provider before starting the next. An unmatched flag leads to the debug channel, whereas a
// matched entry with an unknown proxy name leaves no proxy at all.
TEST_F(ChannelProviderTest, TheBuildFlagPicksTheConfiguredProxy) {
  struct Case {
    const char* flag;
    bool release;
    const char* proxy;
    const char* channel;
  };
  const Case cases[] = {
      {"", false, "DebugProxy", "debug"},
      {"", true, "DebugProxy", "debug"},
      {"leyuan_233", false, "Leyuan233Proxy", "leyuan_233"},
      {"taptap_cn", true, "TapTapCnProxy", "taptap_cn"},
      {"taptap_io", false, "TapTapIoProxy", "taptap_io"},
      {"huawei", false, "DebugProxy", "debug"},  // a flag no entry names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    engine::LogCapture log;
    ChannelProvider* provider = start_channel(c.flag, c.release);
    ASSERT_NE(provider->proxy(), nullptr);
    EXPECT_EQ(provider->proxy()->get_name(), c.proxy);
    EXPECT_EQ(provider->proxy()->get_parent(), provider);
    EXPECT_EQ(provider->get_child_count(), 1);
    EXPECT_EQ(provider->channel().name, c.channel);
    EXPECT_EQ(ChannelProvider::current_proxy(), provider->proxy());
    EXPECT_TRUE(log.contains(std::string("Current channel: ") + c.proxy));
    ht.root()->remove_child(provider);
  }
}

TEST_F(ChannelProviderTest, DebugChannelHasNoAdNetwork) {
  ChannelProvider* provider = start_channel("");
  EXPECT_NE(dynamic_cast<DebugProxy*>(provider->proxy()), nullptr);
  EXPECT_EQ(provider->channel().proxy, "DebugProxy");
  EXPECT_EQ(provider->channel().adn, "");
  // The typed lookup gives null when the current proxy is of another class, so callers can test
  // for a channel with it.
  EXPECT_EQ(ChannelProvider::current_proxy_as<TapTapCnProxy>(), nullptr);
}

// The first two entries match the flags of this build and the third does not. The second is the
// later match, so its proxy is made although its name belongs to another channel.
TEST_F(ChannelProviderTest, TheLastMatchingEntryWinsAndOnlyItsProxyIsMade) {
  // Both "taptap_cn" and "debug" are flags of a debug build of the TapTap channel.
  set_config(config_json("https://store.invalid/app", R"([
      {"name": "taptap_cn", "proxy": "TapTapCnProxy", "adn": null},
      {"name": "debug", "proxy": "Leyuan233Proxy", "adn": null},
      {"name": "taptap_io", "proxy": "TapTapIoProxy", "adn": null}])"));
  // Registered and scripted so that an `init` from the first entry's proxy would show up in the
  // call count.
  FakePlugin* tap = add_plugin("zelq-taptap-cn");
  tap->on("init");
  ChannelProvider* provider = start_channel("taptap_cn");
  EXPECT_EQ(provider->proxy()->get_name(), "Leyuan233Proxy");
  EXPECT_EQ(provider->channel().name, "debug");
  EXPECT_EQ(provider->get_child_count(), 1);
  EXPECT_EQ(tap->call_count("init"), 0);  // the earlier match's proxy never started
}

TEST_F(ChannelProviderTest, AnUnknownProxyClassLeavesTheChannelUnrecognised) {
  // A configured class outside the registry is never loaded, and never replaced by the debug
  // proxy (which would let everybody in).
  for (const char* proxy : {"res://global/services/channel/debug_proxy.gd", "Evil", ""}) {
    SCOPED_TRACE(proxy);
    set_config(config_json(
        "https://store.invalid/app",
        std::string(R"([{"name": "taptap_cn", "proxy": ")") + proxy + R"(", "adn": null}])"));
    engine::LogCapture log;
    ChannelProvider* provider = start_channel("taptap_cn");
    // The entry itself is still selected, as the channel name below shows; only the proxy is
    // absent. Code that uses `proxy()` has to expect null here.
    EXPECT_EQ(provider->proxy(), nullptr);
    EXPECT_EQ(provider->get_child_count(), 0);
    EXPECT_EQ(provider->channel().name, "taptap_cn");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(log.contains("Current channel"));
    ht.root()->remove_child(provider);
  }
}

TEST_F(ChannelProviderTest, RegistryKnowsExactlyTheFourProxies) {
  for (const char* name : {"DebugProxy", "Leyuan233Proxy", "TapTapCnProxy", "TapTapIoProxy"}) {
    auto proxy = ChannelProvider::create_proxy(name);
    ASSERT_NE(proxy, nullptr) << name;
    EXPECT_EQ(proxy->get_name(), name);
  }
  // Names are compared with their case, and the shared TapTap base class is not offered as a
  // proxy.
  EXPECT_EQ(ChannelProvider::create_proxy("debugproxy"), nullptr);
  EXPECT_EQ(ChannelProvider::create_proxy("TapTapProxyBase"), nullptr);
  // The twin is not the mainland proxy to the services that test for it.
  auto io = ChannelProvider::create_proxy("TapTapIoProxy");
  EXPECT_EQ(dynamic_cast<TapTapCnProxy*>(io.get()), nullptr);
}

}  // namespace
}  // namespace app::testing
