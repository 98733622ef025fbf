#pragma once
// What a TapTap share carries, and the builder that collects it. The hashtag and the failure link
// default to the app configuration's taptap_cn.store_hashtag_id and taptap_cn.store_share_url.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/image.h"

namespace app {

struct TapShareOptions {
  std::string title;
  std::string content;
  std::string hashtag;
  std::string group;
  std::string fail_url;
  // Image name -> the picture as PNG, then base64; in the order the pictures were added.
  std::vector<std::pair<std::string, std::string>> images;

  // The defaults: empty texts with the configured hashtag and failure link, no images.
  TapShareOptions();

  // The images as one JSON object text, name -> base64 PNG ("{}" for none).
  std::string images_json() const;

  class Builder;
};

class TapShareOptions::Builder {
 public:
  Builder();
  Builder& with_title(std::string title);
  Builder& with_content(std::string content);
  Builder& with_hashtag(std::string hashtag);
  Builder& with_group(std::string group);
  Builder& with_fail_url(std::string fail_url);
  // Keeps the picture under the name; a second picture under the same name replaces the first
  // (in the first one's place).
  Builder& with_image(const std::string& name, engine::Image image);
  // The collected texts, with every kept picture PNG- and base64-encoded. A picture that cannot
  // be encoded is left out (logged).
  TapShareOptions build() const;

 private:
  TapShareOptions _texts;
  std::vector<std::pair<std::string, engine::Image>> _images;
};

}  // namespace app
