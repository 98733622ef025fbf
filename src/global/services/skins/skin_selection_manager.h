#pragma once
// The chosen skin per key and category, kept in skin_selection.cfg (section = key, entry =
// category, possibly "", value = the skin's name). Every category with a free skin has a choice:
// the first free one unless the user chose another. Needs SkinManager before it starts.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/io/config_file.h"
#include "global/autoload.h"
#include "global/services/skins/a_skin.h"

namespace app {

class SkinSelectionManager : public engine::Node, public Autoload<SkinSelectionManager> {
 public:
  static constexpr const char* SELECTION_PATH = "user://skin_selection.cfg";

  SkinSelectionManager();
  ~SkinSelectionManager() override;

  // The chosen skin, or null when nothing is chosen.
  engine::Ref<ASkin> get_skin(const std::string& key, const std::string& category) const;
  // Makes the skin the choice and saves the file at once.
  void set_skin(const std::string& key, const std::string& category,
                const engine::Ref<ASkin>& skin);

  void _enter_tree() override;

 private:
  struct Choice {
    std::string key;
    std::string category;
    engine::Ref<ASkin> skin;
  };
  void _start();
  void _save();
  void _put(const std::string& key, const std::string& category, const engine::Ref<ASkin>& skin);
  void _on_card_skins_rebuilt();

  std::vector<Choice> _choices;
  engine::ConfigFile _config;
  // False while the file exists but could not be read: it is then never overwritten.
  bool _writable = true;
  bool _started = false;
};

}  // namespace app
