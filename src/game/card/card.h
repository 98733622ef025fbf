#pragma once
// The playing card of the solitaires and of the card-skin preview. It holds a suit, a rank and
// which side is up, encodes itself as a signed value (card_value.h), draws its faces once from
// the selected card skin when it first joins the tree, turns over at once or animated, greys out
// and takes no press while disabled, and can show a highlight mark.
//
// Tints: the faces' body colour (apply_palette) and the disabled grey (the faces' modulate) are
// separate, so enabling a card again brings its body colour back. Image layers keep the tint
// they got when drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/base_button.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/card/card_value.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class CardSkinPreset;

// One side of a card: a pressable body with its image layers, each drawn centred on the card.
// With the draw caches on, the layers are composed once into one picture at the size the face
// shows on screen (each SVG layer rasterised at that size), shared by every face of the same
// layers and size; while the size animates (a lifted card grows) the last picture is stretched
// and a new one is made once the size holds still.
class CardFace : public engine::BaseButton {
 public:
  struct Layer {
    engine::Ref<engine::Texture> texture;
    engine::Color tint;
    std::string path;  // the picture's file, rasterised at the shown size when it is an SVG
  };
  explicit CardFace(std::string name);

  void clear_layers();
  void add_layer(engine::Ref<engine::Texture> texture, engine::Color tint, std::string path = {});
  const std::vector<Layer>& get_layers() const { return _layers; }
  void set_body_color(engine::Color color);
  engine::Color get_body_color() const { return _body->get_bg_color(); }

  void _draw(engine::Canvas& canvas) override;

  // The composed picture last drawn (null before the first draw or with the caches off).
  const engine::Ref<engine::Texture>& get_picture() const { return _picture; }

 private:
  void _draw_layers(engine::Canvas& canvas) const;
  bool _on_screen(engine::Canvas& canvas) const;
  engine::Ref<engine::Texture> _compose(engine::Vector2i pixels) const;
  void _redraw_next_frame();

  std::vector<Layer> _layers;
  std::shared_ptr<engine::StyleBoxFlat> _body;
  uint64_t _layers_key = 0;
  engine::Ref<engine::Texture> _picture;
  engine::Vector2i _picture_pixels;
  // The size in pixels at the last frame it was drawn before this one, and at this one (a
  // frame may draw an item in more than one area of the screen).
  engine::Vector2i _last_pixels, _frame_pixels;
  uint64_t _pixels_frame = 0;
  bool _redraw_pending = false;
};

class Card : public engine::Control, public PaletteReceiver {
 public:
  using Suit = card::Suit;
  using Rank = card::Rank;

  static constexpr const char* PATH = "game/card/card";
  static constexpr engine::Vector2 DEFAULT_SIZE{200, 300};
  static constexpr engine::Color DISABLED_TINT{0xBE / 255.0f, 0xBE / 255.0f, 0xBE / 255.0f, 1};

  Card();

  Suit suit = Suit::NONE;
  Rank rank = Rank::BACK;
  bool large = false;
  bool is_face_up = true;
  int color_override_from = -1;
  int color_override_to = -1;
  double tween_time = 0.25;

  int value() const { return card::to_value({suit, rank, is_face_up}); }
  // A new card of PATH; drawn when it joins the tree.
  static std::unique_ptr<Card> from_value(int v);

  void flip();
  engine::Task<> flip_async();

  void set_disabled(bool disabled);
  bool is_disabled() const { return _disabled; }
  void set_highlight(bool on);
  bool is_highlight() const;

  // The screen rectangle of the face that shows, at the card's current scale.
  engine::Rect2 get_global_rect() const;

  void apply_palette(const engine::Ref<Palette>& palette) override;

  // The colour a layer of colour index `index` is drawn with in `palette`.
  engine::Color layer_color(int index, const Palette* palette) const;

  CardFace* get_front() const { return _front; }
  CardFace* get_back() const { return _back; }
  engine::Control* get_highlight_mark() const { return _highlight; }
  bool is_drawn() const { return _drawn; }

  engine::Signal<> mouse_down;
  engine::Signal<> mouse_up;

  void _enter_tree() override;

 private:
  void _draw_faces();
  void _fill(CardFace* face, const CardSkinPreset& preset, Suit s, Rank r, bool with_text);
  void _show_side();

  CardFace* _back = nullptr;
  CardFace* _front = nullptr;
  engine::Control* _highlight = nullptr;
  engine::Ref<engine::Tween> _turn;
  engine::Signal<> _turned;
  bool _drawn = false;
  bool _disabled = false;
};

}  // namespace app
