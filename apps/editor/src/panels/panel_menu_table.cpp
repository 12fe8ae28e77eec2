/*
 * Holds what the docked tabs' panel menus contain and builds one menu's entries on request. A tab
 * with entries of its own has a vector of label and command pairs; kRows ties the tab id to that
 * vector and to the command that closes its group. panel_menu_items() copies the vector and
 * appends the closing entries, while is_panel_menu_command() answers from a separate id list,
 * which panel_menus.cpp consults for ids the catalogue does not list. The texts are string
 * literals, so the views in a returned entry stay valid.
 */
#include "panels/panel_menu_table.h"

#include <algorithm>
#include <span>

namespace orvane {

namespace {

using E = PanelMenuEntry;
// Marks an entry without a command: it is drawn disabled and cannot be chosen.
constexpr std::nullopt_t kNone = std::nullopt;
// Declared ahead of the tables because they copy it while they are initialised, and initialisation
// within one file runs top to bottom. The menu recognises it by the "-" label alone.
const E kSeparator{"-", kNone};

// None of these has a command, so in the Channels menu only the two appended closing entries can
// be enabled.
const std::vector<E> kChannels = {
    {"New Channel…", kNone}, {"Duplicate Channel…", kNone}, {"Delete Channel", kNone}, kSeparator,
    {"New Spot Channel…", kNone}, {"Merge Spot Channel", kNone}, kSeparator, {"Channel Options…", kNone}, kSeparator,
    {"Split Channels", kNone}, {"Merge Channels…", kNone}, kSeparator, {"Panel Options…", kNone},
};

// The path.* ids are not in kPanelMenuCommands, so their entries can be enabled only through the
// command catalogue.
const std::vector<E> kPaths = {
    {"New Path…", kNone}, {"Duplicate Path…", kNone}, {"Delete Path", "path.delete"}, kSeparator,
    {"Make Work Path…", "path.from_selection"}, {"Make Selection…", "path.selection"}, {"Fill Path…", "path.fill"},
    {"Stroke Path…", "path.stroke"}, kSeparator, {"Clipping Path…", kNone}, kSeparator, {"Panel Options…", kNone},
};

// "layer.edit_adjustment" is the one id here that kPanelMenuCommands also holds; the others depend
// on the catalogue to be enabled.
const std::vector<E> kLayers = {
    {"New Layer…", "layer.new.layer"}, {"Copy CSS", "layer.copy_css"}, {"Copy SVG", "layer.copy_svg"},
    {"Duplicate Layer…", "layer.duplicate"}, {"Delete Layer", "layer.delete.layer"},
    {"Delete Hidden Layers", "layer.delete.hidden"}, kSeparator,
    {"Quick Export as PNG", "layer.quick_export_png"}, {"Export As…", "layer.export_as"}, kSeparator,
    {"New Group…", "layer.new.group"}, {"New Group from Layers…", "layer.new.group_from_layers"},
    {"Collapse All Groups", kNone}, kSeparator,
    {"New Artboard…", "layer.new.artboard"}, {"Artboard from Layers…", kNone}, {"Frame from Layers…", kNone},
    {"Convert to Frame", kNone}, kSeparator,
    {"Lock Layers…", "layer.lock"}, kSeparator,
    {"Convert to Smart Object", "layer.smart.convert"}, {"Edit Contents", "layer.smart.edit_contents"}, kSeparator,
    {"Blending Options…", "layer.style.blending_options"}, {"Edit Adjustment…", "layer.edit_adjustment"}, kSeparator,
    {"Create Clipping Mask", "layer.clipping_mask"}, {"Link Layers", "layer.link"},
    {"Select Linked Layers", "layer.select_linked"}, kSeparator,
    {"Merge Down", "layer.merge_down"}, {"Merge Visible", "layer.merge_visible"}, {"Flatten Image", "layer.flatten"},
    kSeparator, {"Animation Options", kNone}, {"Panel Options…", kNone},
};

const std::vector<E> kAdjustments = {
    {"Add Mask by Default", kNone}, {"Clip to Layer", kNone}, kSeparator, {"Expanded View", kNone}};

// Each panel.swatches.* id used here also stands in kPanelMenuCommands; an id found neither there
// nor in the catalogue would leave its entry disabled.
const std::vector<E> kSwatches = {
    {"New Swatch…", "panel.swatches.new"}, {"New Swatch Group…", kNone}, {"Rename Swatch…", kNone},
    {"Delete Swatch", kNone}, kSeparator, {"Small Thumbnail", kNone}, {"Large Thumbnail", kNone},
    {"Small List", kNone}, {"Large List", kNone}, kSeparator, {"Show Recent Project Colors", kNone}, kSeparator,
    {"Preset Manager…", kNone}, {"Reset Swatches…", "panel.swatches.reset"}, {"Load Swatches…", "panel.swatches.load"},
    {"Save Swatches…", "panel.swatches.save"}, {"Export Swatches for Exchange…", "panel.swatches.exchange"},
    {"Replace Swatches…", "panel.swatches.replace"},
};

const std::vector<E> kColor = {
    {"Hue Cube", "panel.color.0"}, {"Brightness Cube", kNone}, kSeparator, {"Grayscale Slider", kNone},
    {"RGB Sliders", "panel.color.1"}, {"HSB Sliders", "panel.color.2"}, {"CMYK Sliders", kNone},
    {"Lab Sliders", kNone}, {"Web Color Sliders", kNone}, kSeparator, {"Copy Color's Hex Code", "panel.copy_hex"},
    {"Copy Color as HTML", kNone}, kSeparator, {"RGB Spectrum", kNone}, {"CMYK Spectrum", kNone},
    {"Grayscale Ramp", kNone}, {"Current Colors", kNone}, kSeparator, {"Make Ramp Web Safe", kNone},
};

// The Gradients and Patterns menus share one layout.
const std::vector<E> kGradients = {
    {"New Gradient…", "gradient.edit"}, {"New Gradient Group…", kNone}, {"Rename Gradient…", kNone},
    {"Delete Gradient", kNone}, kSeparator, {"Small Thumbnail", kNone}, {"Large Thumbnail", kNone},
    {"Small List", kNone}, {"Large List", kNone}, kSeparator, {"Show Search Bar", kNone}, kSeparator,
    {"Append Default Gradients", "panel.gradients.reset"}, {"Import Gradients…", "panel.gradients.import"},
    {"Export Selected Gradients…", "panel.gradients.export"},
};

// Unlike in kGradients, the first entry and the append entry have no command here.
const std::vector<E> kPatterns = {
    {"New Pattern…", kNone}, {"New Pattern Group…", kNone}, {"Rename Pattern…", kNone}, {"Delete Pattern", kNone},
    kSeparator, {"Small Thumbnail", kNone}, {"Large Thumbnail", kNone}, {"Small List", kNone},
    {"Large List", kNone}, kSeparator, {"Show Search Bar", kNone}, kSeparator,
    {"Append Default Patterns", kNone}, {"Import Patterns…", "panel.patterns.import"},
    {"Export Selected Patterns…", "panel.patterns.export"},
};

// One tab's menu: `entries` is null when the tab adds nothing before the closing entries, and
// `close` is the same for the tabs of one dock group.
struct PanelMenuRow {
    std::string_view panel;
    const std::vector<E>* entries;
    std::string_view close;
};

// Tab ids must stay unique: the lookup does not stop at a match, so a later row with the same id
// would override the earlier one's close command.
const PanelMenuRow kRows[] = {
    {"channels", &kChannels, "panel.close.layers"},     {"paths", &kPaths, "panel.close.layers"},
    {"layers", &kLayers, "panel.close.layers"},         {"adjustments", &kAdjustments, "panel.close.properties"},
    {"properties", nullptr, "panel.close.properties"}, {"libraries", nullptr, "panel.close.properties"},
    {"swatches", &kSwatches, "panel.close.color"},      {"color", &kColor, "panel.close.color"},
    {"gradients", &kGradients, "panel.close.color"},    {"patterns", &kPatterns, "panel.close.color"},
};

// Ids the panel menus may offer although the catalogue does not list them. Adding such a command
// takes two edits, the entry in its table and the id here, since panel_menu_entry_enabled() falls
// back to this list.
constexpr std::string_view kPanelMenuCommands[] = {
    "panel.color.0",          "panel.copy_hex",          "panel.styles.save",     "panel.styles.import",
    "panel.swatches.new",     "panel.swatches.load",     "panel.swatches.save",   "panel.swatches.reset",
    "panel.swatches.replace", "panel.swatches.exchange", "panel.gradients.reset", "panel.gradients.import",
    "panel.gradients.export", "panel.patterns.import",   "panel.patterns.export", "panel.close.color",
    "panel.close.layers",     "panel.close.properties",  "layer.edit_adjustment",
};

}  // namespace

// Starts from the closing-only menu of an unknown tab and lets the matching row replace its parts.
// "adjustments" has 4 entries counting its separator, so the result has 7: those, another
// separator, "Close" and "Close Tab Group". "libraries" has a null table and yields just the last
// two, with panel.close.properties.
std::vector<PanelMenuEntry> panel_menu_items(std::string_view panel_id) {
    std::vector<E> items;
    std::string_view close = "panel.close.color";
    for (const PanelMenuRow& row : kRows) {
        if (row.panel != panel_id) continue;
        if (row.entries) items = *row.entries;
        close = row.close;
    }
    if (!items.empty()) items.push_back(kSeparator);
    // Both entries carry the same id, so choosing either requests the same command.
    items.push_back({"Close", close});
    items.push_back({"Close Tab Group", close});
    return items;
}

// An exact, case-sensitive linear search; an empty id is not found.
bool is_panel_menu_command(std::string_view id) {
    return std::ranges::find(kPanelMenuCommands, id) != std::end(kPanelMenuCommands);
}

}  // namespace orvane
