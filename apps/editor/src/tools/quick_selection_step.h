#pragma once
// One dab of the quick-selection tool at a whole document pixel: the stroke grows or
// shrinks the selection; `finish` turns the stroke into its history step.
#include <cstdint>

namespace orvane {

class App;

void run_quick_selection_step(App& app, int32_t x, int32_t y, bool subtract, bool finish);

}  // namespace orvane
