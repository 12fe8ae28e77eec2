#pragma once
// The Character panel: the current text's family, its six number fields (size, leading,
// tracking, baseline, the two scales), the style toggles, colour and anti-aliasing. Every
// change is a "type.field." command; a drag is applied once, at its end.
#include <optional>

#include "panels/panel.h"
#include "panels/text_number_field.h"

namespace orvane {

class CharacterPanel final : public Panel {
public:
    std::string_view id() const override { return "character"; }
    std::string_view title() const override { return "Character"; }
    void draw(App& app) override;

private:
    std::optional<NumberFieldDrag> drag_;
};

}  // namespace orvane
