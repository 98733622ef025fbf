#pragma once
// A value between a minimum and a maximum, snapped to a step: the base of sliders, progress
// bars and spin boxes. `value_changed` follows the value, `changed` the range (min, max,
// step, page).
#include "engine/ui/control.h"

namespace engine {

class Range : public Control {
 public:
  explicit Range(std::string name = {});

  void set_min(double v);
  double get_min() const { return _min; }
  void set_max(double v);
  double get_max() const { return _max; }
  // 0: no snapping.
  void set_step(double v);
  double get_step() const { return _step; }
  void set_page(double v);
  double get_page() const { return _page; }
  void set_value(double v);
  // Sets the value without `value_changed`.
  void set_value_no_signal(double v);
  double get_value() const { return _value; }
  // The value's place in the range, 0 to 1.
  void set_as_ratio(double ratio);
  double get_as_ratio() const;
  void set_rounded(bool on);
  bool is_rounded() const { return _rounded; }
  void set_allow_greater(bool on) { _allow_greater = on; }
  void set_allow_lesser(bool on) { _allow_lesser = on; }

  Signal<double> value_changed;
  Signal<> changed;

 protected:
  // After the value or the range changed.
  virtual void _value_changed(double value) { queue_redraw(); }
  virtual void _range_changed() { queue_redraw(); }

 private:
  double _clean(double v) const;
  void _set(double v, bool signal);
  void _range_set();

  double _min = 0, _max = 100, _step = 1, _page = 0, _value = 0;
  bool _rounded = false;
  bool _allow_greater = false, _allow_lesser = false;
};

}  // namespace engine
