#pragma once
// One colour palette: seven colours that recolour the whole interface, with its place in the
// palette list, its kind (official, community or custom), whether it is unlocked and its price.
// Stored as a data resource ({"type": "Palette", ...}); its small JSON text form is what the
// palette tab copies, pastes and shares.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"

namespace app {

class Palette : public engine::Resource {
 public:
  static constexpr const char* TYPE = "Palette";
  static constexpr const char* DEFAULT_NAME = ":NEW_PALETTE";
  static constexpr int DEFAULT_PRICE = 100;
  static constexpr float DEFAULT_MODULATE = 0.2f;

  // Colour indices; the values are fixed (texture layers store them, -1 meaning none).
  enum ColorIndex : int {
    COLOR_1 = 0,
    COLOR_2 = 1,
    COLOR_3 = 2,
    COLOR_4 = 3,
    TEXT_COLOR = 4,
    ICON_COLOR = 5,
    BACKGROUND_COLOR = 6,
  };
  static constexpr int COLOR_COUNT = 7;
  // Field names of the indices, in index order ("color_1" ... "background_color").
  static const std::array<const char*, COLOR_COUNT>& color_keys();

  std::string name = DEFAULT_NAME;
  int index = 0;
  engine::Color color_1 = engine::Color::from_rgba8(0xe6, 0x67, 0xa3);
  engine::Color color_2 = engine::Color::from_rgba8(0xfd, 0xcd, 0x14);
  engine::Color color_3 = engine::Color::from_rgba8(0x2c, 0xae, 0xc0);
  engine::Color color_4 = engine::Color::from_rgba8(0x18, 0x6e, 0xb0);
  engine::Color text_color = engine::Color::from_rgba8(0xdf, 0xdf, 0xdf);
  engine::Color icon_color = engine::Color::from_rgba8(0xdf, 0xdf, 0xdf);
  engine::Color background_color = engine::Color::from_rgba8(0x17, 0x17, 0x17);
  bool official = false;
  bool community = false;
  int price = DEFAULT_PRICE;
  // Names per language kept in the file for translators; the app shows `name` through tr().
  std::string name_en, name_zh_cn, name_zh_hk, name_fr, name_it, name_de, name_es, name_ja, name_kr;
  // Run-time only: set by the palette service, never stored.
  bool unlocked = false;

  // The four accents, color_1 to color_4.
  std::array<engine::Color, 4> colors() const { return {color_1, color_2, color_3, color_4}; }
  // The colour of an index; white for any other value (-1 included).
  engine::Color get_color(int color_index) const;
  // Sets the colour of an index; false (nothing changed) for any other value.
  bool set_color(int color_index, const engine::Color& color);

  // Same name and seven colours; every other field takes its default.
  engine::Ref<Palette> clone() const;
  // Every field, `unlocked` included.
  engine::Ref<Palette> duplicate() const;

  // The text form: the name and the seven colours as "#RRGGBB", two-space pretty JSON.
  std::string to_json() const;
  // Null unless the text is a JSON object holding all eight keys of the text form with a string
  // name and readable colours. Other keys are ignored; other fields keep their defaults.
  static engine::Ref<Palette> from_json(std::string_view json);
  // Text from outside (the clipboard): as from_json, but a text over MAX_PASTED_BYTES is refused
  // unread (logged).
  static constexpr size_t MAX_PASTED_BYTES = 64 * 1024;
  static engine::Ref<Palette> from_pasted_text(std::string_view text);

  // Pushes a colour further the way it leans: lighter when the mean of its channels is above
  // 0.5, else darker (0.5 counts as dark). Alpha is kept.
  static engine::Color modulate_towards(const engine::Color& color,
                                        float factor = DEFAULT_MODULATE);
  // The opposite: a shade that stands out against the colour.
  static engine::Color modulate_against(const engine::Color& color,
                                        float factor = DEFAULT_MODULATE);

  // "#RRGGBB" (upper case) for an opaque colour, "#RRGGBBAA" otherwise.
  static std::string color_to_text(const engine::Color& color);

  // The contrast ratio of two opaque colours as the web's accessibility rules define it, from
  // 1 (the same) to 21 (black on white).
  static double contrast_ratio(const engine::Color& a, const engine::Color& b);
  // `color` when it reads against `against` at `ratio`; else the first shade of it, in steps of
  // a tenth, pushed away from `against` (then the other way) that does; else black or white.
  // Widgets that print a palette's accents as text go through it: accents are not text colours.
  static engine::Color readable_against(const engine::Color& color, const engine::Color& against,
                                        double ratio = 4.5);

  // --- data resource ---------------------------------------------------------------------------
  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Reads the known fields; a field of the wrong kind keeps its default and is logged.
  static engine::Ref<Palette> from_data(const engine::Dictionary& data, const std::string& path);
  // Registers the "Palette" loader (once; later calls do nothing).
  static void register_type();
};

}  // namespace app
