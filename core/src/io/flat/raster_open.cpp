/*
 * Turns decoded pixels into float tiles and the tiles into a document. open_raster_image picks the
 * route: camera raw by extension, PNG to its own opener, the rest through the general decoder. Raw
 * and general images meet in document_from_decoded, which cuts the samples into tiles and passes
 * them to document_from_tiles for colour, resolution and EXIF. The tile builders share
 * build_tile_grid_runs, which works a band of tile rows at a time, so samples already used can be
 * given back before the next band starts.
 */
#include "io/flat/raster_open.h"

#include <array>
#include <charconv>
#include <cmath>

#include "io/raw/camera_raw.h"
#include "io/icc/icc_convert.h"
#include "io/icc/icc_reader.h"
#include "io/icc/icc_working_space.h"
#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/png_open.h"
#include "io/flat/widen_rows.h"
#include "model/file_names.h"
#include "base/page_release.h"
#include "base/parallel.h"
#include "base/utf8.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 32> kCameraRawExtensions = {
    "3fr", "ari", "arw", "bay", "cap", "cr2", "cr3", "crw", "dcr", "dcs", "dng", "erf", "fff", "gpr", "iiq", "k25",
    "kdc", "mef", "mos", "mrw", "nef", "nrw", "orf", "pef", "raf", "raw", "rw2", "rwl", "sr2", "srf", "srw", "x3f"};

// A float sample as the opener keeps it: on the 16-bit grid, NaN as 0. (8-bit and 16-bit
// samples are widened by the kernels of widen_rows.h.)
float float_sample(const DecodedImage& img, size_t index) {
    const float v = img.f32[index];
    // The NaN test has to come first, because std::max and std::min would pass a NaN through to
    // the integer cast. Rounding moves values slightly: 0.5 becomes 32767.5, then 32768, and is
    // kept as 32768 / 65535, about 0.500008.
    const float c = v != v ? 0.f : std::min(std::max(v, 0.f), 1.f);
    return float(uint16_t(std::round(c * 65535.f))) / 65535.f;
}

// Tile rows built at once: enough tiles to keep the pool busy, few sample rows held after
// they are in tiles.
constexpr int32_t kTileRowsPerBand = 2;

// One tile per grid cell, a band of tile rows at a time top to bottom (each band's tiles on
// the pool), filled a run at a time: `run(x, y, count, out)` writes the RGBA floats of
// `count` pixels from (x, y) rightwards. After each band, `consumed(y1)` says that no sample
// row above y1 is read again.
template <class RunFn, class ConsumedFn>
TileMap build_tile_grid_runs(uint32_t width, uint32_t height, RunFn&& run, ConsumedFn&& consumed) {
    TileMap map;
    // An empty picture must leave here: width - 1 below would wrap in 64 bits. For other sizes the
    // division rounds up, so a width of kTileSize gives one column and kTileSize + 1 gives two.
    if (width == 0 || height == 0) return map;
    const int32_t cols = int32_t((uint64_t(width) - 1) / kTileSize + 1);
    const int32_t rows = int32_t((uint64_t(height) - 1) / kTileSize + 1);
    // The last band may be shorter: five tile rows are built as 2, 2 and 1.
    for (int32_t band = 0; band < rows; band += kTileRowsPerBand) {
        const int32_t band_rows = std::min(kTileRowsPerBand, rows - band);
        const size_t count = size_t(cols) * size_t(band_rows);
        auto tiles = parallel_collect(count, [&](size_t i) {
            const int32_t tx = int32_t(i % size_t(cols)), ty = band + int32_t(i / size_t(cols));
            const uint32_t x0 = uint32_t(tx) * kTileSize, y0 = uint32_t(ty) * kTileSize;
            const uint32_t x1 = std::min<uint32_t>(width, x0 + kTileSize);
            const uint32_t y1 = std::min<uint32_t>(height, y0 + kTileSize);
            // A tile the picture covers whole is written whole: only edge tiles need zeros.
            const bool whole = x1 - x0 == uint32_t(kTileSize) && y1 - y0 == uint32_t(kTileSize);
            ColorTileRef tile = whole ? make_unset_tile<kColorTileFloats>() : make_zero_tile<kColorTileFloats>();
            float* f = tile->floats();
            // The stride is a full tile row even where the run is shorter, so an edge tile keeps
            // its zeros to the right of the picture.
            for (uint32_t y = y0; y < y1; ++y) run(x0, y, size_t(x1 - x0), f + size_t(y - y0) * kTileSize * 4);
            return tile;
        });
        // The map is filled here, on the calling thread and after the band's workers are done, so
        // put_tile never runs concurrently.
        for (size_t i = 0; i < count; ++i)
            map.put_tile(int32_t(i % size_t(cols)), band + int32_t(i / size_t(cols)), std::move(tiles[i]));
        // The bottom tiles can reach past the picture, so the row count is capped at the height;
        // otherwise a release would run beyond the samples.
        consumed(std::min<uint64_t>(height, uint64_t(band + band_rows) * kTileSize));
    }
    return map;
}

template <class RunFn>
TileMap build_tile_grid_runs(uint32_t width, uint32_t height, RunFn&& run) {
    return build_tile_grid_runs(width, height, std::forward<RunFn>(run), [](uint64_t) {});
}

// The samples of rows [0, y1) of a decoded image handed back to the system, once the
// opener has put them in tiles.
template <class T>
void release_sample_rows(std::vector<T>& samples, uint64_t row_samples, uint64_t& released_rows, uint64_t y1) {
    // tiles_from_image calls this for all three sample vectors with one shared counter. The empty
    // test keeps an unused vector from advancing it, which would make the vector really in use
    // look released already.
    if (samples.empty() || y1 <= released_rows) return;
    release_whole_pages(samples.data() + released_rows * row_samples, (y1 - released_rows) * row_samples * sizeof(T));
    released_rows = y1;
}

// tiles_from_decoded; with `owner` (the image itself, held by the caller to be emptied)
// its samples are handed back as they are used.
TileMap tiles_from_image(const DecodedImage& img, DecodedImage* owner) {
    // A buffer shorter than its layout needs yields an empty map, not an error, and no sample is
    // read.
    if (img.sample_count() > (layout_is_8bit(img.layout)    ? img.u8.size()
                              : layout_is_16bit(img.layout) ? img.u16.size()
                                                            : img.f32.size()))
        return TileMap{};
    const uint32_t ch = layout_channels(img.layout);
    const uint64_t row_samples = uint64_t(img.width) * ch;
    uint64_t released = 0;
    auto consumed = [&](uint64_t y1) {
        if (!owner) return;
        release_sample_rows(owner->u8, row_samples, released, y1);
        release_sample_rows(owner->u16, row_samples, released, y1);
        release_sample_rows(owner->f32, row_samples, released, y1);
    };
    if (layout_is_8bit(img.layout))
        return build_tile_grid_runs(
            img.width, img.height,
            [&](uint32_t x, uint32_t y, size_t count, float* out) {
                widen_u8_pixels(img.u8.data() + (size_t(y) * img.width + x) * ch, count, ch, out);
            },
            consumed);
    if (layout_is_16bit(img.layout))
        return build_tile_grid_runs(
            img.width, img.height,
            [&](uint32_t x, uint32_t y, size_t count, float* out) {
                widen_u16_pixels(img.u16.data() + (size_t(y) * img.width + x) * ch, count, ch, out);
            },
            consumed);
    const bool grey = ch <= 2;
    const bool alpha = ch == 2 || ch == 4;
    return build_tile_grid_runs(
        img.width, img.height,
        [&](uint32_t x0, uint32_t y, size_t count, float* out) {
            for (size_t i = 0; i < count; ++i, out += 4) {
                // The product starts in size_t because a 32-bit y × width would wrap on very large
                // pictures. Alpha, where there is one, is the last of the pixel's ch samples.
                const size_t base = (size_t(y) * img.width + x0 + i) * ch;
                if (grey) {
                    out[0] = out[1] = out[2] = float_sample(img, base);
                } else {
                    for (int c = 0; c < 3; ++c) out[c] = float_sample(img, base + size_t(c));
                }
                out[3] = alpha ? float_sample(img, base + ch - 1) : 1.f;
            }
        },
        consumed);
}

}  // namespace

std::span<const char* const> camera_raw_extensions() { return kCameraRawExtensions; }

bool is_camera_raw_path(const std::filesystem::path& path) {
    // The comparison is exact, so it relies on path_extension giving lower case and on the table
    // staying lower case too.
    const auto ext = path_extension(path);
    if (!ext || ext->empty()) return false;
    for (const char* e : kCameraRawExtensions)
        if (*ext == e) return true;
    return false;
}

std::string raster_document_name(const std::filesystem::path& path) {
    const std::string name = lossy_path_text(path.filename());
    if (name.empty()) return "Untitled";
    const size_t dot = name.rfind('.');
    // A leading dot is part of the name, not the start of an extension: ".scan" stays whole, while
    // "a.tar.gz" becomes "a.tar".
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string resolution_text(float dpi) {
    // The shortest digits that read back as the same float, written out positionally.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, dpi, std::chars_format::scientific);
    // Infinity and NaN have to be caught before the parsing below: their text has no exponent, and
    // std::stoi would throw on it.
    if (r.ec != std::errc() || !std::isfinite(dpi)) return "72";
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    const int exponent = std::stoi(sci.substr(e + 1));
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    // digits d0 d1 d2 … stand for d0.d1d2… × 10^exponent.
    const int point = exponent + 1;  // digits before the decimal point
    std::string out;
    // Three cases by where the point falls. 0.05 is "5e-02", point -1, giving "0." + "0" + "5".
    // 300 is "3e+02", point 3 with one digit, giving "3" + "00". 299.5 is "2.995e+02", point 3
    // with four digits, giving "299" + "." + "5".
    if (point <= 0) {
        out = "0." + std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) >= digits.size()) {
        out = digits + std::string(size_t(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    }
    return negative ? "-" + out : out;
}

TileMap tiles_from_rgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
    // The count is taken in 64 bits, since 65536 × 65536 would be 0 in 32. A span that is too
    // short gives an empty map; extra samples are ignored.
    if (rgba.size() < uint64_t(width) * height * 4) return TileMap{};
    return build_tile_grid_runs(width, height, [&](uint32_t x, uint32_t y, size_t count, float* out) {
        widen_u8_pixels(&rgba[(size_t(y) * width + x) * 4], count, 4, out);
    });
}

TileMap tiles_from_rgba16(uint32_t width, uint32_t height, std::span<const uint16_t> rgba) {
    if (rgba.size() < uint64_t(width) * height * 4) return TileMap{};
    return build_tile_grid_runs(width, height, [&](uint32_t x, uint32_t y, size_t count, float* out) {
        widen_u16_pixels(&rgba[(size_t(y) * width + x) * 4], count, 4, out);
    });
}

TileMap tiles_from_decoded(const DecodedImage& img) {
    // Without an owner nothing is handed back, so the caller's image stays intact.
    return tiles_from_image(img, nullptr);
}

TileMap tiles_from_decoded_releasing(DecodedImage& img) {
    TileMap tiles = tiles_from_image(img, &img);
    // Only the samples go. Width, height, layout and profile stay, and document_from_decoded reads
    // them next.
    img.u8 = {};
    img.u16 = {};
    img.f32 = {};
    return tiles;
}

void icc_to_srgb_tile_pass(TileMap& tiles, const IccTransform& profile) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    const size_t inputs = icc_input_channels(profile);
    const bool cmyk = std::holds_alternative<IccLutTransform>(profile) && inputs == 4;
    std::vector<float*> buffers;
    buffers.reserve(coords.size());
    // The tile pointers are gathered on one thread first, so the workers touch separate float
    // buffers and never the map itself.
    for (const TileCoord& c : coords) buffers.push_back(tiles.tile_mut(c.tx, c.ty));
    parallel_for_index(buffers.size(), [&](size_t i) {
        float* f = buffers[i];
        for (size_t p = 0; p < kColorTileFloats; p += 4) {
            const float r = f[p], g = f[p + 1], b = f[p + 2];
            std::array<float, 4> in{r, g, b, 0.f};
            size_t n = inputs;
            if (inputs == 1) {
                n = 1;
            } else if (cmyk) {
                // The tiles hold RGB, so CMYK is rebuilt for a four-channel table profile. (0.5,
                // 0.25, 0) has m = 0.5 and gives C 0, M 0.5, Y 1, K 0.5. The floor on d avoids 0 /
                // 0 for black, which comes out as 1, 1, 1, 1.
                const float m = std::max(std::max(r, g), b);
                const float d = std::max(m, 0.0001f);
                in = {(d - r) / d, (d - g) / d, (d - b) / d, 1.f - m};
                n = 4;
            } else {
                n = 3;
            }
            const std::array<float, 3> out = icc_color_to_srgb(profile, std::span<const float>(in.data(), n));
            f[p] = out[0];
            f[p + 1] = out[1];
            f[p + 2] = out[2];
        }
    });
}

Result<Document> document_from_decoded(DecodedImage image, const std::filesystem::path& path,
                                       std::optional<std::span<const uint8_t>> file_bytes) {
    // The tiles come first because this step reads the samples and then empties them; the profile
    // is moved out only afterwards.
    TileMap tiles = tiles_from_decoded_releasing(image);
    return document_from_tiles(std::move(tiles), image.width, image.height, image.layout, std::move(image.icc_profile),
                               path, file_bytes);
}

Result<Document> document_from_tiles(TileMap tiles, uint32_t width, uint32_t height, PixelLayout layout,
                                     std::optional<std::vector<uint8_t>> icc_profile,
                                     const std::filesystem::path& path,
                                     std::optional<std::span<const uint8_t>> file_bytes) {
    Document doc;
    doc.name = raster_document_name(path);
    doc.width = width;
    doc.height = height;
    // Float layouts count as 16-bit too, matching the grid float_sample rounds them to.
    doc.bit_depth = layout_is_8bit(layout) ? 8 : 16;
    doc.next_id = 1;
    if (layout_is_grey(layout)) doc.info["mode"] = "Grayscale";
    Layer layer = doc.new_raster_layer("Background");
    *layer.tiles() = std::move(tiles);

    std::optional<WorkingSpace> space;
    // A recognised working space leaves the pixels as they are and is only named further down.
    // Another profile that parses is applied to the pixels, so no name is stored. One that does
    // not parse changes nothing. This has to happen before the layer is moved into the document.
    if (icc_profile) {
        space = recognize_working_space(*icc_profile);
        if (!space) {
            if (auto profile = parse_icc_profile(*icc_profile)) icc_to_srgb_tile_pass(*layer.tiles(), *profile);
        }
    }
    ORVANE_TRY(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)));
    if (file_bytes) {
        // A density within 0.01 of 72 is not recorded, and neither is NaN, since the comparison is
        // then false.
        if (auto dpi = image_resolution_dpi(*file_bytes); dpi && std::fabs(*dpi - 72.f) > 0.01f)
            doc.info["resolution"] = resolution_text(*dpi);
        doc.exif = extract_exif_block(*file_bytes);
    }
    // sRGB is left unnamed, so a missing "profile" entry covers sRGB files, converted files and
    // files without a profile.
    if (space && *space != WorkingSpace::Srgb) doc.info["profile"] = std::string(working_space_name(*space));
    return doc;
}

Result<Document> open_camera_raw_file(const std::filesystem::path& path) {
    auto image = decode_raw_image(path);
    if (!image.ok()) return std::move(image).error();
    auto bytes = read_image_file_bytes(path);
    // Failing to read the bytes costs only the density and EXIF; the picture is already decoded.
    if (!bytes.ok()) return document_from_decoded(std::move(image).value(), path, std::nullopt);
    return document_from_decoded(std::move(image).value(), path, std::span<const uint8_t>(*bytes));
}

Result<Document> open_raster_image(const std::filesystem::path& path) {
    // The extension is tested before any content because many raw formats are built on TIFF and
    // could be taken for ordinary images by their bytes.
    if (is_camera_raw_path(path)) return open_camera_raw_file(path);
    auto bytes = read_image_file_bytes(path);
    if (!bytes.ok()) return std::move(bytes).error();
    if (recognise_flat_image(*bytes) == FlatImageFormat::Png) return open_png_document(*bytes, path);
    auto image = decode_image_bytes(*bytes);
    if (!image.ok()) return std::move(image).error();
    return document_from_decoded(std::move(image).value(), path, std::span<const uint8_t>(*bytes));
}

}  // namespace orvane
