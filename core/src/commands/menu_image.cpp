// The Image menu.
#include "commands/menu_data.h"

namespace orvane {

using namespace menu_data;

namespace {

// The adjustments list, with Invert usable as built, and the eight entries that only
// the Image menu has.
std::vector<MenuEntry> image_adjustments() {
    // The prefix given here is the start of the ids in the list, and the literal compared in the
    // loop has to agree with it. The list is local to this call, so changing a flag below touches
    // the Image menu alone.
    std::vector<MenuEntry> entries = adjustment_menu_entries("image.adjust");
    for (MenuEntry& entry : entries) {
        // The pointer is tested first because separators and submenus have no item. Only the top
        // level is walked, and when no entry has this id the loop changes nothing and reports
        // nothing.
        if (MenuItem* adjustment = entry.item(); adjustment && adjustment->id == "image.adjust.invert")
            adjustment->available = true;
    }
    // Eight entries follow: two separators and six items, of which HDR Toning, Desaturate and
    // Match Color stay available while the other three start with the flag cleared.
    entries.push_back(separator());
    entries.push_back(unavailable_item("image.adjust.shadows_highlights", "Shadows/Highlights…"));
    entries.push_back(item("image.adjust.hdr_toning", "HDR Toning…"));
    entries.push_back(separator());
    entries.push_back(item("image.adjust.desaturate", "Desaturate", "shift+cmd+U"));
    entries.push_back(item("image.adjust.match_color", "Match Color…"));
    entries.push_back(unavailable_item("image.adjust.replace_color", "Replace Color…"));
    entries.push_back(unavailable_item("image.adjust.equalize", "Equalize"));
    return entries;
}

}  // namespace

// The nesting below is also the order in which flattening reports the items: this menu starts with
// image.mode.bitmap as available, then image.mode.grayscale as not available, and the adjustments
// come right after the last item of Mode. Each call builds a fresh tree, so translating or marking
// one result leaves the next one as written here.
CommandMenu build_image_menu() {
    // Labels double as the lookup text for translation, so rewording one changes what is looked
    // up, while the id stays the item's identity. Shortcuts name their modifiers in the order alt,
    // shift, cmd and then the key, as in "alt+shift+cmd+L".
    return {"Image",
            {
                submenu("Mode",
                        {
                            item("image.mode.bitmap", "Bitmap…"),
                            unavailable_item("image.mode.grayscale", "Grayscale"),
                            item("image.mode.duotone", "Duotone…"),
                            item("image.mode.indexed", "Indexed Color…"),
                            item("image.mode.rgb", "RGB Color"),
                            item("image.mode.cmyk", "CMYK Color"),
                            item("image.mode.lab", "Lab Color"),
                            item("image.mode.multichannel", "Multichannel"),
                            separator(),
                            unavailable_item("image.mode.8bit", "8 Bits/Channel"),
                            unavailable_item("image.mode.16bit", "16 Bits/Channel"),
                            unavailable_item("image.mode.32bit", "32 Bits/Channel"),
                            separator(),
                            unavailable_item("image.mode.color_table", "Color Table…"),
                        }),
                separator(),
                submenu("Adjustments", image_adjustments()),
                separator(),
                unavailable_item("image.auto_tone", "Auto Tone", "shift+cmd+L"),
                unavailable_item("image.auto_contrast", "Auto Contrast", "alt+shift+cmd+L"),
                unavailable_item("image.auto_color", "Auto Color", "shift+cmd+B"),
                separator(),
                unavailable_item("image.size", "Image Size…", "alt+cmd+I"),
                unavailable_item("image.canvas_size", "Canvas Size…", "alt+cmd+C"),
                submenu("Image Rotation",
                        {
                            item("image.rotate.180", "180°"),
                            item("image.rotate.90_cw", "90° Clockwise"),
                            item("image.rotate.90_ccw", "90° Counter Clockwise"),
                            unavailable_item("image.rotate.arbitrary", "Arbitrary…"),
                            separator(),
                            item("image.rotate.flip_h", "Flip Canvas Horizontal"),
                            item("image.rotate.flip_v", "Flip Canvas Vertical"),
                        }),
                item("image.crop", "Crop"),
                unavailable_item("image.trim", "Trim…"),
                unavailable_item("image.reveal_all", "Reveal All"),
                separator(),
                item("image.duplicate", "Duplicate…"),
                item("image.apply_image", "Apply Image…"),
                item("image.calculations", "Calculations…"),
                separator(),
                submenu("Variables",
                        {
                            item("image.variables.define", "Define…"),
                        }),
                item("image.apply_data_set", "Apply Data Set…"),
                separator(),
                item("image.trap", "Trap…"),
                submenu("Analysis",
                        {
                            item("image.analysis.set_scale", "Set Measurement Scale"),
                            item("image.analysis.ruler", "Ruler Tool"),
                            item("image.analysis.count", "Count Tool"),
                        }),
            }};
}

}  // namespace orvane
