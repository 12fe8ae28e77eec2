/*
 * Turns .cube text into a table of colours and reads colours back by blending neighbouring grid
 * points. The parser goes line by line, letting keyword lines set the size and domain and
 * collecting number triples as entries. It compares the entry count with the size only at the end,
 * so the size line may stand anywhere. Sampling relies on what a successful parse guarantees: at
 * least two points per axis and exactly size³ entries.
 */
#include "image/color_lookup/cube_lut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/utf8.h"

namespace orvane {
namespace {

constexpr size_t kMaxCubeEntries = kMaxCubeSize * kMaxCubeSize * kMaxCubeSize;

CoreError invalid_cube() { return CoreError::message("not a valid 3D .cube file"); }

// The white-space separated words of a trimmed text, in order.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    bool in_word = false;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(text.substr(at), c);
        if (is_white_space(c)) {
            if (in_word) words.push_back(text.substr(start, at - start));
            in_word = false;
        } else if (!in_word) {
            start = at;
            in_word = true;
        }
        at += used;
    }
    // A word that runs to the end of the text has no white space after it to close it.
    if (in_word) words.push_back(text.substr(start));
    return words;
}

// The numbers among the words; the others are dropped.
std::vector<float> numbers_of(std::string_view text) {
    std::vector<float> numbers;
    for (std::string_view word : words_of(text)) {
        float v = 0.f;
        if (read_cube_number(word, v)) numbers.push_back(v);
    }
    return numbers;
}

// The first word and the rest after the white-space character that ends it.
struct KeywordLine {
    std::string_view keyword;
    std::string_view rest;
};

KeywordLine split_keyword(std::string_view line) {
    for (size_t at = 0; at < line.size();) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(line.substr(at), c);
        if (is_white_space(c)) return {line.substr(0, at), line.substr(at + used)};
        at += used;
    }
    return {line, {}};
}

// An unsigned decimal with an optional "+"; 0 for anything else and on overflow.
uint64_t read_cube_size(std::string_view rest) {
    rest = trim_white_space(rest);
    if (rest.starts_with('+')) rest.remove_prefix(1);
    // Only one plus sign is accepted, so "++8" gives 0. A size of 0 lies below kMinCubeSize, so
    // parse_cube_lut refuses the table at its final check unless a later size line replaces it.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-') return 0;
    uint64_t v = 0;
    const auto [end, err] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (err != std::errc() || end != rest.data() + rest.size()) return 0;
    return v;
}

std::optional<std::array<float, 3>> three_numbers(std::string_view text) {
    const std::vector<float> n = numbers_of(text);
    // Words that are not numbers are already gone, so "0.1 x 0.2 0.3" still counts as three, while
    // a fourth number disqualifies the line.
    if (n.size() != 3) return std::nullopt;
    return std::array<float, 3>{n[0], n[1], n[2]};
}

// Per axis: the lower grid index and the fraction towards the next one.
struct AxisCell {
    size_t index;
    float f;
};

AxisCell axis_cell(float c, float lo, float hi, size_t size) {
    // The lower limit on the divisor keeps a domain with equal ends from dividing by zero and one
    // with reversed ends from giving a negative divisor.
    float t = (c - lo) / std::max(hi - lo, 0.000001f);
    t = t > 0.f ? std::min(t, 1.f) : 0.f;  // NaN too
    const float x = t * float(size - 1);
    const float fl = std::floor(x);
    size_t i = fl > 0.f ? size_t(fl) : 0;
    // The top grid point is reached from the cell below it, so index + 1 stays in range: with size
    // 33 and t = 1, x is 32, the index is held to 31 and the fraction becomes 1.
    i = std::min(i, size - 2);
    return {i, x - float(i)};
}

}  // namespace

bool read_cube_number(std::string_view word, float& out) {
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        // std::from_chars takes no leading plus, so it is removed first; a second sign is refused
        // here because "+-1" would otherwise read as -1.
        if (word.empty() || word.front() == '+' || word.front() == '-') return false;
    }
    float v = 0.f;
    const auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The word must be used up whole, and "inf" and "nan", which std::from_chars accepts, are
    // turned away. `out` stays untouched on failure.
    if (err != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

Result<CubeLut> parse_cube_lut(std::string_view text) {
    CubeLut lut;
    uint64_t size = 0;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // The last line may lack a line feed: find then gives npos, the line takes the whole
        // remainder and the emptied text ends the loop.
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        line = trim_white_space(line);
        if (line.empty() || line.front() == '#') continue;

        const KeywordLine k = split_keyword(line);
        if (k.keyword == "TITLE" || k.keyword == "LUT_3D_INPUT_RANGE") continue;
        if (k.keyword == "LUT_1D_SIZE") return CoreError::message("1D LUTs are not supported");
        if (k.keyword == "LUT_3D_SIZE") {
            size = read_cube_size(k.rest);
            continue;
        }
        if (k.keyword == "DOMAIN_MIN" || k.keyword == "DOMAIN_MAX") {
            // A domain line without exactly three numbers is passed over, and the limits set so
            // far stay.
            if (const auto v = three_numbers(k.rest)) (k.keyword == "DOMAIN_MIN" ? lut.domain_min : lut.domain_max) = *v;
            continue;
        }
        if (const auto v = three_numbers(line)) {
            // Nothing is reserved from the stated size; a text with more entries than any
            // table may have is refused as soon as it shows.
            if (lut.entries.size() == kMaxCubeEntries) return invalid_cube();
            lut.entries.push_back(Rgb{(*v)[0], (*v)[1], (*v)[2]});
        }
    }
    // The range is tested before the multiplication, so the product is at most 256³ = 16777216 and
    // cannot overflow.
    if (size < kMinCubeSize || size > kMaxCubeSize || lut.entries.size() != size * size * size) return invalid_cube();
    lut.size = size_t(size);
    return lut;
}

Rgb sample_lut_trilinear(const CubeLut& lut, const Rgb& c) {
    const size_t n = lut.size;
    const AxisCell r = axis_cell(c.r, lut.domain_min[0], lut.domain_max[0], n);
    const AxisCell g = axis_cell(c.g, lut.domain_min[1], lut.domain_max[1], n);
    const AxisCell b = axis_cell(c.b, lut.domain_min[2], lut.domain_max[2], n);
    // Weights of the lower and upper neighbour on each axis. Each pair adds up to 1, so the eight
    // products below do too, apart from rounding, and a table of one colour gives that colour
    // back.
    const float wr[2] = {1.f - r.f, r.f};
    const float wg[2] = {1.f - g.f, g.f};
    const float wb[2] = {1.f - b.f, b.f};
    Rgb out{0.f, 0.f, 0.f};
    for (size_t db = 0; db < 2; ++db)
        for (size_t dg = 0; dg < 2; ++dg)
            for (size_t dr = 0; dr < 2; ++dr) {
                const float w = wr[dr] * wg[dg] * wb[db];
                // With n = 4, the entry at red 1, green 2, blue 3 is 1 + 4 · (2 + 4 · 3) = 57.
                const Rgb& e = lut.entries[(r.index + dr) + n * ((g.index + dg) + n * (b.index + db))];
                out.r += w * e.r;
                out.g += w * e.g;
                out.b += w * e.b;
            }
    return out;
}

}  // namespace orvane
