#pragma once
// File › Export › Layer Comps To Files and Layer Comps To PDF: each layer comp applied
// to its own copy of the document, then every copy written as a flat file named by the
// prefix, a running number and the comp's name, or all of them as the pages of one PDF.
#include <cstdint>
#include <string>

#include "app/dialog.h"
#include "dialogs/layer_comps_export_body.h"

namespace orvane {

class App;

// The export of OK on the document of `view`: the comps' copies made first (a comp
// that does not apply stops it before anything is written), then the files in the
// folder or the PDF at the path. The status line tells what was written.
void export_layer_comps_to_folder(App& app, uint64_t view, const LayerCompsExportState& state,
                                  const std::string& folder);
void export_layer_comps_to_pdf(App& app, uint64_t view, const LayerCompsExportState& state, const std::string& path);

class LayerCompsExportDialog final : public Dialog {
public:
    LayerCompsExportDialog(uint64_t view, LayerCompsExportState state) : view_(view), state_(std::move(state)) {}

    std::string_view id() const override { return "layer_comps_export"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    uint64_t view_;
    LayerCompsExportState state_;
};

}  // namespace orvane
