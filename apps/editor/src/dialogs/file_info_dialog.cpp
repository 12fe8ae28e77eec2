#include "dialogs/file_info_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"

namespace orvane {

namespace {

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// An edited text in a fixed buffer the toolkit writes into; true when it changed.
bool text_field(const char* id, std::string& value) {
    char buffer[1024];
    const size_t n = value.copy(buffer, sizeof buffer - 1);
    buffer[n] = '\0';
    ImGui::SetNextItemWidth(260.f);
    if (!ImGui::InputText(id, buffer, sizeof buffer)) return false;
    value = buffer;
    return true;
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
    for (FileInfoField& f : s.fields)
        if (const auto it = info.find(f.key); it != info.end()) f.value = it->second;
    return s;
}

JsonValue FileInfoDialog::snapshot_values() const {
    JsonValue::Object o;
    for (const FileInfoField& f : state_.fields) o.emplace_back(f.key, JsonValue::string(f.value));
    return JsonValue::object(std::move(o));
}

std::string FileInfoDialog::title() const { return translate("File Info") + " \xE2\x80\x94 " + state_.document_name; }

DialogAnswer FileInfoDialog::draw(App&) {
    return fields_and_ok_column([&] {
        if (ImGui::BeginTable("##file_info_fields", 2, ImGuiTableFlags_SizingFixedFit)) {
            for (FileInfoField& f : state_.fields) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted((translate(f.label) + ":").c_str());
                ImGui::TableNextColumn();
                text_field((std::string("##") + f.key).c_str(), f.value);
            }
            ImGui::EndTable();
        }
    });
}

void FileInfoDialog::commit(App& app) {
    const std::optional<size_t> index = app.index_of_view(state_.view);
    if (!index) return;  // the document closed meanwhile
    DocView& view = app.docs.documents[*index];
    auto* core = view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
    if (!core) return;
    std::map<std::string, std::string> typed;
    std::vector<std::string> cleared;
    for (const FileInfoField& f : state_.fields) {
        if (blank(f.value)) cleared.push_back(f.key);
        else typed[f.key] = f.value;
    }
    const std::map<std::string, std::string> before = core->session().document.info;
    core->session().merge_document_info(typed, cleared);  // marks the document changed when it changed
    if (core->session().document.info != before) view.mark_changed();
}

}  // namespace orvane
