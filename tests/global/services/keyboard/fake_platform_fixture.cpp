// The faked platform for the keyboard tests, apart from the viewport's header (the two headers
// cannot be included together).
#include <string>

#include "engine/os/os.h"

namespace app {

// "" puts the platform back as the build and system give it.
void keyboard_test_fake_platform(const std::string& name, int keyboard_height) {
  if (name.empty()) {
    engine::OS::get().reset_for_tests();
    return;
  }
  engine::os().set_name(name);
  engine::os().set_virtual_keyboard_height(keyboard_height);
}

}  // namespace app
