// A 6000 × 4000 copy made into the 8-bit PNG other programs get (float tiles to bytes
// with +0.5, then PNG) beside ImageMagick's `convert` writing a PNG of the same RGBA
// bytes; and one frame painting every vector icon (the four painters' names, about 140
// icons) against the 16 ms a frame may take. Run with --benchmark_repetitions=3 and read
// the medians: the machine may be shared.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/clipboard_exchange.h"
#include "image/image_sources.h"
#include "io/flat/raster_open.h"
#include "peer_run.h"
#include "ui/adjustment_icon.h"
#include "ui/fonts.h"
#include "ui/layer_panel_icon.h"
#include "ui/tool_icon.h"
#include "ui/ui_icon.h"

namespace {

// Times the making of a PNG from a generated picture against convert, and separately times whole
// ImGui frames filled with icons, with no renderer backend behind them. The copy benchmark gives
// both sides the same cached bytes, as tiles to our encoder and as a headerless file to convert.
// Both benchmarks add up seconds from their own clock inside the loop and turn the sums into
// per-iteration counters after it.
constexpr uint32_t kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& picture_rgba() {
    static const std::vector<uint8_t> rgba = [] {
        std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                // Alpha stays between 192 and 255, so no pixel is fully clear. At x = 100, y = 70
                // the bytes are 34, 4, 56 and 249; the third is 910 >> 4, and larger results wrap
                // at 256.
                uint8_t* p = &out[(size_t(y) * kWidth + x) * 4];
                p[0] = uint8_t(x ^ y), p[1] = uint8_t(x / 24), p[2] = uint8_t((x * 7 + y * 3) >> 4), p[3] = uint8_t(255 - y % 64);
            }
        return out;
    }();
    return rgba;
}

void BM_CopyForOtherProgramsBesideConvert(benchmark::State& state) {
    const orvane::ClipboardImage image{orvane::tiles_from_rgba8(kWidth, kHeight, picture_rgba()),
                                       orvane::Rect{0, 0, int32_t(kWidth), int32_t(kHeight)}};
    const auto raw = orvane::bench::temp_folder() / "copy.rgba";
    {
        // The inner block closes the stream, so all the bytes are written out before convert opens
        // the file.
        std::ofstream f(raw, std::ios::binary);
        f.write(reinterpret_cast<const char*>(picture_rgba().data()), std::streamsize(picture_rgba().size()));
    }
    const auto out = orvane::bench::temp_folder() / "copy.png";
    // Nothing pauses the framework's clock, so its own time covers both sides; only these sums
    // keep them apart.
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto png = orvane::clipboard_image_png(image);
        benchmark::DoNotOptimize(png);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!png) state.SkipWithError("the copy could not be made");
        // Raw RGBA has no header, so size and depth must be spelled out, and the size text must
        // change along with kWidth and kHeight. PNG32 keeps the alpha channel in the output.
        const double t = orvane::bench::time_program({"convert", "-size", "6000x4000", "-depth", "8",
                                                      "rgba:" + raw.string(), "PNG32:" + out.string()});
        if (t < 0) state.SkipWithError("ImageMagick's convert did not run");
        peer += t;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters["convert_ms"] = 1e3 * peer / n;
    state.counters["ratio_ours_to_convert"] = ours / peer;
}
BENCHMARK(BM_CopyForOtherProgramsBesideConvert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_IconSheetFrameAgainstSixteenMilliseconds(benchmark::State& state) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    orvane::ui::install_interface_fonts();
    io.Fonts->Build();
    io.DisplaySize = ImVec2(640, 720);
    io.DeltaTime = 1.f / 60.f;
    // Lets one draw list pass 65,535 vertices while its indices stay 16-bit.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    using Paint = void (*)(ImDrawList&, ImVec2, ImVec2, std::string_view, ImU32);
    const std::pair<std::span<const std::string_view>, Paint> painters[] = {
        {orvane::ui::tool_icon_ids(), orvane::ui::draw_tool_icon},
        {orvane::ui::layer_panel_icon_names(), orvane::ui::draw_layer_panel_icon},
        {orvane::ui::ui_icon_names(), orvane::ui::draw_ui_icon},
        {orvane::ui::adjustment_icon_ids(), orvane::ui::draw_adjustment_icon}};
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##sheet", nullptr, ImGuiWindowFlags_NoDecoration);
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        int cell = 0;
        for (const auto& [names, paint] : painters)
            for (std::string_view name : names) {
                // Ten cells of 64 fill the 640 width and 720 holds 15 rows of 48, so up to 150
                // icons fit. Cell 23 lands in column 3, row 2, at (192, 96). These are screen
                // coordinates, which is why the window sits at the origin.
                const ImVec2 a(float(cell % 10) * 64.f, float(cell / 10) * 48.f);
                paint(dl, a, ImVec2(a.x + 64.f, a.y + 36.f), name, IM_COL32(0xB8, 0xB8, 0xB8, 255));
                ++cell;
            }
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = 1e3 * seconds / n;
    state.counters["ratio_frame_to_16ms"] = (1e3 * seconds / n) / 16.0;
    // With no fixed iteration count the framework may call this function several times, so each
    // call builds and frees its own context. The io reference dies here too.
    ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_IconSheetFrameAgainstSixteenMilliseconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
