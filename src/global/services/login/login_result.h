#pragma once
// The outcome of a login: on failure, the fixed text the login page shows in a toast.
#include <string>

namespace app {

struct LoginResult {
  bool success = false;
  std::string message;  // "" on success

  static LoginResult ok() { return {true, ""}; }
  static LoginResult failed(std::string message) { return {false, std::move(message)}; }
};

}  // namespace app
