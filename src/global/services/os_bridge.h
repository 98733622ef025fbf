#pragma once
// The platform facade's parts that code next to the viewport needs. They live in their own file
// because the facade's header and the viewport's cannot be included together (both declare a
// screen orientation type).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace app::os_bridge {

std::string platform_name();
// The on-screen keyboard's height in pixels (0 when closed, and on the desktop).
int keyboard_height();
double content_scale();
void set_content_scale(double scale);
// Calls fn after each change of the platform's content scale, while `receiver` lives.
uint64_t watch_content_scale(const engine::Object* receiver, std::function<void()> fn);
void unwatch_content_scale(uint64_t id);

}  // namespace app::os_bridge
