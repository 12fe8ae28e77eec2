/*
 * Chooses the canvas pointer for a tool id and spells the choice as text. tool_cursor_kind goes
 * through its lists in order and returns at the first match, so a special case must stand before
 * the wider list that also holds its tool. cursor_kind_text reads the name tables by enum value,
 * which ties their order to the enums in the header.
 */
#include "canvas/cursor_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvane {

namespace {

// Indexed by SystemCursor, so the order must follow the enum: Text is value 9 and the tenth name
// here. The compiler does not catch two swapped names, and too few would leave null entries at the
// end.
constexpr std::array<const char*, 35> kSystemNames = {
    "Default",  "None",     "ContextMenu", "Help",       "PointingHand",     "Progress",   "Wait",
    "Cell",     "Crosshair", "Text",       "VerticalText", "Alias",          "Copy",       "Move",
    "NoDrop",   "NotAllowed", "Grab",      "Grabbing",   "AllScroll",        "ResizeHorizontal", "ResizeNeSw",
    "ResizeNwSe", "ResizeVertical", "ResizeEast", "ResizeSouthEast", "ResizeSouth", "ResizeSouthWest",
    "ResizeWest", "ResizeNorthWest", "ResizeNorth", "ResizeNorthEast", "ResizeColumn", "ResizeRow", "ZoomIn",
    "ZoomOut"};

// Indexed by CursorTag in the same way. The System and Icon names are not printed, since
// cursor_kind_text returns before reading them, but they hold the places of the tags after them.
constexpr std::array<const char*, 15> kTagNames = {"System", "Brush",  "Icon", "PolygonLasso", "ObjectSelect",
                                                   "Plus",   "Zoom",   "Scope", "Eye",         "Anchor",
                                                   "Convert", "Ruler", "Note", "Count",       "Rotate"};

template <size_t N>
bool one_of(const std::string& tool, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), tool) != list.end();
}

// The icon id is separate from the tool id because several tools share one symbol: "freeform_pen"
// shows "pen".
struct IconRow {
    std::string_view tool;
    std::string_view icon;
    ViewPoint hot;
};

constexpr std::array<IconRow, 23> kIconRows = {{
    {"pen", "pen", {12.f, 4.6f}},
    {"freeform_pen", "pen", {12.f, 4.6f}},
    {"curvature_pen", "pen", {12.f, 4.6f}},
    {"lasso", "lasso", {13.6f, 20.f}},
    {"patch", "lasso", {13.6f, 20.f}},
    {"lasso_magnetic", "lasso", {13.6f, 20.f}},
    {"content_aware_move", "lasso", {13.6f, 20.f}},
    {"crop", "crop", {8.f, 8.f}},
    {"frame", "crop", {8.f, 8.f}},
    {"slice", "crop", {8.f, 8.f}},
    {"slice_select", "crop", {8.f, 8.f}},
    {"perspective_crop", "crop", {8.f, 8.f}},
    {"ellipse", "ellipse", {5.5f, 5.5f}},
    {"gradient", "gradient", {5.5f, 5.5f}},
    {"artboard", "artboard", {4.5f, 5.f}},
    {"rectangle", "rectangle", {5.f, 7.f}},
    {"marquee_rect", "marquee_rect", {4.5f, 7.f}},
    {"marquee_ellipse", "marquee_ellipse", {4.5f, 6.f}},
    {"magic_wand", "magic_wand", {16.f, 9.5f}},
    {"eyedropper", "eyedropper", {5.f, 19.f}},
    {"color_sampler", "eyedropper", {5.f, 19.f}},
    {"paint_bucket", "blur", {12.f, 19.2f}},
    {"magic_eraser", "eraser", {9.6f, 18.5f}},
}};

}  // namespace

const char* system_cursor_name(SystemCursor shape) {
    const auto i = size_t(shape);
    // A value outside the enum, such as one cast from a larger number, reads as "Default" rather
    // than past the table.
    return i < kSystemNames.size() ? kSystemNames[i] : "Default";
}

CursorKind tool_cursor_kind(const std::string& tool, bool alt) {
    // Must come before the brush list, which holds both of these tools and would give them the
    // plain outline even with Alt held.
    if (alt && (tool == "heal" || tool == "clone_stamp")) return CursorKind::of(CursorTag::Scope);
    static constexpr std::array<std::string_view, 20> kBrushTools = {
        "heal",  "blur",   "brush",  "pencil", "eraser",  "clone_stamp", "spot_heal", "remove", "history_brush",
        "sharpen", "smudge", "dodge", "burn",  "sponge",  "color_replacement", "quick_select", "mixer_brush",
        "pattern_stamp", "art_history", "background_eraser"};
    if (one_of(tool, kBrushTools)) return CursorKind::of(CursorTag::Brush);
    for (const IconRow& row : kIconRows)
        if (row.tool == tool) return CursorKind::icon_of(std::string(row.icon), row.hot);
    // Alt goes straight into the flag, so it is true while zooming out.
    if (tool == "zoom") return CursorKind::of(CursorTag::Zoom, alt);
    if (tool == "note") return CursorKind::of(CursorTag::Note);
    static constexpr std::array<std::string_view, 5> kPlusTools = {"line", "polygon", "triangle", "custom_shape",
                                                                   "rounded_rect"};
    if (one_of(tool, kPlusTools)) return CursorKind::of(CursorTag::Plus);
    if (tool == "red_eye") return CursorKind::of(CursorTag::Eye);
    if (tool == "ruler") return CursorKind::of(CursorTag::Ruler);
    if (tool == "count") return CursorKind::of(CursorTag::Count);
    if (tool == "lasso_polygon") return CursorKind::of(CursorTag::PolygonLasso);
    if (tool == "object_select") return CursorKind::of(CursorTag::ObjectSelect);
    // One tag serves both anchor tools; only the flag tells adding from deleting.
    if (tool == "add_anchor") return CursorKind::of(CursorTag::Anchor, true);
    if (tool == "delete_anchor") return CursorKind::of(CursorTag::Anchor, false);
    if (tool == "convert_point") return CursorKind::of(CursorTag::Convert);
    if (tool == "rotate_view") return CursorKind::of(CursorTag::Rotate);
    if (tool == "hand") return CursorKind::system(SystemCursor::Grab);
    static constexpr std::array<std::string_view, 4> kTypeTools = {"type", "type_vertical", "type_mask",
                                                                   "type_mask_vertical"};
    if (one_of(tool, kTypeTools)) return CursorKind::system(SystemCursor::Text);
    // An empty id, or one in none of the lists, gets the standard arrow.
    return CursorKind::system(SystemCursor::Default);
}

std::string cursor_kind_text(const CursorKind& kind) {
    // System and Icon return early and so keep the case of their names; only the other tags reach
    // the lowering below.
    if (kind.tag == CursorTag::System) return std::string("system:") + system_cursor_name(kind.shape);
    if (kind.tag == CursorTag::Icon) return "icon:" + kind.icon;
    // There is no range check here, so the tag must be one of the enum's own values.
    std::string text = kTagNames[size_t(kind.tag)];
    if (kind.tag == CursorTag::Zoom || kind.tag == CursorTag::Anchor) text += kind.flag ? "(true)" : "(false)";
    // Lowers ASCII letters alone, independent of the locale: "Anchor" with a false flag becomes
    // "anchor(false)".
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace orvane
