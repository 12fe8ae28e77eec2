/*
 * Expands a small set of anchor rows and grey curves into the full tables. The tone tables are
 * filled first across the 65 columns of an anchor row, then down between anchor rows, with a few
 * gain entries overwritten at the end. Each colour table starts from one grey curve and carries it
 * to the whole 33-step cube through the luma of each colour. Both results are built on the first
 * call of their accessor and shared by reference afterwards.
 */
#include "filters/extended/shadow_highlight_tables.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr int32_t kCols = kShadowHighlightColumns;

// Anchors every eighth column (0, 8, …, 64) of one row.
using AnchorRow = std::array<double, 9>;

// Column 64 has no segment of its own: the index is held at 7, so it gets t = 1 there and lands
// exactly on a[8]. Column 12 lies halfway between a[1] and a[2].
std::array<double, kCols> row_from_anchors(const AnchorRow& a) {
    std::array<double, kCols> row{};
    for (int32_t c = 0; c < kCols; ++c) {
        const int32_t i = std::min(c / 8, 7);
        const double t = double(c - 8 * i) / 8.0;
        row[size_t(c)] = a[size_t(i)] + (a[size_t(i) + 1] - a[size_t(i)]) * t;
    }
    return row;
}

// Rows between two anchor rows are linear in the row index.
void fill_rows(uint16_t* table, const std::vector<std::pair<int32_t, std::array<double, kCols>>>& anchors) {
    // Both ends of a span are written, so an inner anchor row is computed twice with the same
    // result. Row indexes must strictly ascend, since equal ones would divide by zero, and values
    // must stay within 0 … 65535 to fit an entry.
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        const auto& [r0, a] = anchors[k];
        const auto& [r1, b] = anchors[k + 1];
        for (int32_t r = r0; r <= r1; ++r) {
            const double t = double(r - r0) / double(r1 - r0);
            for (int32_t c = 0; c < kCols; ++c)
                table[r * kCols + c] = uint16_t(std::lround(a[size_t(c)] + (b[size_t(c)] - a[size_t(c)]) * t));
        }
    }
}

// A gain row: linear between the anchors up to column 48, then toward the constant value
// that holds from column 51 on.
std::array<double, kCols> gain_row(const AnchorRow& a) {
    std::array<double, kCols> row = row_from_anchors(a);
    const double settled = a[8];
    // Columns 49 and 50 sit one and two thirds of the way to the settled value: 16521 settling at
    // 16455 passes through 16499 and 16477. The loop overwrites all columns that a[7] influences,
    // so a[7] has no effect on a gain row.
    for (int32_t c = 49; c < kCols; ++c)
        row[size_t(c)] = c >= 51 ? settled : row[48] + (settled - row[48]) * double(c - 48) / 3.0;
    return row;
}

std::array<uint16_t, 4030> build_tone_tables() {
    std::array<uint16_t, 4030> t{};
    // Row 9 is a gain of 1 throughout; rows before it hold gains below 1 and rows after it gains
    // above 1, farthest from 1 in the low columns.
    std::vector<std::pair<int32_t, std::array<double, kCols>>> gain = {
        {0, gain_row({2823, 3205, 3666, 4205, 4836, 5579, 6516, 6476, 6476})},
        {4, gain_row({9306, 9767, 10339, 11018, 11818, 12759, 13840, 14265, 14265})},
        {9, gain_row({16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384})},
        {14, gain_row({28052, 23710, 20735, 18773, 17553, 16864, 16521, 16455, 16455})},
        {19, gain_row({38236, 30149, 24560, 20872, 18581, 17281, 16652, 16544, 16544})},
    };
    fill_rows(t.data() + kGainTableStart, gain);
    // The two low rows peak just before they settle.
    uint16_t* g = t.data() + kGainTableStart;
    // Set after fill_rows, which writes the same cells. Row 0 now runs 6516, 7169, 6822, 6476 over
    // columns 48 … 51.
    g[49] = 7169;
    g[50] = uint16_t((7169 + 6476) / 2);
    // Row 1 falls in thirds from 10444 to its settled 8423, through 9770 and 9096; the integer
    // divisions truncate.
    g[kCols + 48] = 10444;
    g[kCols + 49] = uint16_t((10444 * 2 + g[kCols + 51]) / 3);
    g[kCols + 50] = uint16_t((10444 + g[kCols + 51] * 2) / 3);

    // The last span is four rows long instead of five, so row 17 is halfway between the anchors at
    // 15 and 19.
    const auto width_table = [&](int32_t start, const std::array<AnchorRow, 5>& rows) {
        std::vector<std::pair<int32_t, std::array<double, kCols>>> anchors;
        for (int32_t k = 0; k < 4; ++k) anchors.push_back({5 * k, row_from_anchors(rows[size_t(k)])});
        // Rows 19 and 20 are equal: the last step reaches row 20's values at row 19.
        anchors.push_back({19, row_from_anchors(rows[4])});
        fill_rows(t.data() + start, anchors);
        // fill_rows stops at the last anchor, row 19; without this copy row 20 would stay zero.
        std::copy_n(t.data() + start + 19 * kCols, kCols, t.data() + start + 20 * kCols);
    };
    width_table(kShadowWidthStart, {{{65535, 11384, 629, 0, 0, 0, 0, 0, 0},
                                     {65493, 31790, 10847, 3251, 853, 251, 0, 0, 0},
                                     {65496, 47392, 30918, 18448, 9933, 4656, 1601, 237, 0},
                                     {65535, 55402, 45472, 35966, 26981, 18710, 11256, 4757, 369},
                                     {65535, 57343, 49129, 40979, 32892, 24879, 16774, 8620, 1340}}});
    width_table(kHighlightWidthStart, {{{65535, 9871, 573, 3, 2, 1, 2, 4, 26},
                                        {65037, 30150, 10276, 3107, 817, 260, 2, 4, 26},
                                        {65141, 46425, 30257, 18004, 9725, 4504, 1489, 262, 26},
                                        {65485, 54889, 45040, 35587, 26730, 18385, 10947, 4450, 362},
                                        {65535, 56914, 48758, 40654, 32641, 24553, 16403, 8190, 1046}}});
    return t;
}

using GreyAxis = std::array<uint8_t, kMidtoneGrid>;

// Each curve keeps 0 and 255 and puts level 128 at 128 or 129, so contrast turns around mid grey.
// Around it curve 3 climbs 103, 129, 155 while curve 7 only climbs 125, 128, 130.
constexpr std::array<GreyAxis, 8> kGreyAxes = {{
    {0, 8, 15, 23, 29, 36, 43, 49, 56, 63, 70, 79, 87, 97, 107, 117, 128,
     139, 150, 159, 169, 177, 186, 193, 200, 207, 213, 220, 226, 233, 240, 248, 255},
    {0, 8, 15, 22, 28, 33, 38, 42, 48, 54, 60, 68, 78, 88, 100, 114, 128,
     143, 157, 168, 178, 188, 196, 202, 208, 213, 217, 223, 228, 234, 241, 248, 255},
    {0, 8, 15, 21, 26, 31, 33, 37, 40, 44, 50, 56, 66, 78, 93, 109, 129,
     148, 165, 179, 191, 199, 207, 211, 215, 218, 221, 225, 229, 234, 241, 248, 255},
    {0, 8, 15, 21, 26, 29, 31, 33, 34, 36, 39, 45, 53, 65, 82, 103, 129,
     155, 176, 192, 203, 211, 217, 219, 220, 222, 223, 226, 229, 234, 241, 248, 255},
    {0, 8, 17, 26, 35, 44, 53, 63, 71, 80, 88, 95, 103, 110, 116, 122, 128,
     134, 140, 146, 153, 161, 168, 176, 185, 194, 203, 212, 222, 231, 239, 248, 255},
    {0, 8, 18, 27, 38, 48, 59, 68, 77, 86, 94, 102, 108, 113, 119, 123, 128,
     132, 137, 142, 148, 155, 161, 170, 179, 188, 198, 208, 219, 229, 239, 248, 255},
    {0, 9, 19, 29, 41, 51, 63, 73, 83, 92, 99, 106, 112, 117, 121, 125, 128,
     131, 134, 139, 143, 150, 156, 165, 174, 183, 194, 205, 217, 228, 238, 248, 255},
    {0, 9, 19, 30, 43, 54, 67, 77, 87, 96, 104, 110, 115, 119, 123, 125, 128,
     130, 132, 136, 141, 147, 152, 160, 170, 180, 191, 202, 214, 226, 237, 247, 255},
}};

// Grid steps are 8 levels wide except the last, which runs from 248 to 255 so that the cube ends
// at full white.
double grid_level(int32_t n) { return n == 32 ? 255.0 : 8.0 * n; }

// The grey axis at any level, linear between grid levels.
double axis_at(const GreyAxis& axis, double level) {
    level = std::clamp(level, 0.0, 255.0);
    // Segment 31 is the last with a right neighbour. Level 252 falls in it with t = 4/7, because
    // that segment is 7 levels wide.
    const int32_t n = std::min(int32_t(level / 8.0), 31);
    const double lo = grid_level(n), hi = grid_level(n + 1);
    const double t = std::clamp((level - lo) / (hi - lo), 0.0, 1.0);
    return axis[size_t(n)] + (axis[size_t(n) + 1] - axis[size_t(n)]) * t;
}

// Off the grey axis every channel moves by the grey axis's change at the colour's luma.
std::vector<uint8_t> build_midtone_luts() {
    std::vector<uint8_t> luts(size_t(8) * kMidtoneEntries * 3);
    for (size_t l = 0; l < 8; ++l) {
        const GreyAxis& axis = kGreyAxes[l];
        uint8_t* out = luts.data() + l * kMidtoneEntries * 3;
        for (int32_t i = 0; i < kMidtoneEntries; ++i) {
            const int32_t n[3] = {i / 1089, (i / 33) % 33, i % 33};
            // Greys take the curve's bytes directly, with no luma arithmetic or rounding in
            // between.
            if (n[0] == n[1] && n[1] == n[2]) {
                for (size_t c = 0; c < 3; ++c) out[size_t(i) * 3 + c] = axis[size_t(n[0])];
                continue;
            }
            const double v[3] = {grid_level(n[0]), grid_level(n[1]), grid_level(n[2])};
            const double luma = 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2];
            // In table 0 the colour (64, 0, 0) has luma 19.136, which the curve maps to 18.136.
            // The shift of −1 gives (63, 0, 0), as the two zero channels are clamped. Where
            // nothing clamps, the differences between channels survive up to rounding.
            const double shift = axis_at(axis, luma) - luma;
            for (size_t c = 0; c < 3; ++c)
                out[size_t(i) * 3 + c] = uint8_t(std::clamp(std::lround(v[c] + shift), 0L, 255L));
        }
    }
    return luts;
}

}  // namespace

// A function-local static is initialised once even when several threads make the first call
// together, and the reference stays valid until program exit.
const std::array<uint16_t, 4030>& shadow_highlight_tone_tables() {
    static const std::array<uint16_t, 4030> tables = build_tone_tables();
    return tables;
}

const std::vector<uint8_t>& midtone_contrast_luts() {
    static const std::vector<uint8_t> luts = build_midtone_luts();
    return luts;
}

}  // namespace orvane
