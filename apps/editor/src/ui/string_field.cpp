/*
 * Lets the toolkit's text fields edit a std::string in place: the field works on the string's own
 * buffer, and the callback enlarges the string when the text outgrows it.
 */
#include "ui/string_field.h"

namespace orvane::ui {

int grow_string_callback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(size_t(data->BufTextLen));
        // Resizing may move the characters, so the toolkit must be handed the new address.
        data->Buf = text->data();
    }
    return 0;
}

bool string_field(const char* id, std::string& text, const char* hint, ImGuiInputTextFlags flags) {
    text.reserve(text.size() + 1);
    flags |= ImGuiInputTextFlags_CallbackResize;
    if (hint)
        return ImGui::InputTextWithHint(id, hint, text.data(), text.capacity() + 1, flags, grow_string_callback, &text);
    return ImGui::InputText(id, text.data(), text.capacity() + 1, flags, grow_string_callback, &text);
}

}  // namespace orvane::ui
