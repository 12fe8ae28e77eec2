#pragma once
// New Guide Layout ("view.new_guide_layout"): columns, rows and margins as typed texts.
// OK adds the layout's guides to the active document (after its own guides, or in their
// place with Clear Existing Guides) as one step; each opening starts from the defaults.
#include "app/dialog.h"
#include "app/guide_layout.h"

namespace orvane {

class GuideLayoutDialog final : public Dialog {
public:
    explicit GuideLayoutDialog(GuideLayoutState state) : state_(std::move(state)) {}

    GuideLayoutState& state() { return state_; }

    std::string_view id() const override { return "new_guide_layout"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    GuideLayoutState state_;
};

void open_guide_layout_dialog(App& app);

}  // namespace orvane
