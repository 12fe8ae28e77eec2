#pragma once
// File › Export › Layers to Files: each pixel layer of the document written alone as
// its own flat file of the canvas's size, named by a prefix, a running number and the
// layer's name, in a folder the person chooses.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog.h"
#include "model/document.h"

namespace orvane {

struct ExportLayersState {
    uint64_t view = 0;  // the document, by view id
    std::string prefix;
    uint64_t file_type = 0;  // PNG, JPEG, TIFF, WebP
    bool visible_only = false;
};

// The layers written, bottom of the stack first and each group's contents after the
// group: every layer but groups and adjustment layers; with `visible_only` those whose
// own visibility is on.
std::vector<std::pair<LayerId, std::string>> collect_export_layers(const Document& doc, bool visible_only);

// The prefix, "_", the index with at least four digits, "_" and the layer's name,
// without the characters file names cannot hold, then "." and the extension.
std::string export_layer_file_name(const std::string& prefix, size_t index, const std::string& layer_name,
                                   const std::string& extension);

// Writes the kept layers into the folder (created when missing), each rendered alone at
// the canvas's size; the first error ends it with one message. The status line tells
// how many files were written.
void export_layers_to_folder(App& app, const ExportLayersState& state, const std::string& folder);

class ExportLayersDialog final : public Dialog {
public:
    explicit ExportLayersDialog(ExportLayersState state) : state_(std::move(state)) {}

    std::string_view id() const override { return "export_layers"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    ExportLayersState state_;
    bool focus_requested_ = false;
};

}  // namespace orvane
