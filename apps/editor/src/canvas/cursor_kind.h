#pragma once
// The pointer shape over the canvas: one of the toolkit's standard cursors, the brush
// outline, or a tool symbol the overlays paint in a 24-point box placed by its hot spot.
// The tool phase picks it every frame from the active tool; the state snapshot reports
// it as text.
#include <cstdint>
#include <string>

#include "canvas/doc_view.h"

namespace orvane {

// The toolkit's standard pointer shapes, by index.
enum class SystemCursor : uint8_t {
    Default, None, ContextMenu, Help, PointingHand, Progress, Wait, Cell, Crosshair, Text, VerticalText, Alias,
    Copy, Move, NoDrop, NotAllowed, Grab, Grabbing, AllScroll, ResizeHorizontal, ResizeNeSw, ResizeNwSe,
    ResizeVertical, ResizeEast, ResizeSouthEast, ResizeSouth, ResizeSouthWest, ResizeWest, ResizeNorthWest,
    ResizeNorth, ResizeNorthEast, ResizeColumn, ResizeRow, ZoomIn, ZoomOut
};

const char* system_cursor_name(SystemCursor shape);

// The kinds in tag order (0 … 14).
enum class CursorTag : uint8_t {
    System, Brush, Icon, PolygonLasso, ObjectSelect, Plus, Zoom, Scope, Eye, Anchor, Convert, Ruler, Note, Count,
    Rotate
};

// A tagged value: only the fields of its tag mean anything.
struct CursorKind {
    CursorTag tag = CursorTag::System;
    SystemCursor shape = SystemCursor::Default;  // System
    std::string icon;                             // Icon: the tool icon id
    ViewPoint hot_spot;                           // Icon
    bool flag = false;                            // Zoom: zooming out; Anchor: adding

    static CursorKind system(SystemCursor s) { return {CursorTag::System, s, {}, {}, false}; }
    static CursorKind of(CursorTag t, bool f = false) { return {t, SystemCursor::Default, {}, {}, f}; }
    static CursorKind icon_of(std::string id, ViewPoint hot) {
        return {CursorTag::Icon, SystemCursor::Default, std::move(id), hot, false};
    }
    friend bool operator==(const CursorKind&, const CursorKind&) = default;
};

// The cursor the canvas is given for one tool. Alt held turns the cloning tools'
// outline into the source-sampling scope and the zoom into zooming out.
CursorKind tool_cursor_kind(const std::string& tool, bool alt);

// "system:Text", "icon:pen", or the kind's debug form in lower case ("brush",
// "zoom(true)", "objectselect").
std::string cursor_kind_text(const CursorKind& kind);

}  // namespace orvane
