#pragma once
// The card-pull page: draw one card or ten, claim or buy pulls in the buy panel, and open the
// album. Its game never starts (it stays configuring, so the pause toggle stays off).
//
// A draw shows the draw layer over the page. Each card pops up at the screen's centre; a tap on
// the layer ends its pop at once and moves it into the result grid; after the last card one more
// tap hides the layer and frees the cards. The draw is a task of the page: leaving the page ends
// it (the cards were stored when drawn).
#include <array>
#include <cstdint>
#include <vector>

#include "client/components/badge.h"
#include "client/components/capsule_machine.h"
#include "client/components/claim_countdown.h"
#include "client/pages/home/g_tcg/g_tcg_end_game_overlay.h"
#include "client/pages/home/g_tcg/tcg_collection_view.h"
#include "client/pages/home/g_tcg/tcg_display.h"
#include "client/pages/templates/game_page.h"
#include "engine/core/task.h"
#include "engine/os/worker_pool.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_panel.h"
#include "engine/util/tween.h"
#include "game/g_tcg/g_tcg.h"

namespace app {

class GTcgPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/g_tcg_page";
  static constexpr const char* GAME_NAME = "g_tcg";
  // A result cell's side by draw index, before the grid's scale.
  static constexpr float CELL_SIZE[2] = {GTcg::POP_SIZE.x, 150};

  GTcgPage();
  ~GTcgPage() override;

  GTcg* _game = nullptr;
  CapsuleMachine* _capsule_machine = nullptr;
  engine::Label* _pulls_label = nullptr;
  engine::Button* _collection_button = nullptr;
  engine::PopupPanel* _collection_panel = nullptr;
  TcgCollectionView* _collection_view = nullptr;
  engine::Button* _buy_button = nullptr;
  engine::PopupPanel* _buy_panel = nullptr;
  engine::Label* _free_amount_label = nullptr;
  engine::Button* _free_button = nullptr;
  Badge* _free_badge = nullptr;
  engine::Label* _video_amount_label = nullptr;
  engine::Button* _video_button = nullptr;
  Badge* _video_badge = nullptr;
  std::array<engine::Label*, 3> _buy_amount_labels{};
  std::array<engine::Button*, 3> _buy_buttons{};
  engine::Button* _draw_s_button = nullptr;
  engine::Button* _draw_l_button = nullptr;
  engine::Control* _draw_layer = nullptr;
  engine::Button* _draw_mask = nullptr;
  engine::GridContainer* _draw_grid = nullptr;
  std::vector<engine::Control*> _panels;
  std::vector<engine::Label*> _icon_labels;

  // Draws with index 0 (one card) or 1 (ten).
  void draw(int index);
  bool is_drawing() const { return _drawing; }
  // The card popping now (null between pops).
  TcgDisplay* popping_display() const { return _popping; }
  const engine::Ref<engine::Tween>& pop_tween() const { return _pop_tween; }

  void render_draw_buttons();
  void render_buy_panel();

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Task<> _draw_async(int index);
  // Reads the cards' pictures on a worker as the page opens, so that a card's first pop does
  // not stall its frame on reading it.
  void _read_pictures_ahead();

  engine::Ref<engine::StyleBoxFlat> _panel_style;
  engine::Ref<engine::StyleBoxFlat> _popup_style;
  TcgDisplay* _popping = nullptr;
  engine::Ref<engine::Tween> _pop_tween;
  bool _drawing = false;
  ClaimCountdown _countdown;
  std::vector<engine::WorkerJob> _reads;
};

}  // namespace app
