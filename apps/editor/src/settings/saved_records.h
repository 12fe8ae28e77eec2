#pragma once
// The records the settings file keeps for the panels that edit them: text styles, brush
// and tool presets, document notes, and the custom workspaces with the panels they name.
// Their field lists are in settings_records.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The 19 panels, in their order (the panel kinds 0 … 18 of the layout).
enum class PanelId : uint8_t {
    History,
    Navigator,
    Histogram,
    Info,
    Styles,
    Character,
    Paragraph,
    Glyphs,
    CharacterStyles,
    ParagraphStyles,
    Brushes,
    BrushSettings,
    Shapes,
    Actions,
    ToolPresets,
    CloneSource,
    LayerComps,
    Notes,
    MeasurementLog,
};
inline constexpr size_t kPanelCount = 19;

// A saved arrangement of the interface.
struct WorkspaceSnap {
    bool show_tools = false;
    bool show_options = false;
    bool show_color = false;
    uint64_t color_tab = 0;  // 0 colour, 1 swatches, 2 gradients, 3 patterns
    bool show_properties = false;
    uint64_t props_tab = 0;  // 0 properties, 1 adjustments, 2 libraries
    bool show_layers = false;
    uint64_t layers_tab = 0;  // 0 layers, 1 channels, 2 paths
    std::optional<PanelId> flyout;
    std::vector<PanelId> docked;  // the dock's icon column, in order
    std::optional<float> properties_height;
    friend bool operator==(const WorkspaceSnap&, const WorkspaceSnap&) = default;
};

// A character style uses font, size, tracking and leading; a paragraph style its alignment.
struct TextStyle {
    std::string name;
    std::string font;
    float size = 0.f;
    float tracking = 0.f;
    float leading = 0.f;
    uint8_t align = 0;  // 0 left, 1 centre, 2 (and above) right
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct BrushPreset {
    std::string name;
    std::optional<std::string> tip;  // a brush of the brush library by name; none: the round tip
    std::optional<float> size;       // none: the brush size stays
    float hardness = 1.f;            // used with the round tip only
    float angle = 0.f;
    float roundness = 1.f;
    friend bool operator==(const BrushPreset&, const BrushPreset&) = default;
};

struct ToolPreset {
    std::string name;
    std::string tool;
    float size = 0.f;
    float hardness = 0.f;
    float opacity = 0.f;
    float flow = 0.f;
    friend bool operator==(const ToolPreset&, const ToolPreset&) = default;
};

// A note pinned onto a document, in document pixels.
struct Note {
    float x = 0.f;
    float y = 0.f;
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

// A typed name of a saved record without the blanks, tabs and line breaks around it.
std::string trimmed_record_name(std::string_view typed);

}  // namespace orvane
