/*
 * Hosts the key grid and the row of marks that the game works on through the pointers given to it
 * in the constructor. The containers are created once, but their place and size depend on the
 * difficulty, so _on_starting sets them before handing over to the base. Score changes travel back
 * by signal to the base page's display.
 */
#include "client/pages/home/g_memory_key/g_memory_key_page.h"

#include <string>

#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;

namespace {

constexpr float kSide = 24;
constexpr float kKeysTop = 340;
constexpr float kMarksGap = 48;

}  // namespace

GMemoryKeyPage::GMemoryKeyPage() : ScoreGamePage("GMemoryKeyPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GMemoryKey>();
  // The stream is requested under the game's own name. Without a manager the game is left with
  // whatever source it already has.
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  // The keys and the marks are the game's content: pausable like the game, so a pause stops
  // the flashes.
  _keys = add_new_child<engine::GridContainer>("Keys");
  _keys->set_process_mode(engine::ProcessMode::kPausable);
  _keys->add_theme_constant_override("h_separation", SPACING);
  _keys->add_theme_constant_override("v_separation", SPACING);
  GMemoryKey::add_keys(_keys);
  // The keys must exist before this loop, as it sizes the children that add_keys has just put in
  // the container. Children that are not controls are passed over.
  for (const auto& child : _keys->children())
    if (auto* key = dynamic_cast<engine::Control*>(child.get()))
      key->set_custom_minimum_size({KEY_WIDTH, KEY_HEIGHT});
  _indicators = add_new_child<engine::HFlowContainer>("Indicators");
  _indicators->set_process_mode(engine::ProcessMode::kPausable);
  _indicators->set_alignment(engine::BoxAlignment::kCenter);
  _indicators->add_theme_constant_override("h_separation", 12);
  _indicators->add_theme_constant_override("v_separation", 12);
  _indicators->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _game->keys_container = _keys;
  _game->indicators = _indicators;

  _mk_config_overlay = add_new_child<MKConfigOverlay>();
  _config_overlay = _mk_config_overlay;
  _mk_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "MKEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _mk_endgame_overlay;
}

// Cancelled here and not left to the base, because the _on_starting coroutine uses members of this
// class.
GMemoryKeyPage::~GMemoryKeyPage() {
  cancel_tasks();
}

void GMemoryKeyPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(this, [this](int64_t s) { show_highscore(double(s)); });
}

engine::Task<> GMemoryKeyPage::_on_starting(Dictionary data) {
  // Centred for the difficulty's columns and rows.
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  const int level = difficulty ? difficulty->value : 0;
  const int columns = memory_key::columns_for(level);
  // Rounds up so that a partly filled last row still counts: 10 keys in 4 columns would give (10 +
  // 3) / 4 = 3 rows. The column count must not be 0.
  const int rows = (memory_key::keys_for(level) + columns - 1) / columns;
  const float width = float(columns) * KEY_WIDTH + float((columns - 1) * SPACING);
  const float height = float(rows) * KEY_HEIGHT + float((rows - 1) * SPACING);
  // The keys are centred across a fixed width of 720, rounded down to a whole pixel, with their
  // top edge at 340 for every difficulty.
  _keys->set_position({std::floor((720 - width) / 2), kKeysTop});
  _keys->set_size({width, height});
  // The marks hang below the grid, so they move down as rows are added; their width is 720 - 48 =
  // 672.
  _indicators->set_position({kSide, kKeysTop + height + kMarksGap});
  _indicators->set_size({720 - 2 * kSide, 200});
  co_await GamePage::_on_starting(data);
}

void GMemoryKeyPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
}

}  // namespace app
