#pragma once
// The "Lock:" row of the Layers controls: four toggles showing the active row's locks.
// A click queues "layers.targets.lock.<flag>.<shown>", which gives every target layer
// the opposite of the shown value in one step.
namespace orvane {

class App;
class Layer;

// `layer` is the active row's layer (none: the toggles show off and do nothing).
void draw_layer_lock_row(App& app, const Layer* layer);

}  // namespace orvane
