#pragma once
// One card of Memory Card: a coloured rounded back and its emoji, turned by squeezing the back
// to nothing and out again. Only a face-down card answers a press.
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace app {

class MCard : public engine::Control {
 public:
  static constexpr const char* PATH = "game/g_memory_card/m_card";
  enum class State { HIDDEN, FLIPPED, MATCHED };

  MCard();
  ~MCard() override;

  // --- exported ---
  double _flip_duration = 0.3;

  // --- components ---
  engine::Panel* background = nullptr;
  engine::Label* label = nullptr;

  int card_type = 0;
  int card_index = 0;
  State state = State::HIDDEN;

  engine::Signal<int> card_clicked;

  engine::Task<> flip_to_face_async();
  engine::Task<> flip_to_back_async();
  engine::Task<> set_matched_async();
  void set_emoji(const std::string& text);
  void set_font_size(int size);
  void set_background_color(engine::Color color);
  // Renders the face's emoji at the size it will be shown, and composes the face, before the
  // card is first turned.
  void prepare_face();

  void _ready() override;
  void _gui_input(engine::InputEvent& event) override;

  // A settled face (shown, not turning nor fading) is drawn as one picture of the back and its
  // emoji, composed once per look and size: the back draws it and the label then draws nothing.
  // One copy a card instead of a box and a glyph also spares accelerated renderers a batch.
  bool is_settled_face() const;
  // Settled, and its picture composed (emoji the font draws only in outline are not).
  bool is_composed() const;
  // Draws the composed face; false when it cannot be composed (then both draw themselves).
  bool _draw_composed(engine::Canvas& canvas);

 private:
  engine::Task<> _turn_async(bool to_face);
  void _centre_pivot();
  // The composed face at these transforms (kept), and its top-left in pixels; null when it
  // cannot be composed.
  engine::Texture* _face_picture(const engine::Transform2D& screen, const engine::Transform2D& base,
                                 engine::Vector2i* corner);
  engine::Ref<engine::Texture> _compose(const engine::Texture& back, engine::Vector2i at,
                                        engine::Vector2i corner, engine::Vector2i pixels,
                                        engine::Vector2 origin, const engine::Transform2D& t) const;

  engine::Ref<engine::StyleBoxFlat> _style;
  engine::Ref<engine::Texture> _face;
  uint64_t _face_key = 0;
  // What the face was last looked up from (0: nothing yet), and its top-left in pixels.
  uint64_t _face_inputs = 0;
  // Grows when the back's or the label's theme changes; the font the face was made with.
  uint64_t _theme_serial = 0;
  std::shared_ptr<engine::Font> _face_font;
  engine::Vector2i _face_corner;
  // The last look-up's transforms and the versions of what it read: a card measured and then
  // drawn in one frame asks with all of them unchanged.
  struct FaceCall {
    engine::Transform2D screen, base;
    uint64_t back_version = 0, label_version = 0, theme_serial = 0, glyphs = 0;
    engine::Vector2 back_at, label_at;
    bool operator==(const FaceCall&) const = default;
  };
  FaceCall _face_call;
};

}  // namespace app
