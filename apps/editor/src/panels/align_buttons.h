#pragma once
// The six align buttons and the Distribute drop-down that the move tool's bar ends with
// and the Properties panel shows: each queues its "layer.align." or "layer.distribute."
// command, and is grey and deaf while that command cannot run. Where the row is too narrow,
// the align buttons that do not fit whole move into the Distribute menu, rightmost first.
#include <string_view>

namespace orvane {

class App;

// `place` names the row for the state snapshot's noted controls ("<place>.align.left" …,
// "<place>.align.more").
void draw_align_distribute_buttons(App& app, std::string_view place);

}  // namespace orvane
