// OK of an operation dialog, of the Filter Gallery, or a command without a dialog on the
// Background of a painter's 24-megapixel stack
// (painter_stack.h) in a window: the frame of the OK, which hands the work to the pool, and
// each later frame until the one that records the step, timed on this (the GUI) thread;
// the longest of them (`gui_frame_ms`, to be within a frame's tenth of a second; the OK's
// frame `ok_frame_ms` and the recording one `recording_frame_ms` apart) and the
// time from the OK to the recorded step (`result_ms`), beside the same OK run in its frame
// alone, as windowless runs and the window before ran it (`in_frame_alone_ms`); medians,
// `ratio_gui_frame_to_in_frame`, and the machine's load over the last minute (`load`).
// Operations: Gaussian Blur radius 8 (`op:0`), Levels (1), Emboss (2), the Filter
// Gallery's OK on Photocopy (3), Image > Adjustments > Invert (4).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/op_commit_frame.h"
#include "dialogs/operation_dialog.h"
#include "ops/op_registry.h"
#include "painter_stack.h"
#include "settings/settings.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double load_average() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

enum class CommitBy { Dialog, Gallery, Command };

struct CommitOp {
    const char* id;  // the operation, the filter the gallery opens on, or the command
    ParamMap params;
    CommitBy by = CommitBy::Dialog;
};

CommitOp op_for(int64_t index) {
    switch (index) {
        case 0: return {"filter.blur.gaussian", {{"radius", 8.f}}};
        case 1: return {"image.adjust.levels", {{"in_black", 20.f}, {"gamma", 1.4f}, {"in_white", 230.f}}};
        case 2: return {"filter.stylize.emboss", {}};
        case 3: return {"filter.sketch.photocopy", {}, CommitBy::Gallery};
        default: return {"image.adjust.invert", {}, CommitBy::Command};
    }
}

// The gallery opened on its filter, in a frame of its own: the values its OK commits.
ParamMap gallery_values(App& app, const CommitOp& op) {
    open_filter_gallery(app, std::string(op.id), std::nullopt);
    const auto* dialog = dynamic_cast<const FilterGalleryDialog*>(app.dialogs.top());
    return dialog ? gallery_dialog_params(dialog->state()) : ParamMap{};
}

const Document& shared_document() {
    static const Document doc = bench::painter_stack_document();
    return doc;
}

std::unique_ptr<CoreDocumentSession> background_session() {
    auto core = std::make_unique<CoreDocumentSession>(shared_document().clone());
    core->session().active_layer = core->session().document.layers.front().id;
    return core;
}

void BM_StackOpCommitFrames(benchmark::State& state) {
    start_core(CoreServices{});
    const CommitOp op = op_for(state.range(0));
    Settings settings = default_settings();
    settings.test_run = true;
    settings.lang = "en";
    App windowed = App::make(settings, false);
    auto owned = background_session();
    CoreDocumentSession& core = *owned;
    windowed.add_document(open_document_view(std::move(owned), std::nullopt));
    const double load = load_average();
    std::vector<double> gui, ok_frame, recording_frame, result, alone;
    // The gallery's stack as its OK commits it, for the run alone.
    ParamMap gallery_params;
    if (op.by == CommitBy::Gallery) {
        gallery_params = gallery_values(windowed, op);
        if (Dialog* open = windowed.dialogs.top()) windowed.dialogs.answer(windowed, *open, DialogAnswer::Cancel);
    }
    for (auto _ : state) {
        {
            auto by_itself = background_session();
            const auto t0 = Clock::now();
            const CommandOutcome out = op.by == CommitBy::Command  ? by_itself->run_command(op.id)
                                       : op.by == CommitBy::Gallery ? by_itself->run_operation("filter.gallery", gallery_params)
                                                                    : by_itself->run_operation(op.id, op.params);
            alone.push_back(ms_since(t0));
            if (out.kind != CommandOutcome::Kind::Done) return state.SkipWithError(out.error_message.c_str());
        }
        const size_t steps = core.session().history.undo_count();
        // The dialog opens in a frame of its own, before the OK.
        Dialog* dialog = nullptr;
        if (op.by == CommitBy::Dialog) windowed.prepare_filter_dialog(*find_op_spec(op.id), op.params);
        if (op.by == CommitBy::Gallery) gallery_values(windowed, op);
        if (op.by != CommitBy::Command && !(dialog = windowed.dialogs.top())) return state.SkipWithError("no dialog");
        const auto t1 = Clock::now();
        if (dialog) windowed.dialogs.answer(windowed, *dialog, DialogAnswer::Commit);
        else windowed.run_core_command(op.id);
        const double ok = ms_since(t1);
        double longest = ok, recording = 0;
        if (!windowed.op_commit_work.running()) return state.SkipWithError("the OK was worked out in its frame");
        while (core.session().history.undo_count() == steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const auto f0 = Clock::now();
            finish_op_commit_work(windowed);
            show_op_commit_busy(windowed);
            recording = ms_since(f0);
            longest = std::max(longest, recording);
            if (!windowed.messages.alerts.empty()) return state.SkipWithError(windowed.messages.alerts.front().c_str());
        }
        result.push_back(ms_since(t1));
        gui.push_back(longest);
        ok_frame.push_back(ok);
        recording_frame.push_back(recording);
        state.SetIterationTime(longest / 1e3);
        if (!core.session().undo().ok()) return state.SkipWithError("undo failed");
    }
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["ok_frame_ms"] = median(ok_frame);
    state.counters["recording_frame_ms"] = median(recording_frame);
    state.counters["result_ms"] = median(result);
    state.counters["in_frame_alone_ms"] = median(alone);
    state.counters["ratio_gui_frame_to_in_frame"] = median(gui) / median(alone);
    state.counters["load"] = load;
}

BENCHMARK(BM_StackOpCommitFrames)->ArgName("op")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane
