#pragma once
// Scenario steps of the chart editor (registered by the start option that opens it).
//   wait-dialog   (frames go on until the editor's desktop dialog has answered; 10 s at most)
namespace app {

void register_zivazid_editor_scenario_steps();

}  // namespace app
