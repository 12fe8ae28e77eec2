// The type tool's font list and the Character flyout against the 16 ms frame budget: the
// family list over every installed family, once while its previews are being made (at
// most 12 new ones a frame) and once when all are cached, beside the toolkit's own list of
// the same names without previews; and one frame of the Character flyout's fields.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app_frame.h"
#include "panels/character_panel.h"
#include "platform/texture_host.h"
#include "typeset/font_registry.h"
#include "ui/font_sample_rows.h"

namespace orvane {
namespace {

constexpr double kBudgetMs = 16.0;

// Hands out distinct handles and keeps nothing: the frames are timed, not drawn.
class CountingTextures final : public platform::TextureHost {
public:
    platform::TextureHandle create(uint32_t, uint32_t, const uint8_t*, platform::TextureSampling) override {
        return reinterpret_cast<platform::TextureHandle>(++made_);
    }
    void update(platform::TextureHandle, uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t*) override {}
    void release(platform::TextureHandle) override {}
    void end_frame() override {}

private:
    uintptr_t made_ = 0;
};

std::vector<std::string> installed_families() {
    std::vector<std::string> names;
    for (const auto& [name, faces] : font_registry_ready().families) names.push_back(name);
    return names;
}

template <class Draw>
double frame_ms(Draw&& draw, ImVec2 size) {
    const auto t0 = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(99.f, 48.f));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("##flyout", nullptr, ImGuiWindowFlags_NoDecoration);
    draw();
    ImGui::End();
    ImGui::Render();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void report(benchmark::State& state, double total, size_t runs) {
    const double ms = total / double(runs ? runs : 1);
    state.counters["ms"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

// The list's rows in the 400-px popup, previews at the medium size, 12 new ones a frame.
void draw_list(const std::vector<std::string>& families, platform::TextureHost& textures) {
    ImGui::BeginChild("##samples", ImVec2(0.f, 360.f));
    std::optional<std::string> chosen;
    FontPreviews previews{2, &textures};
    draw_font_rows_with_samples(families, families.empty() ? std::string() : families.front(), chosen, previews);
    ImGui::EndChild();
}

void BM_FontListWhilePreviewsAreMade(benchmark::State& state) {
    bench::FrameContext context;
    const std::vector<std::string> families = installed_families();
    // Each frame has a host of its own (kept, so no two share an address): the cache
    // starts again and the frame makes its 12 previews.
    std::vector<std::unique_ptr<CountingTextures>> hosts;
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        CountingTextures& textures = *hosts.emplace_back(std::make_unique<CountingTextures>());
        total += frame_ms([&] { draw_list(families, textures); }, ImVec2(200.f, 400.f));
        ++runs;
    }
    report(state, total, runs);
    state.counters["families"] = double(families.size());
}

// 300 families: the installed ones, then names the registry lacks, each rendered in the
// fallback family as such a family would be; the list scrolled through 25 frames.
void BM_FontListOf300FamiliesScrolled(benchmark::State& state) {
    bench::FrameContext context;
    std::vector<std::string> families = installed_families();
    for (size_t i = families.size(); i < 300; ++i) families.push_back("Family " + std::to_string(i));
    std::vector<std::unique_ptr<CountingTextures>> hosts;
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        CountingTextures& textures = *hosts.emplace_back(std::make_unique<CountingTextures>());
        for (int frame = 0; frame < 25; ++frame) {
            total += frame_ms(
                [&] {
                    ImGui::BeginChild("##samples", ImVec2(0.f, 360.f));
                    ImGui::SetScrollY(float(frame) * 360.f);
                    std::optional<std::string> chosen;
                    FontPreviews previews{2, &textures};
                    draw_font_rows_with_samples(families, families.front(), chosen, previews);
                    ImGui::EndChild();
                },
                ImVec2(200.f, 400.f));
            ++runs;
        }
    }
    report(state, total, runs);
    state.counters["previews"] = double(font_sample_count());
}

void BM_FontListWithCachedPreviews(benchmark::State& state) {
    bench::FrameContext context;
    const std::vector<std::string> families = installed_families();
    CountingTextures textures;
    for (int i = 0; i < 64; ++i) frame_ms([&] { draw_list(families, textures); }, ImVec2(200.f, 400.f));
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += frame_ms([&] { draw_list(families, textures); }, ImVec2(200.f, 400.f));
        ++runs;
    }
    report(state, total, runs);
}

void BM_ToolkitListOfTheSameNames(benchmark::State& state) {
    bench::FrameContext context;
    const std::vector<std::string> families = installed_families();
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += frame_ms(
            [&] {
                ImGui::BeginChild("##names", ImVec2(0.f, 360.f));
                for (size_t i = 0; i < families.size(); ++i) {
                    ImGui::PushID(int(i));
                    ImGui::Selectable(families[i].c_str(), i == 0);
                    ImGui::PopID();
                }
                ImGui::EndChild();
            },
            ImVec2(200.f, 400.f));
        ++runs;
    }
    report(state, total, runs);
}

void BM_CharacterFlyoutFrame(benchmark::State& state) {
    bench::FrameContext context;
    App app = bench::windowless_english_app();
    CharacterPanel panel;
    frame_ms([&] { panel.draw(app); }, ImVec2(290.f, 324.f));
    double total = 0.0;
    size_t runs = 0;
    for (auto _ : state) {
        total += frame_ms([&] { panel.draw(app); }, ImVec2(290.f, 324.f));
        app.input.pending_commands.clear();
        ++runs;
    }
    report(state, total, runs);
}

BENCHMARK(BM_FontListWhilePreviewsAreMade)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FontListOf300FamiliesScrolled)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FontListWithCachedPreviews)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ToolkitListOfTheSameNames)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CharacterFlyoutFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace orvane
