// Drawing a busy portrait frame headless (software renderer, and the offscreen GL renderer when
// it starts), the least a whole-screen frame costs on the offscreen renderer, and laying out
// mixed Chinese and English text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/style_box.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

// What a busy page holds: 200 shapes, 40 labels (kept laid out, as controls keep them) and 20
// sprites.
struct BusyScene {
  std::vector<Ref<StyleBoxFlat>> boxes;
  std::vector<TextLayout> labels;
  std::vector<Ref<Texture>> textures;
  Ref<Font> font;

  BusyScene() {
    font = Font::get_system_font("zh_CN");
    for (int i = 0; i < 4; ++i) {
      auto b = make_ref<StyleBoxFlat>();
      b->set_bg_color(Color::from_hsv(i * 0.2f, 0.6f, 0.9f));
      b->set_corner_radius_all(8.0f + i * 8);
      b->set_border_width_all(i % 2 ? 3.0f : 0.0f);
      b->set_border_color(colors::kWhite);
      if (i == 3) b->set_shadow_size(8);
      boxes.push_back(b);
    }
    const char* texts[] = {"开始游戏", "Score: 12800",      "今日挑战：消除所有方块！",
                           "设置",     "Best 2048",         "金币 x 320",
                           "再来一次", "排行榜 Leaderboard"};
    labels.resize(40);
    for (int i = 0; i < 40; ++i) {
      labels[i].set_font(font, 20 + (i % 4) * 6);
      labels[i].set_outline_size(i % 5 == 0 ? 2 : 0);
      labels[i].set_text(texts[i % 8]);
    }
    for (int i = 0; i < 20; ++i) {
      int s = 48 + (i % 4) * 24;
      Image img(s, s);
      for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
          img.set_pixel(x, y, Color(float(x) / s, float(y) / s, 0.5f, (x + y) % 7 ? 1.0f : 0.5f));
      textures.push_back(Texture::create(img));
    }
  }

  void draw(Canvas& c) {
    for (int i = 0; i < 200; ++i) {
      float x = float((i * 97) % 640), y = float((i * 211) % 1200);
      Color col = Color::from_hsv((i % 17) / 17.0f, 0.7f, 0.9f, 0.9f);
      switch (i % 5) {
        case 0:
          c.draw_rect(Rect2(x, y, 60, 40), col);
          break;
        case 1:
          c.draw_style_box(*boxes[i % 4], Rect2(x, y, 120, 56));
          break;
        case 2:
          c.draw_circle({x + 20, y + 20}, 6.0f + (i % 6) * 6, col, true, -1, true);
          break;
        case 3:
          c.draw_line({x, y}, {x + 80, y + 30}, col, 4, true);
          break;
        default:
          c.draw_arc({x + 30, y + 30}, 24, 0, 4.5f, 0, col, 5, true);
          break;
      }
    }
    for (int i = 0; i < 20; ++i)
      c.draw_texture(textures[i].get(), {float((i * 151) % 600), float((i * 331) % 1150)});
    for (int i = 0; i < 40; ++i)
      c.draw_text(labels[i], {float((i * 53) % 500), float(i * 31)}, colors::kWhite);
  }
};

void run_frames(benchmark::State& state, RenderDevice& dev) {
  BusyScene scene;
  // One frame first: glyphs and textures upload once, not in the measured frames.
  dev.begin_frame(Color(0.1f, 0.1f, 0.15f));
  scene.draw(dev.canvas());
  dev.end_frame();
  dev.finish();
  for (auto _ : state) {
    dev.begin_frame(Color(0.1f, 0.1f, 0.15f));
    scene.draw(dev.canvas());
    dev.end_frame();
    dev.finish();
  }
  state.counters["batches"] = dev.stats().batches;
  state.counters["triangles"] = dev.stats().triangles;
}

void BM_BusyFrameSoftware(benchmark::State& state) {
  auto dev = RenderDevice::create_software(kWidth, kHeight);
  if (!dev) {
    state.SkipWithError("no software renderer");
    return;
  }
  run_frames(state, *dev);
}
BENCHMARK(BM_BusyFrameSoftware)->Unit(benchmark::kMillisecond);

// One offscreen renderer for the benchmarks that use it; null when it does not start.
RenderDevice* offscreen_device() {
  static std::unique_ptr<RenderDevice> dev = RenderDevice::create_offscreen(kWidth, kHeight);
  return dev.get();
}

void BM_BusyFrameOffscreenGL(benchmark::State& state) {
  RenderDevice* dev = offscreen_device();
  if (!dev) {
    state.SkipWithError("the offscreen renderer did not start");
    return;
  }
  state.SetLabel(dev->renderer_name());
  run_frames(state, *dev);
}
BENCHMARK(BM_BusyFrameOffscreenGL)->Unit(benchmark::kMillisecond);

// The least a frame that changes every pixel costs on the offscreen renderer, timed to the end
// of its drawing: the frame cleared (arg 0), or a picture of the whole screen copied over it as
// the drawer starts a frame from its kept picture (arg 1). A target set relative to a small
// partial frame (a 2048 move) is out of reach for a frame that recolours the whole screen
// wherever these alone exceed it.
void BM_WholeScreenFrameOffscreenGL(benchmark::State& state) {
  RenderDevice* dev = offscreen_device();
  if (!dev) {
    state.SkipWithError("the offscreen renderer did not start");
    return;
  }
  state.SetLabel(dev->renderer_name());
  SDL_Renderer* r = dev->sdl_renderer();
  SDL_Texture* picture =
      SDL_CreateTexture(r, dev->texture_format(), SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  if (!picture) {
    state.SkipWithError("no picture of the screen");
    return;
  }
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(r, picture);
  SDL_SetRenderDrawColor(r, 50, 100, 150, 255);
  SDL_RenderClear(r);
  SDL_SetRenderTarget(r, nullptr);
  const bool copy = state.range(0) != 0;
  for (auto _ : state) {
    dev->begin_frame(Color(0.1f, 0.1f, 0.15f), !copy);
    if (copy) SDL_RenderCopy(r, picture, nullptr, nullptr);
    dev->end_frame();
    dev->finish();
  }
  SDL_DestroyTexture(picture);
}
BENCHMARK(BM_WholeScreenFrameOffscreenGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Filled shapes alone, as boards and buttons draw them: discs (plain and feathered), half
// discs and rounded boxes, translucent.
void BM_FilledShapesSoftware(benchmark::State& state) {
  auto dev = RenderDevice::create_software(kWidth, kHeight);
  if (!dev) {
    state.SkipWithError("no software renderer");
    return;
  }
  auto box = make_ref<StyleBoxFlat>();
  box->set_bg_color(Color(0.9f, 0.6f, 0.2f, 0.8f));
  box->set_corner_radius_all(18);
  auto draw = [&](Canvas& c) {
    for (int i = 0; i < 120; ++i) {
      Vector2 p{float((i * 97) % 640) + 40, float((i * 211) % 1200) + 40};
      Color col = Color::from_hsv((i % 13) / 13.0f, 0.7f, 0.9f, 0.8f);
      switch (i % 4) {
        case 0:
          c.draw_circle(p, 10.0f + (i % 7) * 8, col);
          break;
        case 1:
          c.draw_circle(p, 10.0f + (i % 7) * 8, col, true, -1, true);
          break;
        case 2:
          c.draw_pie(p, 30, 0, 3.0f, col);
          break;
        default:
          box->draw(c, Rect2(p, {140, 64}));
          break;
      }
    }
  };
  for (auto _ : state) {
    dev->begin_frame(Color(0.1f, 0.1f, 0.15f));
    draw(dev->canvas());
    dev->end_frame();
    dev->finish();
  }
  state.counters["batches"] = dev->stats().batches;
}
BENCHMARK(BM_FilledShapesSoftware)->Unit(benchmark::kMillisecond);

std::vector<std::string> mixed_lines() {
  const char* parts[] = {"今天的挑战是",       "clear the board", "，在一分钟内",
                         "score 2048 points",  "！继续加油。",    "Tap to continue",
                         "获得金币和卡牌奖励", "and share it"};
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) {
    std::string s;
    for (int k = 0; k < 4; ++k) s += parts[(i + k * 3) % 8];
    lines.push_back(s);
  }
  return lines;
}

void BM_LayoutMixedText200Lines(benchmark::State& state) {
  Ref<Font> font = Font::get_system_font("zh_CN");
  std::vector<std::string> lines = mixed_lines();
  std::vector<TextLayout> layouts(lines.size());
  auto lay_out_all = [&] {
    float h = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      TextLayout& l = layouts[i];
      l.set_font(font, 24);
      l.set_autowrap(true);
      l.set_box_size({300, 0});
      l.set_text(lines[i]);
      h += l.get_size().y;
      l.set_text("");  // forces a fresh layout next round
    }
    return h;
  };
  lay_out_all();  // glyph metrics cached once
  for (auto _ : state) benchmark::DoNotOptimize(lay_out_all());
  state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(BM_LayoutMixedText200Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
