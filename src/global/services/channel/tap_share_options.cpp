/*
 * Collects the texts and pictures of a share and turns the pictures into text that the plugin can
 * take. The builder keeps the raw images until build(), which copies the texts and encodes each
 * picture; images_json() then packs the encoded pictures into one argument.
 */
#include "global/services/channel/tap_share_options.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/base64.h"

namespace app {

// The configuration is read for each new object, so a builder takes its defaults when it is made,
// and with_hashtag("") replaces the default with an empty text.
TapShareOptions::TapShareOptions()
    : hashtag(engine::AppConfig::get_string("taptap_cn.store_hashtag_id")),
      fail_url(engine::AppConfig::get_string("taptap_cn.store_share_url")) {}

std::string TapShareOptions::images_json() const {
  engine::Dictionary dict;
  for (const auto& [name, data] : images) dict.set(name, data);
  return engine::to_json_text(dict);
}

TapShareOptions::Builder::Builder() = default;

TapShareOptions::Builder& TapShareOptions::Builder::with_title(std::string title) {
  _texts.title = std::move(title);
  return *this;
}

TapShareOptions::Builder& TapShareOptions::Builder::with_content(std::string content) {
  _texts.content = std::move(content);
  return *this;
}

TapShareOptions::Builder& TapShareOptions::Builder::with_hashtag(std::string hashtag) {
  _texts.hashtag = std::move(hashtag);
  return *this;
}

TapShareOptions::Builder& TapShareOptions::Builder::with_group(std::string group) {
  _texts.group = std::move(group);
  return *this;
}

TapShareOptions::Builder& TapShareOptions::Builder::with_fail_url(std::string fail_url) {
  _texts.fail_url = std::move(fail_url);
  return *this;
}

TapShareOptions::Builder& TapShareOptions::Builder::with_image(const std::string& name,
                                                               engine::Image image) {
  // Adding "a", "b" and then "a" again leaves two pictures in the order a, b, with the newer image
  // under "a".
  for (auto& [kept_name, kept] : _images) {
    if (kept_name == name) {
      kept = std::move(image);
      return *this;
    }
  }
  _images.emplace_back(name, std::move(image));
  return *this;
}

// Works on copies, so the builder can be changed and built again; each call encodes the pictures
// anew.
TapShareOptions TapShareOptions::Builder::build() const {
  TapShareOptions out = _texts;
  out.images.clear();
  out.images.reserve(_images.size());
  for (const auto& [name, image] : _images) {
    std::vector<uint8_t> png = image.save_png_to_buffer();
    // One bad picture does not stop the share: of three with one failing, two remain in their
    // order.
    if (png.empty()) {
      engine::log_error("Failed to encode the shared picture %s as PNG", name);
      continue;
    }
    out.images.emplace_back(name, engine::base64_encode(png));
  }
  return out;
}

}  // namespace app
