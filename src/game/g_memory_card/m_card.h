#pragma once
// One card of Memory Card: a coloured rounded back and its emoji, turned by squeezing the back
// to nothing and out again. Only a face-down card answers a press.
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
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
  // Renders the face's emoji at the size it will be shown, before the card is first turned.
  void prepare_face();

  void _ready() override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  engine::Task<> _turn_async(bool to_face);
  void _centre_pivot();

  engine::Ref<engine::StyleBoxFlat> _style;
};

}  // namespace app
