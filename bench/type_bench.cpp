// Type: layout with shaping of a 10,000-character paragraph (DejaVu Sans 12 pt, box 600,
// liga, dlig, kerning) beside `hb-shape` on the same text in lines of about 100 characters, whose start-up (the run of a
// one-character text) is subtracted; and the paragraph's render beside `hb-view` drawing
// it to a PNG (start-up subtracted likewise); and Match Font's ink isolation of a 1024²
// picture beside ImageMagick's `convert -threshold 50% -connected-components 8`; and Match
// Font's ranking over the DejaVu folder beside its renders alone (the same word rendered in
// every family, without the fitting and comparing). Both outside peers shape with HarfBuzz and GPOS,
// which we do not read: the ratio is of like work, not identical work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "peer_run.h"
#include "typeset/font_registry.h"
#include "typeset/match_font_candidates.h"
#include "typeset/match_font_ink.h"
#include "typeset/text_layout.h"
#include "typeset/type_render.h"

namespace orvane {
namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FontRegistry& dejavu() {
    static FontRegistry r = scan_font_folders({"/usr/share/fonts/truetype/dejavu"});
    return r;
}

// Words rich in ligature pairs, 10,000 characters in all.
std::string paragraph() {
    static const char* const words[] = {"office", "fluffy", "waffle", "fifty", "affluent", "typeface", "AVAWAY",
                                        "kerning", "shaping", "the", "of", "fjord"};
    std::string s;
    for (size_t i = 0; s.size() < 10000; ++i) {
        s += words[(i * 7) % std::size(words)];
        s += ' ';
    }
    s.resize(10000);
    return s;
}

TextMeta meta() {
    TextMeta m;
    m.text = paragraph();
    m.font = "DejaVu Sans";
    m.size = 12.f;
    m.box_width = 600.f;
    m.x = 10.f;
    m.y = 20.f;
    m.ot = {"dlig"};
    return m;
}

std::filesystem::path text_file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = bench::temp_folder() / name;
    std::ofstream(p) << text;
    return p;
}

// The paragraph in lines of about 100 characters, as the peers read it (one run a line;
// hb-view draws the lines one under the other, as the box does).
std::string paragraph_lines() {
    std::string s = paragraph();
    for (size_t at = 100; at < s.size(); at += 100) {
        const size_t space = s.find(' ', at);
        if (space == std::string::npos) break;
        s[space] = '\n';
        at = space;
    }
    return s;
}

// The peer's time over the paragraph less its time over one character.
double peer_seconds(const std::string& program, std::vector<std::string> extra) {
    const std::filesystem::path full = text_file("paragraph.txt", paragraph_lines());
    const std::filesystem::path one = text_file("one.txt", "a");
    const auto run = [&](const std::filesystem::path& text) {
        std::vector<std::string> args{program, "--font-size=16", "--features=liga,dlig,kern", "--text-file=" + text.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(kFont);
        return bench::time_program(args);
    };
    double best_full = 1e9, best_one = 1e9;
    for (int i = 0; i < 5; ++i) {
        best_full = std::min(best_full, run(full));
        best_one = std::min(best_one, run(one));
    }
    return best_full - best_one;
}

void report(benchmark::State& state, double ours, const char* peer_name, double peer) {
    const double n = double(state.iterations());
    state.counters["ours_ms"] = 1e3 * ours / n;
    state.counters[std::string(peer_name) + "_ms"] = 1e3 * peer;
    state.counters[std::string("ratio_ours_to_") + peer_name] = ours / n / peer;
}

void BM_LayoutAndShapeParagraph(benchmark::State& state) {
    const TextMeta m = meta();
    if (!layout_text_lines(dejavu(), m, true)) return state.SkipWithError("DejaVu Sans is not installed");
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(layout_text_lines(dejavu(), m, true));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double peer = peer_seconds("hb-shape", {"--output-file=/dev/null"});
    if (peer <= 0.0) return state.SkipWithError("hb-shape did not run (libharfbuzz-bin)");
    report(state, ours, "hb_shape", peer);
}
BENCHMARK(BM_LayoutAndShapeParagraph)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RenderParagraph(benchmark::State& state) {
    const TextMeta m = meta();
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Result<TypeBitmap> b = render_text_meta(dejavu(), m);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!b) return state.SkipWithError(b.error().text().c_str());
        benchmark::DoNotOptimize(b);
    }
    const std::filesystem::path png = bench::temp_folder() / "view.png";
    const double peer = peer_seconds("hb-view", {"--output-file=" + png.string(), "--output-format=png"});
    if (peer <= 0.0) return state.SkipWithError("hb-view did not run (libharfbuzz-bin)");
    report(state, ours, "hb_view", peer);
}
BENCHMARK(BM_RenderParagraph)->Unit(benchmark::kMillisecond)->Iterations(10);

// A 1024 × 1024 picture of dark strokes on a light gradient, as RGBA bytes and as a PGM
// file for the peer.
std::vector<uint8_t> lettering(const std::filesystem::path& pgm) {
    constexpr uint32_t kSide = 1024;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    std::string grey = "P5\n1024 1024\n255\n";
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const bool stroke = (y / 40) % 3 == 1 && (x / 9) % 4 != 0 && (x + y / 40 * 7) % 97 > 20;
            const uint8_t v = stroke ? 20 : uint8_t(250 - x / 16);
            uint8_t* p = &rgba[(size_t(y) * kSide + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
            grey.push_back(char(v));
        }
    std::ofstream(pgm, std::ios::binary) << grey;
    return rgba;
}

void BM_IsolateInk1024(benchmark::State& state) {
    const std::filesystem::path pgm = bench::temp_folder() / "lettering.pgm";
    const std::vector<uint8_t> rgba = lettering(pgm);
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(isolate_text_ink(rgba, 1024, 1024, std::nullopt));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double peer = 1e9;
    for (int i = 0; i < 3; ++i)
        peer = std::min(peer, bench::time_program({"convert", pgm.string(), "-threshold", "50%",
                                                   "-connected-components", "8", "null:"}));
    if (peer <= 0.0) return state.SkipWithError("convert did not run (imagemagick)");
    report(state, ours, "convert_cc", peer);
}
BENCHMARK(BM_IsolateInk1024)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Hamburg" lettered in DejaVu Serif at an ink height of 60 pixels, ranked over every
// DejaVu family; the baseline renders the word once in each family at that height.
void BM_MatchFontOverDejaVu(benchmark::State& state) {
    const std::string word = "Hamburg";
    constexpr double kInkHeight = 60.0;
    std::optional<CoverageImage> lettered = render_candidate_coverage(dejavu(), word, "DejaVu Serif", kInkHeight, true);
    if (!lettered) return state.SkipWithError("DejaVu Serif is not installed");
    const std::optional<InkBounds> bounds = trimmed_ink_bounds(*lettered);
    if (!bounds) return state.SkipWithError("the lettering has no ink");
    const InkTarget target{*lettered, *bounds};
    const std::vector<std::string> families = font_family_names(dejavu());
    double ours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rank_candidate_fonts(dejavu(), word, target, families));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double renders = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& family : families)
            benchmark::DoNotOptimize(render_candidate_coverage(dejavu(), word, family, kInkHeight, true));
        renders = std::min(renders, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["families"] = double(families.size());
    report(state, ours, "renders_alone", renders);
}
BENCHMARK(BM_MatchFontOverDejaVu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace orvane
