#pragma once
// A horizontal slider that draws its thumb with a child control of its own (the grabber), so
// the thumb can be any picture and can carry a label. The grabber's centre sits on the value:
// x = -(grabber width) / 2 + (value - min) / (max - min) * slider width; y is left alone. A
// slider without a range (min == max) puts it at the start.
#include <cstdint>

#include "engine/ui/slider.h"
#include "global/services/palettes/palette_receiver.h"
#include "global/services/scale_receiver.h"

namespace app {

// The usual grabber: a round knob drawn in white (the slider tints it), with a soft shadow.
class GrabberKnob : public engine::Control {
 public:
  explicit GrabberKnob(std::string name = "Grabber", float diameter = 44);
  void _draw(engine::Canvas& canvas) override;
};

class GrabberSlider : public engine::HSlider, public PaletteReceiver, public ScaleReceiver {
 public:
  explicit GrabberSlider(std::string name = "GrabberSlider");

  // The thumb (scene data): a child control, or null for none. It ignores the pointer, so the
  // slider itself takes every touch.
  void set_grabber(engine::Control* grabber);
  // Adds the usual round knob of `diameter`, centred on the track across, as the grabber.
  GrabberKnob* add_knob(float diameter);
  engine::Control* get_grabber() const { return _grabber; }

  // Where the grabber goes for the current value and the slider's width.
  float get_grabber_x() const;
  // Places the grabber now.
  void place_grabber();

  // The grabber takes the icon colour.
  void apply_palette(const engine::Ref<Palette>& palette) override;
  // One frame later, places the grabber again at the end of that frame.
  void apply_scale(double scale) override;

  void _ready() override;

 protected:
  void _value_changed(double value) override;
  void _range_changed() override;
  void _size_changed_hook() override;
  // Places the grabber at the end of this frame, after the layout (once however often asked).
  void _place_grabber_deferred();

 private:
  engine::Control* _grabber = nullptr;
  bool _placement_queued = false;
  uint64_t _scale_wait = 0;
};

}  // namespace app
