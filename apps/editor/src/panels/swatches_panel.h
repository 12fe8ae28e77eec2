#pragma once
// The Swatches tab: the search field, the swatch list and its clicks, the command row.
#include <string>

#include "panels/panel.h"
#include "panels/swatch_list.h"

namespace orvane {

// A clicked swatch: Alt removes a removable one from the recent and custom swatches
// (nothing else), Ctrl makes it the background, otherwise the foreground.
void apply_swatch_click(App& app, const PickedSwatch& swatch, bool alt, bool ctrl);
// A clicked set header folds or unfolds the set.
void toggle_swatch_set(App& app, const std::string& name);

class SwatchesPanel final : public Panel {
public:
    std::string_view id() const override { return "swatches"; }
    std::string_view title() const override { return "Swatches"; }
    void draw(App& app) override;

private:
    std::string search_;  // kept for the run
};

}  // namespace orvane
