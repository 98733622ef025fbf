#pragma once
// The names of the sound effects shipped with the app (res://resources/audio/sfx/<name>.wav),
// as games and widgets hand them to SfxManager.
namespace app {

struct SfxLibrary {
  static constexpr const char* CLICK = "click";
  static constexpr const char* CARD = "card";
  static constexpr const char* CRUNCH = "crunch";
  static constexpr const char* FILL = "fill";
  static constexpr const char* GUNSHOT = "gunshot";
  static constexpr const char* POP = "pop";
  static constexpr const char* SHATTER = "shatter";
  static constexpr const char* SLIDE_UP = "slide_up";
  static constexpr const char* SLIDE_DOWN = "slide_down";
  static constexpr const char* WHOOSH = "whoosh";
  static constexpr const char* WON = "won";
  static constexpr const char* LOST = "lost";
  static constexpr const char* TIED = "tied";
  static constexpr const char* SWITCH_ON = "switch_on";
  static constexpr const char* SWITCH_OFF = "switch_off";
  static constexpr const char* CHIME = "chime";
};

}  // namespace app
