// The Type and Select menus.
#include "commands/menu_data.h"

namespace orvane {

using namespace menu_data;

// No item here has a shortcut, so the third argument stays at its empty default throughout. Seven
// items start with the flag cleared: Rasterize Type Layer, Warp Text, the three language features
// and the two default style commands. Availability marking may set those flags again later, so a
// cleared flag here is a starting value and not a final answer.
CommandMenu build_type_menu() {
    // Labels are not unique in this menu: "None" stands for both type.aa.none and
    // type.preview.none, so code that needs one particular item has to go by its id. Translation
    // sees only the label and the language, which gives both the same text. The flag sits on items
    // and not on submenus, so Language Options is still listed although its three items all start
    // unavailable.
    return {"Type",
            {
                item("type.add_fonts", "Add Fonts…"),
                submenu("Panels",
                        {
                            item("type.panels.character", "Character Panel"),
                            item("type.panels.paragraph", "Paragraph Panel"),
                            item("type.panels.glyphs", "Glyphs Panel"),
                            item("type.panels.character_styles", "Character Styles Panel"),
                            item("type.panels.paragraph_styles", "Paragraph Styles Panel"),
                        }),
                separator(),
                submenu("Anti-Alias",
                        {
                            item("type.aa.none", "None"),
                            item("type.aa.sharp", "Sharp"),
                            item("type.aa.crisp", "Crisp"),
                            item("type.aa.strong", "Strong"),
                            item("type.aa.smooth", "Smooth"),
                            separator(),
                            item("type.aa.mac_lcd", "Mac LCD"),
                            item("type.aa.mac", "Mac"),
                        }),
                submenu("Orientation",
                        {
                            item("type.orientation.horizontal", "Horizontal"),
                            item("type.orientation.vertical", "Vertical"),
                        }),
                submenu("OpenType",
                        {
                            item("type.opentype.ligatures", "Standard Ligatures"),
                            item("type.opentype.contextual", "Contextual Alternates"),
                            item("type.opentype.discretionary", "Discretionary Ligatures"),
                            item("type.opentype.swash", "Swash"),
                            item("type.opentype.oldstyle", "Oldstyle"),
                            item("type.opentype.stylistic", "Stylistic Alternates"),
                            item("type.opentype.titling", "Titling Alternates"),
                            item("type.opentype.ornaments", "Ornaments"),
                            item("type.opentype.ordinals", "Ordinals"),
                            item("type.opentype.fractions", "Fractions"),
                        }),
                separator(),
                item("type.create_work_path", "Create Work Path"),
                item("type.convert_to_shape", "Convert to Shape"),
                unavailable_item("type.rasterize", "Rasterize Type Layer"),
                separator(),
                item("type.convert_paragraph", "Convert to Paragraph Text"),
                unavailable_item("type.warp", "Warp Text…"),
                item("type.match_font", "Match Font…"),
                submenu("Font Preview Size",
                        {
                            item("type.preview.none", "None"),
                            item("type.preview.small", "Small"),
                            item("type.preview.medium", "Medium"),
                            item("type.preview.large", "Large"),
                            item("type.preview.extra_large", "Extra Large"),
                            item("type.preview.huge", "Huge"),
                        }),
                submenu("Language Options",
                        {
                            unavailable_item("type.language.default", "Default Features"),
                            unavailable_item("type.language.east_asian", "East Asian Features"),
                            unavailable_item("type.language.middle_eastern", "Middle Eastern Features"),
                        }),
                separator(),
                item("type.update_all", "Update All Text Layers"),
                item("type.replace_missing", "Replace All Missing Fonts"),
                item("type.resolve_missing", "Manage Missing Fonts…"),
                separator(),
                item("type.lorem_ipsum", "Paste Lorem Ipsum"),
                separator(),
                unavailable_item("type.load_default_styles", "Load Default Type Styles"),
                unavailable_item("type.save_default_styles", "Save Default Type Styles"),
            }};
}

// Seven items keep the flag they are built with: the first four, Find Layers, Isolate Layers and,
// inside Modify, Feather alone. All the others start cleared and depend on availability marking to
// be switched on. When the menu is flattened, the five Modify items stand between
// select.select_and_mask and select.grow, and neither the label "Modify" nor the separators leave
// a trace.
CommandMenu build_select_menu() {
    // Several shortcuts differ by a modifier only, so each has to be written in full: "cmd+D"
    // deselects and "shift+cmd+D" reselects, "cmd+A" takes all and "alt+cmd+A" all layers. A
    // shortcut need not contain cmd, as "shift+F6" shows, nor any modifier, as with "Q" for quick
    // mask. An item without one simply leaves the argument out.
    return {"Select",
            {
                item("select.all", "All", "cmd+A"),
                item("select.deselect", "Deselect", "cmd+D"),
                item("select.reselect", "Reselect", "shift+cmd+D"),
                item("select.inverse", "Inverse", "shift+cmd+I"),
                separator(),
                unavailable_item("select.all_layers", "All Layers", "alt+cmd+A"),
                unavailable_item("select.deselect_layers", "Deselect Layers"),
                item("select.find_layers", "Find Layers", "alt+shift+cmd+F"),
                item("select.isolate_layers", "Isolate Layers"),
                separator(),
                unavailable_item("select.color_range", "Color Range…"),
                unavailable_item("select.focus_area", "Focus Area…"),
                unavailable_item("select.subject", "Subject"),
                unavailable_item("select.sky", "Sky"),
                separator(),
                unavailable_item("select.select_and_mask", "Select and Mask…", "alt+cmd+R"),
                submenu("Modify",
                        {
                            unavailable_item("select.modify.border", "Border…"),
                            unavailable_item("select.modify.smooth", "Smooth…"),
                            unavailable_item("select.modify.expand", "Expand…"),
                            unavailable_item("select.modify.contract", "Contract…"),
                            item("select.modify.feather", "Feather…", "shift+F6"),
                        }),
                separator(),
                unavailable_item("select.grow", "Grow"),
                unavailable_item("select.similar", "Similar"),
                separator(),
                unavailable_item("select.transform", "Transform Selection"),
                separator(),
                unavailable_item("select.quick_mask", "Edit in Quick Mask Mode", "Q"),
                separator(),
                unavailable_item("select.load", "Load Selection…"),
                unavailable_item("select.save", "Save Selection…"),
            }};
}

}  // namespace orvane
