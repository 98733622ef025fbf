// Draws the playing cards' layer pictures as SVG, one file per layer, for the shipped card skins.
//
//   card_art OUT_DIR             the pictures: OUT_DIR/<skin>/<field>[_<n>].svg
//   card_art --presets DATA_DIR  the skins' preset files: DATA_DIR/<skin>_preset.json
//
// Every picture is 200 x 300, white on transparent (the card tints each layer from the palette),
// made of a few hand-drawn parts: the four suit symbols, stroked rank glyphs, court figures and
// back patterns. Suit-coloured layers carry their suit's colour tag (0 spades, 1 hearts, 2 clubs,
// 3 diamonds), rank texts the text colour (4), frames and backs the icon (5) and background (6)
// colours. Only paths, circles and strokes: no text, no dashes, no gradients.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuitNames[4] = {"spade", "heart", "club", "diamond"};
constexpr const char* kRankNames[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
constexpr int kText = 4, kIcon = 5, kBackground = 6;

// Suit symbols, filled, in a 100 x 100 box centred on (50, 50).
const char* suit_shape(int suit) {
  switch (suit) {
    case 0:
      return "<path d='M50 4 C30 28 6 42 6 62 C6 76 16 84 28 84 C37 84 44 79 47 73 C46 84 42 91 "
             "32 97 H68 C58 91 54 84 53 73 C56 79 63 84 72 84 C84 84 94 76 94 62 C94 42 70 28 50 "
             "4 Z'/>";
    case 1:
      return "<path d='M50 94 C20 68 4 52 4 30 C4 14 16 5 29 5 C39 5 46 11 50 19 C54 11 61 5 71 "
             "5 C84 5 96 14 96 30 C96 52 80 68 50 94 Z'/>";
    case 2:
      return "<circle cx='50' cy='27' r='21'/><circle cx='27' cy='58' r='21'/>"
             "<circle cx='73' cy='58' r='21'/><path d='M40 40 H60 V66 H40 Z'/>"
             "<path d='M46 55 C46 76 42 88 32 97 H68 C58 88 54 76 54 55 Z'/>";
    default:
      return "<path d='M50 2 Q64 30 88 50 Q64 70 50 98 Q36 70 12 50 Q36 30 50 2 Z'/>";
  }
}

// Rank glyphs as strokes in a 30 x 44 box (the ten is 40 wide).
const char* glyph(int rank) {
  static const char* g[13] = {
      "M2 44 L15 0 L28 44 M7 29 H23",
      "M3 10 C3 3 9 0 15 0 C22 0 27 4 27 11 C27 20 16 28 3 44 H28",
      "M3 5 C6 1 10 0 15 0 C22 0 26 4 26 10 C26 17 20 21 13 21 C21 21 28 25 28 32 C28 40 22 44 15 "
      "44 C9 44 5 42 2 38",
      "M22 44 V0 L2 30 H29",
      "M26 0 H6 L4 20 C7 17 11 16 15 16 C23 16 28 22 28 30 C28 38 22 44 14 44 C9 44 5 42 2 38",
      "M25 4 C22 1 19 0 15 0 C7 0 2 9 2 24 C2 37 7 44 15 44 C23 44 28 38 28 30 C28 22 23 17 15 17 "
      "C9 17 4 21 2 26",
      "M2 0 H28 L11 44",
      "M15 21 C8 21 4 17 4 11 C4 4 9 0 15 0 C21 0 26 4 26 11 C26 17 22 21 15 21 C7 21 2 26 2 32 C2 "
      "39 8 44 15 44 C22 44 28 39 28 32 C28 26 23 21 15 21 Z",
      "M5 40 C8 43 11 44 15 44 C23 44 28 35 28 20 C28 7 23 0 15 0 C7 0 2 6 2 14 C2 22 7 27 15 27 "
      "C21 27 26 23 28 18",
      "M1 8 L8 1 V44 M27 0 C20 0 16 8 16 22 C16 36 20 44 27 44 C34 44 38 36 38 22 C38 8 34 0 27 0 "
      "Z",
      "M24 0 V32 C24 40 19 44 13 44 C7 44 3 40 2 35",
      "M15 0 C6 0 2 9 2 22 C2 35 6 44 15 44 C24 44 28 35 28 22 C28 9 24 0 15 0 Z M17 33 L29 46",
      "M4 0 V44 M27 0 L4 27 M12 18 L28 44",
  };
  return g[rank];
}
float glyph_width(int rank) {
  return rank == 9 ? 40.f : 30.f;
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

struct Svg {
  std::ostringstream body;
  std::string str() const {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='300' viewBox='0 0 200 "
           "300'>" +
           body.str() + "</svg>\n";
  }
  // A suit symbol of `size` centred on (x, y), turned upside down when `flip`.
  void suit(int s, double x, double y, double size, bool flip = false) {
    body << "<g fill='#fff' transform='translate(" << num(x) << " " << num(y) << ")"
         << (flip ? " rotate(180)" : "") << " scale(" << num(size / 100) << ") translate(-50 -50)'>"
         << suit_shape(s) << "</g>";
  }
  // A rank glyph with its top-left corner at (x, y), `height` tall.
  void rank(int r, double x, double y, double height, double stroke, bool flip = false) {
    const double k = height / 44;
    body << "<g fill='none' stroke='#fff' stroke-linecap='round' stroke-linejoin='round' "
         << "stroke-width='" << num(stroke / k) << "' transform='"
         << (flip ? "rotate(180 100 150) " : "") << "translate(" << num(x) << " " << num(y)
         << ") scale(" << num(k) << ")'><path d='" << glyph(r) << "'/></g>";
  }
  void raw(const std::string& s) { body << s; }
};

// Pip places of ace to ten as (column -1..1, row 0..1), the lower half drawn upside down.
std::vector<std::pair<int, double>> pips(int rank) {
  using P = std::vector<std::pair<int, double>>;
  const P sides3 = {{-1, 0}, {1, 0}, {-1, .5}, {1, .5}, {-1, 1}, {1, 1}};
  const P sides4 = {{-1, 0},      {1, 0},      {-1, 1 / 3.}, {1, 1 / 3.},
                    {-1, 2 / 3.}, {1, 2 / 3.}, {-1, 1},      {1, 1}};
  switch (rank) {
    case 1:
      return {{0, 0}, {0, 1}};
    case 2:
      return {{0, 0}, {0, .5}, {0, 1}};
    case 3:
      return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    case 4:
      return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {0, .5}};
    case 5:
      return sides3;
    case 6: {
      P p = sides3;
      p.push_back({0, .25});
      return p;
    }
    case 7: {
      P p = sides3;
      p.push_back({0, .25});
      p.push_back({0, .75});
      return p;
    }
    case 8: {
      P p = sides4;
      p.push_back({0, .5});
      return p;
    }
    case 9: {
      P p = sides4;
      p.push_back({0, 1 / 6.});
      p.push_back({0, 5 / 6.});
      return p;
    }
    default:
      return {};
  }
}

// A court figure: line art of a crowned (king), tiara'd (queen) or capped (jack) bust above the
// centre line, mirrored below it, inside a box from (x0, y0) to (x1, y1).
std::string court_figure(int court, double x0, double y0, double x1, double y1, double stroke,
                         bool mirror = true) {
  const double w = x1 - x0, h = y1 - y0;
  std::ostringstream half;
  // In a 100 x 100 box (the upper half); the centre line is y = 100.
  half << "<circle cx='50' cy='44' r='15'/>";                            // head
  half << "<path d='M18 100 C18 76 30 64 50 64 C70 64 82 76 82 100'/>";  // shoulders
  half << "<path d='M50 64 V100 M36 80 H64'/>";                          // robe and sash
  if (court == 2)
    half << "<path d='M33 30 L33 12 L42 22 L50 8 L58 22 L67 12 L67 30 Z'/>";  // crown
  else if (court == 1)
    half << "<path d='M35 31 C40 20 60 20 65 31 M50 22 V14 M44 17 H56'/><circle cx='50' cy='11' "
            "r='3'/>";  // tiara
  else
    half << "<path d='M32 32 C36 18 64 18 68 32 Z M68 26 C76 24 82 18 84 10'/>";  // cap, feather
  // A sceptre, a flower or a halberd in the free hand.
  if (court == 2)
    half << "<path d='M84 100 V40 M78 46 H90'/><circle cx='84' cy='36' r='5'/>";
  else if (court == 1)
    half << "<path d='M16 100 V48'/><circle cx='16' cy='42' r='7'/>";
  else
    half << "<path d='M86 100 V30 M80 38 L86 30 L92 38'/>";
  std::ostringstream s;
  const double kx = w / 100, ky = h / (mirror ? 200 : 100);
  for (int flip = 0; flip < (mirror ? 2 : 1); ++flip) {
    s << "<g fill='none' stroke='#fff' stroke-width='" << num(stroke / kx)
      << "' stroke-linecap='round' stroke-linejoin='round' transform='translate(" << num(x0) << " "
      << num(y0) << ") scale(" << num(kx) << " " << num(ky) << ")"
      << (flip ? " rotate(180 50 100)" : "") << "'>" << half.str() << "</g>";
  }
  return s.str();
}

struct Layer {
  std::string file;  // below the skin's folder
  int color;
};
struct Field {
  std::string name;
  std::vector<Layer> layers;
  bool text = false;  // a single texture layer, not a group
};

class Skin {
 public:
  Skin(std::string name, fs::path out) : _name(std::move(name)), _out(std::move(out)) {}
  virtual ~Skin() = default;

  virtual void number_face(Svg& svg, int suit, int rank) = 0;
  virtual void court_frame(Svg& svg, int suit) = 0;
  virtual void back(Svg& fill, Svg& pattern) = 0;
  virtual double text_stroke() const = 0;

  void draw_all() {
    for (int s = 0; s < 4; ++s) {
      for (int r = 0; r < 13; ++r) {
        const std::string field = std::string(kSuitNames[s]) + "_" + kRankNames[r];
        if (r < 10) {
          Svg svg;
          number_face(svg, s, r);
          corners(svg, s, 24);
          put(field, {{&svg, s}});
        } else {
          Svg frame, figure;
          court_frame(frame, s);
          figure.raw(court_figure(r - 10, 52, 44, 148, 256, 3.2));
          corners(figure, s, 24);
          figure.suit(s, 130, 66, 22);
          figure.suit(s, 70, 234, 22, true);
          put(field, {{&frame, kIcon}, {&figure, s}});
        }
      }
      // Large: a big symbol low in the middle and a small one in the top right corner.
      Svg general;
      general.suit(s, 100, 196, 120);
      general.suit(s, 166, 36, 36);
      put(std::string("large_") + kSuitNames[s] + "_general", {{&general, s}});
      for (int c = 0; c < 3; ++c) {
        Svg figure;
        figure.raw(court_figure(c, 30, 150, 170, 290, 4, false));  // one bust, under the rank
        figure.suit(s, 166, 36, 36);
        put(std::string("large_") + kSuitNames[s] + "_" + kRankNames[10 + c], {{&figure, s}});
      }
    }
    for (int r = 0; r < 13; ++r) {
      Svg text, large;
      const double wn = glyph_width(r) * 34 / 44;
      text.rank(r, 26 - wn / 2, 14, 34, text_stroke());
      text.rank(r, 26 - wn / 2, 14, 34, text_stroke(), true);
      large.rank(r, 16, 14, 62, text_stroke() * 1.5);
      put(std::string("text_") + kRankNames[r], {{&text, kText}}, true);
      put(std::string("large_text_") + kRankNames[r], {{&large, kText}}, true);
    }
    Svg fill, pattern;
    back(fill, pattern);
    put("back", {{&fill, kIcon}, {&pattern, kBackground}});
    for (int red = 0; red < 2; ++red) {
      Svg star, hat;
      joker(star, hat);
      put(red ? "joker_red" : "joker_black", {{&hat, red ? 1 : kText}, {&star, red ? 0 : kIcon}});
    }
  }

  std::string preset_json() const {
    std::ostringstream j;
    j << "{\n  \"type\": \"CardSkinPreset\"";
    for (const Field& f : _fields) {
      j << ",\n  \"" << f.name << "\": ";
      auto layer = [&](const Layer& l) {
        return "{\"texture\": \"res://resources/skins/cards/" + _name + "/" + l.file +
               "\", \"color\": " + std::to_string(l.color) + "}";
      };
      if (f.text) {
        j << layer(f.layers[0]);
      } else {
        j << "{\"type\": \"TextureGroup\", \"layers\": [";
        for (size_t i = 0; i < f.layers.size(); ++i) j << (i ? ", " : "") << layer(f.layers[i]);
        j << "]}";
      }
    }
    j << "\n}\n";
    return j.str();
  }

 protected:
  // Each corner: the small suit symbol under the rank text's place.
  static void corners(Svg& svg, int s, double size) {
    svg.suit(s, 26, 66, size);
    svg.suit(s, 174, 234, size, true);
  }
  virtual void joker(Svg& star, Svg& hat) {
    hat.raw(
        "<path fill='#fff' d='M46 150 C40 110 30 88 20 70 C46 80 62 96 72 120 C80 92 92 76 "
        "100 60 C108 76 120 92 128 120 C138 96 154 80 180 70 C170 88 160 110 154 150 Z'/>");
    hat.raw(
        "<circle fill='#fff' cx='20' cy='66' r='9'/><circle fill='#fff' cx='100' cy='54' "
        "r='9'/><circle fill='#fff' cx='180' cy='66' r='9'/>");
    star.raw(
        "<path fill='#fff' d='M100 170 L111 203 L146 203 L118 224 L129 258 L100 237 L71 258 "
        "L82 224 L54 203 L89 203 Z'/>");
  }

  std::string _name;

 private:
  void put(const std::string& field, std::vector<std::pair<const Svg*, int>> layers,
           bool text = false) {
    Field f{field, {}, text};
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string file = field + (layers.size() > 1 ? "_" + std::to_string(i) : "") + ".svg";
      std::ofstream(_out / file) << layers[i].first->str();
      f.layers.push_back({file, layers[i].second});
    }
    _fields.push_back(std::move(f));
  }

  fs::path _out;
  std::vector<Field> _fields;
};

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing is left.
bool clip(double& x0, double& y0, double& x1, double& y1, double l, double t, double r, double b) {
  double u0 = 0, u1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 - l, r - x0, y0 - t, b - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double u = q[i] / p[i];
    if (p[i] < 0)
      u0 = std::max(u0, u);
    else
      u1 = std::min(u1, u);
  }
  if (u0 >= u1) return false;
  const double ax = x0, ay = y0;
  x0 = ax + u0 * dx, y0 = ay + u0 * dy, x1 = ax + u1 * dx, y1 = ay + u1 * dy;
  return true;
}

// Classic pips in the usual places, framed courts and a lattice back.
class Classic : public Skin {
 public:
  using Skin::Skin;
  void number_face(Svg& svg, int s, int r) override {
    if (r == 0) {
      svg.suit(s, 100, 150, 96);
      return;
    }
    for (auto [col, row] : pips(r)) {
      const double y = 72 + row * 156;
      svg.suit(s, 100 + col * 40, y, 38, row > 0.5);
    }
  }
  void court_frame(Svg& svg, int) override {
    svg.raw(
        "<rect x='48' y='40' width='104' height='220' rx='8' fill='none' stroke='#fff' "
        "stroke-width='3'/><path d='M52 150 H148' stroke='#fff' stroke-width='2'/>");
  }
  void back(Svg& fill, Svg& pattern) override {
    fill.raw("<rect x='10' y='10' width='180' height='280' rx='10' fill='#fff'/>");
    std::ostringstream p;
    p << "<g fill='none' stroke='#fff' stroke-width='3'>";
    // Diagonals 26 apart both ways, cut to the inner panel (20, 20)-(180, 280).
    for (int i = -12; i <= 18; ++i)
      for (int dir = -1; dir <= 1; dir += 2) {
        double x0 = 20 + i * 26.0, y0 = 20, x1 = x0 + dir * 260.0, y1 = 280;
        if (!clip(x0, y0, x1, y1, 20, 20, 180, 280)) continue;
        p << "<path d='M" << num(x0) << " " << num(y0) << " L" << num(x1) << " " << num(y1)
          << "'/>";
      }
    p << "</g>";
    pattern.raw(p.str());
    pattern.raw(
        "<rect x='20' y='20' width='160' height='260' rx='6' fill='none' stroke='#fff' "
        "stroke-width='4'/>");
    pattern.raw("<circle cx='100' cy='150' r='30' fill='#fff'/>");
  }
  double text_stroke() const override { return 4.5; }
};

// One large symbol with the rank under it, courts in an arch, a striped back.
class Bold : public Skin {
 public:
  using Skin::Skin;
  void number_face(Svg& svg, int s, int r) override {
    svg.suit(s, 100, 122, r == 0 ? 110 : 84);
    if (r > 0) {
      const double w = glyph_width(r) * 64 / 44;
      svg.rank(r, 100 - w / 2, 184, 64, 9);
    }
  }
  void court_frame(Svg& svg, int) override {
    svg.raw(
        "<path d='M52 260 V96 C52 60 74 40 100 40 C126 40 148 60 148 96 V260 Z' fill='none' "
        "stroke='#fff' stroke-width='5'/>");
  }
  void back(Svg& fill, Svg& pattern) override {
    fill.raw("<rect x='8' y='8' width='184' height='284' rx='12' fill='#fff'/>");
    std::ostringstream p;
    for (int y = 30; y < 280; y += 28)
      p << "<path fill='#fff' d='M24 " << y << " L100 " << y - 14 << " L176 " << y << " V" << y + 8
        << " L100 " << y - 6 << " L24 " << y + 8 << " Z'/>";
    pattern.raw(p.str());
    pattern.raw("<circle cx='100' cy='150' r='34' fill='#fff'/>");
  }
  double text_stroke() const override { return 6; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: card_art OUT_DIR | card_art --presets DATA_DIR\n";
    return 2;
  }
  const bool presets = std::string(argv[1]) == "--presets";
  const fs::path out = presets ? argv[2] : argv[1];
  const fs::path tmp = fs::temp_directory_path() / "card_art_presets";
  for (const char* name : {"classic", "bold"}) {
    const fs::path dir = presets ? tmp / name : out / name;
    fs::create_directories(dir);
    std::unique_ptr<Skin> skin;
    if (std::string(name) == "classic")
      skin = std::make_unique<Classic>(name, dir);
    else
      skin = std::make_unique<Bold>(name, dir);
    skin->draw_all();
    if (presets) std::ofstream(out / (std::string(name) + "_preset.json")) << skin->preset_json();
  }
  return 0;
}
