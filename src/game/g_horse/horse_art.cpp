#include "game/g_horse/horse_art.h"

#include <cmath>
#include <cstdio>

namespace app::horse_art {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string fmt(const char* f, double a, double b, double c, double d, double e, double g) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a, b, c, d, e, g);
  return buf;
}

// A leg from its hip: the thigh swings by `swing`, the shin bends back by `bend` (radians). The
// far legs are fainter, so the two pairs read apart.
std::string leg(double hx, double hy, double swing, double bend, double opacity = 1.0) {
  const double kx = hx + 34 * std::sin(swing), ky = hy + 34 * std::cos(swing);
  const double fx = kx + 34 * std::sin(swing - bend), fy = ky + 34 * std::cos(swing - bend);
  return fmt("<path d=\"M%.1f %.1f L%.1f %.1f L%.1f %.1f\" fill=\"none\" stroke=\"#fff\" "
             "stroke-width=\"9\" stroke-linecap=\"round\" stroke-linejoin=\"round\" ",
             hx, hy, kx, ky, fx, fy) +
         fmt("stroke-opacity=\"%.2f\"/>", opacity, 0, 0, 0, 0, 0);
}

}  // namespace

std::string run_frame_svg(int index) {
  const double phase = 2 * kPi * double(index) / FRAME_COUNT;
  // The body rises and falls twice per stride.
  const double lift = 3 * std::sin(2 * phase);
  // A rotary gallop: the two front legs and the two hind legs each swing a quarter apart; the
  // far pair goes behind the body.
  const double hip_y = 92 + lift;
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"180\">";
  s += leg(164, hip_y, 0.55 * std::sin(phase + 0.6), 0.5 + 0.4 * std::cos(phase + 0.6), 0.55);
  s += leg(92, hip_y, -0.55 * std::sin(phase + 2.8), -0.4 - 0.3 * std::cos(phase + 2.8), 0.55);
  s += fmt("<g transform=\"translate(0 %.1f)\">", lift, 0, 0, 0, 0, 0);
  s += "<ellipse cx=\"118\" cy=\"76\" rx=\"58\" ry=\"25\" fill=\"#fff\"/>";
  s += "<polygon points=\"150,66 184,26 204,34 176,84\" fill=\"#fff\"/>";
  s += "<polygon points=\"184,28 198,16 232,44 226,58 208,54 192,46\" fill=\"#fff\"/>";
  s += "<polygon points=\"192,20 196,4 204,18\" fill=\"#fff\"/>";
  s +=
      fmt("<path d=\"M64 66 Q40 %.1f 24 %.1f\" fill=\"none\" stroke=\"#fff\" stroke-width=\"10\" "
          "stroke-linecap=\"round\"/>",
          60 + 8 * std::sin(phase), 86 + 10 * std::sin(phase), 0, 0, 0, 0);
  s += "</g>";
  s += leg(152, hip_y, 0.55 * std::sin(phase), 0.5 + 0.4 * std::cos(phase));
  s += leg(80, hip_y, -0.55 * std::sin(phase + 2.2), -0.4 - 0.3 * std::cos(phase + 2.2));
  s += "</svg>";
  return s;
}

std::string ground_tile_svg() {
  // The surface meets both ends at the same height; the tufts and stones inside differ left to
  // right, so a mirrored tile reads as another stretch of the track.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"396\" height=\"48\">"
         "<rect x=\"0\" y=\"10\" width=\"396\" height=\"5\" fill=\"#fff\"/>"
         "<path d=\"M40 11 L46 4 L52 11 M150 11 L154 6 L160 2 L164 11 M300 11 L305 5 L310 11\" "
         "fill=\"none\" stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\"/>"
         "<rect x=\"24\" y=\"24\" width=\"36\" height=\"3\" rx=\"1.5\" fill=\"#fff\" "
         "fill-opacity=\"0.5\"/>"
         "<rect x=\"118\" y=\"34\" width=\"60\" height=\"3\" rx=\"1.5\" fill=\"#fff\" "
         "fill-opacity=\"0.5\"/>"
         "<rect x=\"236\" y=\"26\" width=\"24\" height=\"3\" rx=\"1.5\" fill=\"#fff\" "
         "fill-opacity=\"0.5\"/>"
         "<circle cx=\"330\" cy=\"40\" r=\"3\" fill=\"#fff\" fill-opacity=\"0.5\"/>"
         "<circle cx=\"90\" cy=\"42\" r=\"2\" fill=\"#fff\" fill-opacity=\"0.5\"/>"
         "</svg>";
}

std::string next_indicator_svg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
         "<circle cx=\"16\" cy=\"16\" r=\"12\" fill=\"#fff\"/></svg>";
}

std::string next_next_indicator_svg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
         "<circle cx=\"16\" cy=\"16\" r=\"10\" fill=\"none\" stroke=\"#fff\" "
         "stroke-width=\"4\"/></svg>";
}

}  // namespace app::horse_art
