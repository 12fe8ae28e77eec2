#pragma once
// The note tool: short text notes pinned to points of a document. A click opens the note
// editor for a new note there, a click on a note opens it, an Alt-click on a note removes
// it. A view's notes are read from the settings the first time it is shown with notes,
// and written back by document path after every removal and every OK.
#include <optional>
#include <string>

#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

class App;

// The key the settings keep a view's notes under: its file path, else the file it was
// opened from, else its second path; none for a document never saved.
std::optional<std::string> document_notes_key_of(const DocView& view);

// The first note (in list order) whose screen point lies within 9 points of `screen`.
std::optional<size_t> note_at_screen_point(const DocView& view, const CanvasRect& canvas, ViewPoint screen);

void note_tool_input(App& app, ViewPoint origin, const CanvasResponse& response);
void restore_document_notes(App& app);
void save_document_notes(App& app);

// The notes' yellow pads while the note tool is active or notes are shown.
void draw_notes(const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
