/*
 * Shows one document's note in a multi-line field and writes each change straight back to where it
 * came from. Views with a path use the settings' map, the others a map in memory keyed by view id.
 * The panel's string is only a working buffer, refilled from the store each time it is drawn, so
 * switching documents switches the text.
 */
#include "panels/notes_panel.h"

#include <imgui.h>

#include <map>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/doc_view.h"
#include "panels/dock_metrics.h"
#include "panels/panel_note.h"
#include "ui/colours.h"
#include "ui/string_field.h"

namespace orvane {

namespace {

constexpr float kFieldRows = 8.f, kHintGap = 4.f;

// The notes of windows without a file, by view id, for the run.
std::map<uint64_t, std::string>& unsaved_notes() {
    // Held in memory only: these notes are not put into the settings.
    static std::map<uint64_t, std::string> notes;
    return notes;
}

}  // namespace

std::string shown_document_note(const App& app, const DocView& view) {
    if (!view.path) {
        // Looked up with find, because operator[] would add an empty entry merely by showing the
        // panel.
        const auto it = unsaved_notes().find(view.view_id);
        return it == unsaved_notes().end() ? std::string() : it->second;
    }
    const auto it = app.run.settings.doc_notes.find(document_display_name(view));
    return it == app.run.settings.doc_notes.end() ? std::string() : it->second;
}

void store_shown_document_note(App& app, const DocView& view, const std::string& text) {
    if (!view.path) {
        if (text.empty()) unsaved_notes().erase(view.view_id);
        else unsaved_notes()[view.view_id] = text;
        return;
    }
    // Must be the same key that shown_document_note looks up, or a stored note would not come
    // back.
    const std::string key = document_display_name(view);
    if (text.empty()) app.run.settings.doc_notes.erase(key);
    else app.run.settings.doc_notes[key] = text;
}

void NotesPanel::draw(App& app) {
    const DocView* view = app.active_view();
    if (!view) return;
    ImGui::BeginGroup();
    draw_panel_note("Notes for this document", "notes.hint");
    ImGui::Dummy(ImVec2(0.f, kHintGap));
    editing_ = shown_document_note(app, *view);
    // Gives the field some room to type into before the string has to grow.
    if (editing_.capacity() < 16) editing_.reserve(16);
    const float width = std::max(ImGui::GetContentRegionAvail().x, 8.f);
    const float height = ImGui::GetTextLineHeight() * kFieldRows + ImGui::GetStyle().FramePadding.y * 2.f;
    // A separate id per view keeps the field's editing state from passing to another document. The
    // mask keeps the low 31 bits, so the int is not negative.
    ImGui::PushID(int(view->view_id & 0x7FFFFFFF));
    // The field edits the string's own storage: the size is the capacity plus one for the
    // terminator, and the resize callback enlarges the string when the text outgrows it.
    if (ImGui::InputTextMultiline("##note", editing_.data(), editing_.capacity() + 1, ImVec2(width, height),
                                  ImGuiInputTextFlags_CallbackResize, ui::grow_string_callback, &editing_))
        store_shown_document_note(app, *view, editing_);
    // Asks about the field just drawn, so no other item may come between. Settings are saved when
    // editing ends, not at each keystroke.
    if (ImGui::IsItemDeactivated()) app.save_settings_unless_frozen();
    ImGui::PopID();
    ImGui::EndGroup();
}

}  // namespace orvane
