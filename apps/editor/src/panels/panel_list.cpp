#include "panels/panel_list.h"

#include "panels/color_panel.h"
#include "panels/layers_panel.h"
#include "panels/properties_panel.h"

namespace orvane {

const std::vector<std::unique_ptr<Panel>>& column_panels() {
    static const std::vector<std::unique_ptr<Panel>> panels = [] {
        std::vector<std::unique_ptr<Panel>> list;
        list.push_back(std::make_unique<ColorPanel>());
        list.push_back(std::make_unique<PropertiesPanel>());
        list.push_back(std::make_unique<LayersPanel>());
        return list;
    }();
    return panels;
}

std::vector<StripPanel>& strip_panels() {
    static std::vector<StripPanel> panels = {
        {"history", "History", 250, 344},
        {"navigator", "Navigator", 260, 254},
        {"histogram", "Histogram", 320, 194},
        {"info", "Info", 280, 336},
        {"styles", "Styles", 260, 324},
        {"character", "Character", 290, 324},
        {"paragraph", "Paragraph", 290, 234},
        {"glyphs", "Glyphs", 300, 274},
        {"character_styles", "Character Styles", 260, 264},
        {"paragraph_styles", "Paragraph Styles", 260, 264},
        {"brushes", "Brushes", 260, 424},
        {"brush_settings", "Brush Settings", 560, 494},
        {"shapes", "Shapes", 260, 369},
        {"actions", "Actions", 290, 324},
        {"tool_presets", "Tool Presets", 270, 244},
        {"clone_source", "Clone Source", 270, 144},
        {"layer_comps", "Layer Comps", 270, 244},
        {"notes", "Notes", 280, 244},
        {"measurement_log", "Measurement Log", 330, 224},
    };
    return panels;
}

}  // namespace orvane
