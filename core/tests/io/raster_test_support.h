#pragma once
// Shared by the raster file tests: a temporary folder, independent programs run with an
// argument vector, whole-file reads and writes, and small documents built from pixels.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/pixel.h"
#include "model/tile_map.h"

extern char** environ;

namespace orvane::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "orvane-raster-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path file(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct ToolRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string slurp_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs the program (looked up on PATH unless it has a slash) with these arguments.
inline ToolRun run_tool(const std::vector<std::string>& argv, const TempDir& dir) {
    ToolRun r;
    const fs::path out = dir.file(".tool-out"), err = dir.file(".tool-err");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = slurp_text(out);
    r.err = slurp_text(err);
    return r;
}

inline bool on_path(const std::string& tool) {
    if (tool.find('/') != std::string::npos) return access(tool.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

// ImageMagick itself, never a wrapper earlier on PATH.
inline const std::string kConvert = "/usr/bin/convert";
inline const std::string kIdentify = "/usr/bin/identify";

inline ::testing::AssertionResult tool_present(const std::string& tool, const char* package) {
    if (on_path(tool)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << tool << " is not installed (Debian package " << package
                                         << "); these tests use it as an independent peer";
}

inline std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

inline void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A document of one raster layer "Background" whose pixel (x, y) is `pixel(x, y)`.
inline Document make_document(uint32_t w, uint32_t h, const std::function<Rgba(uint32_t, uint32_t)>& pixel) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Background");
    std::vector<Rgba> px(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) px[size_t(y) * w + x] = pixel(x, y);
    *layer.tiles() = TileMap::from_pixel_rows(Rect{0, 0, int32_t(w), int32_t(h)}, px);
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    return doc;
}

inline uint32_t be32_at(const std::vector<uint8_t>& b, size_t p) {
    return uint32_t(b[p]) << 24 | uint32_t(b[p + 1]) << 16 | uint32_t(b[p + 2]) << 8 | b[p + 3];
}

}  // namespace orvane::test
