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
    // The grabbing hands are the window's own pictures (the toolkit's hand points).
    if (system && kind.shape == SystemCursor::Grab) platform::request_window_cursor(platform::WindowCursor::OpenHand);
    if (system && kind.shape == SystemCursor::Grabbing) platform::request_window_cursor(platform::WindowCursor::ClosedHand);
    app.tool_input.cursor = kind;
}

platform::WindowCursor window_cursor_for(SystemCursor shape) {
    switch (shape) {
        case SystemCursor::Crosshair:
        case SystemCursor::Cell: return platform::WindowCursor::Crosshair;
        case SystemCursor::Wait: return platform::WindowCursor::Wait;
        case SystemCursor::Progress: return platform::WindowCursor::Progress;
        case SystemCursor::Alias: return platform::WindowCursor::Alias;
        default: return platform::WindowCursor::None;
    }
}

void show_state_cursor_in_window(const App& app) {
    const std::optional<CursorKind>& cursor = app.tool_input.cursor;
    if (!cursor || cursor->tag != CursorTag::System) return;
    if (const platform::WindowCursor shown = window_cursor_for(cursor->shape); shown != platform::WindowCursor::None)
        platform::request_window_cursor(shown);
}

}  // namespace orvane
