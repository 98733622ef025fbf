#pragma once
// A global service: one named instance for the whole run, reachable through its class.
// The app creates the services in a fixed order at start; tests create what they need.

namespace app {

template <typename T>
class Autoload {
 public:
  // The live instance, or null when the service has not been created (or is gone).
  static T* instance() { return _instance; }

 protected:
  Autoload() { _instance = static_cast<T*>(this); }
  ~Autoload() {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 private:
  static inline T* _instance = nullptr;
};

}  // namespace app
