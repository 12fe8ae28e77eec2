/*
 * Edits a copy of a document's descriptive entries and merges it back on OK. The state is filled
 * from the information map when the dialog opens, draw changes only that copy, and commit finds
 * the document again by its view id, since it may have closed in between.
 */
#include "dialogs/file_info_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"

namespace orvane {

namespace {

constexpr float kColumnGap = 8.f;
constexpr float kRowGap = 6.f;

// An empty string counts as blank too, because the search then finds nothing.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

bool text_field(const char* id, std::string& value) {
    ImGui::SetNextItemWidth(260.f);
    return edit_text(id, value);
}

}  // namespace

FileInfoState open_file_info_state(uint64_t view, std::string name, const std::map<std::string, std::string>& info) {
    FileInfoState s{view, std::move(name),
                    {{{"title", "Document Title", {}},
                      {"author", "Author", {}},
                      {"description", "Description", {}},
                      {"keywords", "Keywords", {}},
                      {"copyright", "Copyright Notice", {}},
                      {"url", "Copyright Info URL", {}}}}};
    // A key missing from the map leaves its field with the empty text it was built with.
    for (FileInfoField& f : s.fields)
        if (const auto it = info.find(f.key); it != info.end()) f.value = it->second;
    return s;
}

JsonValue FileInfoDialog::snapshot_values() const {
    JsonValue::Object o;
    for (const FileInfoField& f : state_.fields) o.emplace_back(f.key, JsonValue::string(f.value));
    return JsonValue::object(std::move(o));
}

// The escaped bytes are an em dash in UTF-8.
std::string FileInfoDialog::title() const { return translate("File Info") + " \xE2\x80\x94 " + state_.document_name; }

DialogAnswer FileInfoDialog::draw(App&) {
    return fields_and_ok_column([&] {
        if (begin_dialog_grid("##file_info_fields", kColumnGap, kRowGap)) {
            for (FileInfoField& f : state_.fields) {
                dialog_grid_row(translate(f.label) + ":");
                text_field((std::string("##") + f.key).c_str(), f.value);
            }
            end_dialog_grid();
        }
    });
}

void FileInfoDialog::commit(App& app) {
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;  // the document closed meanwhile
    DocView& view = app.docs.documents[*index];
    // The information map belongs to a core session; with another kind of session, or none, OK
    // changes nothing.
    auto* core = view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
    if (!core) return;
    std::map<std::string, std::string> typed;
    std::vector<std::string> cleared;
    for (const FileInfoField& f : state_.fields) {
        // A field holding two spaces has its key removed, while " Ann " is stored with its spaces.
        if (blank(f.value)) cleared.push_back(f.key);
        else typed[f.key] = f.value;
    }
    // This has to be a copy: the merge changes the session's map, and a reference would compare
    // equal to itself. Pressing OK without an edit leaves the maps equal, so the view is not
    // marked.
    const std::map<std::string, std::string> before = core->session().document.info;
    core->session().merge_document_info(typed, cleared);  // marks the document changed when it changed
    if (core->session().document.info != before) view.mark_changed();
}

}  // namespace orvane
