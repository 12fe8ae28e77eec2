#include "dialogs/focused_text_field.h"

#include <imgui.h>

#include "dialogs/dialog_widgets.h"

namespace orvane {

size_t utf8_offset_of_character(std::string_view text, size_t chars) {
    size_t at = 0;
    for (size_t n = 0; n < chars && at < text.size(); ++n) {
        ++at;  // past the lead byte, then its continuation bytes
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

namespace {

size_t character_count(std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Focus asked for in one frame arrives with the next: what the field does with its text
// then waits in the window's storage until the field is active and the toolkit asks back.
struct PendingSelection {
    ImGuiStorage* storage;
    ImGuiID key;
    bool select_all;  // else the caret at the end and nothing selected
};

int settle_when_active(ImGuiInputTextCallbackData* data) {
    auto* pending = static_cast<PendingSelection*>(data->UserData);
    if (!pending->storage->GetBool(pending->key, false)) return 0;
    pending->storage->SetBool(pending->key, false);
    const std::string_view text(data->Buf, size_t(data->BufTextLen));
    // The selection is counted in characters; the toolkit keeps byte offsets.
    const int end = int(utf8_offset_of_character(text, character_count(text)));
    data->SelectionStart = pending->select_all ? 0 : end;
    data->SelectionEnd = end;
    data->CursorPos = end;
    return 0;
}

// The toolkit selects a one-line field's whole text when code gives it the keyboard; the
// callback then sets the selection the field asks for.
void field_taking_keyboard(std::string_view id, std::string& text, float width, bool& focused, bool select_all) {
    ImGui::PushID(id.data(), id.data() + id.size());
    PendingSelection pending{ImGui::GetStateStorage(), ImGui::GetID("##select_pending"), select_all};
    if (!focused) {
        ImGui::SetKeyboardFocusHere();
        pending.storage->SetBool(pending.key, true);
        focused = true;
    }
    ImGui::SetNextItemWidth(width);
    edit_text("##field", text, ImGuiInputTextFlags_CallbackAlways, settle_when_active, &pending);
    ImGui::PopID();
}

}  // namespace

void focused_text_field(std::string_view id, std::string& text, float width, bool& focused) {
    field_taking_keyboard(id, text, width, focused, true);
}

void caret_text_field(std::string_view id, std::string& text, float width, bool& focused) {
    field_taking_keyboard(id, text, width, focused, false);
}

}  // namespace orvane
