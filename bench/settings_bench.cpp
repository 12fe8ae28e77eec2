// Saving the settings file as the editor does at every change on the GUI thread: a record
// holding 2,500 action steps that each keep 1 KiB of foreign bytes, and 200 style texts
// with every effect. Beside python3's json.dumps(indent=2) of the same value (read from
// the file the program wrote, timed inside python so that its start is not counted) and
// its write, with the time ratio printed at the end. Without /usr/bin/python3 the peer row
// is skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/records/style_text.h"
#include "peer_run.h"
#include "settings/settings.h"
#include "times_reporter.h"

namespace orvane {
namespace {

constexpr int kSteps = 2500;
constexpr int kRawBytes = 1024;
constexpr int kStyles = 200;

LayerStyle every_effect(int i) {
    LayerStyle s;
    const float f = 0.1f * float(i % 10);
    s.drop_shadow = Shadow{};
    s.drop_shadow->opacity = 0.75f + f;
    s.inner_shadow = Shadow{};
    s.outer_glow = Glow{};
    s.inner_glow = Glow{};
    s.bevel = Bevel{};
    s.bevel->texture = BevelTexture{"Pattern " + std::to_string(i), 1.f, 1.f, false};
    s.bevel->shape = BevelShape{};
    s.color_overlay = Overlay{};
    GradientOverlay g;
    g.stops = {ColorStop{0.f, 0.5f, Rgb{1, 0, 0}}, ColorStop{1.f, 0.5f, Rgb{0, 0, 1}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.3f}};
    s.gradient_overlay = g;
    s.stroke = Stroke{};
    s.satin = Satin{};
    s.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Pattern", 1.f};
    s.copies.drop_shadow = {Shadow{}};
    return s;
}

Settings settings_with_steps(int steps) {
    Settings s = default_settings();
    Action action{"Recorded", {}};
    for (int i = 0; i < steps; ++i) {
        ForeignStep foreign{"Plug-in " + std::to_string(i), std::vector<uint8_t>(kRawBytes)};
        for (int k = 0; k < kRawBytes; ++k) foreign.raw[size_t(k)] = uint8_t((k * 31 + i) & 0xFF);
        action.steps.push_back(ActionStep{"photoshop.plugIn", std::nullopt, true, false, std::move(foreign)});
    }
    s.actions = {std::move(action)};
    for (int i = 0; i < kStyles; ++i)
        s.imported_styles.emplace_back("Style " + std::to_string(i),
                                       encode_style_text(every_effect(i), ParamMap{{"opacity", 50.f}}));
    return s;
}

const Settings& large_settings() {
    static const Settings settings = settings_with_steps(kSteps);
    return settings;
}

std::filesystem::path settings_folder() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d = bench::temp_folder() / "settings";
        std::filesystem::create_directories(d);
        setenv("ORVANE_SETTINGS_DIR", d.string().c_str(), 1);
        return d;
    }();
    return dir;
}

void BM_SaveSettings(benchmark::State& state) {
    settings_folder();
    Settings s = large_settings();
    for (auto _ : state)
        if (auto failure = save_settings(s)) {
            state.SkipWithError(failure->c_str());
            return;
        }
    const auto size = std::filesystem::file_size(settings_folder() / "settings.json");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["file_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsText(benchmark::State& state) {
    const Settings& s = large_settings();
    for (auto _ : state) benchmark::DoNotOptimize(settings_file_text(s));
}
BENCHMARK(BM_SettingsText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text's time against the number of steps: a writer that is linear takes the same
// time per step (the "per_step" counter, in seconds) at every count.
void BM_SettingsTextBySteps(benchmark::State& state) {
    const Settings s = settings_with_steps(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = settings_file_text(s);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["per_step"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettingsTextBySteps)->Arg(625)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer prints the same value with the same layout and writes it, timed in-process.
constexpr const char* kPythonScript = R"PY(import json, os, sys, time
value = json.load(open(sys.argv[1], encoding='utf-8'))
out = sys.argv[2]
start = time.perf_counter()
text = json.dumps(value, indent=2, ensure_ascii=False)
with open(out + '.tmp', 'w', encoding='utf-8') as f:
    f.write(text)
os.replace(out + '.tmp', out)
print(time.perf_counter() - start)
)PY";

void BM_PythonJsonDumps(benchmark::State& state) {
    Settings s = large_settings();
    save_settings(s);
    const std::filesystem::path source = settings_folder() / "settings.json";
    const std::filesystem::path script = bench::temp_folder() / "settings_bench.py";
    std::ofstream(script) << kPythonScript;
    for (auto _ : state) {
        const std::string command = "/usr/bin/python3 " + script.string() + " " + source.string() + " " +
                                    (bench::temp_folder() / "python.json").string() + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1;
        if (pipe) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
            pclose(pipe);
        }
        if (seconds <= 0) {
            state.SkipWithError("/usr/bin/python3 did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonJsonDumps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::bench::run_benchmarks_then(argc, argv, [](const orvane::bench::TimesReporter& times) {
        if (auto r = times.ratio("BM_PythonJsonDumps/iterations:5/manual_time", "BM_SaveSettings/real_time"))
            std::printf("\npython3 json.dumps time / own save_settings time, %d steps and %d style texts: %.2f\n",
                        orvane::kSteps, orvane::kStyles, *r);
    });
}
