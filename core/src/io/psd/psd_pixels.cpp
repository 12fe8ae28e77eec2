/*
 * Turns decoded 8-bit channel planes, with low bytes for 16-bit files, into float RGBA tiles.
 * psd_channels_to_tiles splits the rectangle into bands, convert_rows works out each pixel's
 * colour, and write_row stores it; the mask channel uses the same writer. A plane too short for
 * its rectangle counts as missing: missing colour reads as 0 and missing alpha as opaque. The
 * parallel bands share only the planes and the conversion, which they read and do not change.
 */
#include "io/psd/psd_pixels.h"

#include <algorithm>
#include <unordered_map>

#include "base/parallel.h"
#include "io/icc/icc_convert.h"

namespace orvane {
namespace {

using Kind = PsdConversion::Kind;

// The first plane with the id decides: if it is too short the answer is null, and a later
// duplicate is not tried. Callers index the plane without further checks, so this size test is
// what keeps their reads in range. The pointer is valid only as long as the planes are.
const std::vector<uint8_t>* usable_plane(const PsdPlanes& planes, int16_t id, uint64_t pixels) {
    for (const auto& [pid, plane] : planes) {
        if (pid == id) return plane.size() >= pixels ? &plane : nullptr;
    }
    return nullptr;
}

// Writes one row segment of pixels through the tiles, one tile at a time.
template <class PixelAt>
void write_row(TileMap& tiles, int32_t x0, int32_t y, uint32_t width, PixelAt&& pixel_at) {
    const int32_t ty = tile_of(y);
    const int32_t row_in_tile = in_tile(y);
    uint32_t k = 0;
    while (k < width) {
        const int32_t x = x0 + int32_t(k);
        const int32_t tx = tile_of(x);
        // Stops at the tile's right edge or the segment's end: with 10 pixels left in the tile and
        // 30 in the segment the span is 10, and the next turn starts in the next tile.
        const uint32_t span = std::min<uint32_t>(width - k, uint32_t(kTileSize - in_tile(x)));
        float* tile = nullptr;
        for (uint32_t j = 0; j < span; ++j) {
            std::optional<Rgba> p = pixel_at(k + j);
            if (!p) continue;
            // The tile is fetched only for the first pixel that is present, so a stretch of
            // skipped pixels creates no tile.
            if (!tile) tile = tiles.tile_mut(tx, ty);
            float* d = tile + (size_t(row_in_tile) * kTileSize + size_t(in_tile(x + int32_t(j)))) * 4;
            d[0] = p->r;
            d[1] = p->g;
            d[2] = p->b;
            d[3] = p->a;
        }
        k += span;
    }
}

}  // namespace

// Counts the tiles touched, not the pixels: a 2 by 2 rectangle across a tile corner costs four
// tiles. The last column and row are right - 1 and bottom - 1, so a rectangle ending exactly on a
// tile edge does not count the next tile.
uint64_t psd_tile_memory(const Rect& r) {
    if (r.empty()) return 0;
    const uint64_t cols = uint64_t(int64_t(tile_of(int32_t(r.right() - 1))) - tile_of(r.x) + 1);
    const uint64_t rows = uint64_t(int64_t(tile_of(int32_t(r.bottom() - 1))) - tile_of(r.y) + 1);
    return cols * rows * (kColorTileFloats * sizeof(float) + 256);
}

// The default covers Rgb, RgbProfile and Lab. The result also limits how many planes are read, so
// it has to agree with the components psd_color_to_rgb uses for the same kind.
uint32_t psd_conversion_channels(const PsdConversion& conversion) {
    switch (conversion.kind) {
    case Kind::Grey:
    case Kind::GreyProfile:
    case Kind::Indexed: return 1;
    case Kind::Cmyk: return 4;
    default: return 3;
    }
}

// The offsets a and b matter only for Lab, where they are centred on zero and so cannot travel in
// the 0 to 1 values of c. A grey or RGB profile kind without a profile passes its values through
// unchanged.
std::array<float, 3> psd_color_to_rgb(const PsdConversion& conversion, const std::array<float, 4>& c, float a,
                                      float b) {
    switch (conversion.kind) {
    case Kind::Rgb: return {c[0], c[1], c[2]};
    case Kind::Grey:
    case Kind::Indexed: return {c[0], c[0], c[0]};
    case Kind::GreyProfile: {
        if (!conversion.profile) return {c[0], c[0], c[0]};
        const float v[1] = {c[0]};
        return icc_color_to_srgb(*conversion.profile, v);
    }
    case Kind::RgbProfile: {
        if (!conversion.profile) return {c[0], c[1], c[2]};
        const float v[3] = {c[0], c[1], c[2]};
        return icc_color_to_srgb(*conversion.profile, v);
    }
    case Kind::Lab: return icc_lab_to_srgb(100.f * c[0], a, b);
    case Kind::Cmyk: {
        // The file stores inks inverted: a sample of 255 arrives as 1.0 and means no ink, so it
        // becomes 0.
        const float ink[4] = {1.f - c[0], 1.f - c[1], 1.f - c[2], 1.f - c[3]};
        if (conversion.profile) return icc_color_to_srgb(*conversion.profile, ink);
        return cmyk_to_rgb_naive(ink[0], ink[1], ink[2], ink[3]);
    }
    }
    return {c[0], c[1], c[2]};
}

namespace {

// The rows [row0, row1) of the layer into `tiles`.
void convert_rows(TileMap& tiles, const Rect& rect, uint32_t row0, uint32_t row1, const PsdPlanes& planes,
                  const PsdPlanes& low_planes, const PsdConversion& conversion) {
    const uint32_t width = uint32_t(rect.width);
    const uint64_t pixels = uint64_t(width) * uint32_t(rect.height);
    const uint32_t used = psd_conversion_channels(conversion);
    std::array<const std::vector<uint8_t>*, 4> hi{};
    std::array<const std::vector<uint8_t>*, 4> lo{};
    for (int16_t c = 0; c < 4; ++c) {
        hi[size_t(c)] = usable_plane(planes, c, pixels);
        if (!low_planes.empty()) lo[size_t(c)] = usable_plane(low_planes, c, pixels);
    }
    const std::vector<uint8_t>* alpha = usable_plane(planes, -1, pixels);
    // 16-bit RGB and grey need no colour conversion, only the two bytes joined, so they skip the
    // cache.
    const bool direct = !low_planes.empty() && (conversion.kind == Kind::Rgb || conversion.kind == Kind::Grey);
    // The 16-bit cached route needs the low plane of each channel it uses. If one is missing, the
    // whole band falls back to the 8-bit route below. The direct route instead reads a missing low
    // byte as 0.
    bool deep = !direct && !low_planes.empty();
    for (uint32_t c = 0; c < used && deep; ++c) deep = lo[c] != nullptr;
    const auto byte = [](const std::vector<uint8_t>* p, uint64_t i) -> uint32_t { return p ? (*p)[size_t(i)] : 0u; };

    // Each distinct colour is converted once; the conversion is a pure function, so a
    // cache per band gives the same pixels as one per layer.
    std::unordered_map<uint64_t, std::array<float, 3>> cache;
    const bool trivial = conversion.kind == Kind::Rgb || conversion.kind == Kind::Grey;
    for (uint32_t r = row0; r < row1; ++r) {
        const uint64_t row = uint64_t(r) * width;
        write_row(tiles, rect.x, rect.y + int32_t(r), width, [&](uint32_t k) -> std::optional<Rgba> {
            const uint64_t i = row + k;
            const uint32_t A = alpha ? (*alpha)[size_t(i)] : 255u;
            // A fully transparent pixel is left out of the tiles, and its colour is dropped with
            // it.
            if (A == 0) return std::nullopt;
            std::array<float, 3> rgb{};
            if (direct) {
                // High byte 128 and low byte 0 join to 32768, which gives about 0.5. Dividing by
                // 65535 makes 255 and 255 exactly 1.
                const auto v = [&](uint32_t c) { return float(byte(hi[c], i) * 256u + byte(lo[c], i)) / 65535.f; };
                const float red = v(0);
                rgb = conversion.kind == Kind::Rgb ? std::array<float, 3>{red, v(1), v(2)}
                                                   : std::array<float, 3>{red, red, red};
            } else if (deep) {
                std::array<uint32_t, 4> v{};
                for (uint32_t c = 0; c < used; ++c) v[c] = byte(hi[c], i) * 256u + byte(lo[c], i);
                // Four 16-bit samples fill the 64 bits exactly, so different colours cannot share
                // a key. Unused channels stay 0.
                const uint64_t key = uint64_t(v[0]) << 48 | uint64_t(v[1]) << 32 | uint64_t(v[2]) << 16 | v[3];
                auto found = cache.find(key);
                if (found == cache.end()) {
                    const std::array<float, 4> c{v[0] / 65535.f, v[1] / 65535.f, v[2] / 65535.f, v[3] / 65535.f};
                    // Brings 16-bit Lab offsets to the same scale as the 8-bit route: 32768 / 256
                    // - 128 is 0, just as 128 - 128 is.
                    found = cache.emplace(key, psd_color_to_rgb(conversion, c, float(v[1]) / 256.f - 128.f,
                                                                float(v[2]) / 256.f - 128.f))
                                .first;
                }
                rgb = found->second;
            } else {
                std::array<uint32_t, 4> b{};
                for (uint32_t c = 0; c < used; ++c) b[c] = byte(hi[c], i);
                if (conversion.kind == Kind::Indexed) {
                    // The table is three runs of 256 bytes, all reds, then greens, then blues, not
                    // triples. Index 5 reads entries 5, 261 and 517. The highest entry is 767,
                    // which is why the table must have at least 768 bytes.
                    const std::vector<uint8_t>& t = conversion.table;
                    rgb = {t[b[0]] / 255.f, t[256 + b[0]] / 255.f, t[512 + b[0]] / 255.f};
                } else if (trivial) {
                    // These kinds only pass their values through, so a cache lookup would cost
                    // more than it saves.
                    rgb = psd_color_to_rgb(conversion, {b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f}, 0.f,
                                           0.f);
                } else {
                    const uint64_t key = uint64_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
                    auto found = cache.find(key);
                    if (found == cache.end()) {
                        const std::array<float, 4> c{b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f};
                        found = cache.emplace(key, psd_color_to_rgb(conversion, c, float(b[1]) - 128.f,
                                                                    float(b[2]) - 128.f))
                                    .first;
                    }
                    rgb = found->second;
                }
            }
            return Rgba{rgb[0], rgb[1], rgb[2], A / 255.f};
        });
    }
}

}  // namespace

TileMap psd_channels_to_tiles(const Rect& rect, const PsdPlanes& planes, const PsdPlanes& low_planes,
                              const PsdConversion& conversion) {
    TileMap tiles;
    if (rect.empty()) return tiles;
    // Bands of whole tile rows touch distinct tiles: each is made on the pool into a map
    // of its own, and the maps are joined in band order.
    const int32_t first_band = tile_of(rect.y);
    const int32_t last_band = tile_of(int32_t(rect.bottom() - 1));
    std::vector<TileMap> bands = parallel_collect(size_t(last_band - first_band + 1), [&](size_t b) {
        // The first and last bands are cut to the rectangle, and rows are counted from its top.
        // With tiles T rows high, a rectangle of height 2 at y = T - 1 gives two bands, rows [0,
        // 1) and [1, 2). The 64-bit type keeps the band edge from overflowing near the end of the
        // coordinate range.
        const int64_t top = std::max<int64_t>(rect.y, int64_t(first_band + int32_t(b)) * kTileSize);
        const int64_t bottom = std::min<int64_t>(rect.bottom(), int64_t(first_band + int32_t(b) + 1) * kTileSize);
        TileMap band;
        convert_rows(band, rect, uint32_t(top - rect.y), uint32_t(bottom - rect.y), planes, low_planes, conversion);
        return band;
    });
    for (TileMap& band : bands) {
        for (const TileCoord& c : band.sorted_coords()) tiles.put_tile(c.tx, c.ty, band.shared_tile(c.tx, c.ty));
    }
    tiles.prune_empty_tiles();
    return tiles;
}

// A pixel equal to the default colour is left out, since an absent mask pixel stands for that
// colour. With default 255, a value of 255 is skipped and 51 is stored as grey 0.2.
TileMap psd_mask_pixels(const Rect& mask_rect, const PsdPlanes& planes, uint8_t default_color) {
    TileMap tiles;
    if (mask_rect.empty()) return tiles;
    const uint32_t width = uint32_t(mask_rect.width);
    const uint64_t pixels = uint64_t(width) * uint32_t(mask_rect.height);
    const std::vector<uint8_t>* plane = usable_plane(planes, -2, pixels);
    if (!plane) return tiles;
    for (int32_t r = 0; r < mask_rect.height; ++r) {
        const uint64_t row = uint64_t(r) * width;
        write_row(tiles, mask_rect.x, mask_rect.y + r, width, [&](uint32_t k) -> std::optional<Rgba> {
            const uint8_t v = (*plane)[size_t(row + k)];
            if (v == default_color) return std::nullopt;
            const float g = v / 255.f;
            return Rgba{g, g, g, 1.f};
        });
    }
    return tiles;
}

std::optional<LayerMask> psd_layer_mask(Document& doc, PsdLayerRecord& record) {
    // Returns before a layer is made, so a record without a mask uses up no layer id.
    if (record.mask_state == PsdMaskState::None) return std::nullopt;
    Layer layer = doc.new_raster_layer("Layer Mask");
    layer.content = std::move(record.mask_pixels);
    // The mask pixels now belong to the mask layer; the record is left with an empty map instead
    // of a moved-from one.
    record.mask_pixels = TileMap();
    LayerMask mask(std::move(layer), record.mask_default / 255.f);
    mask.enabled = record.mask_state == PsdMaskState::Enabled;
    mask.density = std::clamp(record.mask_density, 0.f, 1.f);
    mask.feather = std::clamp(record.mask_feather, 0.f, 1000.f);
    // NaN is the one value that differs from itself. Clamping does not remove it, so it is turned
    // into no feather here.
    if (!(record.mask_feather == record.mask_feather)) mask.feather = 0.f;
    return mask;
}

}  // namespace orvane
