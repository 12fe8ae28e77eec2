/*
 * Moves the in-memory pattern library to and from a folder holding a JSON name list and numbered
 * PNG images. Both directions link a name to its image only by index, so the manifest order and
 * image_name must agree. Pixels are unit floats in memory and 8-bit RGBA on disk.
 */
#include "io/pattern_library_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "base/json/json_record.h"
#include "io/core_file_services.h"
#include "io/flat/png_file.h"
#include "io/library_store_files.h"
#include "model/pattern_library.h"
#include "model/records/layer_comp_records.h"
#include "pixels/byte_conversions.h"

namespace orvane {

namespace {

constexpr uint64_t kMaxManifestBytes = uint64_t(16) << 20;

std::string image_name(size_t i) { return "pattern-" + std::to_string(i) + ".png"; }

uint8_t pattern_byte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

Result<size_t> load_pattern_library(const std::filesystem::path& folder) {
    auto bytes = read_whole_file(folder / kPatternManifestName, kMaxManifestBytes);
    if (!bytes) return size_t(0);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto manifest = parse_json<PatternIndex>(text);
    if (!manifest) return manifest.error();
    std::vector<Pattern> patterns;
    for (size_t i = 0; i < manifest->names.size(); ++i) {
        auto decoded = decode_image_file(folder / image_name(i));
        // The index still advances, so later names keep their own images: with image 1 of 3
        // missing, patterns 0 and 2 load and the count is 2.
        if (!decoded) continue;
        const ThumbnailImage rgba = decoded_image_to_rgba8(*decoded);
        Pattern p{manifest->names[i], rgba.width, rgba.height, {}};
        p.pixels = bytes_to_unit_floats(rgba.rgba);
        patterns.push_back(std::move(p));
    }
    // Counted before the move empties the list.
    const size_t count = patterns.size();
    if (!replace_library_patterns(std::move(patterns))) return size_t(0);
    return count;
}

Status save_pattern_library(const std::filesystem::path& folder) {
    std::vector<Pattern> patterns;
    // Copies the list inside the callback, so the slow encoding below works on a snapshot.
    modify_pattern_library([&patterns](std::vector<Pattern>& list) { patterns = list; });
    std::vector<StoreFile> files;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const Pattern& p = patterns[i];
        // Widened to 64 bits before multiplying; a 64 × 64 pattern needs 16384 values.
        const uint64_t values = uint64_t(p.width) * p.height * 4;
        // An empty image cannot be written (and would fail every later save).
        if (values == 0 || p.pixels.size() < values) continue;
        std::vector<uint8_t> samples(static_cast<size_t>(values));
        for (size_t k = 0; k < samples.size(); ++k) samples[k] = pattern_byte(p.pixels[k]);
        PngEncodeInput in;
        in.width = p.width;
        in.height = p.height;
        in.channels = 4;
        in.samples8 = samples;
        auto png = encode_png(in);
        // An encoding error returns here, before write_store_files has been called, so the stored
        // files are untouched.
        ORVANE_TRY(png);
        files.push_back({image_name(i), std::move(*png)});
    }
    const auto text = to_json_text(PatternIndex{collect_pattern_names(patterns)}, JsonStyle::Pretty);
    ORVANE_TRY(text);
    files.push_back({kPatternManifestName, text_bytes(*text)});
    return write_store_files(folder, files);
}

}  // namespace orvane
