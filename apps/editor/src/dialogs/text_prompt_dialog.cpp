/*
 * Runs every prompt that asks for a line of text, with a table giving each kind its title, label,
 * field width and id. Opening one wraps the starting text and a callback in a dialog; drawing
 * edits the text in place, and commit passes the finished prompt to the callback. What the text is
 * used for is therefore decided by whoever opened the prompt. Find and replace is the one kind
 * with a second field.
 */
#include "dialogs/text_prompt_dialog.h"

#include <imgui.h>

#include <array>
#include <memory>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "dialogs/focused_text_field.h"
#include "dialogs/prompt_number_value.h"

namespace orvane {

namespace {

constexpr float kNameWidth = 220.f;
constexpr float kRadiusWidth = 70.f;

// By kind, in the enumeration's order.
constexpr std::array<TextPromptLook, 9> kLooks{{
    {"Pattern Name", "Name", kNameWidth, "pattern_name"},
    {"Rename Layer", "Name", kNameWidth, "layer_name"},
    {"Feather Selection", "Feather Radius (px)", kRadiusWidth, "feather"},
    {"Find Layers", "Name", kNameWidth, "find_layers"},
    {"Find and Replace Text", "Find What", kNameWidth, "find_replace_text"},
    {"New Workspace", "Name", kNameWidth, "workspace_name"},
    {"New Action", "Name", kNameWidth, "action_name"},
    {"Brush Name", "Name", kNameWidth, "brush_name"},
    {"Shape Name", "Name", kNameWidth, "shape_name"},
}};

// Each field has its own `focused` flag, kept in the prompt between frames.
void labelled_field(const char* label, const char* id, std::string& text, float width, bool& focused) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate(label) + ":").c_str());
    ImGui::SameLine();
    focused_text_field(id, text, width, focused);
}

}  // namespace

const TextPromptLook& text_prompt_look(TextPromptKind kind) {
    const size_t at = size_t(kind);
    // A kind outside the table gets the Rename Layer look instead of reading past the end.
    return kLooks[at < kLooks.size() ? at : size_t(TextPromptKind::RenameLayer)];
}

TextPrompt open_text_prompt_dialog(TextPromptKind kind, std::string initial_text) {
    TextPrompt prompt;
    prompt.entry = std::move(initial_text);
    prompt.kind = kind;
    return prompt;
}

JsonValue TextPromptDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("text", JsonValue::string(prompt_.entry));
    // The key is left out for other kinds, so its presence tells a reader that the prompt has a
    // second field.
    if (prompt_.kind == TextPromptKind::FindReplaceText)
        o.emplace_back("replacement", JsonValue::string(prompt_.change_to));
    return JsonValue::object(std::move(o));
}

std::string TextPromptDialog::title() const { return translate(text_prompt_look(prompt_.kind).title); }

DialogAnswer TextPromptDialog::draw(App&) {
    const TextPromptLook& look = text_prompt_look(prompt_.kind);
    DialogAnswer answer = fields_and_ok_column([&] {
        labelled_field(look.label, "entry", prompt_.entry, look.field_width, prompt_.entry_focused);
        if (prompt_.kind == TextPromptKind::FindReplaceText)
            labelled_field("Change To", "change_to", prompt_.change_to, look.field_width, prompt_.change_to_focused);
    });
    // Keys are consulted when no button gave an answer, so a click takes precedence over a key in
    // the same frame.
    if (answer == DialogAnswer::Open) answer = dialog_key_answer();
    // Checked after both sources of an answer, so button and key alike are held back: a feather
    // entry that does not read as a number keeps the dialog open for correction.
    if (answer == DialogAnswer::Commit && prompt_.kind == TextPromptKind::FeatherSelection &&
        !prompt_number_value(prompt_.entry))
        return DialogAnswer::Open;
    return answer;
}

void TextPromptDialog::commit(App& app) {
    // An empty callback is allowed, and the prompt then closes without effect; calling an empty
    // std::function would throw.
    if (confirmed_) confirmed_(app, prompt_);
}

void open_text_prompt(App& app, TextPromptKind kind, std::string initial_text, TextPromptDialog::Outcome confirmed) {
    app.dialogs.open(
        std::make_unique<TextPromptDialog>(open_text_prompt_dialog(kind, std::move(initial_text)), std::move(confirmed)));
}

}  // namespace orvane
