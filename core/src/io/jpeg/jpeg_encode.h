#pragma once
// The program's own JPEG encoder: 8-bit RGB (or its luma alone) to a complete JFIF file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_row_symbols.h"
#include "io/jpeg/jpeg_scan_writer.h"
#include "base/chunked_copies.h"
#include "base/result.h"

namespace orvane {

// Largest profile that fits in 255 APP2 chunks of 65519 bytes.
inline constexpr size_t kJpegIccChunkBytes = 65519;
inline constexpr size_t kJpegMaxIccProfileBytes = 255 * kJpegIccChunkBytes;

// format 0: baseline with the fixed tables of the quality band; 2: progressive; any other
// value: baseline with optimised tables. `scans` picks the progressive script (≤ 3 A, 4 B,
// ≥ 5 C). `quality` 0 … 12 (larger acts as 12). EXIF is not written here: the caller
// splices its APP1 segment into the result. Pool: the MCU rows' colour conversion,
// transform and quantisation, then the scans (counted and coded apart) and the rows of a
// sequential scan (each follows a restart marker). The bytes are the same for every pool size and for either kernel set.
Result<std::vector<uint8_t>> encode_jpeg(std::span<const uint8_t> pixels, uint32_t width, uint32_t height,
                                         uint8_t quality, uint8_t format, uint8_t scans,
                                         std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                         bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// Rows of RGB pixels asked for top to bottom: rows [y0, y0 + count) into `out`, width × 3
// bytes each, back to back. A failure ends the encoding with its error.
using JpegRowSource = std::function<Status(uint32_t y0, uint32_t count, uint8_t* out)>;

// The file encode_jpeg makes of the pixels `rows` gives, asked for in bands of 256 rows.
// The sequential formats never hold more than one band's pixels and blocks: the
// statistics pass and the coding pass each ask for every row once. The progressive format
// gathers the whole picture first (every scan reads every block).
Result<std::vector<uint8_t>> encode_jpeg_rows(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                              uint8_t quality, uint8_t format, uint8_t scans,
                                              std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                              bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// The file encode_jpeg makes of the pixels `rows` gives, for a source that can give any rows
// at any time: bands of 32 rows are asked for from the pool's threads, several at once, and
// every row once. The sequential formats hold the coded symbols of the bands asked for (not
// their pixels or blocks) until the tables are chosen; the progressive format gathers the
// whole picture.
Result<std::vector<uint8_t>> encode_jpeg_bands(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                               uint8_t quality, uint8_t format, uint8_t scans,
                                               std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                               bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// A sequential (format ≠ 2, colour) encoding without its head: the chosen tables and each
// MCU row's coded bytes (each row follows a restart marker in the file). The head, which
// holds the profile, is written last (jpeg_file_from_body), so the scan can be made while
// what the profile depends on is not known yet.
struct JpegSequentialBody {
    uint32_t width = 0, height = 0;
    uint8_t quality = 10, format = 1;
    bool large_image = false;
    HuffmanSlots slots;
    std::unique_ptr<ChunkedCopies<uint8_t>> bytes;  // where the rows lie
    std::vector<std::span<const uint8_t>> rows;
    std::vector<size_t> row_chunks;  // the chunk of `bytes` holding each row
};

// The sequential formats' one-pass encoding step by step, for rows that come in over time:
// any band of rows is turned into the symbols of its MCU rows (on any thread; the MCU rows
// side by side on the pool), the bands are taken in order, then the tables are chosen and the
// scan is coded on the pool. The body's bytes are those encode_jpeg_bands gives the same rows.
class JpegSequentialEncoder {
public:
    struct State;
    // A band's symbols lie in the encoder, which a band may not outlive.
    struct Band {
        uint32_t first_row = 0;  // its first MCU row
        std::vector<std::span<const uint8_t>> rows;  // each MCU row's packed symbols
        std::vector<size_t> chunks;                  // the encoder's chunk holding each
        HuffmanSlots counts;
    };

    static Result<JpegSequentialEncoder> begin(uint32_t width, uint32_t height, uint8_t quality, uint8_t format,
                                               bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());
    explicit JpegSequentialEncoder(std::unique_ptr<State> state);
    JpegSequentialEncoder(JpegSequentialEncoder&&) noexcept;
    JpegSequentialEncoder& operator=(JpegSequentialEncoder&&) noexcept;
    ~JpegSequentialEncoder();

    uint32_t bands() const;
    // The band's first picture row and its number of rows.
    std::array<uint32_t, 2> band_rows(uint32_t band) const;
    // The band's symbols from its rows (3 × width bytes each, back to back).
    Band make_band(uint32_t band, const uint8_t* rgb) const;
    // Bands are taken in order, each once.
    void take_band(Band band);
    // Once every band is taken.
    Result<JpegSequentialBody> finish();

private:
    std::unique_ptr<State> state_;
};

// The file: what encode_jpeg_bands gives for the same rows and settings with this profile.
Result<std::vector<uint8_t>> jpeg_file_from_body(JpegSequentialBody body,
                                                 std::optional<std::span<const uint8_t>> icc_profile);

// The scan script of a format; with `grey` the AC scans of the chroma components are left out.
std::vector<JpegScan> jpeg_scan_script(uint8_t format, uint8_t scans, bool grey);

}  // namespace orvane
