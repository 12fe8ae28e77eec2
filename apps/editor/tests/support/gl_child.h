#pragma once
// Tests that paint with OpenGL: the test runs itself again under xvfb-run (a GL context
// needs an X display), the child finds its output folder in an environment variable,
// opens a small SDL window with an OpenGL 2.0 context and reads back what it painted.
#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/frame_raster.h"

extern char** environ;

namespace orvane::test {

struct ChildRun {
    int spawn_error = 0;
    int status = -1;
    std::string output;
};

// Runs this test program under xvfb-run with only `test_name` selected and `env_name` set
// to the output folder; the child's output is kept.
inline ChildRun run_self_under_xvfb(const std::string& test_name, const std::string& env_name,
                                    const std::filesystem::path& out_dir) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + test_name;
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 800x600x24", self, filter};
    const XvfbAuthFile auth(args);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with(env_name + "=")) env_strings.emplace_back(*e);
    env_strings.push_back(env_name + "=" + out_dir.string());
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string log = (out_dir / "child.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ChildRun run;
    pid_t pid = 0;
    run.spawn_error = posix_spawnp(&pid, "xvfb-run", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (run.spawn_error != 0) return run;
    while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    run.output = read_text(log);
    return run;
}

// A width × height window with an OpenGL 2.0 context made current; empty members when
// either could not be made (SDL_GetError tells why).
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GlWindow(const char* title, int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) SDL_GL_MakeCurrent(window, context);
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    bool ready() const { return window && context; }
};

// The back buffer as top-down RGBA rows, alpha set to 255 (the window is opaque).
inline RgbaImage read_back_frame(int width, int height) {
    glFinish();
    std::vector<uint8_t> bottom_up(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    RgbaImage image{uint32_t(width), uint32_t(height), std::vector<uint8_t>(bottom_up.size())};
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottom_up.begin() + std::ptrdiff_t(size_t(height - 1 - y) * stride), stride,
                    image.rgba.begin() + std::ptrdiff_t(size_t(y) * stride));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// How far two RGBA pictures differ: per pixel the largest colour difference.
struct PictureDifference {
    int max = 0;
    double mean = 0;
    size_t above_2 = 0;
    size_t above_24 = 0;
};

inline PictureDifference compare_pictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                          std::vector<uint8_t>* diff_image) {
    PictureDifference d;
    const size_t n = a.size() / 4;
    double sum = 0;
    if (diff_image) diff_image->assign(a.size(), 255);
    for (size_t i = 0; i < n; ++i) {
        int m = 0;
        for (size_t k = 0; k < 3; ++k) m = std::max(m, std::abs(int(a[i * 4 + k]) - int(b[i * 4 + k])));
        d.max = std::max(d.max, m);
        sum += m;
        d.above_2 += m > 2;
        d.above_24 += m > 24;
        if (diff_image)
            for (size_t k = 0; k < 3; ++k) (*diff_image)[i * 4 + k] = uint8_t(std::min(255, m * 16));
    }
    d.mean = n ? sum / double(n) : 0;
    return d;
}

}  // namespace orvane::test
