#pragma once
// The layer style presets as 44 × 44 thumbnails: the 21 built-in presets, then the
// imported styles. One grid and one cell for the Styles panel and the dock's Styles tab.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

class App;

struct StyleCellResponse {
    bool hovered = false;
    bool clicked = false;            // primary
    bool secondary_clicked = false;
};

// One cell at the cursor: grey #C8C8C8, the style's 88 × 88 preview drawn over it (made
// once per run under "style:" + name), a red diagonal for "null", an outline while
// hovered and `label` as the tooltip. A text that does not read leaves the cell grey.
StyleCellResponse draw_style_thumbnail_cell(App& app, const std::string& name, std::string_view style_text,
                                            const std::string& label);

struct PickedStyle {
    std::string style_text;
    bool none = false;    // the "None" preset: no style
    size_t position = 0;  // in the grid: the built-in presets, then the imports
};

// The built-in cells, then the imports (name, style text), 4 px apart in the host's
// wrapping row; a primary click picks, a secondary click on an import names it.
void draw_style_presets_grid(App& app, std::optional<PickedStyle>& picked,
                             const std::vector<std::pair<std::string, std::string>>& imported,
                             std::optional<std::string>& secondary_clicked);

}  // namespace orvane
