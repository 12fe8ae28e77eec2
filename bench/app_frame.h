#pragma once
// What the benchmarks of the editor's own panels share: a windowless toolkit context
// with its font atlas built, for whole frames, and a windowless App in English that
// never writes its settings.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>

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

// One whole frame whose one window (no decoration) at `pos` of `size` holds what `draw`
// draws; its time in milliseconds.
template <class Draw>
double window_frame_ms(ImVec2 pos, ImVec2 size, const char* id, Draw&& draw) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(size);
    ImGui::Begin(id, nullptr, ImGuiWindowFlags_NoDecoration);
    draw();
    ImGui::End();
    ImGui::Render();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The mean of such frames after one unmeasured frame, printed as "ms" and as its ratio
// to the frame budget.
template <class Draw>
void measure_window_frames(benchmark::State& state, double budget_ms, ImVec2 pos, ImVec2 size, const char* id,
                           Draw&& draw) {
    window_frame_ms(pos, size, id, draw);
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += window_frame_ms(pos, size, id, draw);
        ++runs;
    }
    const double ms = total / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / budget_ms;
}

}  // namespace orvane::bench
