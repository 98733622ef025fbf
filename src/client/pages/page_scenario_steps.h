#pragma once
// The scenario runner's page steps:
//   open PATH          opens the page through the normal page transition; returns when it ends
//   back               the go-back request (the phone's back key)
//   expect-scene PATH  the current page's path (after any change of page under way)
//   expect-toast TEXT  a toast showing TEXT is on screen (a translation key is translated first)
namespace app {

// Registers the steps (idempotent); call before a scenario is parsed.
void register_page_scenario_steps();

}  // namespace app
