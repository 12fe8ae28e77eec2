/*
 * Predicts the size of a JPEG export from a small set of tiles. prepare_jpeg_export settles what
 * does not depend on the quality settings (pixels, grey or colour, profile and EXIF bytes), and
 * estimate_jpeg_size can then run repeatedly on that struct alone. Costs that occur once per file
 * are kept apart, since only the encoded sample may be multiplied by the scale.
 */
#include "io/flat/export_prepare.h"

#include <cmath>
#include <cstring>

#include "io/exif/exif_writer.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/flat/raster_export_flatten.h"

namespace orvane {

namespace {

constexpr double kSampleAllLimit = 4'000'000.0;
constexpr double kSampleTarget = 1'000'000.0;
// A multiple of 8 and 16, so seams between full tiles fall on JPEG block edges.
constexpr uint32_t kSampleTile = 64;

// Encodes one white pixel with and without the profile; all else being equal, the difference is
// what the profile adds. A failed encode counts as 0.
uint64_t icc_overhead_of(std::span<const uint8_t> icc) {
    const uint8_t white[3] = {0xFF, 0xFF, 0xFF};
    auto with = encode_jpeg(white, 1, 1, 12, 1, 3, icc, false, false);
    auto without = encode_jpeg(white, 1, 1, 12, 1, 3, std::nullopt, false, false);
    if (!with.ok() || !without.ok() || with->size() < without->size()) return 0;
    return with->size() - without->size();
}

uint64_t saturate_u64(double v) {
    // Written as a negation so that NaN also gives 0; casting it to an integer would be undefined.
    if (!(v > 0.0)) return 0;
    if (v >= 18446744073709551615.0) return UINT64_MAX;
    return uint64_t(v);
}

}  // namespace

JpegPreparedImage jpeg_estimate_sample(std::span<const uint8_t> rgb, uint32_t width, uint32_t height,
                                       std::optional<std::span<const uint8_t>> icc_profile) {
    JpegPreparedImage out;
    if (icc_profile) out.icc_overhead = icc_overhead_of(*icc_profile);
    out.large_image = std::max(width, height) >= 1300;
    const double area = double(width) * double(height);
    // A buffer shorter than the dimensions need also takes this path, so the tile copies below
    // cannot read past its end.
    if (area <= kSampleAllLimit || rgb.size() < uint64_t(width) * height * 3) {
        out.pixels.assign(rgb.begin(), rgb.end());
        out.width = width;
        out.height = height;
        out.scale = 1.0;
        return out;
    }
    const uint32_t tw = std::min(width, kSampleTile), th = std::min(height, kSampleTile);
    // Tiles are thinned by e in each direction. For 6000 x 4000, e is about 4.9, 93 x 62 whole
    // tiles become 19 x 13, and the sample is 1216 x 832 with a scale of about 23.7.
    const double e = std::sqrt(area / kSampleTarget);
    const uint32_t across = width / tw, down = height / th;
    const uint32_t nx = std::min<uint32_t>(across, std::max<uint32_t>(1, uint32_t(std::ceil(double(across) / e))));
    const uint32_t ny = std::min<uint32_t>(down, std::max<uint32_t>(1, uint32_t(std::ceil(double(down) / e))));
    out.width = nx * tw;
    out.height = ny * th;
    out.pixels.assign(size_t(out.width) * out.height * 3, 0);
    for (uint32_t r = 0; r < ny; ++r) {
        // Centres the tile in the r-th of ny equal bands, then clamps it inside the image: height
        // 4000 and ny 13 put the first tile at 153 - 32 = 121.
        const int64_t cy = int64_t(uint64_t(height) * (2 * uint64_t(r) + 1) / (2 * uint64_t(ny))) - th / 2;
        const uint64_t y0 = uint64_t(std::min<int64_t>(int64_t(height - th), std::max<int64_t>(0, cy)));
        for (uint32_t u = 0; u < nx; ++u) {
            const int64_t cx = int64_t(uint64_t(width) * (2 * uint64_t(u) + 1) / (2 * uint64_t(nx))) - tw / 2;
            const uint64_t x0 = uint64_t(std::min<int64_t>(int64_t(width - tw), std::max<int64_t>(0, cx)));
            for (uint32_t row = 0; row < th; ++row) {
                const uint8_t* src = rgb.data() + ((y0 + row) * width + x0) * 3;
                uint8_t* dst = out.pixels.data() + ((uint64_t(r) * th + row) * out.width + uint64_t(u) * tw) * 3;
                std::memcpy(dst, src, size_t(tw) * 3);
            }
        }
    }
    out.scale = area / (double(out.width) * double(out.height));
    return out;
}

JpegPreparedImage prepare_jpeg_export(const Document& doc) {
    const FlatExport flat = flatten_for_export(doc, FlatSamples::MatteRgb8, 1.f);
    const bool grey = grey_mode_requested(doc.info) && flat.neutral8;
    const WorkingSpace space = document_working_space(doc);
    std::optional<std::vector<uint8_t>> icc;
    if (!grey && space != WorkingSpace::Srgb) icc = build_rgb_icc_profile(space);
    std::optional<std::span<const uint8_t>> icc_span;
    // A view into `icc`, which has to outlive the sampling call.
    if (icc) icc_span = std::span<const uint8_t>(*icc);
    JpegPreparedImage out = jpeg_estimate_sample(flat.u8, doc.width, doc.height, icc_span);
    out.grey = grey;
    if (doc.exif) {
        if (auto block = rewrite_exif_for_export(*doc.exif, doc.width, doc.height, space == WorkingSpace::Srgb))
            out.exif_overhead = block->size() + 10;
    }
    return out;
}

Result<uint64_t> estimate_jpeg_size(const JpegPreparedImage& p, uint8_t quality, uint8_t format, uint8_t scans) {
    auto bytes = encode_jpeg(p.pixels, p.width, p.height, quality, format, scans, std::nullopt, p.grey, p.large_image);
    if (!bytes.ok()) return std::move(bytes).error();
    return saturate_u64(std::round(double(bytes->size()) * p.scale)) + p.icc_overhead + p.exif_overhead;
}

}  // namespace orvane
