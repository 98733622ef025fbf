#pragma once
// A global service: one named instance for the whole run, reachable through its class.
// The app creates the services in a fixed order at start; tests create what they need.

namespace app {

template <typename T>
class Autoload {
 public:
  // The live instance, or null when the service has not been created (or is gone).
  static T* instance() { return static_cast<T*>(_self); }

 protected:
  // Keeps the base pointer: the object is not yet a T while this runs.
  Autoload() { _self = this; }
  ~Autoload() {
    if (_self == this) _self = nullptr;
  }

 private:
  static inline Autoload* _self = nullptr;
};

}  // namespace app
