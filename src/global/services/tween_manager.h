#pragma once
// Runs one tween step and waits for the tween, honouring the animation setting: with animation
// off every step takes no time, so the tween ends in the frame it is made in and the awaiting
// code goes on at once.
//
//   auto tw = create_tween();
//   co_await TweenManager::instance()->tween_property_async(
//       tw, this, &Control::get_modulate, &Control::set_modulate, Color(1, 1, 1, 0), 0.4);
#include <utility>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/util/tween.h"
#include "global/autoload.h"

namespace app {

class TweenManager : public engine::Node, public Autoload<TweenManager> {
 public:
  TweenManager() : Node("TweenManager") {}

  // Set by the "accessibility"/"animation" setting.
  bool enabled = true;

  // The step's length: `duration`, or 0 with animation off.
  double duration_of(double duration) const { return enabled ? duration : 0.0; }
  // duration_of of the running service; `duration` itself when there is none.
  static double scaled(double duration) {
    TweenManager* tm = instance();
    return tm ? tm->duration_of(duration) : duration;
  }

  // Appends to `tween` a step that moves the object's property (a getter and a setter, as
  // Tween::tween_property takes them) to `final_val`, then waits until the tween has finished.
  template <typename T, typename G, typename S, typename F>
  engine::Task<> tween_property_async(const engine::Ref<engine::Tween>& tween, T* object, G getter,
                                      S setter, const F& final_val, double duration) {
    if (!tween) return _missing_tween();
    tween->tween_property(object, std::move(getter), std::move(setter), final_val,
                          duration_of(duration));
    return _await(tween);
  }
  // The same for a field of the object (`&Probe::value`).
  template <typename T, typename M, typename F>
  engine::Task<> tween_property_async(
      const engine::Ref<engine::Tween>& tween, T* object, M T::*field, const F& final_val,
      double duration) requires std::is_member_object_pointer_v<M T::*> {
    if (!tween) return _missing_tween();
    tween->tween_property(object, field, final_val, duration_of(duration));
    return _await(tween);
  }
  // Appends a step that calls `method` with values from `from` to `to`, then waits until the
  // tween has finished.
  template <typename V, typename Fn>
  engine::Task<> tween_method_async(const engine::Ref<engine::Tween>& tween, Fn method,
                                    const V& from, const std::type_identity_t<V>& to,
                                    double duration) {
    if (!tween) return _missing_tween();
    tween->tween_method(std::move(method), from, to, duration_of(duration));
    return _await(tween);
  }
  // The same with a member function of `object`, left alone once the object is freed.
  template <typename T, typename C, typename R, typename P>
  engine::Task<> tween_method_async(const engine::Ref<engine::Tween>& tween, T* object,
                                    R (C::*method)(P), const std::remove_cvref_t<P>& from,
                                    const std::remove_cvref_t<P>& to,
                                    double duration) requires std::is_base_of_v<C, T> {
    if (!tween) return _missing_tween();
    tween->tween_method(object, method, from, to, duration_of(duration));
    return _await(tween);
  }

 private:
  // Not a member coroutine: the wait belongs to the caller's scope and ends with it, not with
  // this service.
  static engine::Task<> _await(engine::Ref<engine::Tween> tween) { co_await tween; }
  static engine::Task<> _missing_tween() {
    engine::log_error("TweenManager: no tween to add the step to");
    return engine::Task<>::completed();
  }
};

}  // namespace app
