#pragma once
// The six align buttons and the Distribute drop-down that the move tool's bar ends with
// and the Properties panel shows: each queues its "layer.align." or "layer.distribute."
// command, and is grey and deaf while that command cannot run.
namespace orvane {

class App;

void draw_align_distribute_buttons(App& app);

}  // namespace orvane
