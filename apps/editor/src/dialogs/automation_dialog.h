#pragma once
// The window of Batch, Image Processor, Contact Sheet II and Photomerge over their body:
// OK runs the automation; Photomerge has no OK: its choice (or Enter, which blends) runs
// the merge of the photos it was opened with.
#include <string>
#include <vector>

#include "app/dialog.h"
#include "dialogs/automation_body.h"

namespace orvane {

// The fields each command opens its dialog with.
AutomationFields automation_defaults(AutomationKind kind);

class AutomationDialog final : public Dialog {
public:
    explicit AutomationDialog(AutomationFields fields, std::vector<std::string> photos = {})
        : fields_(fields), photos_(std::move(photos)) {}

    std::string_view id() const override;
    JsonValue snapshot_values() const override;
    std::string title() const override { return automation_title(fields_.kind); }
    bool reads_own_keys() const override { return fields_.kind == AutomationKind::Photomerge; }
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    AutomationFields fields_;
    std::vector<std::string> photos_;  // Photomerge's, in the person's order
    bool blend_ = true;
};

}  // namespace orvane
