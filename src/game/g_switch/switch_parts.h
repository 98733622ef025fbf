#pragma once
// The switch and the lamp of the Switch toy, each a stack of white picture layers tinted by
// code: in the palette's colours while on, all `grey` while off (the lamp's light then hidden).
// Also the freebie icons beside the lamp.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/control.h"
#include "engine/ui/texture_rect.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// A control whose layers fill it, one picture each.
class TintedLayers : public engine::Control {
 public:
  TintedLayers(std::string name, engine::Vector2 size);

 protected:
  engine::TextureRect* _add_layer(const char* name, std::string_view svg);

 private:
  engine::Vector2 _size;
};

// Layers painted for on or off, off when ready.
class OnOffLayers : public TintedLayers {
 public:
  using TintedLayers::TintedLayers;

  engine::Color grey = engine::Color::from_rgba8(0x2e, 0x2e, 0x2e);

  bool is_on() const { return _on; }
  // Repaints at every change, with the palette in force then.
  void set_on(bool on);

  void _ready() override;

 protected:
  virtual void _paint() = 0;
  bool _on = false;
};

class Switch : public OnOffLayers {
 public:
  Switch();

  engine::TextureRect* _blue = nullptr;
  engine::TextureRect* _yellow = nullptr;
  engine::TextureRect* _cyan = nullptr;
  engine::TextureRect* _overlay = nullptr;

 protected:
  void _paint() override;
};

class SwitchLamp : public OnOffLayers {
 public:
  SwitchLamp();

  engine::TextureRect* _pink = nullptr;
  engine::TextureRect* _shade = nullptr;  // the light: shown only while on
  engine::TextureRect* _yellow = nullptr;
  engine::TextureRect* _blue = nullptr;
  engine::TextureRect* _cyan = nullptr;

 protected:
  void _paint() override;
};

// A freebie icon: one layer, or the card's four.
class FreebieIcon : public TintedLayers {
 public:
  enum class Kind { TICKET, COIN, CARD };
  explicit FreebieIcon(Kind kind);

  Kind kind;
  std::vector<engine::TextureRect*> _parts;  // the card: pink, yellow, cyan, blue
};

}  // namespace app
