#pragma once
// New Style: names a saved layer style made from the Layer Style dialog's edit and
// chooses whether it carries the layer effects, the blending options or both. The style
// itself is made by the Layer Style dialog (its maker is handed in); this dialog names
// it, remembers the two choices for the next time and saves the style in the settings.
// It does not count as modal: the Layer Style dialog stays underneath.
#include <functional>
#include <string>
#include <variant>

#include "app/dialog.h"

namespace orvane {

struct NewStyleState {
    std::string name;
    bool include_effects = true;
    bool include_blending = true;
    bool name_focused = false;
};

// The style's JSON text made with the two choices, or the error text to show.
using NewStyleMaker = std::function<std::variant<std::string, std::monostate>(App& app, bool effects, bool blending)>;

class NewStyleDialog final : public Dialog {
public:
    NewStyleDialog(NewStyleState state, NewStyleMaker maker) : state_(std::move(state)), maker_(std::move(maker)) {}

    NewStyleState& state() { return state_; }

    std::string_view id() const override { return "new_style"; }
    JsonValue snapshot_values() const override;
    bool modal() const override { return false; }
    std::string title() const override;
    // Drawn over the dialog that opened it, which stays on screen.
    bool over_opener() const override { return true; }
    DialogAnswer draw(App& app) override;
    // Remembers the choices, makes the style and saves it under the trimmed name.
    void commit(App& app) override;

private:
    NewStyleState state_;
    NewStyleMaker maker_;
};

// Opens New Style on "Style N" (N = the saved styles + 1) with the remembered choices.
void open_new_style_dialog(App& app, NewStyleMaker maker);

// Saves `style_json` as the last saved style named `name` (one of that name already
// saved stays); the settings are saved unless frozen.
void save_new_style(App& app, const std::string& name, std::string style_json);

}  // namespace orvane
