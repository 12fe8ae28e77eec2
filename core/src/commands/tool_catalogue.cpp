/*
 * Holds the toolbox's fixed table of tools and answers lookups on it by id and by shortcut letter.
 * Each lookup builds a fresh list from the static table and moves its result out, so callers own
 * what they get and no state is shared between calls. Names stay English until
 * list_catalogue_tools translates them; ids and letters are never translated. The order of the
 * rows matters, because it decides which tool a letter picks first and how cycling proceeds.
 */
#include "commands/tool_catalogue.h"

#include "base/text/text_lookup.h"

namespace orvane {

ToolInfo make_tool_info(std::string_view id, std::string_view name, std::string_view shortcut,
                        std::string_view group) {
    // The texts are copied, so the views need to live only for this call. The last value marks the
    // tool as enabled, which holds for each tool built here.
    return ToolInfo{std::string(id), std::string(name), std::string(shortcut), std::string(group), true};
}

std::vector<ToolInfo> build_tool_catalogue() {
    struct Row {
        const char* id;
        const char* name;
        const char* letter;
        const char* group;
    };
    // Row order is behaviour, not just display: "V" gives "move" before "artboard" because its row
    // comes first. Group and letter are independent, so "add_anchor" sits in the "pen" group yet
    // has no letter, and "hand" and "rotate_view" share a group but answer different letters.
    static const Row kRows[] = {
        {"move", "Move Tool", "V", "move"},
        {"artboard", "Artboard Tool", "V", "move"},
        {"marquee_rect", "Rectangular Marquee Tool", "M", "marquee"},
        {"marquee_ellipse", "Elliptical Marquee Tool", "M", "marquee"},
        {"marquee_row", "Single Row Marquee Tool", "", "marquee"},
        {"marquee_column", "Single Column Marquee Tool", "", "marquee"},
        {"lasso", "Lasso Tool", "L", "lasso"},
        {"lasso_polygon", "Polygonal Lasso Tool", "L", "lasso"},
        {"lasso_magnetic", "Magnetic Lasso Tool", "L", "lasso"},
        {"object_select", "Object Selection Tool", "W", "wand"},
        {"quick_select", "Quick Selection Tool", "W", "wand"},
        {"magic_wand", "Magic Wand Tool", "W", "wand"},
        {"crop", "Crop Tool", "C", "crop"},
        {"perspective_crop", "Perspective Crop Tool", "C", "crop"},
        {"slice", "Slice Tool", "C", "crop"},
        {"slice_select", "Slice Select Tool", "C", "crop"},
        {"frame", "Frame Tool", "K", "frame"},
        {"eyedropper", "Eyedropper Tool", "I", "eyedropper"},
        {"color_sampler", "Color Sampler Tool", "I", "eyedropper"},
        {"ruler", "Ruler Tool", "I", "eyedropper"},
        {"note", "Note Tool", "I", "eyedropper"},
        {"count", "Count Tool", "I", "eyedropper"},
        {"spot_heal", "Spot Healing Brush Tool", "J", "heal"},
        {"remove", "Remove Tool", "J", "heal"},
        {"heal", "Healing Brush Tool", "J", "heal"},
        {"patch", "Patch Tool", "J", "heal"},
        {"content_aware_move", "Content-Aware Move Tool", "J", "heal"},
        {"red_eye", "Red Eye Tool", "J", "heal"},
        {"brush", "Brush Tool", "B", "brush"},
        {"pencil", "Pencil Tool", "B", "brush"},
        {"color_replacement", "Color Replacement Tool", "B", "brush"},
        {"mixer_brush", "Mixer Brush Tool", "B", "brush"},
        {"clone_stamp", "Clone Stamp Tool", "S", "stamp"},
        {"pattern_stamp", "Pattern Stamp Tool", "S", "stamp"},
        {"history_brush", "History Brush Tool", "Y", "history"},
        {"art_history", "Art History Brush Tool", "Y", "history"},
        {"eraser", "Eraser Tool", "E", "eraser"},
        {"background_eraser", "Background Eraser Tool", "E", "eraser"},
        {"magic_eraser", "Magic Eraser Tool", "E", "eraser"},
        {"gradient", "Gradient Tool", "G", "fill"},
        {"paint_bucket", "Paint Bucket Tool", "G", "fill"},
        {"blur", "Blur Tool", "", "blur"},
        {"sharpen", "Sharpen Tool", "", "blur"},
        {"smudge", "Smudge Tool", "", "blur"},
        {"dodge", "Dodge Tool", "O", "dodge"},
        {"burn", "Burn Tool", "O", "dodge"},
        {"sponge", "Sponge Tool", "O", "dodge"},
        {"pen", "Pen Tool", "P", "pen"},
        {"freeform_pen", "Freeform Pen Tool", "P", "pen"},
        {"curvature_pen", "Curvature Pen Tool", "P", "pen"},
        {"add_anchor", "Add Anchor Point Tool", "", "pen"},
        {"delete_anchor", "Delete Anchor Point Tool", "", "pen"},
        {"convert_point", "Convert Point Tool", "", "pen"},
        {"type", "Horizontal Type Tool", "T", "type"},
        {"type_vertical", "Vertical Type Tool", "T", "type"},
        {"type_mask_vertical", "Vertical Type Mask Tool", "T", "type"},
        {"type_mask", "Horizontal Type Mask Tool", "T", "type"},
        {"path_select", "Path Selection Tool", "A", "path"},
        {"direct_select", "Direct Selection Tool", "A", "path"},
        {"rectangle", "Rectangle Tool", "U", "shape"},
        {"ellipse", "Ellipse Tool", "U", "shape"},
        {"triangle", "Triangle Tool", "U", "shape"},
        {"polygon", "Polygon Tool", "U", "shape"},
        {"line", "Line Tool", "U", "shape"},
        {"custom_shape", "Custom Shape Tool", "U", "shape"},
        {"hand", "Hand Tool", "H", "hand"},
        {"rotate_view", "Rotate View Tool", "R", "hand"},
        {"zoom", "Zoom Tool", "Z", "zoom"},
    };
    std::vector<ToolInfo> tools;
    tools.reserve(std::size(kRows));
    for (const Row& r : kRows) tools.push_back(make_tool_info(r.id, r.name, r.letter, r.group));
    return tools;
}

std::vector<ToolInfo> list_catalogue_tools() {
    std::vector<ToolInfo> tools = build_tool_catalogue();
    // Translated on this copy only, so the shortcut and id lookups don't depend on the interface
    // language.
    for (ToolInfo& t : tools) t.name = translate(t.name);
    return tools;
}

std::optional<std::string> tool_for_shortcut_key(std::string_view key, bool cycle,
                                                 std::optional<std::string_view> current) {
    std::string upper(key);
    // Only a to z are changed, by the fixed ASCII distance of 32 ('m' 109 becomes 'M' 77), so the
    // result doesn't depend on the locale. Other bytes pass through and match no row.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    // Without this test an empty key would equal the empty shortcut of tools such as "blur" and
    // select one of them.
    if (upper.empty()) return std::nullopt;  // tools without a letter answer no key
    std::vector<ToolInfo> kept;
    // The list is a temporary that lives until the loop ends, so its elements can be moved into
    // the kept list.
    for (ToolInfo& t : build_tool_catalogue())
        if (t.enabled && t.shortcut == upper) kept.push_back(std::move(t));
    if (kept.empty()) return std::nullopt;
    if (current) {
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].id != *current) continue;
            // The remainder wraps the last tool to the first. For "L" the list is "lasso",
            // "lasso_polygon", "lasso_magnetic"; cycling from "lasso_magnetic" gives (2 + 1) % 3 =
            // 0, so "lasso" again. A letter with one tool, such as "K", cycles to itself.
            return cycle ? kept[(i + 1) % kept.size()].id : kept[i].id;
        }
    }
    // Reached when there is no current tool or it answers another letter: pressing "M" with
    // "brush" active gives "marquee_rect", with or without cycling.
    return kept.front().id;
}

std::optional<ToolInfo> find_catalogue_tool(std::string_view id) {
    // Compares ids exactly, case included; the match is moved out of the temporary list, so the
    // caller gets its own copy.
    for (ToolInfo& t : build_tool_catalogue())
        if (t.id == id) return std::move(t);
    return std::nullopt;
}

}  // namespace orvane
