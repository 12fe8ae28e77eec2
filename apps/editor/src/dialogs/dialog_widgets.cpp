#include "dialogs/dialog_widgets.h"

#include <cstring>

namespace orvane {

namespace {

struct GrowingText {
    std::string* text;
    ImGuiInputTextCallback callback;
    void* user;
};

int grow_or_pass_on(ImGuiInputTextCallbackData* data) {
    auto* grow = static_cast<GrowingText*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        grow->text->resize(size_t(data->BufTextLen));
        data->Buf = grow->text->data();
        return 0;
    }
    if (!grow->callback) return 0;
    data->UserData = grow->user;
    const int result = grow->callback(data);
    data->UserData = grow;
    return result;
}

bool edit_growing_text(const std::string& label, const char* hint, std::string& text, ImGuiInputTextFlags flags,
                       ImGuiInputTextCallback callback, void* user) {
    GrowingText grow{&text, callback, user};
    // The string's own terminator is the toolkit's: its buffer is the capacity plus one.
    const bool changed = ImGui::InputTextWithHint(label.c_str(), hint, text.data(), text.capacity() + 1,
                                                  flags | ImGuiInputTextFlags_CallbackResize, grow_or_pass_on, &grow);
    text.resize(std::strlen(text.c_str()));
    return changed;
}

}  // namespace

bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags, ImGuiInputTextCallback callback,
               void* user) {
    return edit_growing_text(label, nullptr, text, flags, callback, user);
}

bool edit_text_with_hint(const std::string& label, const std::string& hint, std::string& text) {
    return edit_growing_text(label, hint.c_str(), text, 0, nullptr, nullptr);
}

}  // namespace orvane
