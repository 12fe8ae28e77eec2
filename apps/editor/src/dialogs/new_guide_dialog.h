#pragma once
// New Guide ("view.new_guide"): an orientation and a position typed as text. OK remembers
// the orientation for next time and adds the guide to the active document as one step; a
// position too large for a number adds nothing.
#include <string>

#include "app/dialog.h"

namespace orvane {

struct NewGuideState {
    std::string position;  // read leniently on OK: units and letters are dropped
    bool vertical = false;
    bool body_flag = false;  // the body's own: the position field has had the keys
};

class NewGuideDialog final : public Dialog {
public:
    explicit NewGuideDialog(NewGuideState state) : state_(std::move(state)) {}

    NewGuideState& state() { return state_; }

    std::string_view id() const override { return "new_guide"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    NewGuideState state_;
};

// Opens on an empty position and the orientation chosen last.
void open_new_guide_dialog(App& app);

}  // namespace orvane
