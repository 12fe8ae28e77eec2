#pragma once
// The X11 clipboard's tests: each runs itself again under xvfb-run (a fresh X server),
// with xclip as the other program taking and offering image/png on CLIPBOARD.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/flat/png_file.h"
#include "peer_required.h"
#include "support/gl_child.h"
#include "support/test_support.h"

namespace orvane::test {

inline constexpr const char* kX11ClipboardFolder = "ORVANE_X11_CLIPBOARD_DIR";

// The child's output folder; none in the parent run.
inline std::optional<std::filesystem::path> x11_child_folder() {
    const char* dir = std::getenv(kX11ClipboardFolder);
    return dir ? std::optional<std::filesystem::path>(dir) : std::nullopt;
}

// Runs `suite.name` as the child under a fresh X server and reports what it said.
inline void run_under_fresh_x_server(const std::string& suite, const std::string& name) {
    ORVANE_REQUIRE_PEER(tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(tool_present("xclip", "xclip"));
    const auto dir = scratch_folder("x11_clipboard_" + name);
    const ChildRun child = run_self_under_xvfb(suite + "." + name, kX11ClipboardFolder, dir);
    ASSERT_EQ(child.spawn_error, 0);
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

// Starts a program with its output to /dev/null and without waiting for it.
inline pid_t start_program(const std::vector<std::string>& args) { return start_tool(args); }

inline int wait_for(pid_t pid) {
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// xclip takes the clipboard with the file and stays in the background to serve it (its
// background process takes it a moment after this returns).
inline void xclip_offers(const std::filesystem::path& png) {
    const pid_t pid = start_program({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", png.string()});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_for(pid), 0);
}

// What xclip reads from the clipboard as `target`; none when it could not.
inline std::optional<std::string> xclip_output(const char* target) {
    const ToolRun run = run_tool({"xclip", "-selection", "clipboard", "-t", target, "-o"});
    return run.exit_code == 0 ? std::optional<std::string>(run.out) : std::nullopt;
}

inline std::string xclip_takes(const char* target) {
    const std::optional<std::string> out = xclip_output(target);
    EXPECT_TRUE(out) << "xclip -o -t " << target << " failed";
    return out.value_or("");
}

// Waits (a bounded number of short rounds) until `ready` holds; a readiness check
// between two processes, not a measurement.
template <typename F>
bool eventually(F ready) {
    for (int round = 0; round < 300; ++round) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A width × height RGBA picture; `noisy` fills it with pixels Deflate cannot shrink, so
// its PNG is large enough to travel in pieces.
inline std::vector<uint8_t> picture_png(uint32_t width, uint32_t height, bool noisy, std::vector<uint8_t>* rgba_out = nullptr) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    uint32_t state = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const size_t x = (i / 4) % width;
        rgba[i] = noisy ? uint8_t(state >> 24) : i % 4 == 3 ? 255 : uint8_t(x * 3 + (i % 4) * 70);
    }
    PngEncodeInput in;
    in.width = width;
    in.height = height;
    in.samples8 = rgba;
    auto png = encode_png(in);
    EXPECT_TRUE(png);
    if (rgba_out) *rgba_out = rgba;
    return png ? *png : std::vector<uint8_t>{};
}

inline std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace orvane::test
