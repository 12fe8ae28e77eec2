#pragma once
// Customize Proof Condition ("view.proof.custom"): the device to simulate and, for
// Working CMYK, whether the paper colour is simulated too (proof mode 4). OK sets the
// active view's proof mode and turns soft proofing on.
#include <cstdint>

#include "app/dialog.h"

namespace orvane {

class ProofConditionDialog final : public Dialog {
public:
    // Starts from `mode`: 4 shows Working CMYK with the paper colour on.
    explicit ProofConditionDialog(uint8_t mode);

    // The mode the dialog's choices stand for now.
    uint8_t chosen_mode() const;
    uint8_t& selected() { return selected_; }
    bool& paper_colour() { return paper_colour_; }

    std::string_view id() const override { return "proof_condition"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    uint8_t selected_ = 1;
    bool paper_colour_ = false;
};

// Starts from the active view's proof mode, 4 without a document.
void open_proof_condition_dialog(App& app);

}  // namespace orvane
