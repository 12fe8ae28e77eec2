#pragma once
// Load Selection and Save Selection: an alpha channel of the document combined with the
// selection, or the selection saved into a new or an existing channel.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog.h"

namespace orvane {

struct SelectionChannelState {
    bool load = true;
    uint64_t view = 0;                  // the document's view
    std::string document_name;
    std::vector<std::string> channels;  // the alpha channels' names
    // Load: the channel's index. Save: 0 a new channel, n ≥ 1 the channel n − 1.
    size_t channel = 0;
    std::string new_name;
    uint8_t operation = 0;  // 0 replace, 1 add, 2 subtract, 3 intersect
    bool invert = false;
    bool has_selection = false;  // Load combines with it only when there is one
    bool focus_done = false;     // Save's name field has taken the keyboard
};

class SelectionChannelDialog final : public Dialog {
public:
    explicit SelectionChannelDialog(SelectionChannelState state) : state_(std::move(state)) {}

    SelectionChannelState& state() { return state_; }

    std::string_view id() const override { return state_.load ? "load_selection" : "save_selection"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    SelectionChannelState state_;
};

// The dialog over the active document ("select.load" with `load`, "select.save" without).
void open_selection_channel_dialog(App& app, bool load);

}  // namespace orvane
