#pragma once
// The Character Styles and Paragraph Styles panels: "None" or "Basic Paragraph", the
// saved styles of the settings, then "+" and "Delete". A row applies its style to the
// current text through "type.style.<kind>.<n>" (the first entry "type.style.<kind>.reset"),
// "+" runs "type.style.<kind>.new", "Delete" "type.style.<kind>.delete".
#include "panels/panel.h"
#include "settings/text_styles.h"

namespace orvane {

class TextStylesPanel final : public Panel {
public:
    explicit TextStylesPanel(TextStyleKind kind) : kind_(kind) {}
    std::string_view id() const override;
    std::string_view title() const override;
    void draw(App& app) override;

private:
    TextStyleKind kind_;
};

// "character" or "paragraph": the kind's part of the command ids.
const char* text_style_kind_name(TextStyleKind kind);

}  // namespace orvane
