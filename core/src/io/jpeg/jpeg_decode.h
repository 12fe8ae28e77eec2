#pragma once
// The program's own JPEG decoder: 8-bit three-component YCbCr files, sequential or
// progressive, Huffman coded, luma sampled 1×1, 2×1, 1×2 or 2×2 and chroma 1×1.
//
// Outcomes: an RGB image; "not handled" (std::nullopt: the caller decodes the file with the
// general image codecs); or a CoreError of the image kind when the frame header declares a
// picture beyond the decoder's working-memory limit or more blocks than the file's data can
// hold, so that a crafted header never makes the decoder allocate what it cannot use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_huffman_decode.h"
#include "io/jpeg/jpeg_kernels.h"
#include "io/jpeg/jpeg_reconstruct.h"
#include "base/result.h"

namespace orvane {

// Default limit on the bytes the decoder allocates (sample planes, coefficient planes and
// the RGB result together).
inline constexpr uint64_t kJpegDecodeMaxWorkingBytes = uint64_t(2) << 30;

struct JpegRgbImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width × height × 3, rows top to bottom; empty when a row sink took them
};

// Takes the picture's RGB rows as the decoder finishes them, so that no buffer of the whole
// picture is made. `start` comes once, when the frame header is read, before any row.
// `rows` comes from any thread of the pool, several at once for different rows; each row
// comes at least once before the decoder returns a picture, and a row that comes again
// (a later scan changed its samples) comes after every earlier call has returned, with the
// values that stand. Rows taken by a decode that fails or is not handled mean nothing.
class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    virtual void start(uint32_t width, uint32_t height) = 0;
    // Rows [y, y + count), 3 × width bytes each, `stride` bytes apart from `rgb`.
    virtual void rows(uint32_t y, uint32_t count, const uint8_t* rgb, size_t stride) = 0;
};

struct JpegQuantSlot {
    bool defined = false;
    std::array<uint16_t, 64> values{};  // natural order
};

// A progressive scan read from its header, decoded once every scan of the frame is known.
struct JpegProgressiveScan;

struct JpegDecoder {
    std::vector<JpegDecodeComponent> components;  // empty until the frame header, then three
    std::array<std::optional<HuffmanDecodeTable>, 4> dc_tables;
    std::array<std::optional<HuffmanDecodeTable>, 4> ac_tables;
    std::array<JpegQuantSlot, 4> quant;
    uint32_t restart_interval = 0;
    JpegFrameGeometry frame;
    uint32_t mcus_per_line = 0, mcu_rows = 0;
    bool adobe_seen = false;
    uint8_t adobe_transform = 0;
    bool progressive = false;
    bool frame_read = false;
    // The sample planes are allocated uninitialised with the frame; set once the first scan
    // has made sure that every sample will have a value before it is read.
    bool samples_have_values = false;
    uint64_t max_working_bytes = kJpegDecodeMaxWorkingBytes;
    const JpegKernels* kernels = &jpeg_vector_kernels();
    // A sequential scan of all three components converts its rows to RGB here as they are
    // transformed; `rgb_complete` says that every row is, and that no later scan has
    // changed the samples since.
    std::vector<uint8_t> rgb;
    bool rgb_complete = false;
    // When set, the RGB rows go here instead of `rgb`, which then stays empty.
    JpegRowSink* sink = nullptr;
    // When the buffer grows row by row (one worker): how many bytes of its reserved storage
    // have their pages mapped, a few megabytes ahead of the rows.
    size_t rgb_mapped = 0;
    // The progressive scans in file order; they decode at the end of the marker walk, the
    // scans that touch no coefficient another one before them touches side by side.
    std::vector<std::shared_ptr<JpegProgressiveScan>> progressive_scans;
};

// `bytes` begin with FF D8. Pool: the restart intervals of a sequential scan (without them,
// the inverse transform of the rows decoded so far while the next are decoded), the
// progressive reconstruction and the colour conversion. The result is the same for every
// pool size and for either kernel set.
Result<std::optional<JpegRgbImage>> decode_jpeg_rgb8(std::span<const uint8_t> bytes,
                                                     uint64_t max_working_bytes = kJpegDecodeMaxWorkingBytes,
                                                     const JpegKernels& kernels = jpeg_vector_kernels());
// The same with the rows handed to `sink` as they are finished: the picture returned has
// no rows of its own. The same outcomes, errors and row values as decode_jpeg_rgb8.
Result<std::optional<JpegRgbImage>> decode_jpeg_rows(std::span<const uint8_t> bytes, JpegRowSink& sink,
                                                     uint64_t max_working_bytes = kJpegDecodeMaxWorkingBytes,
                                                     const JpegKernels& kernels = jpeg_vector_kernels());

// The steps of the marker walk. `false` answers not handled.
// `bytes_after` is the number of file bytes after the frame header segment.
Result<bool> read_jpeg_frame_header(JpegDecoder& d, std::span<const uint8_t> payload, bool progressive,
                                    size_t bytes_after);
bool read_jpeg_tables(JpegDecoder& d, uint8_t marker, std::span<const uint8_t> payload);
// Decodes the progressive scans held so far (false when one fails: not handled).
bool decode_progressive_scans(JpegDecoder& d);
// Decodes the scan whose header payload is given (a progressive one is held, decoded by
// decode_progressive_scans); `pos` is just after the header segment.
// Returns the byte position at which the marker search resumes, or none (not handled).
std::optional<size_t> decode_jpeg_scan(JpegDecoder& d, std::span<const uint8_t> payload,
                                       std::span<const uint8_t> file, size_t pos);
std::optional<JpegRgbImage> assemble_jpeg_image(JpegDecoder& d);

}  // namespace orvane
