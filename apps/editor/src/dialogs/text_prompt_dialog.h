#pragma once
// A one-field prompt: a title, a label and a text the person edits (focused and all
// selected when it opens, so typing replaces it). OK hands the text to the prompt's
// own outcome.
#include <functional>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct TextPrompt {
    std::string kind;   // the snapshot's name: "layer_name", "workspace_name", …
    std::string title;  // translated
    std::string label;  // translated
    std::string text;
    std::function<void(App&, const std::string&)> confirmed;
    // A prompt with a second field (Find and Replace Text's replacement): its label, its
    // text, and the outcome that takes both texts in place of `confirmed`.
    std::string second_label;  // translated; empty: one field
    std::string replacement;
    std::function<void(App&, const std::string&, const std::string&)> confirmed_with_replacement;
};

class TextPromptDialog final : public Dialog {
public:
    explicit TextPromptDialog(TextPrompt prompt) : prompt_(std::move(prompt)) {}

    TextPrompt& prompt() { return prompt_; }

    std::string_view id() const override { return prompt_.kind; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    TextPrompt prompt_;
};

}  // namespace orvane
