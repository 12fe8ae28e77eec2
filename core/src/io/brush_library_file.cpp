/*
 * Converts the brush library to and from a folder of grey PNG tips plus a JSON list of names. A
 * brush's position in that list is also the number in its tip's file name, so loading and saving
 * must count the same way. Both directions gather everything in local vectors first and touch the
 * library or the folder only at the end.
 */
#include "io/brush_library_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "base/json/json_record.h"
#include "io/core_file_services.h"
#include "io/flat/png_file.h"
#include "io/library_store_files.h"
#include "layers/brush_library.h"
#include "pixels/byte_conversions.h"

namespace orvane {
namespace {

constexpr uint64_t kMaxManifestBytes = uint64_t(16) << 20;

std::string tip_name(size_t i) { return "tip-" + std::to_string(i) + ".png"; }

}  // namespace

Result<size_t> load_brush_library(const std::filesystem::path& folder) {
    auto bytes = read_whole_file(folder / kBrushManifestName, kMaxManifestBytes);
    if (!bytes) return size_t(0);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto names = parse_json<std::vector<std::string>>(text);
    if (!names) return names.error();
    std::vector<SampledBrush> brushes;
    for (size_t i = 0; i < names->size(); ++i) {
        auto decoded = decode_image_file(folder / tip_name(i));
        if (!decoded) continue;
        const ThumbnailImage rgba = decoded_image_to_rgba8(*decoded);
        // The name is taken by manifest position i, not by the number of brushes loaded so far, so
        // a dropped tip does not shift later names.
        SampledBrush brush{(*names)[i], {}, rgba.width, rgba.height};
        brush.tip.reserve(size_t(rgba.width) * rgba.height);
        for (size_t p = 0; p + 3 < rgba.rgba.size(); p += 4) {
            // A grey image has equal channels; a colour one goes by its luma.
            const uint8_t r = rgba.rgba[p], g = rgba.rgba[p + 1], b = rgba.rgba[p + 2];
            const float grey = (r == g && g == b) ? float(r) : std::round(0.299f * r + 0.587f * g + 0.114f * b);
            // Inverts the byte: black 0 becomes 1 (full paint), white 255 becomes 0, and 51
            // becomes 0.8. Alpha is ignored.
            brush.tip.push_back(1.f - grey / 255.f);
        }
        brushes.push_back(std::move(brush));
    }
    const size_t count = brushes.size();
    replace_brush_library(std::move(brushes));
    return count;
}

Status save_brush_library(const std::filesystem::path& folder) {
    const std::vector<SampledBrush> brushes = brush_library_snapshot();
    std::vector<StoreFile> files;
    std::vector<std::string> names;
    for (size_t i = 0; i < brushes.size(); ++i) {
        const SampledBrush& b = brushes[i];
        // The name is added before the size check, so a skipped brush still uses up its number: if
        // the second of three is skipped, the third keeps tip-2.png.
        names.push_back(b.name);
        const uint64_t values = uint64_t(b.width) * b.height;
        // A 0 × 0 tip cannot be written (and would fail every later save).
        if (values == 0 || b.tip.size() < values) continue;
        const std::vector<uint8_t> samples = brush_tip_bytes(std::span(b.tip).first(static_cast<size_t>(values)));
        PngEncodeInput in;
        in.width = b.width;
        in.height = b.height;
        in.channels = 1;
        in.samples8 = samples;
        auto png = encode_png(in);
        // An encoding error returns here, before write_store_files has been called for any of the
        // files.
        ORVANE_TRY(png);
        files.push_back({tip_name(i), std::move(*png)});
    }
    const auto text = to_json_text(names, JsonStyle::Pretty);
    ORVANE_TRY(text);
    files.push_back({kBrushManifestName, text_bytes(*text)});
    return write_store_files(folder, files);
}

}  // namespace orvane
