/*
 * Keeps a number within limits. Value writes pass through _set, which cleans the number first and
 * stays silent if the result equals the current value. Limit setters pass through _range_set,
 * which announces the new range before it cleans the old value against it.
 */
#include "engine/ui/range.h"

#include <algorithm>
#include <cmath>

namespace engine {

Range::Range(std::string name) : Control(std::move(name)) {}

double Range::_clean(double v) const {
  if (!std::isfinite(v)) v = _min;
  // Steps count from the minimum: with minimum 1 and step 3, 6 becomes 7. Clamping comes after, so
  // the top can lie off the grid: for 0 to 10 by 4, 10 snaps to 12 and ends at 10.
  if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
  if (_rounded) v = std::round(v);
  const double top = _max - _page;
  if (!_allow_greater && v > top) v = top;
  if (!_allow_lesser && v < _min) v = _min;
  return v;
}

void Range::_set(double v, bool signal) {
  v = _clean(v);
  if (v == _value) return;
  _value = v;
  _value_changed(v);
  if (signal) value_changed.emit(v);
}

void Range::set_value(double v) {
  _set(v, true);
}

void Range::set_value_no_signal(double v) {
  _set(v, false);
}

void Range::_range_set() {
  _range_changed();
  changed.emit();
  // The value stays inside the new range.
  _set(_value, true);
}

void Range::set_min(double v) {
  if (v == _min) return;
  _min = v;
  if (_max < _min) _max = _min;
  _range_set();
}

void Range::set_max(double v) {
  if (v == _max) return;
  _max = std::max(v, _min);
  _range_set();
}

void Range::set_step(double v) {
  if (v == _step) return;
  _step = std::max(0.0, v);
  _range_set();
}

void Range::set_page(double v) {
  if (v == _page) return;
  _page = std::clamp(v, 0.0, _max - _min);
  _range_set();
}

void Range::set_rounded(bool on) {
  _rounded = on;
  _set(_value, true);
}

double Range::get_as_ratio() const {
  const double span = _max - _page - _min;
  // An empty range has no place to report, and dividing by it must be avoided.
  if (span <= 0) return 0;
  return std::clamp((_value - _min) / span, 0.0, 1.0);
}

void Range::set_as_ratio(double ratio) {
  set_value(_min + std::clamp(ratio, 0.0, 1.0) * (_max - _page - _min));
}

}  // namespace engine
