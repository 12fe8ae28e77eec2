/*
 * Builds the dock's tab groups and the strip's flyout panels, both on first use, and hands out
 * references to those same objects from then on. A panel object is therefore created once, and
 * what it holds in its members lasts from frame to frame. Positions carry meaning in both lists: a
 * tab is found by its index in its group and a strip panel by its index as the flyout's kind, so
 * the order of the rows matters to callers.
 */
#include "panels/panel_list.h"

#include "panels/adjustments_panel.h"
#include "panels/brush_settings_panel.h"
#include "panels/brushes_panel.h"
#include "panels/actions_panel.h"
#include "panels/channels_panel.h"
#include "panels/layer_comps_panel.h"
#include "panels/clone_source_panel.h"
#include "panels/character_panel.h"
#include "panels/glyphs_panel.h"
#include "panels/paragraph_panel.h"
#include "panels/color_panel.h"
#include "panels/gradients_panel.h"
#include "panels/histogram_panel.h"
#include "panels/info_panel.h"
#include "panels/history_panel.h"
#include "panels/layers_panel.h"
#include "panels/measurement_log_panel.h"
#include "panels/navigator_panel.h"
#include "panels/notes_panel.h"
#include "panels/paths_panel.h"
#include "panels/patterns_panel.h"
#include "panels/libraries_panel.h"
#include "panels/properties_panel.h"
#include "panels/swatches_panel.h"
#include "panels/text_styles_panel.h"
#include "panels/tool_presets_panel.h"
#include "panels/shapes_panel.h"
#include "panels/styles_panel.h"

namespace orvane {


// The list and its groups are const, but constness stops at the unique_ptr: a caller can still
// call a Panel's non-const methods through it.
const std::vector<DockGroup>& dock_groups() {
    static const std::vector<DockGroup> groups = [] {
        std::vector<DockGroup> list;
        // Appends an empty group and returns a reference into `list`. The next call may reallocate
        // the vector and leave that reference dangling, so each group gets its tabs before the
        // following group is added.
        auto group = [&](const char* id, size_t shown, uint64_t WorkspaceLayout::*tab) -> DockGroup& {
            list.push_back(DockGroup{id, shown, tab, {}});
            return list.back();
        };
        // A row per tab, in tab order; a tab whose body is not built yet is pending.
        DockGroup& color = group("color group", kColorGroup, &WorkspaceLayout::color_tab);
        // The index kept through the group's `tab` member counts these rows from 0: a color_tab of
        // 2 means Gradients, so a row inserted earlier changes what a stored index selects.
        color.tabs.push_back(std::make_unique<ColorPanel>());
        color.tabs.push_back(std::make_unique<SwatchesPanel>());
        color.tabs.push_back(std::make_unique<GradientsPanel>());
        color.tabs.push_back(std::make_unique<PatternsPanel>());
        DockGroup& properties = group("properties group", kPropertiesGroup, &WorkspaceLayout::props_tab);
        properties.tabs.push_back(std::make_unique<PropertiesPanel>());
        properties.tabs.push_back(std::make_unique<AdjustmentsPanel>());
        properties.tabs.push_back(std::make_unique<LibrariesPanel>());
        DockGroup& layers = group("layers group", kLayersGroup, &WorkspaceLayout::layers_tab);
        layers.tabs.push_back(std::make_unique<LayersPanel>());
        layers.tabs.push_back(std::make_unique<ChannelsPanel>());
        layers.tabs.push_back(std::make_unique<PathsPanel>());
        return list;
    }();
    return groups;
}

std::vector<StripPanel>& strip_panels() {
    static std::vector<StripPanel> panels = [] {
        std::vector<StripPanel> list;
        // A row: the panel's body, then its flyout's width and height.
        list.emplace_back(std::make_unique<HistoryPanel>(), 250.f, 344.f);
        // Kind 1, after History at 0. The strip shows kinds 0 to 3 as fixed buttons, so the first
        // four rows must stay History, Navigator, Histogram and Info.
        list.emplace_back(std::make_unique<NavigatorPanel>(), 260.f, 254.f);
        list.emplace_back(std::make_unique<HistogramPanel>(), 320.f, 194.f);
        list.emplace_back(std::make_unique<InfoPanel>(), 280.f, 336.f);
        list.emplace_back(std::make_unique<StylesPanel>(), 260.f, 324.f);
        list.emplace_back(std::make_unique<CharacterPanel>(), 290.f, 324.f);
        list.emplace_back(std::make_unique<ParagraphPanel>(), 290.f, 234.f);
        list.emplace_back(std::make_unique<GlyphsPanel>(), 300.f, 274.f);
        // One class fills two rows, told apart by its TextStyleKind: kind 8 is the character
        // styles, kind 9 the paragraph styles.
        list.emplace_back(std::make_unique<TextStylesPanel>(TextStyleKind::Character), 260.f, 264.f);
        list.emplace_back(std::make_unique<TextStylesPanel>(TextStyleKind::Paragraph), 260.f, 264.f);
        list.emplace_back(std::make_unique<BrushesPanel>(), 260.f, 424.f);
        list.emplace_back(std::make_unique<BrushSettingsPanel>(), 560.f, 494.f);
        list.emplace_back(std::make_unique<ShapesPanel>(), 260.f, 369.f);
        list.emplace_back(std::make_unique<ActionsPanel>(), 290.f, 324.f);
        list.emplace_back(std::make_unique<ToolPresetsPanel>(), 270.f, 244.f);
        list.emplace_back(std::make_unique<CloneSourcePanel>(), 270.f, 144.f);
        list.emplace_back(std::make_unique<LayerCompsPanel>(), 270.f, 244.f);
        list.emplace_back(std::make_unique<NotesPanel>(), 280.f, 244.f);
        // Kind 18, the last; a panel appended after it leaves the existing kinds as they are.
        list.emplace_back(std::make_unique<MeasurementLogPanel>(), 330.f, 224.f);
        return list;
    }();
    return panels;
}

}  // namespace orvane
