#include "tools/tool_cursor.h"

#include <imgui.h>

#include "app/app.h"
#include "platform/window_cursors.h"

namespace orvane {

namespace {

ImGuiMouseCursor toolkit_cursor(SystemCursor s) {
    switch (s) {
        case SystemCursor::None: return ImGuiMouseCursor_None;
        case SystemCursor::Text:
        case SystemCursor::VerticalText: return ImGuiMouseCursor_TextInput;
        case SystemCursor::PointingHand:
        case SystemCursor::Grab:
        case SystemCursor::Grabbing: return ImGuiMouseCursor_Hand;
        case SystemCursor::Move:
        case SystemCursor::AllScroll: return ImGuiMouseCursor_ResizeAll;
        case SystemCursor::ResizeHorizontal:
        case SystemCursor::ResizeEast:
        case SystemCursor::ResizeWest:
        case SystemCursor::ResizeColumn: return ImGuiMouseCursor_ResizeEW;
        case SystemCursor::ResizeVertical:
        case SystemCursor::ResizeNorth:
        case SystemCursor::ResizeSouth:
        case SystemCursor::ResizeRow: return ImGuiMouseCursor_ResizeNS;
        case SystemCursor::ResizeNeSw:
        case SystemCursor::ResizeNorthEast:
        case SystemCursor::ResizeSouthWest: return ImGuiMouseCursor_ResizeNESW;
        case SystemCursor::ResizeNwSe:
        case SystemCursor::ResizeNorthWest:
        case SystemCursor::ResizeSouthEast: return ImGuiMouseCursor_ResizeNWSE;
        case SystemCursor::NoDrop:
        case SystemCursor::NotAllowed: return ImGuiMouseCursor_NotAllowed;
        default: return ImGuiMouseCursor_Arrow;
    }
}

}  // namespace

void show_tool_cursor(App& app, const CursorKind& kind) {
    const bool system = kind.tag == CursorTag::System;
    if (ImGui::GetCurrentContext()) ImGui::SetMouseCursor(toolkit_cursor(system ? kind.shape : SystemCursor::None));
    // The window shows the shape itself, whatever the toolkit is asked for later in the frame.
    if (system)
        if (const platform::WindowCursor shown = window_cursor_for(kind.shape); shown != platform::WindowCursor::None)
            platform::request_window_cursor(shown);
    app.tool_input.cursor = kind;
}

platform::WindowCursor window_cursor_for(SystemCursor shape) {
    using platform::WindowCursor;
    switch (shape) {
        case SystemCursor::Crosshair:
        case SystemCursor::Cell: return WindowCursor::Crosshair;
        case SystemCursor::Wait: return WindowCursor::Wait;
        case SystemCursor::Progress: return WindowCursor::Progress;
        case SystemCursor::Alias: return WindowCursor::Alias;
        case SystemCursor::Text:
        case SystemCursor::VerticalText: return WindowCursor::Text;
        case SystemCursor::PointingHand: return WindowCursor::PointingHand;
        case SystemCursor::Grab: return WindowCursor::OpenHand;
        case SystemCursor::Grabbing: return WindowCursor::ClosedHand;
        case SystemCursor::Move:
        case SystemCursor::AllScroll: return WindowCursor::Move;
        case SystemCursor::NoDrop:
        case SystemCursor::NotAllowed: return WindowCursor::NotAllowed;
        case SystemCursor::ResizeHorizontal:
        case SystemCursor::ResizeEast:
        case SystemCursor::ResizeWest:
        case SystemCursor::ResizeColumn: return WindowCursor::ResizeHorizontal;
        case SystemCursor::ResizeVertical:
        case SystemCursor::ResizeNorth:
        case SystemCursor::ResizeSouth:
        case SystemCursor::ResizeRow: return WindowCursor::ResizeVertical;
        case SystemCursor::ResizeNeSw:
        case SystemCursor::ResizeNorthEast:
        case SystemCursor::ResizeSouthWest: return WindowCursor::ResizeNeSw;
        case SystemCursor::ResizeNwSe:
        case SystemCursor::ResizeNorthWest:
        case SystemCursor::ResizeSouthEast: return WindowCursor::ResizeNwSe;
        default: return WindowCursor::None;
    }
}

void show_state_cursor_in_window(const App& app) {
    const std::optional<CursorKind>& cursor = app.tool_input.cursor;
    if (!cursor || cursor->tag != CursorTag::System) return;
    if (const platform::WindowCursor shown = window_cursor_for(cursor->shape); shown != platform::WindowCursor::None)
        platform::request_window_cursor(shown);
}

}  // namespace orvane
