#pragma once
// The Glyphs panel: a palette of Vietnamese letters and other special characters; a click
// while typing appends the character to the text ("type.insert_glyph."), and without a
// running edit the palette is disabled under a hint.
#include <string_view>

#include "panels/panel.h"

namespace orvane {

// The palette's characters in UTF-8, in the order of their cells.
std::string_view glyph_palette();

class GlyphsPanel final : public Panel {
public:
    std::string_view id() const override { return "glyphs"; }
    std::string_view title() const override { return "Glyphs"; }
    void draw(App& app) override;
};

}  // namespace orvane
