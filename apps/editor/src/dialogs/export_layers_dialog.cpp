/*
 * Writes a document's layers to one file each. The dialog edits a state record, and its commit
 * obtains a folder either at once from a scripted answer or later through a folder dialog whose
 * callback carries a copy of that record. Both ways end in the same loop, which finds the document
 * again by view id, filters its layers, renders each one alone and writes it under a numbered
 * name.
 */
#include "ui/text_utilities.h"
#include "base/write_failure_message.h"
#include "dialogs/export_layers_dialog.h"
#include "dialogs/focused_text_field.h"

#include <imgui.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/choice_lists.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"
#include "io/raster_export.h"
#include "layers/render_layer_alone.h"
#include "platform/file_dialogs.h"
#include "platform/system.h"

namespace orvane {

namespace {

// Indexed by the stored file type, so the order must stay PNG, JPEG, TIFF, WebP. The type 1 is
// also tested by number where the options are made.
constexpr std::array<const char*, 4> kExtensions = {"png", "jpg", "tif", "webp"};

// The choices of the settings, as every flat export of this document takes them.
ExportOptions layer_export_options(const Settings& settings, const Document& doc, bool jpeg) {
    ExportOptions o;
    // One stored number holds both the format and the scans: 0 stays 0, 3 to 5 become format 2
    // with that number as the scans, and any other value, such as 1 or 9, becomes format 1.
    const int32_t f = settings.jpeg_format;
    if (f == 0) o.jpeg_format = 0;
    else if (f >= 3 && f <= 5) {
        o.jpeg_format = 2;
        o.jpeg_scans = uint8_t(f);
    } else o.jpeg_format = 1;
    // A 32-bit document is written with 16 bits, and anything below 16 with 8.
    o.bit_depth = doc.bit_depth >= 16 ? 16 : 8;
    o.tiff_compression = settings.tiff_compression;
    o.profile_policy = 2;
    if (jpeg) o.jpeg_quality = settings.jpeg_quality;
    return o;
}

}  // namespace

std::vector<std::pair<LayerId, std::string>> collect_export_layers(const Document& doc, bool visible_only) {
    std::vector<std::pair<LayerId, std::string>> kept;
    for (const LayerAtDepth& at : doc.collect_layers()) {
        const Layer& layer = *at.layer;
        // Only the group itself is left out; its contents are entries of their own in the
        // flattened list.
        if (layer.is_group() || layer.adjustment) continue;
        // Only the layer's own switch is read, so a visible layer inside a hidden group is kept.
        if (visible_only && !layer.props.visible) continue;
        kept.emplace_back(layer.id, layer.props.name);
    }
    return kept;
}

std::string export_layer_file_name(const std::string& prefix, size_t index, const std::string& layer_name,
                                   const std::string& extension) {
    // Room for the 20 digits of the largest 64-bit index and the terminator. The format pads but
    // never cuts: 7 becomes "0007" and 12345 stays whole.
    char number[24];
    std::snprintf(number, sizeof number, "%04zu", index);
    // The extension is joined after the cleaning. Prefix "Poster", index 2, layer "Sky" and "png"
    // give "Poster_0002_Sky.png".
    return ui::sanitize_file_name(prefix + "_" + number + "_" + layer_name) + "." + extension;
}

JsonValue ExportLayersDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("prefix", JsonValue::string(state_.prefix));
    o.emplace_back("file_type", JsonValue::number(JsonNumber::from_i64(int64_t(state_.file_type))));
    o.emplace_back("visible_only", JsonValue::boolean(state_.visible_only));
    return JsonValue::object(std::move(o));
}

namespace {

constexpr float kGridGap = 8.f;
constexpr float kPrefixWidth = 220.f;
constexpr float kTypeWidth = 120.f;

}  // namespace

std::string ExportLayersDialog::title() const { return translate("Export Layers to Files"); }

DialogAnswer ExportLayersDialog::draw(App&) {
    return fields_and_ok_column([&] {
        if (begin_dialog_grid("##export_layers_rows", kGridGap, kGridGap)) {
            // The prefix takes the keyboard once, its text kept whole: typing adds to it.
            dialog_grid_row(translate("File Name Prefix"));
            caret_text_field("prefix", state_.prefix, kPrefixWidth, focus_requested_);
            dialog_grid_row(translate("File Type"));
            ImGui::SetNextItemWidth(kTypeWidth);
            // A stored type past the last shows the fourth name; the export caps it the same way,
            // so the type shown is the type written.
            if (ImGui::BeginCombo("##file_type", std::string(kLayersToFilesTypes[std::min<uint64_t>(state_.file_type, 3)]).c_str())) {
                layers_to_files_type_list(state_.file_type);
                ImGui::EndCombo();
            }
            dialog_grid_row({});
            dialog_checkbox(state_.visible_only, translate("Visible Layers Only"));
            end_dialog_grid();
        }
    });
}

void export_layers_to_folder(App& app, const ExportLayersState& state, const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);  // a failure shows as the first write's error
    const std::optional<size_t> index = app.index_of_view(state.view);
    if (!index) return;
    const auto* core = dynamic_cast<const CoreDocumentSession*>(app.docs.documents[*index].session.get());
    if (!core) return;
    const EditSession& session = core->session();
    const uint64_t type = std::min<uint64_t>(state.file_type, 3);
    const ExportOptions options = layer_export_options(app.run.settings, session.document, type == 1);
    // Both the count and the next file's number. It starts at 0 and rises only after a successful
    // write, so the numbers have no gaps, whichever layers were filtered out.
    size_t written = 0;
    for (const auto& [id, name] : collect_export_layers(session.document, state.visible_only)) {
        const std::filesystem::path path =
            std::filesystem::path(folder) / export_layer_file_name(state.prefix, written, name, kExtensions[type]);
        // Each file the canvas's size, the layer where it lies, so the files stack again.
        Result<Document> alone = render_layer_alone_at_canvas(session, id);
        if (!alone) {
            app.queue_message(alone.error().user_message());
            break;
        }
        // An error ends the loop, but the files written before it stay in the folder.
        if (Status st = export_document(*alone, path, options); !st) {
            app.queue_message(write_failure_message(st.error()));
            break;
        }
        ++written;
    }
    // Reached after an error too: if the third layer fails, the status tells 2 beside the queued
    // message.
    app.messages.status = translate("Exported") + " " + std::to_string(written);
}

void ExportLayersDialog::commit(App& app) {
    // Scripted runs name the folder in the environment; without it they stop.
    if (std::optional<std::string> folder = platform::scripted_dialog_answer(platform::FileDialogKind::ExportFolder)) {
        export_layers_to_folder(app, state_, *folder);
        return;
    }
    if (app.run.settings_frozen) return;
    FileDialogState d;
    d.choose_folder = true;
    d.title = "Destination";
    // Starts in the home folder, or in the working folder when HOME is not set.
    d.folder = platform::env_var("HOME").value_or(".");
    // The state is captured by value because the callback runs later, when this dialog may no
    // longer exist. The view id inside it is looked up only then, so a document closed meanwhile
    // exports nothing.
    d.chosen = [state = state_](App& a, const std::string& folder) { export_layers_to_folder(a, state, folder); };
    app.dialogs.open(make_file_dialog(std::move(d)));
}

}  // namespace orvane
