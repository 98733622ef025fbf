#pragma once
// Shares pictures with a text through the distribution channel. Mainland TapTap: the channel's
// share, with the pictures named after the local date and time and their index; 233 Leyuan: the
// configured forum link opens instead; every other channel: nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/image.h"
#include "global/autoload.h"

namespace app {

class ShareManager : public engine::Node, public Autoload<ShareManager> {
 public:
  // What a caller shares. A text left unset keeps the channel's default (the hashtag and the
  // failure link come from the app configuration).
  struct Options {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> hashtag;
    std::optional<std::string> group;
    std::optional<std::string> fail_url;
    std::vector<engine::Image> images;
  };

  ShareManager() : Node("ShareManager") {}

  // True on Android: the game page shows its share button only then.
  bool can_share() const;
  void share(const Options& options);
};

}  // namespace app
