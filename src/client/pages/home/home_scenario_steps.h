#pragma once
// The scenario runner's home steps:
//   type TEXT   types TEXT into the focused text field, as a keyboard's text input would
namespace app {

// Registers the steps (idempotent). The games tab registers them when the app is linked, so
// scenarios can search from the first screen.
void register_home_scenario_steps();

}  // namespace app
