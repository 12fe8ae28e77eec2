#pragma once
// The question asked before a filter runs on a type layer: convert the layer to a smart
// object, rasterize it, or leave it (the filter does not run). Scripted runs take the
// answer from ORVANE_TYPE_FILTER_CHOICE ("smart", "rasterize" or "cancel") and show the
// question only when it holds none of them.
#include <string>

#include "app/dialog.h"

namespace orvane {

enum class TypeLayerChoice { Smart, Rasterize, Cancel };

// The choice's effect on the waiting filter command: the conversion and then the filter
// are queued; Cancel drops the filter.
void answer_type_filter(App& app, TypeLayerChoice choice, const std::string& filter_id);

// True when `id` is a filter (not "filter.convert_smart") and the active layer itself is a
// type layer: the command waits for the question (or the scripted answer) and goes no
// further now.
bool hold_filter_for_type_layer(App& app, const std::string& id);

class TypeLayerQuestion final : public Dialog {
public:
    explicit TypeLayerQuestion(std::string filter_id) : filter_id_(std::move(filter_id)) {}

    std::string_view id() const override { return "type_filter"; }
    std::string title() const override;
    // Escape cancels and Enter converts, whatever was clicked.
    bool reads_own_keys() const override { return true; }
    DialogAnswer draw(App& app) override;
    void commit(App& app) override { answer_type_filter(app, choice_, filter_id_); }

private:
    std::string filter_id_;
    TypeLayerChoice choice_ = TypeLayerChoice::Smart;
};

}  // namespace orvane
