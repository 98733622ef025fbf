#pragma once
// One of the twelve cells of the rhythm game's cube: it lights ahead of its note, takes presses
// by touch or key and judges them.
//
// The cells are named by place: a left half (L_), a right half (R_) and a middle (M_); each
// half has a two-by-two block (bottom-left, bottom-right, top-left, top-right) and a top cell.
// The values are stored in chart files, so they never change.
//
// A note shows in two linear fades of `overhead` seconds each: its lit part grows from the rim to
// the centre ("sweep" 0 to 1, complete at the note's time), then the whole note fades out
// ("alpha" 1 to 0) and, unpressed, is reported MISSED. A newer note on the cell replaces a
// pending one without any report. Each texture layer of the note skin is drawn with its own copy
// of `material`, whose "sweep", "alpha" and "modulate" say what it shows; fully lit, the layers
// are drawn as their stack, composed once per skin and tints.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/material.h"
#include "engine/scene2d/node_2d.h"
#include "game/g_zivazid/zivazid_timing.h"

namespace engine {
class Tween;
class Texture;
}  // namespace engine

namespace app {

class TextureGroup;

class ZivazidCell : public engine::Node2D {
 public:
  enum Id : int {
    UNDEFINED = 0,
    L_BL = 1,
    L_BR = 2,
    L_TL = 3,
    L_TR = 4,
    L_T = 5,
    R_BL = 6,
    R_BR = 7,
    R_TL = 8,
    R_TR = 9,
    R_T = 10,
    M_B = 11,
    M_T = 12,
  };
  static constexpr int kCount = 12;

  using Accuracy = ZivazidTiming::Accuracy;
  using enum ZivazidTiming::Accuracy;

  // Each texture layer is drawn as a square of this side, mapped onto the cell's face.
  static constexpr float kLayerSize = 240;

  // A value of 1 to 12.
  static constexpr bool is_cell(int64_t value) { return value >= L_BL && value <= M_T; }
  // The upper-case letter of the key that presses the cell; 0 for UNDEFINED or a bad value.
  static char get_key(Id id);
  // The keyboard's key code of that letter (the lower-case letter, as SDL numbers keys); 0 for
  // none.
  static int32_t get_keycode(Id id);
  // The cell a key code presses (either case of the letter); UNDEFINED for any other key.
  static Id from_keycode(int32_t keycode);
  // "L_BL" ... "M_T", "UNDEFINED" for anything else.
  static std::string_view get_name(Id id);

  ZivazidCell();
  // A cell whose outline is `vertices` (the cube's input-area coordinates, origin at its centre);
  // the cell stands at the outline's centre.
  ZivazidCell(Id id, std::vector<engine::Vector2> vertices);
  ~ZivazidCell() override;

  Id id = UNDEFINED;
  double perfect_margin = ZivazidTiming::kPerfectMargin;
  double good_margin = ZivazidTiming::kGoodMargin;
  double overhead = ZivazidTiming::kDefaultOverhead;
  // Copied for each drawn layer (parameters and all) when a skin is drawn.
  engine::Ref<engine::Material> material;

  const std::vector<engine::Vector2>& get_vertices() const { return _vertices; }
  void set_vertices(std::vector<engine::Vector2> vertices);

  // Draws the cell with this note skin, one layer per texture layer tinted by the palette in
  // force now; the skin already drawn keeps its layers and only takes the palette's tints.
  void set_texture(const engine::Ref<TextureGroup>& texture);
  const engine::Ref<TextureGroup>& get_texture() const { return _texture; }
  // Cuts a running fade (reporting the pending note MISSED) and darkens the cell.
  void reset();
  // Shows a note due at `timestamp`, replacing any pending one unreported.
  void play(double timestamp);
  // Judges a press at `timestamp` against the pending note; ignored without one.
  void handle_press(double timestamp);
  // Flashes the cell: the fade-out alone, from full light.
  void trigger();

  bool is_pending() const { return _pending.has_value(); }
  // The pending note's time (0 without one).
  double get_pending_time() const { return _pending.value_or(0.0); }
  bool is_animating() const;
  // Notes shown so far (each `play`).
  int64_t get_shown_count() const { return _shown; }
  double get_sweep() const { return _sweep; }
  double get_alpha() const { return _alpha; }
  // The drawn layers' own materials, in layer order.
  const std::vector<engine::Ref<engine::Material>>& layer_materials() const { return _materials; }

  // Once for every judged note (and every flash that ends).
  engine::Signal<Id, Accuracy> pressed;

  void _ready() override;
  void _draw(engine::Canvas& canvas) override;

 private:
  class Note;

  void _cut();
  void _clear();
  void _expire();
  void _set_sweep(double sweep);
  void _set_alpha(double alpha);
  void _fade_out();

  std::vector<engine::Vector2> _vertices;
  std::vector<engine::Vector2> _outline;  // the outline drawn: inset, in the cell's coordinates
  std::optional<double> _pending;
  engine::Ref<engine::Tween> _tween;
  engine::Ref<TextureGroup> _texture;
  std::vector<engine::Ref<engine::Material>> _materials;
  Note* _note = nullptr;  // draws the skin's layers
  double _sweep = 0;
  double _alpha = 0;
  int64_t _shown = 0;
};

}  // namespace app
