#pragma once
// The one-field prompt of the commands that ask for a short text before they act (a
// name, a radius, a text to find): its kinds, its record and its dialog. The first field
// takes the keyboard with its text selected as the prompt opens; OK hands the record to
// the opener's outcome.
#include <cstdint>
#include <functional>
#include <string>

#include "app/dialog.h"

namespace orvane {

enum class TextPromptKind : uint8_t {
    PatternName = 0,
    RenameLayer = 1,
    FeatherSelection = 2,
    FindLayers = 3,
    FindReplaceText = 4,
    NewWorkspace = 5,
    NewAction = 6,
    BrushName = 7,
    ShapeName = 8,
};

// What a kind shows: its title and field label (English), the field's width and the
// name the state snapshot gives the open prompt.
struct TextPromptLook {
    const char* title;
    const char* label;
    float field_width;
    const char* snapshot_name;
};
const TextPromptLook& text_prompt_look(TextPromptKind kind);

struct TextPrompt {
    std::string entry;
    std::string change_to;  // Find and Replace Text's second field
    bool entry_focused = false;
    bool change_to_focused = true;  // the second field never takes the keyboard by itself
    TextPromptKind kind = TextPromptKind::RenameLayer;
};

TextPrompt open_text_prompt_dialog(TextPromptKind kind, std::string initial_text);

class TextPromptDialog final : public Dialog {
public:
    using Outcome = std::function<void(App&, const TextPrompt&)>;
    TextPromptDialog(TextPrompt prompt, Outcome confirmed)
        : prompt_(std::move(prompt)), confirmed_(std::move(confirmed)) {}

    TextPrompt& prompt() { return prompt_; }

    std::string_view id() const override { return text_prompt_look(prompt_.kind).snapshot_name; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // A feather radius that is no number keeps OK and Enter from closing the prompt.
    bool reads_own_keys() const override { return true; }
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    TextPrompt prompt_;
    Outcome confirmed_;
};

// Opens the prompt of `kind` on `initial_text`; OK runs `confirmed` with the record.
void open_text_prompt(App& app, TextPromptKind kind, std::string initial_text, TextPromptDialog::Outcome confirmed);

}  // namespace orvane
