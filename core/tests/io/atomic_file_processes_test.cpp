// The atomic writer across processes: two exports of one target started together, and
// saves killed at random moments. The children are this test program itself, started
// with ORVANE_ATOMIC_CHILD naming what the child test below is to do.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/atomic_file.h"
#include "io/flat/image_decode.h"
#include "io/native/native_package.h"
#include "io/psd/psd_writer.h"
#include "io/raster_export.h"
#include "model/document.h"
#include "support/file_bytes.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

extern char** environ;

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kRoleVariable = "ORVANE_ATOMIC_CHILD";

Document filled_document(uint32_t width, uint32_t height, float red, float green, float blue) {
    Document d;
    d.name = "fill";
    d.width = width;
    d.height = height;
    d.next_id = 1;
    Layer layer = d.new_raster_layer("fill");
    TileMap& tiles = *layer.tiles();
    for (int32_t ty = 0; ty * 256 < int32_t(height); ++ty)
        for (int32_t tx = 0; tx * 256 < int32_t(width); ++tx) {
            float* t = tiles.tile_mut(tx, ty);
            for (size_t i = 0; i < kColorTileFloats; i += 4) {
                t[i] = red;
                t[i + 1] = green;
                t[i + 2] = blue;
                t[i + 3] = 1.f;
            }
        }
    EXPECT_TRUE(d.insert_layer(LayerPlace{}, std::move(layer)).ok());
    return d;
}

// Tiles whose half floats do not compress, so that the package is large.
Document noisy_document(int tiles_per_side) {
    Document d;
    d.name = "noise";
    d.width = d.height = uint32_t(tiles_per_side) * 256;
    d.next_id = 1;
    Layer layer = d.new_raster_layer("noise");
    uint32_t x = 12345;
    for (int32_t ty = 0; ty < tiles_per_side; ++ty)
        for (int32_t tx = 0; tx < tiles_per_side; ++tx) {
            float* t = layer.tiles()->tile_mut(tx, ty);
            for (size_t i = 0; i < kColorTileFloats; ++i) {
                x = x * 1664525u + 1013904223u;
                t[i] = float(x >> 8) / float(1u << 24);
            }
        }
    EXPECT_TRUE(d.insert_layer(LayerPlace{}, std::move(layer)).ok());
    return d;
}

// Holds the lock of `path` as a running save holds its temporary file, until a file
// PATH.release appears (or a minute has passed).
void hold_lock_until_released(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::printf("held\n");
    std::fflush(stdout);
    for (int i = 0; i < 6000 && !fs::exists(path + ".release"); ++i) std::this_thread::sleep_for(milliseconds(10));
    ::close(fd);
}

// What a child does: "red PATH" and "blue PATH" export a flat colour, "large PATH" saves
// the large noisy package, "hold PATH" holds a file's lock. It prints what happened and
// fails when the write failed.
TEST(AtomicFileChild, DoesWhatItsParentAsks) {
    const char* role = std::getenv(kRoleVariable);
    if (!role) return;  // not started as a child
    std::istringstream words(role);
    std::string what, path;
    words >> what >> path;
    if (what == "hold") return hold_lock_until_released(path);
    Status s;
    if (what == "large") {
        const Document doc = noisy_document(6);
        std::printf("saving\n");
        std::fflush(stdout);
        const auto start = steady_clock::now();
        s = save_native_document(doc, path);
        std::printf("saved in %lld us\n",
                    static_cast<long long>(duration_cast<microseconds>(steady_clock::now() - start).count()));
    } else s = export_document_default(filled_document(512, 512, what == "red" ? 1.f : 0.f, 0.f,
                                                     what == "red" ? 0.f : 1.f),
                                     path);
    std::printf("%s\n", s.ok() ? "written" : s.error().user_message().c_str());
    EXPECT_TRUE(s.ok());
}

std::vector<std::string> child_environment(const std::string& role) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with(kRoleVariable)) env.emplace_back(*e);
    env.push_back(std::string(kRoleVariable) + "=" + role);
    return env;
}

test::ToolRun run_child(const std::string& role) {
    test::ToolOptions options;
    options.environment = child_environment(role);
    return test::run_tool({"/proc/self/exe", "--gtest_filter=AtomicFileChild.DoesWhatItsParentAsks"}, options);
}

// Starts a child without waiting for it; its standard output comes through `out_fd`.
pid_t start_child(const std::string& role, int& out_fd) {
    std::vector<std::string> env = child_environment(role);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AtomicFileChild.DoesWhatItsParentAsks";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    int pipe_fds[2];
    EXPECT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    out_fd = pipe_fds[0];
    EXPECT_EQ(rc, 0);
    return rc == 0 ? pid : -1;
}

// Reads the child's output until `word` has come (or the output ended).
bool wait_for_output(int fd, const std::string& word) {
    std::string seen;
    char buf[256];
    while (seen.find(word) == std::string::npos) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, size_t(n));
    }
    return true;
}

bool uniform_colour(const fs::path& png, uint8_t r, uint8_t g, uint8_t b) {
    auto img = decode_image_file(png);
    if (!img.ok() || img->width != 512 || img->height != 512 || img->layout != PixelLayout::Rgb8) return false;
    for (size_t i = 0; i < img->u8.size(); i += 3)
        if (img->u8[i] != r || img->u8[i + 1] != g || img->u8[i + 2] != b) return false;
    return true;
}

TEST(AtomicFileProcesses, TwoExportsOfOneTargetStartedTogetherLeaveOneWholeDocument) {
    test::TempDir dir;
    const fs::path target = dir.file("shared.png");
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(export_document_default(filled_document(512, 512, 0.f, 1.f, 0.f), target).ok());
        test::ToolRun red, blue;
        std::thread a([&] { red = run_child("red " + target.string()); });
        std::thread b([&] { blue = run_child("blue " + target.string()); });
        a.join();
        b.join();
        // Both say they wrote, and they did: one of the two whole documents is there.
        EXPECT_EQ(red.exit_code, 0) << round << red.out << red.err;
        EXPECT_EQ(blue.exit_code, 0) << round << blue.out << blue.err;
        EXPECT_NE(red.out.find("written\n"), std::string::npos) << round << red.out;
        EXPECT_NE(blue.out.find("written\n"), std::string::npos) << round << blue.out;
        EXPECT_TRUE(uniform_colour(target, 255, 0, 0) || uniform_colour(target, 0, 0, 255)) << round;
        EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty()) << round;
    }
}

TEST(AtomicFileProcesses, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    test::TempDir dir;
    // The new package as an undisturbed child writes it, and how long its save takes.
    const fs::path reference = dir.file("reference.orvane");
    const test::ToolRun undisturbed = run_child("large " + reference.string());
    ASSERT_EQ(undisturbed.exit_code, 0);
    long long save_us = 0;
    ASSERT_EQ(std::sscanf(undisturbed.out.c_str() + undisturbed.out.find("saved in "), "saved in %lld us", &save_us), 1);
    const std::vector<uint8_t> fresh = test::read_bytes(reference);
    ASSERT_GT(fresh.size(), size_t(10) << 20);

    const fs::path target = dir.file("doc.orvane");
    std::vector<uint8_t> old;
    ASSERT_TRUE(write_native_bytes(filled_document(300, 200, 0.5f, 0.5f, 0.5f), old).ok());
    std::mt19937 random(20240611);
    // Moments from the start of the save to its usual end. A loaded machine may stretch or
    // shrink a save, so only some of the kills are sure to land inside one; a save that
    // ended before its kill halves the range (the undisturbed one may have been slow).
    int64_t latest = save_us;
    int killed_while_running = 0;
    for (int round = 0; round < 20; ++round) {
        std::uniform_int_distribution<int64_t> moment(0, latest);
        test::write_bytes(target, old);
        int out = -1;
        const pid_t child = start_child("large " + target.string(), out);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(wait_for_output(out, "saving\n"));
        std::this_thread::sleep_for(microseconds(moment(random)));
        ::kill(child, SIGKILL);
        ::close(out);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killed_while_running;
        else latest = std::max<int64_t>(latest / 2, 1);
        const std::vector<uint8_t> now = test::read_bytes(target);
        EXPECT_TRUE(now == old || now == fresh) << round << ": " << now.size() << " bytes";
    }
    EXPECT_GE(killed_while_running, 5);
    // What the killed writers left is hidden, a later save is not disturbed by it, and
    // that save removes it, however young it is.
    ASSERT_TRUE(save_native_document(filled_document(300, 200, 0.25f, 0.5f, 0.5f), target).ok());
    EXPECT_TRUE(read_native_bytes(test::read_bytes(target)).ok());
    EXPECT_EQ(test::hidden_temporary_files(dir.path()), std::vector<std::string>{});
}

struct SaveKind {
    const char* what;
    const char* file_name;
    Status (*save)(const Document&, const fs::path&);
};

// At the next save of a document, the temporary files that saves of it killed a moment
// ago left beside it go, through every kind of save. What stays: a temporary file a
// running save holds (in another process, or through another descriptor of this one),
// the temporaries of another document, names that only look alike, a folder at a
// temporary name, and the file a link at a temporary name points to (the link goes).
TEST(AtomicFileProcesses, TheNextSaveRemovesOnlyItsOwnUnheldTemporaries) {
    const std::vector<SaveKind> kinds = {
        {"package", "doc.orvane", save_native_document},
        {"PNG export", "doc.png", export_document_default},
        {"PSD", "doc.psd", save_psd_document},
        {"Photoshop big document", "doc.psb", save_psd_document},
    };
    for (const SaveKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        test::TempDir dir;
        const fs::path target = dir.file(kind.file_name);
        const Document doc = filled_document(64, 48, 0.2f, 0.4f, 0.6f);
        ASSERT_TRUE(kind.save(doc, target).ok());
        const auto temp = [&](const std::string& name) { return dir.file(name); };
        const std::string own = kind.file_name;
        // Left by killed saves of this document, just now.
        const fs::path dead = temp(atomic_temp_name(own, "dead0000"));
        const fs::path dead_empty = temp(atomic_temp_name(own, "dead1111"));
        test::write_text(dead, std::string(4096, 'x'));
        test::write_text(dead_empty, "");
        // Held by running saves.
        const fs::path held_elsewhere = temp(atomic_temp_name(own, "held0000"));
        const fs::path held_here = temp(atomic_temp_name(own, "held1111"));
        test::write_text(held_elsewhere, "half");
        test::write_text(held_here, "half");
        int out = -1;
        const pid_t holder = start_child("hold " + held_elsewhere.string(), out);
        ASSERT_GT(holder, 0);
        ASSERT_TRUE(wait_for_output(out, "held\n"));
        const int here = ::open(held_here.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(here, 0);
        ASSERT_EQ(::flock(here, LOCK_EX), 0);
        // Not this document's.
        const std::vector<fs::path> unrelated = {
            temp(atomic_temp_name("other" + own, "dead2222")),
            temp(atomic_temp_name(own + "x", "dead2222")),
            temp("." + own + ".DEAD2222.tmp"),
            temp("." + own + ".dead222.tmp"),
            temp("." + own + ".dead2222.tmp.part"),
            temp(own + ".dead2222.tmp"),
            temp("." + own + ".dead-222.tmp"),
        };
        for (const fs::path& p : unrelated) test::write_text(p, "someone else's");
        const fs::path folder = temp(atomic_temp_name(own, "fold0000"));
        fs::create_directory(folder);
        const fs::path victim = temp("victim");
        test::write_text(victim, "keep");
        const fs::path link = temp(atomic_temp_name(own, "link0000"));
        fs::create_symlink(victim, link);

        ASSERT_TRUE(kind.save(filled_document(64, 48, 0.6f, 0.4f, 0.2f), target).ok());
        EXPECT_FALSE(fs::exists(dead));
        EXPECT_FALSE(fs::exists(dead_empty));
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(test::read_text(victim), "keep");
        EXPECT_EQ(test::read_text(held_elsewhere), "half");
        EXPECT_EQ(test::read_text(held_here), "half");
        for (const fs::path& p : unrelated) EXPECT_EQ(test::read_text(p), "someone else's") << p.filename();
        EXPECT_TRUE(fs::is_directory(folder));

        // Once its save has gone, the next save removes what it held.
        test::write_text(held_elsewhere.string() + ".release", "");
        int status = 0;
        ASSERT_EQ(::waitpid(holder, &status, 0), holder);
        ::close(out);
        ::close(here);
        ASSERT_TRUE(kind.save(doc, target).ok());
        EXPECT_FALSE(fs::exists(held_elsewhere));
        EXPECT_FALSE(fs::exists(held_here));
    }
}

}  // namespace
}  // namespace orvane
