#pragma once
// Duplicate Layer ("layer.duplicate"): the copy's name ("As"), its destination (an open
// document or a new one) and the new document's name. Documents are named by view id,
// so tabs closed or moved while the dialog is open cannot send the copy elsewhere.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "base/layer_id.h"

namespace orvane {

struct DuplicateLayerState {
    std::string source_name;  // the layer's name, as "Duplicate:" shows it
    std::string as_name;
    std::vector<uint64_t> destinations;       // the open documents' views, in tab order
    std::vector<std::string> destination_names;
    std::string new_document_name;
    uint64_t source_view = 0;
    LayerId source_layer{0};
    size_t destination = 0;  // below destinations.size(): that document; any other value: New
    bool name_focused = false;
};

class DuplicateLayerDialog final : public Dialog {
public:
    explicit DuplicateLayerDialog(DuplicateLayerState state) : state_(std::move(state)) {}

    DuplicateLayerState& state() { return state_; }
    const DuplicateLayerState& state() const { return state_; }

    std::string_view id() const override { return "duplicate_layer"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    DuplicateLayerState state_;
};

// Opens the dialog for the active layer of the active document, or queues "no active
// layer" when it has none.
void open_duplicate_layer_dialog(App& app);

// The copy made as the state says: one "Duplicate Layer" step in an open destination;
// a new destination document starts with the copy and no history.
void duplicate_layer_confirmed(App& app, const DuplicateLayerState& state);

}  // namespace orvane
