/*
 * Converts colours between four RGB spaces and tells which of them a profile or document uses. One
 * table of names and D65 matrices feeds everything: a conversion decodes to linear light, goes
 * through XYZ and encodes again, while recognition compares a profile's colorants with the table's
 * matrices adapted to D50. The inverse matrices are the only derived state kept, and both the
 * table and the inverses are indexed by the enum's numeric value.
 */
#include "io/icc/icc_working_space.h"

#include <algorithm>
#include <cmath>

#include "io/icc/icc_reader.h"
#include "model/document.h"
#include "pixels/colour_transfer.h"
#include "base/numeric.h"

namespace orvane {

namespace {

struct SpaceInfo {
    std::string_view name;
    Matrix3 matrix;  // [row X, Y, Z][column R, G, B]
};

// Columns given per colorant as X, Y, Z.
constexpr Matrix3 columns(std::array<float, 3> r, std::array<float, 3> g, std::array<float, 3> b) {
    return {{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
}

// The order must follow WorkingSpace, since info() and inverse_matrix() index by the enum value.
// The names are also matched exactly against a document's "profile" entry, so changing one makes
// documents with the old text fall back to Srgb.
const SpaceInfo kSpaces[4] = {
    {"sRGB IEC61966-2.1",
     columns({0.4123908f, 0.2126390f, 0.0193308f}, {0.3575843f, 0.7151687f, 0.1191948f},
             {0.1804808f, 0.0721923f, 0.9505322f})},
    {"Display P3",
     columns({0.4865709f, 0.2289746f, 0.0f}, {0.2656677f, 0.6917385f, 0.0451134f},
             {0.1982173f, 0.0792869f, 1.0439444f})},
    {"Adobe RGB (1998)",
     columns({0.5766690f, 0.2973449f, 0.0270314f}, {0.1855582f, 0.6273636f, 0.0706889f},
             {0.1882286f, 0.0752915f, 0.9913375f})},
    {"ProPhoto RGB",
     columns({0.7558266f, 0.2683897f, 0.0039171f}, {0.1127276f, 0.7151193f, -0.0127834f},
             {0.0818955f, 0.0164910f, 1.0978450f})},
};

// Takes the D65 white, about (0.9505, 1, 1.0891), to the D50 white, about (0.964, 1, 0.825).
constexpr double kBradfordD65ToD50[3][3] = {{1.0478112, 0.0228866, -0.0501270},
                                            {0.0295424, 0.9904844, -0.0170490},
                                            {-0.0092345, 0.0150436, 0.7521316}};

const SpaceInfo& info(WorkingSpace ws) { return kSpaces[size_t(ws)]; }


// The power curves clamp negatives first, because pow of a negative base with a fractional
// exponent is NaN. A NaN input passes through std::max and is caught only at the end of
// convert_working_space.
float decode(WorkingSpace ws, float v) {
    switch (ws) {
        case WorkingSpace::AdobeRgb: return std::pow(std::max(v, 0.f), 563.f / 256.f);
        case WorkingSpace::ProPhotoRgb: return std::pow(std::max(v, 0.f), 1.8f);
        default: return srgb_to_linear(v);
    }
}

// Expects v ≥ 0, which convert_working_space ensures. The exponents are the reciprocals of those
// in decode (256/563 and 1/1.8), so the two must change together.
float encode(WorkingSpace ws, float v) {
    switch (ws) {
        case WorkingSpace::AdobeRgb: return std::pow(v, 0.45470694f);
        case WorkingSpace::ProPhotoRgb: return std::pow(v, 0.5555556f);
        default: return linear_to_srgb(v);
    }
}

// Adjugate divided by the determinant; the first row's cofactors serve both the determinant and
// the inverse's first column. The determinant must not be 0.
Matrix3 inverse(const Matrix3& m) {
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    Matrix3 inv;
    inv[0] = {c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det};
    inv[1] = {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det};
    inv[2] = {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det};
    return inv;
}

// Computed once, on first use.
const Matrix3& inverse_matrix(WorkingSpace ws) {
    static const std::array<Matrix3, 4> kInverses = {inverse(kSpaces[0].matrix), inverse(kSpaces[1].matrix),
                                                     inverse(kSpaces[2].matrix), inverse(kSpaces[3].matrix)};
    return kInverses[size_t(ws)];
}

std::array<float, 3> mul(const Matrix3& m, const std::array<float, 3>& v) {
    std::array<float, 3> out;
    for (size_t r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return out;
}

}  // namespace

std::string_view working_space_name(WorkingSpace ws) { return info(ws).name; }

const Matrix3& working_space_matrix(WorkingSpace ws) { return info(ws).matrix; }

// The indices swap here: the table is [X, Y, Z][colorant], the result [colorant][X, Y, Z]. For
// sRGB red, X is 1.0478 · 0.4124 + 0.0229 · 0.2126 − 0.0501 · 0.0193 ≈ 0.4360.
Matrix3 working_space_d50_colorants(WorkingSpace ws) {
    const Matrix3& m = info(ws).matrix;
    Matrix3 out;
    for (size_t c = 0; c < 3; ++c)
        for (size_t r = 0; r < 3; ++r)
            out[c][r] = float(kBradfordD65ToD50[r][0] * m[0][c] + kBradfordD65ToD50[r][1] * m[1][c] +
                              kBradfordD65ToD50[r][2] * m[2][c]);
    return out;
}

std::optional<WorkingSpace> recognize_working_space(std::span<const uint8_t> profile) {
    static constexpr std::string_view kTags[3] = {"rXYZ", "gXYZ", "bXYZ"};
    Matrix3 found;
    for (size_t c = 0; c < 3; ++c) {
        auto entry = find_icc_tag_entry(profile, kTags[c]);
        // The sum is made in 64 bits so that an offset near the 32-bit limit cannot wrap. The
        // entry's own size is not consulted.
        if (!entry || uint64_t(entry->offset) + 20 > profile.size()) return std::nullopt;
        const auto tag = profile.subspan(entry->offset, 20);
        if (tag[0] != 'X' || tag[1] != 'Y' || tag[2] != 'Z' || tag[3] != ' ') return std::nullopt;
        const auto xyz = read_icc_xyz_tag(tag);  // cannot fail on 20 bytes
        for (size_t i = 0; i < 3; ++i) found[c][i] = (*xyz)[i];
    }
    // Only colorants count; tone curves and white point are not compared. Red X alone is about
    // 0.436, 0.515, 0.610 and 0.798 for the four spaces, further apart than twice the tolerance,
    // so no profile fits two of them.
    for (WorkingSpace ws : kWorkingSpaces) {
        const Matrix3 want = working_space_d50_colorants(ws);
        bool match = true;
        for (size_t c = 0; c < 3 && match; ++c)
            for (size_t i = 0; i < 3 && match; ++i) match = std::fabs(want[c][i] - found[c][i]) < 0.01f;
        if (match) return ws;
    }
    return std::nullopt;
}

WorkingSpace document_working_space(const Document& doc) {
    const auto it = doc.info.find("profile");
    if (it == doc.info.end()) return WorkingSpace::Srgb;
    for (WorkingSpace ws : {WorkingSpace::DisplayP3, WorkingSpace::AdobeRgb, WorkingSpace::ProPhotoRgb})
        if (it->second == working_space_name(ws)) return ws;
    return WorkingSpace::Srgb;
}

std::array<float, 3> convert_working_space(WorkingSpace from, WorkingSpace to, const std::array<float, 3>& rgb) {
    if (from == to) return rgb;
    const std::array<float, 3> lin = {decode(from, rgb[0]), decode(from, rgb[1]), decode(from, rgb[2])};
    // Both matrices are relative to D65, so no white adaptation is needed between them. Display P3
    // red (1, 0, 0) becomes about (1.225, −0.042, −0.020) in linear sRGB and ends as (1, 0, 0):
    // colours outside the target are clipped per channel.
    std::array<float, 3> out = mul(inverse_matrix(to), mul(working_space_matrix(from), lin));
    // NaN (from a NaN input) goes to 0 with the negatives.
    for (float& v : out) v = clamp01(encode(to, v > 0.f ? v : 0.f));
    return out;
}

}  // namespace orvane
