/*
 * Parses the bytes of an ICC profile into a grey, matrix or lookup-table transform. The header's
 * colour space picks the path, tags are found through the tag table, and each tag parser compares
 * sizes with the bytes present before it reads. For RGB a lookup table is preferred and the matrix
 * form is the fallback. Errors carry the reason up to parse_icc_profile_checked, and
 * parse_icc_profile reduces them to an empty result.
 */
#include "io/icc/icc_reader.h"

#include <string>

#include "base/byte_reader.h"
#include "io/icc/icc_convert.h"

namespace orvane {

namespace {

// Signed 16.16 fixed point: 0x00018000 is 1.5 and 0xFFFF0000 is -1. Callers check the tag's length
// first.
float s15fixed16(ByteReader& d, size_t pos) { return float(d.i32_be_at(pos)) / 65536.f; }

// `sig` must hold at least four characters; bytes that end too early count as no match.
bool has_signature(std::span<const uint8_t> d, size_t pos, std::string_view sig) {
    if (d.size() < pos + 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (d[pos + i] != uint8_t(sig[i])) return false;
    return true;
}

std::string type_text(std::span<const uint8_t> tag) {
    std::string s;
    // Bytes outside printable ASCII become "?", so a damaged type cannot put control characters
    // into an error message.
    for (size_t i = 0; i < 4 && i < tag.size(); ++i) s.push_back(tag[i] >= 0x20 && tag[i] < 0x7F ? char(tag[i]) : '?');
    return s;
}

CoreError short_tag(const char* what, size_t have, size_t need) {
    return CoreError::format(std::string(what) + " tag of " + std::to_string(have) + " bytes needs " +
                             std::to_string(need));
}

}  // namespace

// Reads big-endian 16-bit or single-byte samples and scales them to 0 … 1. In a tag of 60 bytes,
// 16-bit samples from byte 52 leave room for 4.
Result<std::vector<float>> icc_table_samples(std::span<const uint8_t> tag, uint64_t pos, bool wide, uint64_t count) {
    const uint64_t width = wide ? 2 : 1;
    // Compared without multiplying, so no count from a file can wrap the test.
    if (pos > tag.size() || count > (tag.size() - pos) / width)
        return CoreError::format("table of " + std::to_string(count) + " samples at byte " + std::to_string(pos) +
                                 " runs past the tag's " + std::to_string(tag.size()) + " bytes");
    ByteReader d(tag);
    // Allocated only after the test above, so the tag's real size bounds the memory and not a
    // count it claims.
    std::vector<float> v(static_cast<size_t>(count));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = wide ? float(d.u16_be_at(size_t(pos) + 2 * i)) / 65535.f : float(d.u8_at(size_t(pos) + i)) / 255.f;
    return v;
}

Result<std::vector<float>> icc_curve_entries(std::span<const uint8_t> tag, uint64_t count) {
    // The entries follow 12 bytes of type, reserved space and count, so a 20-byte tag holds at
    // most 4. The length is tested first to keep the subtraction from wrapping.
    if (tag.size() < 12 || count > (tag.size() - 12) / 2) return short_tag("curv", tag.size(), size_t(12 + 2 * count));
    return icc_table_samples(tag, 12, true, count);
}

std::optional<IccTagEntry> find_icc_tag_entry(std::span<const uint8_t> profile, std::string_view signature) {
    // 128 bytes of header and the 4-byte tag count come before the first entry.
    if (profile.size() < 132 || signature.size() != 4) return std::nullopt;
    // Only entries that lie wholly in the profile are looked at.
    const uint64_t fit = (uint64_t(profile.size()) - 132) / 12;
    ByteReader in(profile);
    // The file's count is only an upper bound, cut down to the limit and to what fits: a profile
    // of 200 bytes has room for (200 - 132) / 12 = 5 entries.
    uint64_t n = in.u32_be_at(128);
    if (n > kMaxIccTags) n = kMaxIccTags;
    if (n > fit) n = fit;
    for (uint64_t i = 0; i < n; ++i) {
        const size_t e = size_t(132 + 12 * i);
        // Each entry is signature, offset and size, 4 bytes apiece. The first match wins when a
        // signature repeats, and its range is not checked here.
        if (has_signature(profile, e, signature)) return IccTagEntry{in.u32_be_at(e + 4), in.u32_be_at(e + 8)};
    }
    return std::nullopt;
}

std::optional<std::span<const uint8_t>> find_icc_tag(std::span<const uint8_t> profile, std::string_view signature) {
    auto entry = find_icc_tag_entry(profile, signature);
    if (!entry) return std::nullopt;
    // Added in 64 bits, because two 32-bit values from the file could wrap and seem to fit. A tag
    // out of range is reported like a missing one.
    if (uint64_t(entry->offset) + entry->size > profile.size()) return std::nullopt;
    return profile.subspan(entry->offset, entry->size);
}

Result<std::array<float, 3>> read_icc_xyz_tag(std::span<const uint8_t> tag) {
    // Three numbers of 4 bytes after 8 bytes of type and reserved space: 8 + 12 = 20.
    if (tag.size() < 20) return short_tag("XYZ", tag.size(), 20);
    ByteReader in(tag);
    return std::array<float, 3>{s15fixed16(in, 8), s15fixed16(in, 12), s15fixed16(in, 16)};
}

// Accepts the two curve types, "curv" (a gamma or a table) and "para" (a formula), and brings both
// to the forms that eval_icc_curve handles.
Result<IccCurve> parse_icc_curve(std::span<const uint8_t> tag) {
    ByteReader in(tag);
    if (has_signature(tag, 0, "curv")) {
        if (tag.size() < 12) return short_tag("curv", tag.size(), 12);
        const uint64_t n = in.u32_be_at(8);
        // A count of 0 means the identity, expressed as gamma 1.
        if (n == 0) return IccCurve{IccGamma{1.f}};
        if (n == 1) {
            if (tag.size() < 14) return short_tag("curv", tag.size(), 14);
            // A single entry is a gamma in 8.8 fixed point, not a table: 0x0233 is 563 / 256,
            // about 2.2.
            return IccCurve{IccGamma{float(in.u16_be_at(12)) / 256.f}};
        }
        // The limit is reported only for a table that is really there; a count beyond the tag's
        // bytes falls through to the short-tag error of icc_curve_entries.
        if (12 + 2 * n <= tag.size() && n > kMaxIccCurveEntries)
            return CoreError::format("curv table of " + std::to_string(n) + " entries exceeds the limit of " +
                                     std::to_string(kMaxIccCurveEntries));
        auto entries = icc_curve_entries(tag, n);
        ORVANE_TRY(entries);
        return IccCurve{IccTable{std::move(entries).value()}};
    }
    if (has_signature(tag, 0, "para")) {
        if (tag.size() < 16) return short_tag("para", tag.size(), 16);
        const uint16_t type = in.u16_be_at(8);
        // 12 bytes of header plus 4 for each parameter: types 0 to 4 have 1, 3, 4, 5 and 7 of
        // them. The type is tested before it indexes this table.
        static constexpr size_t kNeeds[5] = {16, 24, 28, 32, 40};
        if (type > 4) return CoreError::format("para function type " + std::to_string(type) + " is unknown");
        if (tag.size() < kNeeds[type]) return short_tag("para", tag.size(), kNeeds[type]);
        const float g = s15fixed16(in, 12);
        // Parameter i after the gamma, which sits at byte 12.
        auto p = [&](size_t i) { return s15fixed16(in, 16 + 4 * i); };
        switch (type) {
            case 0: return IccCurve{IccGamma{g}};
            // Types 1 and 2 store no break point, so it is where a x + b reaches 0: a = 2 and b =
            // -1 give 0.5. Below it the slope is 0.
            case 1: return IccCurve{IccParametric{g, p(0), p(1), 0.f, -p(1) / p(0), 0.f, 0.f}};
            // The same offset is added on both sides of the break, so the curve is constant at
            // p(2) below it.
            case 2: return IccCurve{IccParametric{g, p(0), p(1), 0.f, -p(1) / p(0), p(2), p(2)}};
            case 3: return IccCurve{IccParametric{g, p(0), p(1), p(2), p(3), 0.f, 0.f}};
            default: return IccCurve{IccParametric{g, p(0), p(1), p(2), p(3), p(4), p(5)}};
        }
    }
    return CoreError::format("curve tag of type \"" + type_text(tag) + "\" is not understood");
}

// Both table types share the layout of input curves, grid and output curves. All sizes are worked
// out and checked against the tag before a sample is read.
Result<IccLut> parse_icc_lut(std::span<const uint8_t> tag, bool lab_pcs) {
    const bool wide = has_signature(tag, 0, "mft2");
    if (!wide && !has_signature(tag, 0, "mft1"))
        return CoreError::format("lookup table of type \"" + type_text(tag) + "\" is not understood");
    if (tag.size() < 11) return short_tag("lookup table", tag.size(), 11);
    ByteReader in(tag);
    IccLut lut;
    lut.input_channels = tag[8];
    lut.grid_points = tag[10];
    lut.lut16 = wide;
    lut.lab_pcs = lab_pcs;
    if (lut.input_channels < 1 || lut.input_channels > 4)
        return CoreError::format("lookup table with " + std::to_string(lut.input_channels) + " input channels");
    if (tag[9] != 3) return CoreError::format("lookup table with " + std::to_string(tag[9]) + " output channels");
    // Interpolation needs a lower and an upper neighbour on each axis, so one point is not enough.
    if (lut.grid_points < 2) return CoreError::format("lookup table with fewer than 2 grid points");
    // The 8-bit type always has 256 entries per curve and its data at byte 48. The 16-bit type
    // states both counts at bytes 48 and 50, which moves its data to 52.
    uint64_t in_entries = 256, out_entries = 256, pos = 48;
    if (wide) {
        if (tag.size() < 52) return short_tag("lut16", tag.size(), 52);
        in_entries = in.u16_be_at(48);
        out_entries = in.u16_be_at(50);
        pos = 52;
        // A table without entries cannot be evaluated.
        if (in_entries == 0 || out_entries == 0) return CoreError::format("lut16 with an empty curve table");
    }
    uint64_t grid_entries = 1;
    // Grid points to the power of the inputs. The worst case, 255 to the 4th, times 3 outputs is
    // about 12.7 thousand million, which needs the 64-bit type.
    for (int i = 0; i < lut.input_channels; ++i) grid_entries *= lut.grid_points;
    const uint64_t entry_bytes = wide ? 2 : 1;
    // With 3 inputs, 33 grid points and 256 entries per curve: 768 + 107811 + 768 = 109347
    // entries, or 218694 bytes when wide.
    const uint64_t entries = lut.input_channels * in_entries + grid_entries * 3 + 3 * out_entries;
    const uint64_t total = entries * entry_bytes;
    if (pos + total > tag.size()) return short_tag("lookup table", tag.size(), size_t(pos + total));
    if (entries > kMaxIccLutEntries)
        return CoreError::format("lookup table of " + std::to_string(entries) + " entries exceeds the limit of " +
                                 std::to_string(kMaxIccLutEntries));
    // Every table is read through the one sampler, which checks its own bytes again.
    auto table = [&](uint64_t count) -> Result<std::vector<float>> {
        auto samples = icc_table_samples(tag, pos, wide, count);
        // `pos` is shared by all calls and moves past each table, so the calls below must keep the
        // file's order: input curves, grid, output curves.
        pos += count * entry_bytes;
        return samples;
    };
    for (int i = 0; i < lut.input_channels; ++i) {
        auto curve = table(in_entries);
        ORVANE_TRY(curve);
        lut.input_curves.push_back(std::move(curve).value());
    }
    auto grid = table(grid_entries * 3);
    ORVANE_TRY(grid);
    lut.grid = std::move(grid).value();
    for (auto& out_curve : lut.output_curves) {
        auto curve = table(out_entries);
        ORVANE_TRY(curve);
        out_curve = std::move(curve).value();
    }
    return lut;
}

namespace {

// Builds the table transform and measures its darkest colour, which icc_color_to_srgb later maps
// to black.
Result<IccLutTransform> lut_transform(std::span<const uint8_t> profile, bool cmyk) {
    auto tag = find_icc_tag(profile, "A2B1");
    // A2B0 is used only when A2B1 is absent or out of range. An A2B1 that fails to parse is an
    // error and does not lead here.
    if (!tag) tag = find_icc_tag(profile, "A2B0");
    if (!tag) return CoreError::format("profile has no A2B0 or A2B1 tag");
    // Byte 20 of the header names the connection space. Anything but "Lab " is evaluated as XYZ.
    auto lut = parse_icc_lut(*tag, has_signature(profile, 20, "Lab "));
    ORVANE_TRY(lut);
    const size_t channels = cmyk ? 4 : 3;
    if (lut->input_channels > channels)
        return CoreError::format("lookup table reads " + std::to_string(lut->input_channels) +
                                 " channels of a " + std::to_string(channels) + "-channel space");
    IccLutTransform t;
    t.lut = std::move(lut).value();
    // Full ink in every channel for CMYK, zero light for RGB. Four values cover the largest input
    // count the table parser accepts.
    const float darkest[4] = {cmyk ? 1.f : 0.f, cmyk ? 1.f : 0.f, cmyk ? 1.f : 0.f, cmyk ? 1.f : 0.f};
    // Element 1 is Y, the luminance.
    t.black_luminance = eval_icc_lut(t.lut, darkest)[1];
    // The black-point scaling divides by 1 − luminance.
    if (!(t.black_luminance < 1.f)) return CoreError::format("lookup table's darkest colour is not below white");
    return t;
}

Result<IccMatrixTransform> matrix_transform(std::span<const uint8_t> profile) {
    IccMatrixTransform t;
    static constexpr std::string_view kColorants[3] = {"rXYZ", "gXYZ", "bXYZ"};
    static constexpr std::string_view kCurves[3] = {"rTRC", "gTRC", "bTRC"};
    for (int c = 0; c < 3; ++c) {
        auto colorant_tag = find_icc_tag(profile, kColorants[c]);
        if (!colorant_tag) return CoreError::format("profile has no usable " + std::string(kColorants[c]) + " tag");
        auto xyz = read_icc_xyz_tag(*colorant_tag);
        ORVANE_TRY(xyz);
        // Each colorant fills a column, so a row times the linear red, green and blue gives X, Y
        // or Z.
        for (int row = 0; row < 3; ++row) t.matrix[row][c] = (*xyz)[row];
        auto curve_tag = find_icc_tag(profile, kCurves[c]);
        if (!curve_tag) return CoreError::format("profile has no usable " + std::string(kCurves[c]) + " tag");
        auto curve = parse_icc_curve(*curve_tag);
        ORVANE_TRY(curve);
        t.curves[c] = std::move(curve).value();
    }
    return t;
}

}  // namespace

Result<IccTransform> parse_icc_profile_checked(std::span<const uint8_t> profile) {
    // The colour space at byte 16 and the connection space at byte 20 both end within these 24
    // bytes.
    if (profile.size() < 24)
        return CoreError::format("ICC profile of " + std::to_string(profile.size()) + " bytes has no header");
    if (has_signature(profile, 16, "GRAY")) {
        auto tag = find_icc_tag(profile, "kTRC");
        if (!tag) return CoreError::format("grey profile has no usable kTRC tag");
        auto curve = parse_icc_curve(*tag);
        ORVANE_TRY(curve);
        return IccTransform{IccGrayTransform{std::move(curve).value()}};
    }
    const bool rgb = has_signature(profile, 16, "RGB ");
    const bool cmyk = has_signature(profile, 16, "CMYK");
    if (!rgb && !cmyk)
        return CoreError::format("ICC colour space \"" + type_text(profile.subspan(16, 4)) + "\" is not supported");
    // For RGB any failure here, a missing tag included, leads to the matrix form, and the error
    // returned is then the matrix's own. CMYK has no such form, so the table's error is final.
    auto lut = lut_transform(profile, cmyk);
    if (lut.ok()) return IccTransform{std::move(lut).value()};
    if (cmyk) return std::move(lut).error();
    auto matrix = matrix_transform(profile);
    ORVANE_TRY(matrix);
    return IccTransform{std::move(matrix).value()};
}

// For callers that need no reason: every error becomes an empty result.
std::optional<IccTransform> parse_icc_profile(std::span<const uint8_t> profile) {
    auto r = parse_icc_profile_checked(profile);
    if (!r.ok()) return std::nullopt;
    return std::move(r).value();
}

}  // namespace orvane
