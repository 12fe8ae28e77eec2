#pragma once
// The Paragraph panel: the current text's alignment and justification buttons, then its
// indents and paragraph spacing. Every change is a "type.field." command.
#include <optional>

#include "panels/panel.h"
#include "panels/text_number_field.h"

namespace orvane {

class ParagraphPanel final : public Panel {
public:
    std::string_view id() const override { return "paragraph"; }
    std::string_view title() const override { return "Paragraph"; }
    void draw(App& app) override;

private:
    std::optional<NumberFieldDrag> drag_;
};

}  // namespace orvane
