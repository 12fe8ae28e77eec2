#pragma once
// The Variables and Apply Data Set windows in the frame: shown while their states exist,
// their answers acted on (a variable bound, a data set row applied).
namespace orvane {

class App;

namespace ui {

void draw_variables_windows(App& app);

}  // namespace ui
}  // namespace orvane
