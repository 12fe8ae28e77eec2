/*
 * Handles clicks of the note tool and draws the notes' pads. A click first loads the stored notes
 * into the active view, then either removes the note under an Alt-click or opens a dialog that
 * edits its own copy of the text. Removal and the dialog's commit both end in save_document_notes,
 * which puts the view's whole list in place of the stored one. Loading must therefore come before
 * any change, or notes not yet read would be lost at the save.
 */
#include "tools/note_tool.h"

#include <imgui.h>

#include <cmath>
#include <memory>
#include <utility>

#include "app/app.h"
#include "base/json/json_value.h"
#include "base/utf8.h"
#include "canvas/view_geometry.h"
#include "dialogs/further_dialog_bodies.h"
#include "settings/document_notes.h"
#include "tools/canvas_overlays.h"
#include "tools/tool_cursor.h"

namespace orvane {

namespace {

// In screen points. The pad is drawn 14 wide and 18 high, so this circle passes its sides by 2 and
// just meets its top and bottom, while the corners, about 11.4 away, lie outside.
constexpr float kNoteReach = 9.f;
constexpr ImU32 kPad = IM_COL32(255, 230, 102, 255);
constexpr ImU32 kPadEdge = IM_COL32(51, 51, 51, 255);
constexpr ImU32 kPadLines = IM_COL32(90, 90, 90, 255);

// The note editor: a new note at a point, or an existing one by its index in the view
// it was opened on. The text is the editor's until OK.
class NoteEditorDialog final : public Dialog {
public:
    NoteEditorDialog(uint64_t view_id, std::optional<size_t> existing, ViewPoint at, std::string text)
        : view_id_(view_id), existing_(existing), at_(at) {
        fields_.text = std::move(text);
    }

    std::string_view id() const override { return "note"; }
    JsonValue snapshot_values() const override {
        JsonValue::Object o;
        o.emplace_back("text", JsonValue::string(fields_.text));
        return JsonValue::object(std::move(o));
    }
    std::string title() const override { return note_editor_title(existing_.has_value()); }
    DialogAnswer draw(App&) override { return draw_note_editor_body(fields_); }
    void commit(App& app) override {
        DocView* view = app.active_view();
        // The index and the point belong to the view the dialog was opened on, so with another
        // view active OK changes nothing.
        if (!view || view->view_id != view_id_) return;
        // The index is tested again because the list may have shrunk while the dialog was open. An
        // existing note may be emptied and stays in the list; a new one needs more than white
        // space. Trimming serves that test only, and the text is stored as typed.
        if (existing_ && *existing_ < view->notes.size()) {
            view->notes[*existing_].text = fields_.text;
        } else if (!trim_white_space(fields_.text).empty()) {
            // A note removed while its editor was open comes back as a new one.
            view->notes.push_back(Note{at_.x, at_.y, fields_.text});
        }
        save_document_notes(app);
    }

private:
    uint64_t view_id_;
    std::optional<size_t> existing_;
    ViewPoint at_;
    NoteEditorFields fields_;
};

}  // namespace

// Without a key both loading and saving do nothing, so such notes live only in the view.
std::optional<std::string> document_notes_key_of(const DocView& view) {
    if (view.path) return document_notes_key(*view.path);
    if (view.source_path) return document_notes_key(*view.source_path);
    if (view.notes_key) return document_notes_key(*view.notes_key);
    return std::nullopt;
}

std::optional<size_t> note_at_screen_point(const DocView& view, const CanvasRect& canvas, ViewPoint screen) {
    for (size_t i = 0; i < view.notes.size(); ++i) {
        const ViewPoint p = overlay_point_on_screen(view, canvas, {view.notes[i].x, view.notes[i].y});
        if (std::hypot(p.x - screen.x, p.y - screen.y) <= kNoteReach) return i;
    }
    return std::nullopt;
}

void restore_document_notes(App& app) {
    DocView* view = app.active_view();
    if (!view || !view->session || view->notes_restored) return;
    // Set before the key is looked up, so the attempt is made once per view and a later call
    // cannot overwrite notes edited since.
    view->notes_restored = true;
    const std::optional<std::string> key = document_notes_key_of(*view);
    if (!key) return;
    if (auto it = app.run.settings.notes.find(*key); it != app.run.settings.notes.end()) view->notes = it->second;
}

void save_document_notes(App& app) {
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    const std::optional<std::string> key = document_notes_key_of(*view);
    if (!key) return;
    // An empty list removes the entry, so the settings hold no keys without notes.
    if (view->notes.empty()) app.run.settings.notes.erase(*key);
    else app.run.settings.notes[*key] = view->notes;
    app.save_settings_unless_frozen();
}

void note_tool_input(App& app, ViewPoint origin, const CanvasResponse& r) {
    if (r.hovered) show_tool_cursor(app, tool_cursor_kind("note", false));
    if (!r.clicked || !r.interact_pos) return;
    // Stored notes must be in the view before the hit test, or a click on one would start a new
    // note on top of it.
    restore_document_notes(app);
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    const CanvasRect canvas{origin, origin};
    const std::optional<size_t> hit = note_at_screen_point(*view, canvas, *r.interact_pos);
    if (hit && r.alt) {
        view->notes.erase(view->notes.begin() + std::ptrdiff_t(*hit));
        return save_document_notes(app);
    }
    if (hit) {
        const Note& n = view->notes[*hit];
        app.dialogs.open(std::make_unique<NoteEditorDialog>(view->view_id, hit, ViewPoint{n.x, n.y}, n.text));
        return;
    }
    // Kept in document coordinates, so the note stays on its spot when the view is zoomed or
    // panned.
    const ViewPoint at = view_screen_point_to_document(*view, origin, *r.interact_pos);
    app.dialogs.open(std::make_unique<NoteEditorDialog>(view->view_id, std::nullopt, at, std::string()));
}

void draw_notes(const DocView& view, ImDrawList& dl, const CanvasRect& canvas) {
    for (const Note& note : view.notes) {
        const ViewPoint p = overlay_point_on_screen(view, canvas, {note.x, note.y});
        // The offsets are added after the mapping to the screen, so a pad has the same size at
        // each zoom.
        dl.AddRectFilled(ImVec2(p.x - 7.f, p.y - 9.f), ImVec2(p.x + 7.f, p.y + 9.f), kPad);
        // Inside the edge: the painter already strokes a rectangle half a point within it.
        dl.AddRect(ImVec2(p.x - 7.f, p.y - 9.f), ImVec2(p.x + 7.f, p.y + 9.f), kPadEdge, 0.f, 0, 1.f);
        for (const float dy : {-5.f, -1.f, 3.f}) dl.AddLine(ImVec2(p.x - 4.f, p.y + dy), ImVec2(p.x + 4.f, p.y + dy), kPadLines, 1.f);
    }
}

}  // namespace orvane
