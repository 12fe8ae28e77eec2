#pragma once
// The Clone Source flyout: the clone stamp's and healing brush's source point and their
// "Aligned" option.
#include <optional>
#include <string>

#include "canvas/doc_view.h"
#include "panels/panel.h"

namespace orvane {

// "Source: X 120 px   Y -3 px" (coordinates cut toward zero, within the 32-bit range), or
// "No clone source set".
std::string clone_source_text(const std::optional<ViewPoint>& source);

class CloneSourcePanel final : public Panel {
public:
    std::string_view id() const override { return "clone_source"; }
    std::string_view title() const override { return "Clone Source"; }
    void draw(App& app) override;
};

}  // namespace orvane
