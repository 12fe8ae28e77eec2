// The updater's checks on the largest package it accepts: the SHA-256 of a 256 MiB body
// (the download limit) beside `sha256sum` on the same bytes in a file; unpacking a package
// of 512 MiB of files (the unpacking limit) beside `unzip -q`; and verifying the unpacked
// files beside `sha256sum -c`. The unpacking also checks once that one byte more is refused. Each iteration times ours and the peer; the counters give
// both and their ratio. The machine may be shared: run with --benchmark_repetitions=3 and
// read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "peer_run.h"
#include "update/sha256.h"
#include "update/update_package.h"
#include "update/verify_unpacked.h"
#include "update/zip_unpack.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kBodyBytes = size_t(256) << 20;
constexpr int kPackageFiles = 64;
constexpr size_t kPackageFileBytes = size_t(8) << 20;  // 64 × 8 MiB: exactly the 512 MiB limit

// Bytes from a fixed generator, drawn from 16 values so that they compress about as well as
// program files do.
std::vector<uint8_t> filler(size_t size, uint64_t seed) {
    std::vector<uint8_t> out(size);
    uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
    for (uint8_t& b : out) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        b = uint8_t("\0\0\0\0\x01\x02\x48\x89\xe5\xc3\x0f\x1f\xff\x90\x41\x8b"[s & 15]);
    }
    return out;
}

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void report(benchmark::State& state, const char* peer, double ours, double theirs) {
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer) + "_ms"] = 1e3 * theirs / n;
    state.counters[std::string("ratio_ours_to_") + peer] = ours / theirs;
}

// What the run leaves in the temporary folder is 1.5 GB: removed when the program ends.
struct RemovedAtExit {
    // A copy: the benchmark helpers' own folder name may be gone when this runs.
    const fs::path dir = bench::temp_folder();
    ~RemovedAtExit() {
        std::error_code ec;
        for (const char* name : {"package-src", "unpacked-ours", "unpacked-unzip", "package.zip", "package.sha256",
                                 "body.bin", "extra.bin"})
            fs::remove_all(dir / name, ec);
    }
} removed_at_exit;

struct Package {
    fs::path zip;
    fs::path sums;  // "digest  path" lines for sha256sum -c
    Asset asset;
    bool ok = false;
};

// The package's files, zipped once per run with the `zip` program.
const Package& package() {
    static const Package made = [] {
        Package p;
        const fs::path src = bench::temp_folder() / "package-src";
        fs::create_directories(src / "lib");
        std::ofstream sums(bench::temp_folder() / "package.sha256");
        for (int i = 0; i < kPackageFiles; ++i) {
            const std::string name = i == 0 ? "orvane" : "lib/part" + std::to_string(i) + ".so";
            const std::vector<uint8_t> bytes = filler(kPackageFileBytes, uint64_t(i));
            write_file(src / name, bytes);
            const std::string digest = sha256_hex(bytes);
            p.asset.files.emplace_back(name, digest);
            sums << digest << "  " << (src / name).string() << "\n";
        }
        p.zip = bench::temp_folder() / "package.zip";
        p.sums = bench::temp_folder() / "package.sha256";
        std::error_code ec;
        fs::remove(p.zip, ec);
        const fs::path cwd = fs::current_path();
        fs::current_path(src);
        p.ok = bench::time_program({"zip", "-q", "-r", p.zip.string(), "."}) >= 0;
        fs::current_path(cwd);
        return p;
    }();
    return made;
}

void BM_Sha256OfTheLargestBody(benchmark::State& state) {
    const std::vector<uint8_t> body = filler(kBodyBytes, 7);
    const fs::path file = bench::temp_folder() / "body.bin";
    write_file(file, body);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(sha256_hex(body));
        ours += seconds_since(start);
        const double peer = bench::time_program({"sha256sum", file.string()});
        if (peer < 0) return state.SkipWithError("sha256sum failed");
        theirs += peer;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
    report(state, "sha256sum", ours, theirs);
}
BENCHMARK(BM_Sha256OfTheLargestBody)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same package with one more byte of files is refused at the real limit, and leaves no
// folder behind (the tests check this with a small limit).
bool one_byte_over_is_refused(const Package& p) {
    const fs::path over = bench::temp_folder() / "package-over.zip";
    const fs::path extra = bench::temp_folder() / "extra.bin";
    write_file(extra, {uint8_t('x')});
    std::error_code ec;
    fs::copy_file(p.zip, over, fs::copy_options::overwrite_existing, ec);
    if (ec || bench::time_program({"zip", "-q", "-j", over.string(), extra.string()}) < 0) return false;
    const std::vector<uint8_t> bytes = read_file(over);
    fs::remove(over, ec);
    Asset asset = p.asset;
    asset.size = bytes.size();
    asset.sha256 = sha256_hex(bytes);
    const fs::path folder = bench::temp_folder() / "Orvane-update-over";
    const auto r = unpack_update_package(bytes, asset, folder);
    return !r.ok() && r.error().text() == "zip: unpacks too large" && !fs::exists(fs::symlink_status(folder));
}

void BM_UnpackTheLargestPackage(benchmark::State& state) {
    const Package& p = package();
    if (!p.ok) return state.SkipWithError("zip failed");
    const std::vector<uint8_t> bytes = read_file(p.zip);
    const fs::path ours_dir = bench::temp_folder() / "unpacked-ours";
    const fs::path peer_dir = bench::temp_folder() / "unpacked-unzip";
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(ours_dir, ec);
        fs::remove_all(peer_dir, ec);
        fs::create_directories(ours_dir);
        const auto start = Clock::now();
        const auto names = unpack_zip_into(bytes, ours_dir);
        ours += seconds_since(start);
        if (!names) return state.SkipWithError(names.error().text().c_str());
        const double peer = bench::time_program({"unzip", "-q", p.zip.string(), "-d", peer_dir.string()});
        if (peer < 0) return state.SkipWithError("unzip failed");
        theirs += peer;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPackageFiles) * int64_t(kPackageFileBytes));
    report(state, "unzip", ours, theirs);
    state.counters["one_byte_over_refused"] = one_byte_over_is_refused(p) ? 1 : 0;
}
BENCHMARK(BM_UnpackTheLargestPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_VerifyTheLargestPackage(benchmark::State& state) {
    const Package& p = package();
    if (!p.ok) return state.SkipWithError("zip failed");
    const fs::path src = bench::temp_folder() / "package-src";
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto names = verify_unpacked_update(src, p.asset);
        ours += seconds_since(start);
        if (!names) return state.SkipWithError(names.error().fmt().c_str());
        const double peer = bench::time_program({"sha256sum", "-c", "--quiet", p.sums.string()});
        if (peer < 0) return state.SkipWithError("sha256sum -c failed");
        theirs += peer;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPackageFiles) * int64_t(kPackageFileBytes));
    report(state, "sha256sum_c", ours, theirs);
}
BENCHMARK(BM_VerifyTheLargestPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orvane
