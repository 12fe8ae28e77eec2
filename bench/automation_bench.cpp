// Batch over a folder of 100 pictures of 1000 × 750 px (PNG in, the recorded action
// Desaturate, JPEG out) beside ImageMagick's `mogrify -colorspace Gray -format jpg` on
// copies of the same files, with the time ratio printed at the end. Without mogrify the
// peer row is skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "commands/core_startup.h"
#include "dialogs/automation_dialog.h"
#include "dialogs/automation_runs.h"
#include "io/raster_export.h"
#include "settings/settings.h"
#include "times_reporter.h"

namespace orvane {
namespace {

// The batch benchmark looks for this number as the text "100" in the status, so the two have to
// change together.
constexpr int kImages = 100;
constexpr uint32_t kWidth = 1000, kHeight = 750;

// The first call starts the core and writes the pictures, and later calls only return the path.
// Both benchmarks call it before their loops, so this work is not timed.
const std::filesystem::path& source_folder() {
    static const std::filesystem::path dir = [] {
        start_core(CoreServices{});
        const std::filesystem::path d = std::filesystem::temp_directory_path() / "orvane_automation_bench_source";
        // Pictures left by an earlier run would otherwise stay in the folder and be converted too.
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        Document doc;
        doc.width = kWidth;
        doc.height = kHeight;
        Layer layer = doc.new_raster_layer("Picture");
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                layer.tiles()->write_pixel(int32_t(x), int32_t(y),
                                           Rgba{float(x) / kWidth, float(y) / kHeight, float((x ^ y) & 255) / 255.f, 1.f});
        doc.layers.push_back(std::move(layer));
        // The same document is exported under the names p000.png to p099.png, so each file costs
        // the same work. A failed export ends the program, since both sides need the full set.
        for (int i = 0; i < kImages; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%03d.png", i);
            if (!export_document(doc, d / name, ExportOptions{}).ok()) std::abort();
        }
        return d;
    }();
    return dir;
}

void BM_BatchDesaturateToJpeg(benchmark::State& state) {
    const std::filesystem::path& source = source_folder();
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "orvane_automation_bench_out";
    // The folders are handed over through the environment alone, and are set before the app and
    // the batch fields are made.
    setenv("ORVANE_SOURCE_DIR", source.c_str(), 1);
    setenv("ORVANE_EXPORT_DIR", out.c_str(), 1);
    Settings settings = default_settings();
    settings.test_run = true;
    Action grey;
    grey.name = "Grey";
    ActionStep step;
    step.id = "image.adjust.desaturate";
    grey.steps.push_back(step);
    settings.actions.push_back(grey);
    App app = App::make(settings, true);
    const AutomationFields fields = automation_defaults(AutomationKind::Batch);
    for (auto _ : state) {
        run_automation(app, fields);
        // The outcome is read from the status text: without the image count in it the run is
        // marked as failed, with the status itself as the message.
        if (app.messages.status.find("100") == std::string::npos) state.SkipWithError(app.messages.status.c_str());
    }
    state.counters["images"] = kImages;
}
BENCHMARK(BM_BatchDesaturateToJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MogrifyGrayToJpeg(benchmark::State& state) {
    const std::filesystem::path& source = source_folder();
    const std::filesystem::path copies = std::filesystem::temp_directory_path() / "orvane_automation_bench_mogrify";
    for (auto _ : state) {
        // The folder is emptied first because the copy fails on files that already exist, and the
        // JPEGs of an earlier run would lie there too.
        std::filesystem::remove_all(copies);
        std::filesystem::copy(source, copies);  // not timed: mogrify works in place
        const std::string command = "mogrify -colorspace Gray -format jpg '" + copies.string() + "'/*.png 2>/dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        // The time includes starting the shell and mogrify, while our batch runs inside this
        // process.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (rc != 0) {
            state.SkipWithError("ImageMagick's mogrify is not installed");
            break;
        }
        state.SetIterationTime(took.count());
    }
    state.counters["images"] = kImages;
}
BENCHMARK(BM_MogrifyGrayToJpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::bench::run_benchmarks_then(argc, argv, [](const orvane::bench::TimesReporter& times) {
        // Here our time is on top, so a result below 1 means that the batch is faster. The names
        // carry the iteration count and the kind of time, and must follow the registrations.
        if (auto r = times.ratio("BM_BatchDesaturateToJpeg/iterations:1/real_time",
                                 "BM_MogrifyGrayToJpeg/iterations:1/manual_time"))
            std::printf("\nBatch time / mogrify time, %d images of %u x %u: %.2f\n", orvane::kImages, orvane::kWidth,
                        orvane::kHeight, *r);
    });
}
