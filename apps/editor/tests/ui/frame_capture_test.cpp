/*
 * Paints ImGui frames into RGBA pictures without a graphics backend, saves them and checks the
 * pixels, the PNG files and the error paths. The fixture makes a context, registers its font atlas
 * with a texture store and returns the draw data of one rendered frame; capturing takes that data
 * together with the store, so the atlas has to be registered first. An outside tool and the
 * project's own decoder both read the saved file back. The tests without the fixture cover turning
 * points into pixels and saving a hand-made image.
 */
#include "ui/frame_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "io/flat/png_file.h"
#include "peer_required.h"
#include "support/test_support.h"

extern char** environ;

namespace orvane {
namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal; a real exit code is 0
    // to 255.
    int exit_code = -1;
    std::string output;
};

// Runs a tool from PATH with an argument vector, its output gathered in `log`.
ToolRun run_tool(std::vector<std::string> args, const std::filesystem::path& log) {
    // The pointers lead into the strings of `args`, taken by value so that they are writable and
    // outlive the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Has to follow the open: stderr then shares stdout's file and offset, so neither stream
    // overwrites the other in the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ToolRun run;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return run;
    int status = 0;
    // A signal can interrupt the wait. Without the retry, `status` would stay 0 and read as a
    // successful exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = test::read_text(log);
    return run;
}

TEST(FrameCapture, ExtentIsTheWholePartOfThePoints) {
    // The fraction is dropped, not rounded (800.7 gives 800). Negative and NaN sizes give 0 and
    // infinity gives the largest value, since casting such floats straight to an unsigned integer
    // is undefined.
    const std::pair<float, uint32_t> cases[] = {
        {1440.f, 1440}, {800.7f, 800}, {0.99f, 0}, {0.f, 0}, {-3.5f, 0}, {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<uint32_t>::max()},
    };
    for (auto [points, pixels] : cases) EXPECT_EQ(capture_extent(points), pixels) << points;
}

// A frame of an ImGui context without a backend: one window on an empty screen.
class CaptureFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Keeps ImGui from reading or writing a settings file, which could move the window between
        // runs.
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        // Draw commands name the glyph texture only by id, so the store needs the atlas before a
        // frame is captured.
        ASSERT_TRUE(store_.set_font_atlas(*io.Fonts).ok());
        dir_ = test::scratch_folder("capture");
    }
    void TearDown() override {
        ImGui::DestroyContext(ctx_);
        std::filesystem::remove_all(dir_);
    }
    // The returned data belongs to the ImGui context and holds until the next NewFrame, so a test
    // must finish with it before asking for another frame.
    const ImDrawData& frame(ImVec2 screen) {
        ImGui::GetIO().DisplaySize = screen;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(120, 80));
        ImGui::Begin("Tools");
        ImGui::Text("Brush 12 px");
        ImGui::Button("Apply");
        ImGui::End();
        ImGui::Render();
        return *ImGui::GetDrawData();
    }
    ImGuiContext* ctx_ = nullptr;
    TextureStore store_;
    std::filesystem::path dir_;
};

TEST_F(CaptureFrame, IsOpaqueBlackWhereNothingIsPaintedAndSavesAValidPng) {
    ORVANE_REQUIRE_PEER(test::tool_present("pngcheck", "pngcheck"));
    const ImDrawData& dd = frame(ImVec2(200.7f, 150.f));
    auto img = capture_frame(dd, store_, 200.7f, 150.f);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img->width, 200u);
    ASSERT_EQ(img->height, 150u);
    auto at = [&](uint32_t x, uint32_t y) { return &img->rgba[(size_t(y) * img->width + x) * 4]; };
    for (size_t i = 3; i < img->rgba.size(); i += 4) ASSERT_EQ(img->rgba[i], 255) << "pixel " << i / 4;
    // Outside the window: black.
    for (auto [x, y] : {std::pair{0u, 0u}, std::pair{10u, 140u}, std::pair{199u, 149u}, std::pair{150u, 50u}}) {
        // The window covers x 20 to 139 and y 20 to 99, so (150, 50) lies just to its right.
        const uint8_t* p = at(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
    }
    // Inside the window's body, below its contents: the window background over black.
    const ImU32 bg = ImGui::GetColorU32(ImGuiCol_WindowBg);
    const double a = double((bg >> IM_COL32_A_SHIFT) & 0xFF) / 255.0;
    const double r = double((bg >> IM_COL32_R_SHIFT) & 0xFF) / 255.0;
    // Blending over black leaves colour times alpha: red 15 at alpha 240 gives 15 * 240 / 255 =
    // 14.1, stored as 14.
    EXPECT_NEAR(at(120, 90)[0], std::trunc(r * a * 255 + 0.5), 1);
    EXPECT_GT(at(120, 90)[0], 0);

    const auto path = dir_ / "frame.png";
    ASSERT_TRUE(save_captured_image(*img, path).ok());
    const ToolRun check = run_tool({"pngcheck", "-v", path.string()}, dir_ / "pngcheck.log");
    ASSERT_NE(check.exit_code, -1) << "pngcheck could not be run (Debian's pngcheck package)";
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_NE(check.output.find("200 x 150 image, 32-bit RGB+alpha"), std::string::npos) << check.output;

    const std::string bytes = test::read_text(path);
    auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->layout, PixelLayout::Rgba8);
    EXPECT_EQ(decoded->u8, img->rgba);
    // Only the image is left in the folder: no temporary file.
    size_t files = 0;
    // Adds 1 for each entry that isn't a log, which leaves out the output file run_tool made here.
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.path().extension() != ".log";
    EXPECT_EQ(files, 1u);
}

TEST_F(CaptureFrame, ImageFarTooLargeIsAnErrorNotACrash) {
    const ImDrawData& dd = frame(ImVec2(200, 150));
    // 1e9 still fits in 32 bits, so the extent isn't clamped; the picture would need 4e18 bytes.
    EXPECT_FALSE(capture_frame(dd, store_, 1e9f, 1e9f).ok());
    // A zero-sized screen paints an empty image, which cannot be saved.
    auto empty = capture_frame(dd, store_, std::nanf(""), 150.f);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->width, 0u);
    EXPECT_FALSE(save_captured_image(*empty, dir_ / "empty.png").ok());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.png"));
}

TEST(FrameCaptureSave, ExtensionChoosesTheFormatAndFailuresCarryText) {
    const auto dir = test::scratch_folder("capture-save");
    RgbaImage img{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    ASSERT_TRUE(save_captured_image(img, dir / "upper.PNG").ok());
    // Replacing an existing file.
    test::write_text(dir / "old.png", "not a picture");
    ASSERT_TRUE(save_captured_image(img, dir / "old.png").ok());
    // A PNG starts with one non-text byte followed by these three letters.
    EXPECT_EQ(test::read_text(dir / "old.png").substr(1, 3), "PNG");

    struct Case {
        const char* what;
        std::filesystem::path path;
        RgbaImage image;
    };
    // The last image claims 3 x 3 pixels, which is 36 bytes, but holds 4.
    const Case cases[] = {
        {"unsupported extension", dir / "frame.xyz", img},
        {"no extension", dir / "frame", img},
        {"missing folder", dir / "no" / "such" / "frame.png", img},
        {"bytes short of the size", dir / "short.png", RgbaImage{3, 3, {0, 0, 0, 255}}},
    };
    for (const Case& c : cases) {
        Status s = save_captured_image(c.image, c.path);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_FALSE(s.error().fmt().empty()) << c.what;
        // A refused save must not leave a partial file behind.
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
    EXPECT_NE(save_captured_image(img, dir / "frame.xyz").error().text().find(".xyz"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
