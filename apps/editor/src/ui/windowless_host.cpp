/*
 * Prepares the current ImGui context for frames drawn without a window.
 */
#include "ui/windowless_host.h"

#include <imgui.h>

#include "ui/fonts.h"
#include "ui/input_feed.h"
#include "ui/style.h"

namespace orvane {

Status WindowlessHost::start_toolkit() {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ui::map_widget_keys();
    ui::install_interface_fonts();
    ui::apply_interface_style();
    // The build needs the fonts installed above, and set_font_atlas takes the built atlas.
    io.Fonts->Build();
    // Id 1 cannot meet a created texture's id, as those count up from 2.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(1)));
    return texture_host->store().set_font_atlas(*io.Fonts);
}

}  // namespace orvane
