// Draws the thumbnail of each shipped Zuma map from the map itself: the baked track, the hole at
// its end and the shooter, framed square around them.
//
//   zuma_map_art OUT_DIR MAP.json...   writes OUT_DIR/map_<file name>_thumbnail.svg
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/io/json_file.h"
#include "game/g_zuma/g_zuma_map.h"

namespace fs = std::filesystem;

namespace {

// Each map is loaded, measured and written as an SVG whose viewBox is in the map's own
// coordinates, so track and circles need no conversion. draw handles one map and reports success;
// main calls it for every argument, carries on after a failure and returns 1 if there was one.
constexpr int kSize = 180;
// In map units, like the stroke widths and radii below; only kSize is in picture units.
constexpr float kMargin = 48;
// The share of the frame's side the track takes.
constexpr float kFill = 0.66f;

bool draw(const fs::path& map_file, const fs::path& out_dir) {
  const engine::Ref<app::ZumaMap> map =
      app::ZumaMap::from_data(engine::load_json_object(map_file.string()), map_file.string());
  if (!map) return false;
  const auto points = map->curve->get_baked_points();
  if (points.empty()) return false;
  // Starting the bounds at the shooter keeps it in the frame even when it lies outside the track.
  engine::Vector2 lo = map->shooter_position, hi = map->shooter_position;
  for (const engine::Vector2& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The track fills the upper part of the frame: the tile writes the skin's name below it.
  const float side = (std::max(hi.x - lo.x, hi.y - lo.y) + 2 * kMargin) / kFill;
  // Centred across, but only a quarter of the spare height goes above. For bounds of 600 by 400 at
  // the origin, side is about 1055, x0 about -227 and y0 about -138.
  const float x0 = (lo.x + hi.x - side) / 2, y0 = lo.y - kMargin - side * (1 - kFill) / 4;

  std::string line;
  char buf[64];
  // Every fourth baked point keeps the file small.
  for (size_t i = 0; i < points.size(); i += 4) {
    std::snprintf(buf, sizeof buf, "%s%.1f %.1f", i ? " " : "", points[i].x, points[i].y);
    line += buf;
  }
  const engine::Vector2 hole = points.back(), start = points.front();
  // The stride can miss the end, so the last point is added by itself: of 10 points the loop takes
  // 0, 4 and 8, and this adds 9. A repeated point does no harm.
  std::snprintf(buf, sizeof buf, " %.1f %.1f", hole.x, hole.y);
  line += buf;

  const fs::path out = out_dir / ("map_" + map_file.stem().string() + "_thumbnail.svg");
  std::ofstream f(out);
  // The same line is stroked twice, wide and then narrow, for a track with a bright centre. The
  // circles come later so they cover its ends.
  f << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSize << "\" height=\"" << kSize
    << "\" viewBox=\"" << x0 << ' ' << y0 << ' ' << side << ' ' << side << "\">\n"
    << "  <rect x=\"" << x0 << "\" y=\"" << y0 << "\" width=\"" << side << "\" height=\"" << side
    << "\" rx=\"" << side / 10 << "\" fill=\"#2f3a4a\"/>\n"
    << "  <polyline points=\"" << line
    << "\" fill=\"none\" stroke=\"#8d9bb0\" stroke-width=\"48\" stroke-linecap=\"round\" "
       "stroke-linejoin=\"round\"/>\n"
    << "  <polyline points=\"" << line
    << "\" fill=\"none\" stroke=\"#dfe6f0\" stroke-width=\"10\" stroke-linecap=\"round\" "
       "stroke-linejoin=\"round\"/>\n"
    << "  <circle cx=\"" << start.x << "\" cy=\"" << start.y << "\" r=\"30\" fill=\"#f2c14e\"/>\n"
    << "  <circle cx=\"" << hole.x << "\" cy=\"" << hole.y
    << "\" r=\"40\" fill=\"#10151d\" stroke=\"#dfe6f0\" stroke-width=\"8\"/>\n"
    << "  <circle cx=\"" << map->shooter_position.x << "\" cy=\"" << map->shooter_position.y
    << "\" r=\"46\" fill=\"#ffffff\" stroke=\"#8d9bb0\" stroke-width=\"10\"/>\n"
    << "</svg>\n";
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zuma_map_art OUT_DIR MAP.json...\n";
    return 2;
  }
  const fs::path out_dir = argv[1];
  fs::create_directories(out_dir);
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    if (!draw(argv[i], out_dir)) {
      std::cerr << "zuma_map_art: cannot draw " << argv[i] << "\n";
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
