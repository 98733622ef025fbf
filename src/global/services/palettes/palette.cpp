/*
 * Holds a palette's colours and names, converts them to and from two text forms, and adjusts
 * colours for contrast. The shared JSON form carries the name and opaque colours, and its reader
 * rejects the whole text on one bad entry. The data form carries nearly everything, and its reader
 * logs a bad entry and keeps the default. Both go through color_keys and color_field, which must
 * agree on what each index means.
 */
#include "global/services/palettes/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace app {

using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr const char* kName = "name";

// The seven colour fields of a palette, by index.
Color* color_field(Palette& p, int index) {
  // The one place that ties an index to a member. Loops elsewhere run from 0 to COLOR_COUNT - 1,
  // so a new colour needs a case here and a key in color_keys. An unknown index gives null, which
  // callers must handle.
  switch (index) {
    case Palette::COLOR_1:
      return &p.color_1;
    case Palette::COLOR_2:
      return &p.color_2;
    case Palette::COLOR_3:
      return &p.color_3;
    case Palette::COLOR_4:
      return &p.color_4;
    case Palette::TEXT_COLOR:
      return &p.text_color;
    case Palette::ICON_COLOR:
      return &p.icon_color;
    case Palette::BACKGROUND_COLOR:
      return &p.background_color;
    default:
      return nullptr;
  }
}

float channel_mean(const Color& c) {
  return (c.r + c.g + c.b) / 3.0f;
}

struct NameField {
  const char* key;
  std::string Palette::*field;
};
// Drives duplicate, to_data and from_data together, so a name listed here is copied, saved and
// loaded without further code.
constexpr NameField kNameFields[] = {
    {"name_en", &Palette::name_en},       {"name_zh_cn", &Palette::name_zh_cn},
    {"name_zh_hk", &Palette::name_zh_hk}, {"name_fr", &Palette::name_fr},
    {"name_it", &Palette::name_it},       {"name_de", &Palette::name_de},
    {"name_es", &Palette::name_es},       {"name_ja", &Palette::name_ja},
    {"name_kr", &Palette::name_kr},
};

// Logs and nothing more: the readers leave the target at the value it had.
void wrong_kind(const std::string& path, const char* key) {
  engine::log_error("Palette %s: \"%s\" has the wrong kind of value", path, key);
}

void read_string(const Dictionary& d, const char* key, std::string& out, const std::string& path) {
  const Variant* v = d.find(key);
  if (!v || v->is_null()) return;
  if (v->is_string())
    out = v->as_string_ref();
  else
    wrong_kind(path, key);
}

void read_bool(const Dictionary& d, const char* key, bool& out, const std::string& path) {
  const Variant* v = d.find(key);
  if (!v || v->is_null()) return;
  if (v->is_bool())
    out = v->as_bool();
  else
    wrong_kind(path, key);
}

void read_int(const Dictionary& d, const char* key, int& out, const std::string& path) {
  const Variant* v = d.find(key);
  if (!v || v->is_null()) return;
  // Negative numbers and those above INT32_MAX are refused, so the narrowing to int cannot change
  // the value.
  if (v->is_int() && v->as_int() >= 0 && v->as_int() <= INT32_MAX)
    out = int(v->as_int());
  else
    wrong_kind(path, key);
}

std::optional<Color> parse_color(const Variant& v) {
  if (!v.is_string()) return std::nullopt;
  return Color::from_html(v.as_string_ref());
}

}  // namespace

const std::array<const char*, Palette::COLOR_COUNT>& Palette::color_keys() {
  // The order must follow the colour indices, since position i is paired with get_color(i) and
  // set_color(i).
  static const std::array<const char*, COLOR_COUNT> keys = {
      "color_1", "color_2", "color_3", "color_4", "text_color", "icon_color", "background_color"};
  return keys;
}

Color Palette::get_color(int color_index) const {
  // The cast lets const callers share color_field; the colour is just read through the pointer.
  const Color* c = color_field(const_cast<Palette&>(*this), color_index);
  return c ? *c : engine::colors::kWhite;
}

bool Palette::set_color(int color_index, const Color& color) {
  Color* c = color_field(*this, color_index);
  if (!c) return false;
  *c = color;
  return true;
}

// Takes over name and colours alone; index, price, flags and translated names stay at their
// defaults. duplicate builds on it for a full copy.
engine::Ref<Palette> Palette::clone() const {
  auto p = engine::make_ref<Palette>();
  p->name = name;
  for (int i = 0; i < COLOR_COUNT; ++i) p->set_color(i, get_color(i));
  return p;
}

engine::Ref<Palette> Palette::duplicate() const {
  auto p = clone();
  p->index = index;
  p->official = official;
  p->community = community;
  p->price = price;
  for (const NameField& f : kNameFields) (*p).*f.field = this->*f.field;
  p->unlocked = unlocked;
  // The copy also claims the resource path of the original.
  p->set_path(get_path());
  return p;
}

std::string Palette::color_to_text(const Color& c) {
  // Opaque colours use the short form. Pure red gives #FF0000, and with an alpha of 128 it gives
  // #FF000080.
  if (c.a8() == 255) return engine::format("#%02X%02X%02X", c.r8(), c.g8(), c.b8());
  return engine::format("#%02X%02X%02X%02X", c.r8(), c.g8(), c.b8(), c.a8());
}

std::string Palette::to_json() const {
  Dictionary d;
  d.set(kName, name);
  for (int i = 0; i < COLOR_COUNT; ++i) {
    const Color c = get_color(i);
    // The shared form is always opaque, whatever the palette holds.
    d.set(color_keys()[i], engine::format("#%02X%02X%02X", c.r8(), c.g8(), c.b8()));
  }
  return engine::to_json_text(d, true);
}

engine::Ref<Palette> Palette::from_pasted_text(std::string_view text) {
  // Checked before parsing, so an oversized paste costs no parse. The text itself is not logged.
  if (text.size() > MAX_PASTED_BYTES) {
    engine::log_error("Pasted palette refused: %d bytes", int(text.size()));
    return nullptr;
  }
  return from_json(text);
}

// All or nothing: text that is not a dictionary, a name that is not a string, or one missing or
// unreadable colour gives null. Other keys are ignored, so a shared text cannot set price or
// official.
engine::Ref<Palette> Palette::from_json(std::string_view json) {
  std::optional<Variant> parsed = engine::parse_json(json);
  if (!parsed || !parsed->is_dictionary()) return nullptr;
  const Dictionary d = parsed->as_dictionary();
  const Variant* name = d.find(kName);
  if (!name || !name->is_string()) return nullptr;
  auto p = engine::make_ref<Palette>();
  p->name = name->as_string_ref();
  for (int i = 0; i < COLOR_COUNT; ++i) {
    const Variant* v = d.find(color_keys()[i]);
    if (!v) return nullptr;
    std::optional<Color> c = parse_color(*v);
    if (!c) return nullptr;
    p->set_color(i, *c);
  }
  return p;
}

Color Palette::modulate_towards(const Color& color, float factor) {
  // A mean of exactly 0.5 counts as dark. The colour (0.9, 0.6, 0.3) has mean 0.6 and is lightened
  // here, while modulate_against darkens it.
  return channel_mean(color) > 0.5f ? color.lightened(factor) : color.darkened(factor);
}

Color Palette::modulate_against(const Color& color, float factor) {
  return channel_mean(color) > 0.5f ? color.darkened(factor) : color.lightened(factor);
}

double Palette::contrast_ratio(const Color& a, const Color& b) {
  auto luminance = [](const Color& c) {
    auto lin = [](double v) {
      v = std::clamp(v, 0.0, 1.0);
      // Undoes the sRGB curve, because the luminance weights apply to linear light.
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of arguments does not matter and the result is at
  // least 1. White and black give 1.05 / 0.05 = 21. Alpha plays no part.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

Color Palette::readable_against(const Color& color, const Color& against, double ratio) {
  if (contrast_ratio(color, against) >= ratio) return color;
  // Begins in the direction with more room: against white, white scores 1 and black 21, so
  // darkening is tried first. A tie goes to lightening.
  const bool lighten_first = contrast_ratio(engine::colors::kWhite, against) >=
                             contrast_ratio(engine::colors::kBlack, against);
  for (bool lighten : {lighten_first, !lighten_first})
    for (int step = 1; step <= 10; ++step) {
      const float f = float(step) / 10.0f;
      const Color c = lighten ? color.lightened(f) : color.darkened(f);
      // The first step that is enough wins, which keeps the result close to the original. All ten
      // steps of one direction are tried before the other.
      if (contrast_ratio(c, against) >= ratio) return c;
    }
  // Reached when no step meets the ratio, as with a demand of 22, above the maximum of 21. The
  // caller then gets the better of black and white, still below `ratio`.
  return lighten_first ? engine::colors::kWhite : engine::colors::kBlack;
}

bool Palette::to_data(Dictionary& d) const {
  d.set(kName, name);
  d.set("index", int64_t(index));
  // Unlike to_json this keeps alpha. `unlocked` is not written, and from_data does not read it.
  for (int i = 0; i < COLOR_COUNT; ++i) d.set(color_keys()[i], color_to_text(get_color(i)));
  d.set("official", official);
  d.set("community", community);
  d.set("price", int64_t(price));
  for (const NameField& f : kNameFields) d.set(f.key, this->*f.field);
  return true;
}

engine::Ref<Palette> Palette::from_data(const Dictionary& d, const std::string& path) {
  auto p = engine::make_ref<Palette>();
  read_string(d, kName, p->name, path);
  read_int(d, "index", p->index, path);
  for (int i = 0; i < COLOR_COUNT; ++i) {
    const char* key = color_keys()[i];
    const Variant* v = d.find(key);
    // A missing or null colour is accepted silently and keeps its default; a value that cannot be
    // read as a colour is logged and does the same.
    if (!v || v->is_null()) continue;
    if (std::optional<Color> c = parse_color(*v))
      p->set_color(i, *c);
    else
      wrong_kind(path, key);
  }
  read_bool(d, "official", p->official, path);
  read_bool(d, "community", p->community, path);
  read_int(d, "price", p->price, path);
  for (const NameField& f : kNameFields) read_string(d, f.key, (*p).*f.field, path);
  return p;
}

void Palette::register_type() {
  // Makes a second call do nothing instead of registering the type twice.
  if (engine::ResourceLoader::has_type(TYPE)) return;
  engine::ResourceLoader::register_type(TYPE, [](const Dictionary& d, const std::string& path) {
    return engine::Ref<engine::Resource>(from_data(d, path));
  });
}

}  // namespace app
