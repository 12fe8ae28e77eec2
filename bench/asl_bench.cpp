// Reading and writing a layer style file of 400 styles with every effect and a pattern
// each (about 20 MB), in MB/s of file bytes; and parsing only the styles' descriptors,
// beside psd-tools (python3-psd-tools) parsing the same descriptors of the same file,
// with the time ratio printed at the end. Without /usr/bin/python3 and psd-tools the
// peer row is skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "io/asl/asl_file.h"
#include "io/descriptor/descriptor_reader.h"
#include "model/pattern_registration.h"
#include "times_reporter.h"

namespace orvane {
namespace {

// The reader checks for exactly this many styles and the last line of output prints it, so the
// count is changed here alone.
constexpr int kStyles = 400;
// One pattern holds 112 * 112 * 4 = 50,176 samples, so the 400 patterns hold about 20 million,
// which is where nearly all of the file's size comes from.
constexpr uint32_t kPatternSide = 112;

// The pattern is passed by name only, to both the bevel texture and the pattern overlay. Its
// pixels have to be registered under the same name before the style is written.
LayerStyle every_effect(const std::string& pattern) {
    LayerStyle s;
    s.drop_shadow = Shadow{};
    s.inner_shadow = Shadow{};
    s.outer_glow = Glow{};
    s.inner_glow = Glow{};
    s.bevel = Bevel{};
    s.bevel->texture = BevelTexture{pattern, 1.f, 1.f, false};
    s.bevel->shape = BevelShape{};
    s.color_overlay = Overlay{};
    GradientOverlay g;
    g.stops = {ColorStop{0.f, 0.5f, Rgb{1, 0, 0}}, ColorStop{1.f, 0.5f, Rgb{0, 0, 1}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.5f}};
    s.gradient_overlay = g;
    s.stroke = Stroke{};
    s.satin = Satin{};
    s.pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, pattern, 1.f};
    // This shadow comes on top of the one in s.drop_shadow, so the list of copies is not empty
    // either.
    s.copies.drop_shadow = {Shadow{}};
    return s;
}

// The file, written once: its styles' patterns go into the library first.
const std::vector<uint8_t>& asl_bytes() {
    // The static is filled on the first call, and later calls return the same vector. The
    // benchmarks call this outside their timed loops, so building the file is not counted.
    static const std::vector<uint8_t> bytes = [] {
        std::vector<Pattern> patterns;
        std::vector<NamedStyle> styles;
        for (int i = 0; i < kStyles; ++i) {
            Pattern p{"Pattern " + std::to_string(i), kPatternSide, kPatternSide, {}};
            p.pixels.resize(size_t(kPatternSide) * kPatternSide * 4);
            // Samples are steps of 1/255 from 0 to 1: for k = 40 and i = 3, 283 % 256 = 27 gives
            // 27/255. Adding i shifts the sequence, so neighbouring patterns differ; patterns 0
            // and 256 have equal pixels and differ by name.
            for (size_t k = 0; k < p.pixels.size(); ++k) p.pixels[k] = float((k * 7 + size_t(i)) % 256) / 255.f;
            // The name is read here, before p is moved away on the next line.
            styles.push_back(NamedStyle{"Style " + std::to_string(i), every_effect(p.name)});
            patterns.push_back(std::move(p));
        }
        register_global_patterns(patterns);
        std::vector<std::optional<ParamMap>> blending(kStyles, ParamMap{{"opacity", 50.f}});
        auto written = write_asl_file(styles, blending);
        // A failed write leaves an empty vector, which is then kept for the whole run.
        return written.ok() ? std::move(*written) : std::vector<uint8_t>{};
    }();
    return bytes;
}

// The style blocks of the file (after the patterns section).
std::vector<std::span<const uint8_t>> style_blocks(const std::vector<uint8_t>& file) {
    // The spans own nothing and point into the file's bytes, so the vector passed in must outlive
    // the result. The static one from asl_bytes() does.
    std::vector<std::span<const uint8_t>> blocks;
    ByteReader in(file);
    in.seek(8);
    // The length is read first, which moves the reader 4 bytes on, and the skip counts from there:
    // a length of 100 read at offset 8 leads to offset 112.
    in.skip(in.u32_be());
    const uint32_t count = in.u32_be();
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        const uint32_t n = in.u32_be();
        blocks.push_back(in.bytes(n));
        // The stored length leaves out the padding to a multiple of 4. A block of 10 bytes is
        // followed by 2; for 12 the outer % 4 turns 4 into 0.
        in.skip((4 - n % 4) % 4);
    }
    return blocks;
}

void BM_WriteAsl(benchmark::State& state) {
    // Besides giving the size, this call registers the patterns that the styles below name, so it
    // has to come before the timed writes.
    const size_t size = asl_bytes().size();
    std::vector<NamedStyle> styles;
    for (int i = 0; i < kStyles; ++i)
        styles.push_back(NamedStyle{"Style " + std::to_string(i), every_effect("Pattern " + std::to_string(i))});
    std::vector<std::optional<ParamMap>> blending(kStyles, ParamMap{{"opacity", 50.f}});
    for (auto _ : state) {
        auto out = write_asl_file(styles, blending);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["file_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteAsl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAsl(benchmark::State& state) {
    const std::vector<uint8_t>& file = asl_bytes();
    for (auto _ : state) {
        auto contents = read_asl_file(file);
        if (!contents.ok() || contents->styles.size() != size_t(kStyles)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(contents);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ReadAsl)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each block has two 4-byte fields that the parsers step over, one before each descriptor, so a
// block of 1000 bytes counts as 992. Both parsing benchmarks use this sum, which keeps their rates
// comparable.
int64_t descriptor_bytes(const std::vector<std::span<const uint8_t>>& blocks) {
    int64_t n = 0;
    for (auto b : blocks) n += int64_t(b.size()) - 8;
    return n;
}

void BM_ParseStyleDescriptors(benchmark::State& state) {
    const auto blocks = style_blocks(asl_bytes());
    for (auto _ : state) {
        for (auto block : blocks) {
            ByteReader in(block);
            in.skip(4);
            // The first descriptor must be parsed even though only its success is used: the second
            // one starts where it ends, and no offset to it is read.
            auto identity = read_descriptor(in);
            in.skip(4);
            auto style = read_descriptor(in);
            if (!identity.ok() || !style.ok()) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(style);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * descriptor_bytes(blocks));
}
// UseRealTime adds "/real_time" to the reported name, and main looks the result up under that full
// name.
BENCHMARK(BM_ParseStyleDescriptors)->Unit(benchmark::kMillisecond)->UseRealTime();

// psd-tools reads the same descriptors in its own process and reports its own time per
// pass, so that starting python is not counted.
constexpr const char* kPsdToolsScript = R"PY(import io, struct, sys, time
from psd_tools.psd.descriptor import Descriptor
data = open(sys.argv[1], 'rb').read()
passes = int(sys.argv[2])
pos = 8
pos += 4 + struct.unpack('>I', data[pos:pos + 4])[0]
count = struct.unpack('>I', data[pos:pos + 4])[0]; pos += 4
blocks = []
for _ in range(count):
    n = struct.unpack('>I', data[pos:pos + 4])[0]; pos += 4
    blocks.append(data[pos:pos + n]); pos += n + (4 - n % 4) % 4
start = time.perf_counter()
for _ in range(passes):
    for b in blocks:
        f = io.BytesIO(b); f.seek(4); Descriptor.read(f); f.seek(f.tell() + 4); Descriptor.read(f)
print((time.perf_counter() - start) / passes)
)PY";

void BM_PsdToolsParseStyleDescriptors(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "orvane_asl_bench.asl";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // python opens it. The script below is written the same way.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(asl_bytes().data()), std::streamsize(asl_bytes().size()));
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "orvane_asl_bench.py";
    std::ofstream(script) << kPsdToolsScript;
    for (auto _ : state) {
        const std::string command = "/usr/bin/python3 " + script.string() + " " + path.string() + " 1 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1;
        if (pipe) {
            // The script prints one number, its seconds per pass. If python or the import fails,
            // nothing arrives to be scanned and the value stays negative, which marks the failure.
            if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
            pclose(pipe);
        }
        if (seconds <= 0) {
            state.SkipWithError("python3-psd-tools is not installed");
            // SkipWithError does not leave a range-for loop by itself; the break saves starting
            // python again for the remaining iterations.
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * descriptor_bytes(style_blocks(asl_bytes())));
}
BENCHMARK(BM_PsdToolsParseStyleDescriptors)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::bench::run_benchmarks_then(argc, argv, [](const orvane::bench::TimesReporter& times) {
        // The names must match the reported ones exactly, with the iteration count and the kind of
        // time, so a change to a registration above needs the same change here. The peer's time is
        // on top: a result above 1 means that our parser is faster.
        if (auto r = times.ratio("BM_PsdToolsParseStyleDescriptors/iterations:3/manual_time",
                                 "BM_ParseStyleDescriptors/real_time"))
            std::printf("\npsd-tools time / own time, parsing the %d styles' descriptors: %.1f\n", orvane::kStyles, *r);
    });
}
