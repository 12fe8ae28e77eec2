// The program entry: command line, settings, crash handler, run log, and the window
// on OpenGL or, failing that, on SDL's own renderer.
#include <tbb/task_arena.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "commands/core_startup.h"
#include "base/ending_threads.h"
#include "settings/settings_writer.h"
#include "platform/crash_handler.h"
#include "presets/builtin_brush_tips.h"
#include "platform/gui_shell.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "settings/library_stores.h"
#include "settings/settings.h"
#include "handlers/command_self_check.h"
#include "io/raw/camera_raw.h"
#include "io/raw/raw_develop_child.h"
#include "platform/pool.h"
#include "platform/run_log.h"
#include "pixels/vector_target.h"
#include "typeset/font_registry.h"
#include "shell/shell_app.h"
#include "shell/snapshot_run.h"
#include "scripted/snapshot_export.h"
#include "scripted/state_snapshot.h"
#include "shell/startup.h"
#include "updater/swap_self_test.h"

namespace {

[[noreturn]] void deliberate_fault() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    __builtin_trap();
}

// Enqueued work runs on a pool worker, never on the thread that enqueues it.
[[noreturn]] void fault_on_pool_worker() {
    tbb::this_task_arena::enqueue([] { deliberate_fault(); });
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(3);
}

const char* kFatalText =
    "Orvane không mở được cửa sổ: máy cần card đồ hoạ hỗ trợ OpenGL 2.0 hoặc Direct3D 12 (hãy cập nhật driver card "
    "đồ hoạ).\nOrvane could not open its window: it needs OpenGL 2.0 or Direct3D 12 (update the graphics "
    "driver).\n\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane;
    // Started again to develop one camera raw file: nothing else of the program runs.
    develop_raw_when_asked(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);

    // The swap self-test and its holder come before anything else starts.
    if (const std::optional<int> code = run_swap_switches(args)) return *code;

    // The crash handler's own message, shown from a fresh process.
    if (args.size() == 2 && args[0] == platform::kShowCrashMessageSwitch) {
        platform::show_error_box("Orvane", args[1]);
        return 0;
    }

    for (const auto& a : args) {
        if (a == "--snapshot" || a == "--menu-check") {
            leave_log_folder_uncreated();
            if (a == "--snapshot") install_crash_handler(false);
            break;
        }
    }
    // Tests that pin pixels run the program once per instruction set the kernels can take.
    if (const std::optional<std::string> target = platform::env_var("ORVANE_TEST_VECTOR_TARGET")) {
        if (Status forced = force_vector_target(*target); !forced) {
            std::fprintf(stderr, "%s\n", forced.error().text().c_str());
            return 2;
        }
    }
    start_parallel_pool();
    // Camera raw files develop in a copy of this program, so a fault inside LibRaw
    // refuses the file instead of ending the editor.
    CoreServices services;
    services.raw_developer = raw_developer_of_this_program();
    start_core(std::move(services));

    CommandLine cl = parse_command_line(args);
    if (cl.menu_check) {
        const std::vector<std::string> lines = run_command_self_check();
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        return lines.empty() ? 0 : 1;
    }
    if (cl.exit_code) {
        std::fputs(cl.stdout_text.c_str(), stdout);
        std::fputs(cl.stderr_text.c_str(), stderr);
        return *cl.exit_code;
    }

    auto parsed_steps = parse_command_line_steps(cl.steps);
    if (auto* bad = std::get_if<std::string>(&parsed_steps)) {
        std::fprintf(stderr, "bad %s\n", bad->c_str());
        return 2;
    }
    const std::vector<InputStep> steps = std::get<std::vector<InputStep>>(std::move(parsed_steps));

    // A windowed run begins its log afresh before reading the settings and libraries,
    // whose failures are lines of that log.
    if (!cl.snapshot) write_run_log_header();
    Settings settings = cl.snapshot ? default_settings() : load_settings();
    // Snapshot runs keep the built-in libraries, like the default settings.
    if (!cl.snapshot) load_library_stores();
    // Empty brush and pattern libraries get the built-in tips and patterns.
    ensure_brush_library();
    const bool test_run = decide_test_run(cl, platform::env_var("ORVANE_TEST_INPUT").has_value(),
                                          platform::env_var("ORVANE_SETTINGS_DIR").has_value());
    auto config = std::make_shared<const StartupConfig>(
        make_startup_config(cl, std::move(settings), test_run, platform::unix_time_now()));

    if (cl.snapshot) {
        if (cl.crash_test) deliberate_fault();
        // The state's text says whether camera RAW files open: LibRaw is looked for while the
        // run starts rather than after its last frame.
        std::jthread raw_lookup;
        try {
            raw_lookup = std::jthread([] { (void)libraw_available(); });
        } catch (const std::system_error&) {
            // The state's text looks for it then.
        }
        App app = App::from_settings(*config, true);
        // A JPEG's export is encoded while the file decodes when that can stand for it, else
        // while the last frame is painted and saved; its file is written only after the
        // picture is.
        const std::shared_ptr<StreamedJpegExport> streamed =
            cl.export_path ? stream_snapshot_export(app, *cl.export_path, !steps.empty()) : nullptr;
        std::optional<SnapshotExport> export_begun;
        const auto begin_export = [&] {
            if (!cl.export_path) return;
            if (const Document* doc = snapshot_export_document(app))
                export_begun.emplace(*doc, std::filesystem::path(*cl.export_path), streamed);
        };
        if (auto error =
                run_windowless(app, {cl.width, cl.height}, steps, std::filesystem::path(*cl.snapshot), begin_export)) {
            std::fprintf(stderr, "snapshot: %s\n", error->c_str());
            return 1;
        }
        // A failed export is reported after the snapshot, in the exit status too.
        return print_state_snapshot(app, cl.export_path, !cl.startup_paths.empty(),
                                    export_begun ? &*export_begun : nullptr)
                   ? 0
                   : 1;
    }

    install_crash_handler(true);
    if (cl.crash_test) {
        if (*cl.crash_test == "pool") fault_on_pool_worker();
        if (*cl.crash_test == "thread") {
            std::thread t([] {
                platform::set_current_thread_name("orvane-crashy");
                deliberate_fault();
            });
            t.join();
        }
        deliberate_fault();
    }

    // The font scan runs beside the window's start; the first type edit waits for it.
    // Without a thread the first use of a font scans instead.
    (void)process_ending_threads().try_start([] {
        platform::set_current_thread_name("orvane-fonts");
        font_preload_thread_main([](const std::string& line) { append_run_log_line(line); });
    });

    platform::WindowOptions options;
    options.width = static_cast<int>(cl.width);
    options.height = static_cast<int>(cl.height);
    options.close_after_frames = cl.test_frames;
    const std::array<float, 2> size{cl.width, cl.height};

    std::vector<std::string> failures;
    for (auto renderer : {platform::Renderer::OpenGl, platform::Renderer::SdlRenderer}) {
        auto error = platform::run_gui_shell(options, renderer, [&](platform::ShellHost& host) {
            return create_app(host, *config, size, renderer);
        });
        if (!error) {
            // The last change of the settings is on the disk before the program ends.
            settings_writer().flush();
            return 0;
        }
        const std::string name = platform::renderer_display_name(renderer);
        append_run_log_line(name + " did not start: " + *error);
        failures.push_back(name + ": " + *error);
    }
    std::string text = kFatalText;
    for (size_t i = 0; i < failures.size(); ++i) {
        if (i) text += "\n";
        text += failures[i];
    }
    // A run that closes by itself has nobody to answer a box: it would wait for ever.
    if (cl.test_frames)
        std::fprintf(stderr, "Orvane: %s\n", text.c_str());
    else
        show_fatal_message("Orvane", text);
    return 1;
}
