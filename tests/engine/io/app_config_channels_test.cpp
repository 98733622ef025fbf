/*
 * Loads a one-entry channel list for each table row and checks two outcomes together: whether the
 * entry survives and whether a "malformed" message is logged. The rows feed one parameterised test
 * body, which writes the JSON, starts the log capture and then loads. The loaded config is static
 * state, so the fixture swaps in an empty dictionary afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"

namespace engine {
namespace {

struct ChannelCase {
  // Becomes part of the generated test name, so it must be unique and free of spaces and
  // punctuation.
  const char* label;
  // Raw JSON pasted in as the array element, so it brings its own braces or quotes.
  const char* entry;
  bool kept;
};
void PrintTo(const ChannelCase& c, std::ostream* os) {
  *os << c.label;
}

class AppConfigChannelTest : public testing_io::UserDirTest,
                             public ::testing::WithParamInterface<ChannelCase> {
 protected:
  void TearDown() override { AppConfig::set_data(Dictionary()); }
};

TEST_P(AppConfigChannelTest, AnEntryIsKeptOnlyWhenEveryMemberHasItsKind) {
  write_file_atomic("user://c.json", std::string(R"({"channels": [)") + GetParam().entry + "]}");
  LogCapture log;
  // A rejected entry does not fail the load, so kOk is expected for bad rows too.
  ASSERT_EQ(AppConfig::load("user://c.json"), Error::kOk);
  EXPECT_EQ(AppConfig::channels().size(), GetParam().kept ? 1u : 0u);
  EXPECT_EQ(log.contains("malformed"), !GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AppConfigChannelTest,
    ::testing::Values(
        ChannelCase{"Whole", R"({"name": "qq", "proxy": "QqProxy", "adn": "GromoreAdnProxy"})",
                    true},
        ChannelCase{"NullAdn", R"({"name": "qq", "proxy": "QqProxy", "adn": null})", true},
        ChannelCase{"NoAdn", R"({"name": "qq", "proxy": "QqProxy"})", true},
        ChannelCase{"NoProxy", R"({"name": "qq"})", false},
        ChannelCase{"NumberProxy", R"({"name": "qq", "proxy": 7})", false},
        ChannelCase{"NullProxy", R"({"name": "qq", "proxy": null})", false},
        ChannelCase{"ListProxy", R"({"name": "qq", "proxy": ["QqProxy"]})", false},
        ChannelCase{"ObjectProxy", R"({"name": "qq", "proxy": {"class": "QqProxy"}})", false},
        ChannelCase{"NumberName", R"({"name": 3, "proxy": "QqProxy"})", false},
        ChannelCase{"NoName", R"({"proxy": "QqProxy"})", false},
        ChannelCase{"NumberAdn", R"({"name": "qq", "proxy": "QqProxy", "adn": 1})", false},
        ChannelCase{"NotAnObject", R"("qq")", false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
