#pragma once
// The chunks of a PNG file after its header chunks: the filtered rows through one zlib
// stream into IDAT chunks, then IEND. zlib is set up as libpng sets it up for image data
// (the level, memory level 8, the filtered-data strategy, the window narrowed for small
// images and the stream header's window field lowered to match), and the stream is cut
// into IDAT chunks of libpng's 8192-byte buffer, so the bytes equal libpng's own.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace orvane {

// Appends one chunk: its length, type, data and CRC.
void append_png_chunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> data);

struct PngIdatLayout {
    uint64_t row_bytes = 0;  // the bytes of one unfiltered row
    uint32_t height = 0;
    int level = 6;
    bool filtered = true;  // false when every row uses the None filter
};

// Not movable: zlib keeps a pointer to its stream.
class PngIdatStream {
public:
    explicit PngIdatStream(std::vector<uint8_t>& out) : out_(out) {}
    ~PngIdatStream();
    PngIdatStream(const PngIdatStream&) = delete;
    PngIdatStream& operator=(const PngIdatStream&) = delete;

    Status start(const PngIdatLayout& layout);
    // Filtered rows (type byte and bytes of each), in order.
    Status add(std::span<const uint8_t> filtered_rows);
    // Ends the stream, writes the last IDAT and IEND.
    Status finish();

private:
    Status deflate_input(std::span<const uint8_t> input, int flush);
    void emit_idat(size_t size);

    std::vector<uint8_t>& out_;
    z_stream z_{};
    bool started_ = false;
    bool wrote_idat_ = false;
    uint64_t image_size_ = 0;  // what libpng takes for the filtered data's size
    std::vector<uint8_t> buffer_;
};

}  // namespace orvane
