#pragma once
// The person and bot pictures of the Ludo panels: white paths for the palette to tint,
// rasterised once each.
#include "engine/render/texture.h"

namespace app::ludo_icons {

inline engine::Ref<engine::Texture> person() {
  static const engine::Ref<engine::Texture> t = engine::Texture::from_svg_text(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M12 3a4.5 4.5 0 1 1 0 9 4.5 4.5 0 0 1 0-9zM3.5 21c0-4.6 3.8-7.5 8.5-7.5s8.5 2.9 8.5 7.5z"/></svg>)",
      96, 96);
  return t;
}

inline engine::Ref<engine::Texture> bot() {
  static const engine::Ref<engine::Texture> t = engine::Texture::from_svg_text(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" fill-rule="evenodd" d="M11 2h2v3h4.5A2.5 2.5 0 0 1 20 7.5v9a2.5 2.5 0 0 1-2.5 2.5h-11A2.5 2.5 0 0 1 4 16.5v-9A2.5 2.5 0 0 1 6.5 5H11zM8.8 9.2a1.8 1.8 0 1 0 0 3.6 1.8 1.8 0 0 0 0-3.6zm6.4 0a1.8 1.8 0 1 0 0 3.6 1.8 1.8 0 0 0 0-3.6zM8.5 15v1.6h7V15zM1.5 10h1.8v5H1.5zm19.2 0h1.8v5h-1.8z"/></svg>)",
      96, 96);
  return t;
}

}  // namespace app::ludo_icons
