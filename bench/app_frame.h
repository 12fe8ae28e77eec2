#pragma once
// What the benchmarks of the editor's own panels share: a windowless toolkit context
// with its font atlas built, for whole frames, and a windowless App in English that
// never writes its settings.
#include <imgui.h>

#include "app/app.h"
#include "commands/core_startup.h"
#include "settings/settings.h"

namespace orvane::bench {

struct FrameContext {
    explicit FrameContext(ImVec2 display = ImVec2(1280.f, 800.f)) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display;
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the renderers set it
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~FrameContext() { ImGui::DestroyContext(); }
};

inline App windowless_english_app() {
    start_core(CoreServices{});
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    return App::make(settings, true);
}

}  // namespace orvane::bench
