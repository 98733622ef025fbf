// Every scene the app ships, by path. A game tile whose page is not built yet registers a
// stand-in page under that path itself (GameButton::open_game).
#include <memory>

#include "client/app_scenes.h"
#include "client/components/out_of_ticket_overlay.h"
#include "client/components/skin_picker.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/home/g_arrow/g_arrow_page.h"
#include "client/pages/home/g_bounce/g_bounce_page.h"
#include "client/pages/home/g_color_switch/g_color_switch_page.h"
#include "client/pages/home/g_coreball/g_coreball_page.h"
#include "client/pages/home/g_dino/g_dino_page.h"
#include "client/pages/home/g_dots_and_boxes/g_dots_and_boxes_page.h"
#include "client/pages/home/g_fall_down/g_fall_down_page.h"
#include "client/pages/home/g_free_cell_solitaire/g_free_cell_solitaire_page.h"
#include "client/pages/home/g_gomoku/g_gomoku_page.h"
#include "client/pages/home/g_headcount/g_headcount_page.h"
#include "client/pages/home/g_horse/g_horse_page.h"
#include "client/pages/home/g_klondike_solitaire/g_klondike_solitaire_page.h"
#include "client/pages/home/g_klotski/g_klotski_page.h"
#include "client/pages/home/g_liquid_sort/g_liquid_sort_page.h"
#include "client/pages/home/g_ludo/g_ludo_page.h"
#include "client/pages/home/g_memory_card/g_memory_card_page.h"
#include "client/pages/home/g_memory_key/g_memory_key_page.h"
#include "client/pages/home/g_minesweeper/g_minesweeper_page.h"
#include "client/pages/home/g_pong/g_pong_page.h"
#include "client/pages/home/g_quick_100/g_quick_100_page.h"
#include "client/pages/home/g_schulte_table/g_schulte_table_page.h"
#include "client/pages/home/g_sliding_puzzle/g_sliding_puzzle_page.h"
#include "client/pages/home/g_snake/g_snake_page.h"
#include "client/pages/home/g_spider_solitaire/g_spider_solitaire_page.h"
#include "client/pages/home/g_spin_around/g_spin_around_page.h"
#include "client/pages/home/g_step_up/g_step_up_page.h"
#include "client/pages/home/g_sudoku/g_sudoku_page.h"
#include "client/pages/home/g_switch/g_switch_page.h"
#include "client/pages/home/g_tcg/g_tcg_page.h"
#include "client/pages/home/g_tetris/g_tetris_page.h"
#include "client/pages/home/g_tic_tac_toe/g_tic_tac_toe_page.h"
#include "client/pages/home/g_zivazid/g_zivazid_page.h"
#include "client/pages/home/g_zuma/g_zuma_page.h"
#include "client/pages/home/g_zuziver_erarev/g_zuziver_erarev_page.h"
#include "client/pages/home/home_page.h"
#include "client/pages/login/login_page.h"
#include "client/pages/templates/scene_transition_overlay.h"
#include "game/card/card.h"
#include "game/g_dots_and_boxes/dnb_cell.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "resources/skins/cards/card_skin_test.h"

namespace app {

// Registration happens when this function is called, not during static initialization, so it has
// to run before a lookup by path can rely on the entries below. The types are template arguments,
// so adding a scene takes two edits: its header in the include list and a line here. Nothing is
// returned, so the caller learns nothing about how an entry fared.
void register_app_scenes() {
  SceneRegistry::register_class<SceneTransitionOverlay>();
  SceneRegistry::register_class<Toast>();
  // FIRST_PAGE in the header is a plain string, so the compiler does not tie it to a class in this
  // list. Dropping a page here still compiles even when the string names its path; change the two
  // together.
  SceneRegistry::register_class<LoginPage>();
  SceneRegistry::register_class<HomePage>();
  SceneRegistry::register_class<G2048Page>();
  SceneRegistry::register_class<GKlotskiPage>();
  SceneRegistry::register_class<GArrowPage>();
  SceneRegistry::register_class<GStorageFrenzyPage>();
  SceneRegistry::register_class<GMinesweeperPage>();
  SceneRegistry::register_class<GSnakePage>();
  SceneRegistry::register_class<GSudokuPage>();
  SceneRegistry::register_class<GGomokuPage>();
  SceneRegistry::register_class<GDotsAndBoxesPage>();
  SceneRegistry::register_class<GLiquidSortPage>();
  SceneRegistry::register_class<GTicTacToePage>();
  SceneRegistry::register_class<GKlondikeSolitairePage>();
  SceneRegistry::register_class<GFreeCellSolitairePage>();
  SceneRegistry::register_class<GSpiderSolitairePage>();
  SceneRegistry::register_class<GTcgPage>();
  SceneRegistry::register_class<GSlidingPuzzlePage>();
  SceneRegistry::register_class<GSchulteTablePage>();
  SceneRegistry::register_class<GQuick100Page>();
  SceneRegistry::register_class<GPongPage>();
  SceneRegistry::register_class<GBouncePage>();
  SceneRegistry::register_class<GTetrisPage>();
  SceneRegistry::register_class<GHorsePage>();
  SceneRegistry::register_class<GSpinAroundPage>();
  SceneRegistry::register_class<GStepUpPage>();
  SceneRegistry::register_class<GLudoPage>();
  SceneRegistry::register_class<GCoreballPage>();
  SceneRegistry::register_class<GSwitchPage>();
  SceneRegistry::register_class<GHeadcountPage>();
  SceneRegistry::register_class<GMemoryCardPage>();
  SceneRegistry::register_class<GMemoryKeyPage>();
  SceneRegistry::register_class<GColorSwitchPage>();
  SceneRegistry::register_class<GDinoPage>();
  SceneRegistry::register_class<GFallDownPage>();
  SceneRegistry::register_class<GZumaPage>();
  SceneRegistry::register_class<GZivazidPage>();
  // The remaining entries are not game pages but pieces shown on or over them. Each call names
  // exactly one type, so a widget split off from one of these classes needs its own line if it is
  // to be found by path.
  SceneRegistry::register_class<OutOfTicketOverlay>();
  SceneRegistry::register_class<SkinToggle>();
  SceneRegistry::register_class<SkinUnlockOverlay>();
  SceneRegistry::register_class<SkinSourcePopupPanel>();
  SceneRegistry::register_class<SkinSection>();
  SceneRegistry::register_class<SkinTab>();
  // These two come from the game directory, not from client, so moving or renaming either class
  // means changing this list as well.
  SceneRegistry::register_class<Card>();
  SceneRegistry::register_class<DnbCell>();
  // No preprocessor condition surrounds this line, so the scene is registered in every build that
  // compiles this function.
  SceneRegistry::register_class<CardSkinTest>();
}

}  // namespace app
