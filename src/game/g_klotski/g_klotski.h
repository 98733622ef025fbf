#pragma once
// One game of Klotski on its board. In normal mode the score is the time in seconds, counted by
// this node's own frames (it pauses with the tree); in challenge mode it is the board's step
// count. A lower score is better; the record keeps the best per mode, face ("number" or
// "texture") and size. The saved game names its picture by the texture's bare file name only,
// and Load matches that name against the shipped Klotski skins: nothing from the file is ever
// joined into a path.
#include <limits>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "game/g_klotski/klotski_board.h"
#include "game/g_klotski/klotski_serializer.h"
#include "game/g_klotski/klotski_snapshot.h"
#include "game/game.h"
#include "game/mode.h"
#include "global/services/skins/a_skin.h"

namespace app {

class GKlotski : public Game {
 public:
  // The record value of "no best yet".
  static constexpr double MAX = 4294967295.0;
  static bool is_no_best(double v) { return !(v < MAX); }

  GKlotski();
  ~GKlotski() override;

  engine::Weak<KlotskiBoard> board;

  // --- exported reward values ---
  double min_coins = 1;
  double max_coins = 25;
  double w_size = 0.8;
  double w_score = 0.2;
  double min_score = 5;
  double max_score = 500;
  double texture_multiplier = 2;

  engine::Ref<Mode> mode = Mode::NORMAL;
  double get_score() const { return _score; }
  void set_score(double score);
  double highscore = MAX;
  // The picture in play; null for numbers.
  const engine::Ref<ASkin>& get_skin() const { return _skin; }
  const engine::Ref<engine::Texture>& get_texture() const { return _texture; }

  // A whole number in challenge mode, mm:ss.sss in normal mode, "-" for MAX.
  static std::string score_text(const engine::Ref<Mode>& mode, double score);
  // The texture's file name ("sunrise.svg"); empty for none.
  static std::string texture_id_of(const ASkin* skin);
  // The shipped Klotski skin whose texture's file name is exactly `texture_id`; null otherwise.
  static engine::Ref<ASkin> find_skin(const std::string& texture_id);
  // The record entry, MAX where a level is missing or holds no number.
  double record_best(const engine::Ref<Mode>& mode, bool texture, int size) const;

  engine::Ref<KlotskiSnapshot> create_snapshot() const;
  engine::Ref<KlotskiSnapshot> load_saved_game();
  void save_game();
  void delete_saved_game();

  engine::Signal<double> score_updated;

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_solved();
  void _use_skin(engine::Ref<ASkin> skin);

  double _score = 0;
  engine::Ref<ASkin> _skin;
  engine::Ref<engine::Texture> _texture;
  KlotskiSerializer _serializer;
};

}  // namespace app
