// Draws the trading cards' pictures as SVG, one per card file.
//
//   tcg_art CARD_DIR OUT_DIR
//
// For every CARD_DIR/tcg_<digits>.json it writes OUT_DIR/tcg_<digits>.svg. The picture is made
// from the card's id (the seed) and its rarity: a two-colour ground, a motif (flower, star,
// mandala, crystal or landscape) and a frame that grows richer with the rarity. The same files
// give the same pictures on every machine. Only shapes and percentage gradients are used, which
// is what the app's SVG rasteriser draws faithfully.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each card file becomes one SVG string: main picks the files by name, fills a Card, and draw
// returns the finished text for main to write. A single Rng, seeded from the id, is passed by
// reference through the drawing functions, so the number and order of the draws are part of the
// picture; adding or moving one changes what follows it. Shapes are painted back to front: ground,
// rays, motif, border. The rays draw no numbers and the sparkles draw theirs last, so an id keeps
// the same motif at any rarity.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 512;

// SplitMix64: small, fast and the same everywhere.
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
  // result is at least 0 and below 1.
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * unit(); }
  // Gives 0 to n - 1, and n must be positive: 5 + below(8) is 5 to 12.
  int below(int n) { return int(next() % uint64_t(n)); }
};

struct Hsv {
  double h, s, v;
};

std::string hex(Hsv c) {
  // Hue is counted in turns and may lie outside 0 to 1, so callers add offsets freely. The second
  // fmod brings negative hues back: -0.25 becomes 0.75, then 4.5, which is halfway through sector
  // 4.
  double h = std::fmod(std::fmod(c.h, 1.0) + 1.0, 1.0) * 6.0;
  double s = std::clamp(c.s, 0.0, 1.0), v = std::clamp(c.v, 0.0, 1.0);
  int i = int(h) % 6;
  double f = h - std::floor(h);
  // With full s and v, hue 0.25 gives h = 1.5, so sector 1 with f = 0.5: r = q = 0.5, g = 1, b =
  // 0, written as #80ff00.
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
  // Room for '#', six digits and the terminator; the clamps above keep each channel within two hex
  // digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(r * 255)),
                int(std::lround(g * 255)), int(std::lround(b * 255)));
  return buf;
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The rarity colours of the app (default palette): common, rare, epic, legendary.
const char* kRarityColor[4] = {"#dfdfdf", "#2caec0", "#fdcd14", "#e667a3"};

struct Card {
  std::string stem;  // tcg_007
  int64_t id = 0;
  // Must stay 0 to 3, since it indexes kRarityColor; read_rarity sees to that.
  int rarity = 0;
};

std::string polygon(const std::vector<std::pair<double, double>>& pts) {
  std::string s;
  for (auto& [x, y] : pts) s += num(x) + "," + num(y) + " ";
  return s;
}

void flower(std::ostream& o, Rng& rng, Hsv base) {
  const int petals = 5 + rng.below(8);
  const double len = rng.range(120, 170), wid = rng.range(28, 50);
  // Less than one petal step is enough, because a larger turn would repeat the same figure.
  const double turn = rng.range(0, 360.0 / petals);
  for (int layer = 0; layer < 2; ++layer) {
    const double scale = layer == 0 ? 1.0 : 0.62;
    Hsv c{base.h + 0.06 * layer, base.s * 0.8, 0.95 - 0.12 * layer};
    for (int i = 0; i < petals; ++i) {
      // The second, shorter layer is turned by half a step so its petals show between the first
      // ones: with 6 petals, by 30 degrees.
      double a = turn + i * 360.0 / petals + layer * 180.0 / petals;
      // Each petal is drawn upright with its lower end on the centre (the offset of cy equals ry),
      // then rotated about the centre into place.
      o << "<ellipse cx=\"256\" cy=\"" << num(256 - len * scale / 2) << "\" rx=\""
        << num(wid * scale) << "\" ry=\"" << num(len * scale / 2) << "\" fill=\"" << hex(c)
        << "\" fill-opacity=\"0.9\" transform=\"rotate(" << num(a) << " 256 256)\"/>\n";
    }
  }
  o << "<circle cx=\"256\" cy=\"256\" r=\"" << num(rng.range(26, 40)) << "\" fill=\""
    << hex({base.h + 0.5, 0.7, 0.95}) << "\"/>\n";
}

void star(std::ostream& o, Rng& rng, Hsv base) {
  const int points = 5 + rng.below(5);
  const double outer = rng.range(150, 190), inner = outer * rng.range(0.38, 0.55);
  for (int layer = 0; layer < 3; ++layer) {
    const double k = 1.0 - layer * 0.28;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < points * 2; ++i) {
      double r = (i % 2 ? inner : outer) * k;
      // Starts at -pi/2 because SVG's y axis points down, so the first tip of the largest layer
      // points up. Even steps are tips and odd ones notches. With 5 points a step is 36 degrees
      // and each layer turns 18 more.
      double a = -kPi / 2 + i * kPi / points + layer * kPi / points * 0.5;
      pts.emplace_back(256 + r * std::cos(a), 256 + r * std::sin(a));
    }
    o << "<polygon points=\"" << polygon(pts) << "\" fill=\""
      << hex({base.h + 0.08 * layer, 0.75 - 0.15 * layer, 0.98 - 0.1 * layer}) << "\"/>\n";
  }
}

void mandala(std::ostream& o, Rng& rng, Hsv base) {
  const int rings = 3 + rng.below(3);
  // Goes from the outermost ring inwards so that inner dots are painted over outer ones. The draws
  // inside the loop follow this order too.
  for (int ring = rings; ring >= 1; --ring) {
    // The outermost ring has radius 170 whatever the number of rings.
    const double radius = ring * (170.0 / rings);
    const int dots = 6 + ring * (2 + rng.below(3));
    const double dot = rng.range(10, 22) * (0.6 + ring * 0.2);
    Hsv c{base.h + ring * 0.07, 0.65, 0.95};
    o << "<circle cx=\"256\" cy=\"256\" r=\"" << num(radius) << "\" fill=\"none\" stroke=\""
      << hex({c.h, 0.3, 1.0}) << "\" stroke-width=\"3\" stroke-opacity=\"0.7\"/>\n";
    for (int i = 0; i < dots; ++i) {
      double a = i * 2 * kPi / dots + ring * 0.3;
      o << "<circle cx=\"" << num(256 + radius * std::cos(a)) << "\" cy=\""
        << num(256 + radius * std::sin(a)) << "\" r=\"" << num(dot / 2) << "\" fill=\"" << hex(c)
        << "\"/>\n";
    }
  }
  o << "<circle cx=\"256\" cy=\"256\" r=\"30\" fill=\"" << hex({base.h + 0.5, 0.6, 1.0})
    << "\"/>\n";
}

void crystal(std::ostream& o, Rng& rng, Hsv base) {
  const int shards = 3 + rng.below(3);
  for (int i = 0; i < shards; ++i) {
    double cx = 256 + rng.range(-90, 90), h = rng.range(170, 300), w = rng.range(50, 90);
    // Only the top moves with the height: h = 170 puts it at y 130 and h = 300 at y 0, while the
    // foot stays at 410.
    double top = 300 - h, tilt = rng.range(-18, 18);
    std::vector<std::pair<double, double>> left{
        {cx, top}, {cx - w / 2, top + h * 0.3}, {cx - w / 2, 380}, {cx, 410}};
    std::vector<std::pair<double, double>> right{
        {cx, top}, {cx + w / 2, top + h * 0.3}, {cx + w / 2, 380}, {cx, 410}};
    // Both halves get the same rotation, so they still meet along the edge at cx; the right one is
    // darker, which makes the shard look solid.
    std::string t = "rotate(" + num(tilt) + " " + num(cx) + " 400)";
    Hsv c{base.h + i * 0.05, 0.55, 0.95};
    o << "<polygon points=\"" << polygon(left) << "\" fill=\"" << hex(c) << "\" transform=\"" << t
      << "\"/>\n";
    o << "<polygon points=\"" << polygon(right) << "\" fill=\"" << hex({c.h, c.s + 0.2, 0.75})
      << "\" transform=\"" << t << "\"/>\n";
  }
}

void landscape(std::ostream& o, Rng& rng, Hsv base) {
  // Since C++17 the operands of chained << are evaluated left to right, so these three draws come
  // in a fixed order.
  o << "<circle cx=\"" << num(rng.range(150, 360)) << "\" cy=\"" << num(rng.range(150, 210))
    << "\" r=\"" << num(rng.range(40, 70)) << "\" fill=\"" << hex({base.h + 0.5, 0.5, 1.0})
    << "\"/>\n";
  for (int layer = 0; layer < 3; ++layer) {
    // Each layer starts 45 lower and is darker than the one before, so later hills stand in front
    // of earlier ones.
    const double y0 = 280 + layer * 45;
    std::string d = "M 40 470 L 40 " + num(y0);
    const int steps = 8;
    const double phase = rng.range(0, 2 * kPi), amp = rng.range(18, 45);
    for (int i = 1; i <= steps; ++i) {
      // Eight steps of 54 lead from x = 40 to 472, where the path drops to the base line at 470
      // and closes.
      double x = 40 + i * (432.0 / steps);
      double y = y0 + amp * std::sin(phase + i * 0.9);
      d += " L " + num(x) + " " + num(y);
    }
    d += " L 472 470 Z";
    o << "<path d=\"" << d << "\" fill=\"" << hex({base.h + 0.04 * layer, 0.6, 0.8 - 0.18 * layer})
      << "\"/>\n";
  }
}

void frame(std::ostream& o, Rng& rng, int rarity) {
  const char* color = kRarityColor[rarity];
  if (rarity >= 2) {
    // Rays behind the motif.
    const int rays = rarity == 3 ? 24 : 12;
    for (int i = 0; i < rays; ++i) {
      // A ray fills a quarter of its share of the circle: with 24 rays, 3.75 of 15 degrees. Its
      // length of 340 passes the picture's sides but stops short of the corners, about 362 away.
      double a = i * 2 * kPi / rays, b = a + kPi / rays * 0.5;
      std::vector<std::pair<double, double>> pts{
          {256, 256},
          {256 + 340 * std::cos(a), 256 + 340 * std::sin(a)},
          {256 + 340 * std::cos(b), 256 + 340 * std::sin(b)}};
      o << "<polygon points=\"" << polygon(pts) << "\" fill=\"" << color
        << "\" fill-opacity=\"0.16\"/>\n";
    }
  }
  (void)rng;
}

void border(std::ostream& o, Rng& rng, int rarity) {
  const char* color = kRarityColor[rarity];
  const double width = 10 + rarity * 4;
  // A stroke is centred on its outline, so the inset of half the width keeps the outer edge 8 from
  // the picture's edge. At rarity 3 the width is 22, the rectangle starts at 19 and its side is
  // 474.
  o << "<rect x=\"" << num(width / 2 + 8) << "\" y=\"" << num(width / 2 + 8) << "\" width=\""
    << num(kSize - width - 16) << "\" height=\"" << num(kSize - width - 16)
    << "\" rx=\"36\" fill=\"none\" stroke=\"" << color << "\" stroke-width=\"" << num(width)
    << "\"/>\n";
  // Gems in the corners: one per rarity step.
  for (int i = 0; i < rarity; ++i) {
    // Each step adds four gems, one per corner, moving inwards at 52, 82 and 112.
    const double offs = 52 + i * 30;
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {offs, 44}, {kSize - offs, 44}, {offs, kSize - 44}, {kSize - offs, kSize - 44}}) {
      std::vector<std::pair<double, double>> gem{{x, y - 10}, {x + 8, y}, {x, y + 10}, {x - 8, y}};
      o << "<polygon points=\"" << polygon(gem) << "\" fill=\"#ffffff\" fill-opacity=\"0.9\"/>\n";
    }
  }
  if (rarity == 3) {
    // Sparkles scattered over the legendary cards.
    for (int i = 0; i < 14; ++i) {
      // Tips reach at most 18 from the middle, so sparkles stay between 42 and 470, inside the
      // border, whose inner edge is at 30 and 482.
      double x = rng.range(60, 452), y = rng.range(60, 452), r = rng.range(4, 9);
      std::vector<std::pair<double, double>> sp{
          {x, y - r * 2}, {x + r * 0.5, y - r * 0.5}, {x + r * 2, y}, {x + r * 0.5, y + r * 0.5},
          {x, y + r * 2}, {x - r * 0.5, y + r * 0.5}, {x - r * 2, y}, {x - r * 0.5, y - r * 0.5}};
      o << "<polygon points=\"" << polygon(sp) << "\" fill=\"#fffbe8\" fill-opacity=\"0.85\"/>\n";
    }
  }
}

std::string draw(const Card& card) {
  Rng rng(uint64_t(card.id) * 7919 + 17);
  // Hues spread by the golden ratio, so neighbouring ids look apart.
  const double hue = std::fmod(0.11 + double(card.id) * 0.6180339887, 1.0);
  Hsv top{hue, 0.45, 0.55}, bottom{hue + rng.range(0.08, 0.2), 0.7, 0.25};
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSize << "\" height=\"" << kSize
    << "\" viewBox=\"0 0 " << kSize << " " << kSize << "\">\n";
  o << "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">"
    << "<stop offset=\"0%\" stop-color=\"" << hex(top) << "\"/>"
    << "<stop offset=\"100%\" stop-color=\"" << hex(bottom) << "\"/>"
    << "</linearGradient></defs>\n";
  o << "<rect x=\"0\" y=\"0\" width=\"" << kSize << "\" height=\"" << kSize
    << "\" rx=\"44\" fill=\"url(#g)\"/>\n";
  frame(o, rng, card.rarity);
  Hsv motif{hue + 0.45, 0.6, 0.9};
  // The id is never negative, as main accepts digits only. tcg_007 gives 7 % 5 = 2, a mandala.
  // Changing the divisor would give existing cards other motifs.
  switch (card.id % 5) {
    case 0:
      flower(o, rng, motif);
      break;
    case 1:
      star(o, rng, motif);
      break;
    case 2:
      mandala(o, rng, motif);
      break;
    case 3:
      crystal(o, rng, motif);
      break;
    default:
      landscape(o, rng, motif);
      break;
  }
  border(o, rng, card.rarity);
  o << "</svg>\n";
  return o.str();
}

// The rarity of a card file: the number after "rarity" (0 when absent).
int read_rarity(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // A plain text search, not a JSON parse: the first "rarity" in the file counts. An unreadable
  // file gives empty text and so rarity 0.
  auto at = text.find("\"rarity\"");
  if (at == std::string::npos) return 0;
  at = text.find(':', at);
  if (at == std::string::npos) return 0;
  // atoi skips blanks and stops at the first non-digit, so ": 2," gives 2, while a quoted number
  // gives 0.
  int r = std::atoi(text.c_str() + at + 1);
  return r >= 0 && r <= 3 ? r : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tcg_art CARD_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path in_dir = argv[1], out_dir = argv[2];
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  int written = 0;
  // If the directory cannot be opened, ec is set and the loop has no entries; the check after it
  // reports the error.
  for (const auto& entry : fs::directory_iterator(in_dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("tcg_", 0) != 0 || entry.path().extension() != ".json") continue;
    Card card;
    card.stem = entry.path().stem().string();
    // The prefix test above guarantees the four characters skipped here. "tcg_.json" leaves no
    // digits and is passed over.
    const std::string digits = card.stem.substr(4);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    card.id = std::stoll(digits);
    card.rarity = read_rarity(entry.path());
    // Binary mode keeps line ends as written, so the bytes do not depend on the platform.
    std::ofstream out(out_dir / (card.stem + ".svg"), std::ios::binary);
    out << draw(card);
    if (!out) {
      std::cerr << "tcg_art: cannot write " << (out_dir / (card.stem + ".svg")) << "\n";
      return 1;
    }
    ++written;
  }
  if (ec) {
    std::cerr << "tcg_art: cannot list " << in_dir << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "tcg_art: " << written << " pictures\n";
  return 0;
}
