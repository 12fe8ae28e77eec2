#pragma once
// The New Document dialog: name, size and resolution of the document OK makes.
#include <array>
#include <cstdint>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct NewDocumentState {
    std::string name;
    int32_t width = 1920;
    int32_t height = 1080;
    float resolution = 72.f;
    uint8_t background = 0;  // 0 White, 1 Black, 2 Background Color, 3 Transparent
};

// The colour the new document's one layer starts with: white, black, the background
// colour made opaque, or transparent for any other kind.
std::array<float, 4> new_document_colour(uint8_t background_kind, const std::array<float, 3>& background);

class NewDocumentDialog final : public Dialog {
public:
    explicit NewDocumentDialog(NewDocumentState state) : state_(std::move(state)) {}

    const NewDocumentState& state() const { return state_; }

    std::string_view id() const override { return "new_document"; }
    bool in_snapshot() const override { return false; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // OK or Enter commits, Cancel cancels.
    DialogAnswer draw(App& app) override;
    // Adds the new document as the last tab, or queues the message of why it cannot be made.
    void commit(App& app) override;

private:
    NewDocumentState state_;
};

}  // namespace orvane
