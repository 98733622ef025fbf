#pragma once
// One card as a picture: its texture, a border in its rarity's colour, the id as four digits and
// the copies owned ("x3", hidden while none). Without a card it shows nothing. It follows every
// change of the collection, and inside a container it stays square.
#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "global/services/tcg/tcg.h"

namespace app {

// One frame after a resize, the control's minimum height becomes its width; only inside a
// container (a control placed by hand keeps its own size). Runs in the control's task scope.
engine::Task<> keep_square_async(engine::Control& control);

class TcgDisplay : public engine::TextureRect {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/tcg_display";

  explicit TcgDisplay(engine::Ref<Tcg> card = nullptr);

  const engine::Ref<Tcg>& get_tcg() const { return _tcg; }
  void set_tcg(engine::Ref<Tcg> card);

  engine::Panel* _border = nullptr;
  engine::Label* _id_label = nullptr;
  engine::Label* _count_label = nullptr;

  void _ready() override;
  void render();
  // The picture's opaque inside, once its pixels are read and measured
  // (Texture::mark_opaque_rect): a card popping over the grid hides what lies under it.
  bool get_opaque_rect(engine::Rect2& rect) const override;

 private:
  engine::Ref<Tcg> _tcg;
  std::string _shown_texture;
  engine::Ref<engine::StyleBoxFlat> _border_style;
  engine::Task<> _fit;
};

}  // namespace app
