// The toolkit's item hooks (compiled into it with IMGUI_ENABLE_TEST_ENGINE): while the
// context's hook flag is on, each added item is recorded for `recorded_toolkit_items`.
// Nothing here calls the toolkit, so its library can link this one after itself.
#include "toolkit_items.h"

namespace orvane::ui {

std::vector<ToolkitItem>& recorded_toolkit_items() {
    static std::vector<ToolkitItem> items;
    return items;
}

const void*& recorded_item_look() {
    static const void* look = nullptr;
    return look;
}

}  // namespace orvane::ui

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, const ImRect& bb, ImGuiID id) {
    ImGuiWindow* window = ctx->CurrentWindow;
    if (!window || id == 0) return;
    orvane::ui::recorded_toolkit_items().push_back(
        {id, bb, window, window->DrawList->VtxBuffer.Size, -1, ctx->LastItemData.InFlags,
         ctx->Style.Colors[ImGuiCol_FrameBg], orvane::ui::recorded_item_look()});
}

// The widgets that report themselves do so once they have drawn.
void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char*, ImGuiItemStatusFlags) {
    std::vector<orvane::ui::ToolkitItem>& items = orvane::ui::recorded_toolkit_items();
    ImGuiWindow* window = ctx->CurrentWindow;
    if (items.empty() || !window) return;
    orvane::ui::ToolkitItem& last = items.back();
    if (last.id == id && last.window == window && last.end_vertex < 0) last.end_vertex = window->DrawList->VtxBuffer.Size;
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }
