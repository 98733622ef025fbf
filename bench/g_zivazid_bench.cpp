// Rhythm-game charts: writing and reading the chart file of a long, dense chart (5,000 notes),
// as the chart editor does on every save and open. Target: under 5 ms each.
// The cube's frame while the densest shipped chart plays, every note hit as it comes due: the
// window scan over the whole chart, the cells' fades and the bursts; on a bare tree (0), drawn
// by the whole app with the software renderer (1) and with the offscreen GL one (2). Each drawn
// frame waits until the renderer has finished it, so the wall time holds the GL driver's work
// (on llvmpipe, threads of its own that the CPU time leaves out); "batches" counts the draw calls
// a frame sends. The song starts over when it ends. Target: under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_app.h"
#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/progress_bar.h"
#include "game/g_zivazid/zivazid_cube.h"
#include "game/g_zivazid/zivazid_script.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "game/g_zivazid/zivazid_spectrum.h"
#include "global/gui/texture_group.h"
#include "global/services/music/music_info.h"
#include "global/services/skins/skin_loader.h"

namespace app {
namespace {

constexpr int kNotes = 5000;

// Notes on the eighth-note grid of a 150 bpm song, on any cell, in the editor's unsorted order.
engine::Ref<ZivazidScript> make_chart() {
  if (!engine::ResourceLoader::has_type(MusicInfo::TYPE)) MusicInfo::register_type();
  auto script = engine::make_ref<ZivazidScript>();
  script->music_info_path = "res://resources/songs/lantern_run.json";
  script->difficulty = 2;
  script->spb = 8;
  std::mt19937 rng(7);
  for (int i = 0; i < kNotes; ++i) {
    const auto cell = ZivazidCell::Id(1 + int(rng() % 12));
    const double time = double(rng() % 2400) * 0.2;  // up to 8 minutes
    script->notes.push_back(engine::make_ref<ZivazidNoteData>(cell, time));
  }
  return script;
}

void BM_ZivazidChartWrite(benchmark::State& state) {
  const engine::Ref<ZivazidScript> script = make_chart();
  for (auto _ : state) {
    std::string text = ZivazidScript::serialize(*script);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ZivazidChartWrite)->Unit(benchmark::kMillisecond);

void BM_ZivazidChartRead(benchmark::State& state) {
  const std::string text = ZivazidScript::serialize(*make_chart());
  for (auto _ : state) {
    engine::Ref<ZivazidScript> script = ZivazidScript::deserialize(text);
    if (!script || script->notes.size() != size_t(kNotes)) state.SkipWithError("chart lost");
    benchmark::DoNotOptimize(script);
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ZivazidChartRead)->Unit(benchmark::kMillisecond);

constexpr double kFrame = 1.0 / 60.0;

// A cube playing the densest shipped chart with its song under `parent`, hitting every note.
class CubePlay {
 public:
  CubePlay(engine::Node* parent, std::function<void()> step) : _step(std::move(step)) {
    ZivazidSongSkin::register_type();
    _script = ZivazidScript::load("res://game/g_zivazid/scripts/lantern_run_hard.json");
    if (auto skin = SkinLoader::load("res://resources/skins/g_zivazid/4_note_light_blue.json"))
      _notes = std::dynamic_pointer_cast<TextureGroup>(skin->resource);
    auto stage = std::make_unique<engine::Node2D>("Stage");
    stage->set_position({360, 640});
    _stage = parent->add_child(std::move(stage));
    player = _stage->add_new_child<engine::AudioStreamPlayer>("Song");
    player->set_bus("Zivazid");
    cube = _stage->add_new_child<ZivazidCube>();
    cube->set_player(player);
    cube->completed.connect(cube, [this] { _start(); });
    if (ok()) _start();
  }
  ~CubePlay() { _stage->get_parent()->remove_child(_stage); }

  bool ok() const { return _script && _script->music_info && _notes; }
  void frame() {
    audio.pump(kFrame);
    _step();
    for (int id = 1; id <= ZivazidCell::kCount; ++id) {
      ZivazidCell* c = cube->get_cell(id);
      if (c->is_pending() && cube->playhead() >= c->get_pending_time()) {
        cube->handle_cell(ZivazidCell::Id(id));
        ++hits;
      }
    }
  }

  engine::AudioServer& audio = *engine::AudioServer::get_singleton();
  engine::AudioStreamPlayer* player = nullptr;
  ZivazidCube* cube = nullptr;
  int64_t hits = 0;

 private:
  void _start() {
    cube->reset(_script, _notes);
    _run().detach();
  }
  engine::Task<> _run() {
    co_await cube->start_async();
    player->set_stream(_script->music_info->stream);
    player->play();
  }

  std::function<void()> _step;
  engine::Node* _stage = nullptr;
  engine::Ref<ZivazidScript> _script;
  engine::Ref<TextureGroup> _notes;
};

void BM_ZivazidCubeFrame(benchmark::State& state) {
  const int64_t mode = state.range(0);
  const bool drawn = mode != 0;
  std::unique_ptr<engine::AudioServer> audio;
  std::unique_ptr<engine::testing::HeadlessTree> ht;
  std::unique_ptr<bench::BenchApp> app;
  std::unique_ptr<CubePlay> play;
  if (drawn) {
    bench::use_fresh_user_dir("zelq-bench-zivazid");
    app = std::make_unique<bench::BenchApp>(true, mode == 2);
    if (!app->app.ok()) return state.SkipWithError("no renderer");
    play = std::make_unique<CubePlay>(app->app.root(), [&] {
      app->app.frames(1);
      if (engine::RenderDevice* d = app->driver->device()) d->finish();
    });
  } else {
    audio = std::make_unique<engine::AudioServer>();
    ht = std::make_unique<engine::testing::HeadlessTree>();
    play = std::make_unique<CubePlay>(ht->root(), [&] { ht->advance_frames(1); });
  }
  if (!play->ok()) return state.SkipWithError("the shipped chart or note skin did not load");
  // Into the song, past the first countdown.
  for (int i = 0; i < 600; ++i) play->frame();
  int64_t batches = 0;
  engine::CanvasDrawer* drawer = drawn ? engine::CanvasDrawer::of(&app->app.tree()) : nullptr;
  for (auto _ : state) {
    const uint64_t frames = drawer ? drawer->get_frames_drawn() : 0;
    play->frame();
    if (drawer && drawer->get_frames_drawn() != frames && app->driver->device())
      batches += app->driver->device()->stats().batches;
  }
  state.counters["hits"] = double(play->hits);
  if (drawn) state.counters["batches"] = double(batches) / double(state.iterations());
  state.SetLabel(mode == 0 ? "not drawn" : mode == 1 ? "software" : "opengl");
  play.reset();
}
BENCHMARK(BM_ZivazidCubeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The page's own work in one frame of a playing song (target: under 50 µs): a frame's worth of
// sound through the bus analyser, the 32 bands read and eased into the material's "hz" values,
// and the progress bar moved to the playhead.
void BM_ZivazidPageFrame(benchmark::State& state) {
  constexpr int kRate = 44100, kBlock = kRate / 60, kBlocks = 60;
  engine::AudioEffectSpectrumAnalyzer analyzer;
  analyzer.set_mix_rate(kRate);
  // A second of two tones made beforehand; each frame feeds the next sixtieth of it.
  std::vector<float> tone(size_t(kBlock) * kBlocks * 2);
  for (size_t i = 0; i < tone.size() / 2; ++i)
    tone[i * 2] = tone[i * 2 + 1] =
        0.3f * float(std::sin(2 * M_PI * 440.0 * double(i) / kRate) +
                     0.5 * std::sin(2 * M_PI * 3000.0 * double(i) / kRate));
  std::vector<float> block(size_t(kBlock) * 2);
  ZivazidSpectrum spectrum;
  spectrum.configure();
  engine::Material material;
  engine::ProgressBar bar;
  bar.set_max(60);
  double t = 0;
  int k = 0;
  for (auto _ : state) {
    // The mixer's own copy of the block (process works in place).
    std::copy_n(tone.begin() + ptrdiff_t(k) * kBlock * 2, kBlock * 2, block.begin());
    k = (k + 1) % kBlocks;
    analyzer.process(block.data(), kBlock);
    spectrum.update(&analyzer, &material);
    t += 1.0 / 60;
    bar.set_value(t);
    benchmark::DoNotOptimize(spectrum.values().data());
  }
}
BENCHMARK(BM_ZivazidPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
