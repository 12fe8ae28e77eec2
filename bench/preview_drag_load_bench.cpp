// A live preview followed through a slider drag on the painter's 24-megapixel stack
// (painter_stack.h: the photo, its inverted copy with a drop shadow under a Levels layer,
// the copy previewed) at fit zoom in a 1440 × 900 window, with and without other programs
// sharing the processor. The drag is scripted: for 4 s the value sweeps up and down, a new
// one every frame (about 60 a second, as a slider under a moving pointer gives), each
// frame the dialog's step and the textures within the frame's share. Counted: the frames
// whose visible chunks changed (each a distinct preview picture the window showed),
// per second of the drag (`updates_per_s`), the longest share a frame took on the GUI
// thread (`gui_frame_ms`), and after the release the time until the full-resolution
// preview of the last value is shown whole (`settle_ms`). The peer is the same drag on the
// quiet machine, run first: `ratio_loaded_to_quiet` of the updates per second. The load:
// busy-looping children, one per processor the benchmark may run on (their affinity is
// the benchmark's, so `taskset -c 8-14` pins both to the same cores), times the argument.
// The one-minute load at the start and end of each side is printed beside the figures.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/core_startup.h"
#include "dialogs/operation_dialog.h"
#include "live_window.h"
#include "ops/op_registry.h"
#include "painter_stack.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::load_average;
using bench::ms_since;

constexpr double kDragSeconds = 4.0;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Busy-looping children on the processors this process may run on, killed by their ids.
class CpuLoad {
public:
    explicit CpuLoad(int per_core) {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
        for (int i = 0; i < cores * per_core; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;) n = n + 1UL;
            }
            if (pid > 0) children_.push_back(pid);
        }
    }
    ~CpuLoad() {
        for (const pid_t pid : children_) kill(pid, SIGKILL);
        for (const pid_t pid : children_) waitpid(pid, nullptr, 0);
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;
    size_t count() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// The dialog's last values are shown whole: no update runs, no first picture stands in,
// the visible area is drawn exactly.
bool preview_settled(bench::LiveWindow& w, const OperationDialog& dialog) {
    return !dialog.preview_in_progress() && !shown_preview_texels(w.view()) && !w.view().texture_job &&
           w.visible_current();
}

// The painter's stack in the window, the copy active, its canvas drawn, then `run` on the
// quiet machine and again with the load's children running: both sides' figures.
template <class Figures, class Run>
std::pair<Figures, Figures> quiet_then_loaded(benchmark::State& state, const char* op, Run run, size_t& children) {
    start_core(CoreServices{});
    if (!find_op_spec(op)) {
        state.SkipWithError("no entry");
        return {};
    }
    Document doc = bench::painter_stack_document();
    const LayerId copy = doc.layers[1].id;
    bench::LiveWindow w(std::move(doc), copy);
    w.app.canvas.canvas_rect = std::array<float, 4>{0.f, 0.f, bench::kCanvasWidth, bench::kCanvasHeight};
    w.settle();
    Figures quiet = run(w);
    const CpuLoad load(int(state.range(0)));
    children = load.count();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the children under way
    Figures loaded = run(w);
    return {quiet, loaded};
}

// A figure of both sides, as `<name>_quiet` and `<name>_loaded`.
void both(benchmark::State& state, const std::string& name, double quiet, double loaded) {
    state.counters[name + "_quiet"] = quiet;
    state.counters[name + "_loaded"] = loaded;
}

struct DragCase {
    const char* op;
    const char* key;     // the dragged value
    const char* mirror;  // a key that follows it (Levels' composite channel), or empty
    float from, to;
};

struct DragFigures {
    double updates_per_s = 0, gui_frame_ms = 0, settle_ms = 0, cancel_frame_ms = 0, load_start = 0, load_end = 0;
    int frames = 0;
};

// One drag through the dialog, opened afresh on the stack.
DragFigures drag(bench::LiveWindow& w, const DragCase& c) {
    const std::optional<OpSpec> spec = find_op_spec(c.op);
    DragFigures f;
    f.load_start = load_average();
    w.app.prepare_filter_dialog(*spec, std::nullopt);
    auto* dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
    if (!dialog) return f;
    const auto frame = [&] {
        const auto f0 = Clock::now();
        dialog->preview(w.app);
        w.textures_frame();
        return ms_since(f0);
    };
    // The opening's preview settled first: the drag starts from a shown picture.
    while (!preview_settled(w, *dialog)) {
        frame();
        bench::frame_gap();
    }
    std::vector<std::vector<uint8_t>> was = w.shown_chunks();
    int updates = 0;
    float last = NAN;
    const auto t0 = Clock::now();
    for (int k = 0;; ++k) {
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (t >= kDragSeconds) break;
        // Up and down twice, whole values as the slider gives them.
        const double phase = std::fmod(t / (kDragSeconds / 2.0), 1.0);
        const float value = std::round(c.from + (c.to - c.from) * float(phase < 0.5 ? 2 * phase : 2 - 2 * phase));
        if (value != last) {
            dialog->state().values[c.key] = value;
            if (*c.mirror) dialog->state().values[c.mirror] = value;
            dialog->state().changed = true;
            last = value;
        }
        f.gui_frame_ms = std::max(f.gui_frame_ms, frame());
        ++f.frames;
        std::vector<std::vector<uint8_t>> now = w.shown_chunks();
        if (now != was) {
            ++updates;
            was = std::move(now);
        }
        // The next frame at its time, as a window's vertical sync paces them.
        std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>((k + 1) * kFrameSeconds)));
    }
    f.updates_per_s = double(updates) / kDragSeconds;
    const auto r0 = Clock::now();
    while (!preview_settled(w, *dialog)) {
        f.gui_frame_ms = std::max(f.gui_frame_ms, frame());
        bench::frame_gap();
    }
    f.settle_ms = ms_since(r0);
    // Cancel with the last value's preview shown: the answer's frame.
    const auto c0 = Clock::now();
    w.app.dialogs.answer(w.app, *dialog, DialogAnswer::Cancel);
    w.app.ending_threads.join_ended();
    w.textures_frame();
    f.cancel_frame_ms = ms_since(c0);
    w.app.ending_threads.join_all();
    w.settle();
    f.load_end = load_average();
    return f;
}

void BM_DragUnderLoad(benchmark::State& state, DragCase c) {
    DragFigures quiet, loaded;
    size_t children = 0;
    uint8_t level = 0;
    for (auto _ : state) {
        std::tie(quiet, loaded) = quiet_then_loaded<DragFigures>(
            state, c.op,
            [&](bench::LiveWindow& w) {
                level = w.level();
                return drag(w, c);
            },
            children);
        state.SetIterationTime(kDragSeconds);
    }
    both(state, "updates_per_s", quiet.updates_per_s, loaded.updates_per_s);
    state.counters["ratio_loaded_to_quiet"] = quiet.updates_per_s > 0 ? loaded.updates_per_s / quiet.updates_per_s : 0;
    both(state, "gui_frame_ms", quiet.gui_frame_ms, loaded.gui_frame_ms);
    both(state, "cancel_frame_ms", quiet.cancel_frame_ms, loaded.cancel_frame_ms);
    both(state, "settle_ms", quiet.settle_ms, loaded.settle_ms);
    both(state, "frames", quiet.frames, loaded.frames);
    state.counters["load_children"] = double(children);
    state.counters["load_quiet_start"] = quiet.load_start;
    state.counters["load_quiet_end"] = quiet.load_end;
    state.counters["load_loaded_start"] = loaded.load_start;
    state.counters["load_loaded_end"] = loaded.load_end;
    state.counters["level"] = level;
}

// BM_OpeningFramesUnderLoad: a dialog opened on the stack (its pane's step and the preview,
// the window itself not drawn), and for a value typed into it the values of each
// keystroke: the longest frame from the opening until its preview is shown whole
// (`open_frame_ms`, the opening frame itself `first_frame_ms`), then from the first
// keystroke until the last value's preview is shown whole (`typed_frame_ms`); the longest
// share of those frames the dialog's own step took (`dialog_step_ms`, the rest is the
// canvas's textures).
struct OpenCase {
    const char* op;
    const char* key;  // the value typed, keystroke by keystroke; empty: none
    std::vector<float> typed;
};

struct OpenFigures {
    double first_frame = 0, open_frame = 0, typed_frame = 0;
    double dialog_step = 0;  // the longest share of the dialog's step (its pane and preview) in a frame
};

OpenFigures open_and_type(bench::LiveWindow& w, const OpenCase& c) {
    OpenFigures f;
    const std::optional<OpSpec> spec = find_op_spec(c.op);
    const auto f0 = Clock::now();
    w.app.prepare_filter_dialog(*spec, std::nullopt);
    auto* dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
    if (!dialog) return f;
    const auto frame = [&] {
        const auto t0 = Clock::now();
        // The dialog's step before its window: its preview pane (a filter's).
        dialog->render_pane(w.app);
        dialog->preview(w.app);
        f.dialog_step = std::max(f.dialog_step, ms_since(t0));
        w.textures_frame();
        return ms_since(t0);
    };
    (void)frame();
    f.first_frame = f.open_frame = ms_since(f0);
    const auto until_shown = [&](double& longest) {
        while (!preview_settled(w, *dialog)) {
            longest = std::max(longest, frame());
            bench::frame_gap();
        }
    };
    until_shown(f.open_frame);
    for (const float v : c.typed) {
        dialog->state().values[c.key] = v;
        dialog->state().changed = true;
        f.typed_frame = std::max(f.typed_frame, frame());
        // A keystroke about every tenth of a second.
        for (int i = 0; i < 6; ++i) {
            f.typed_frame = std::max(f.typed_frame, frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
    }
    if (!c.typed.empty()) until_shown(f.typed_frame);
    w.app.dialogs.answer(w.app, *dialog, DialogAnswer::Cancel);
    w.app.ending_threads.join_all();
    w.settle();
    return f;
}

void BM_OpeningFramesUnderLoad(benchmark::State& state, OpenCase c) {
    OpenFigures quiet, loaded;
    size_t children = 0;
    for (auto _ : state) {
        std::tie(quiet, loaded) = quiet_then_loaded<OpenFigures>(
            state, c.op, [&](bench::LiveWindow& w) { return open_and_type(w, c); }, children);
        state.SetIterationTime(loaded.open_frame / 1e3);
    }
    both(state, "first_frame_ms", quiet.first_frame, loaded.first_frame);
    both(state, "open_frame_ms", quiet.open_frame, loaded.open_frame);
    both(state, "typed_frame_ms", quiet.typed_frame, loaded.typed_frame);
    both(state, "dialog_step_ms", quiet.dialog_step, loaded.dialog_step);
    state.counters["load_children"] = double(children);
    state.counters["load_loaded_end"] = load_average();
}

}  // namespace

BENCHMARK_CAPTURE(BM_OpeningFramesUnderLoad, curves, OpenCase{"image.adjust.curves", "", {}})
    ->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_OpeningFramesUnderLoad, hue_saturation, OpenCase{"image.adjust.hue_saturation", "", {}})
    ->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_OpeningFramesUnderLoad, gaussian_blur_typed, OpenCase{"filter.blur.gaussian", "radius", {1.f, 12.f, 123.f}})
    ->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The argument: load children per processor.
BENCHMARK_CAPTURE(BM_DragUnderLoad, curves, DragCase{"image.adjust.curves", "p25", "", 40.f, 120.f})
    ->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_DragUnderLoad, levels, DragCase{"image.adjust.levels", "in_black", "rgb_in_black", 0.f, 60.f})
    ->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace orvane
