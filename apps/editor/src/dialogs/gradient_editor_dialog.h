#pragma once
// The Gradient Editor ("gradient.edit"): the library's gradients as tiles, OK, Cancel,
// Import…, Export…, the name with "New", the smoothness, the stops bar and the selected
// stop's fields. It edits a copy of the Gradient tool's gradient; OK makes the copy the
// tool's gradient and the Gradient tool active, Cancel drops it. No document changes.
#include "app/dialog.h"
#include "dialogs/gradient_editor_state.h"

namespace orvane {

class GradientEditorDialog final : public Dialog {
public:
    explicit GradientEditorDialog(GradientEditorState state) : state_(std::move(state)) {}
    // On a copy of the tool's gradient (the built-in Foreground to Background when it has
    // none) with the application's colours and method.
    static GradientEditorState opening_state(const App& app);

    std::string_view id() const override { return "gradient_editor"; }
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

    GradientEditorState& state() { return state_; }
    const GradientEditorState& state() const { return state_; }

private:
    GradientEditorState state_;
};

// The Gradient tool's gradient: its own, or the built-in Foreground to Background.
Gradient tool_gradient_of(const App& app);

// The "Stops" section: the opacity row, the colour row, each live only while its kind
// of stop is selected; writes the fields back and keeps the stops sorted.
void draw_gradient_stops_section(GradientEditorState& state);

}  // namespace orvane
