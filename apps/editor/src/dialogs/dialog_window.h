#pragma once
// The one window every dialog is drawn in: a modal window centred on the application
// window (plus where its title band was dragged to, kept for the run), a light title
// band that drags it, and the body inset below the band. The toolkit's memory keeps the
// drag offset per title, the latest dialog rectangle and whether the band was hovered
// or dragged (the pointer's move shape).
#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/dialog.h"

namespace orvane {

// The title without its trailing "…" characters (every one of them).
std::string strip_trailing_ellipses(std::string_view title);
// The window's identity: from ("dialog", the stripped title), so dialogs that show the
// same title share one position.
ImGuiID dialog_window_id(std::string_view stripped_title);

// Draws this frame of the dialog titled `title` (translated by the caller), `body`
// inside it. Called once per frame per open dialog.
void dialog_window(std::string_view title, const std::function<void()>& body);

// The inside of the window: the dialog look, the band space, the body with its inset,
// the band (dragged: the offset moves) and the title. Called by dialog_window only.
void dialog_frame(const std::function<void()>& body, ImGuiID window_id, ImVec2 offset, ImGuiID offset_id,
                  std::string_view title);

// OK when Enter was pressed this frame (repeats and modifiers included), else Cancel when
// Escape was, else none. While a list or menu is open over the dialog, Escape closes it
// and neither key answers the dialog.
DialogAnswer dialog_key_answer();

// Closes the windows of dialogs that were not drawn this frame, so that a closed
// dialog's modal no longer holds the input. The dialogs phase calls it last.
void close_undrawn_dialog_windows();

// What the latest frame with a dialog left in the toolkit's memory.
struct DialogFrameMemory {
    ImVec2 rect_min{0.f, 0.f};
    ImVec2 rect_max{0.f, 0.f};
    bool band_active = false;  // hovered or dragged
    bool band_dragged = false;  // moved the window in the latest frame
};
DialogFrameMemory dialog_frame_memory();
// The stored drag offset of the dialog titled `title` ((0, 0) when never dragged).
ImVec2 dialog_drag_offset(std::string_view title);

}  // namespace orvane
