/*
 * Builds an uncompressed AVI in memory and can save it through the atomic writer. Chunk objects
 * mirror the file's nesting: the constructor writes the chunk's head, the statements in its scope
 * append the data, and the destructor fills in the length. The braces in test_video_avi_bytes
 * therefore decide which bytes a chunk covers, and the outermost one must close before the vector
 * is returned.
 */
#include "io/avi/test_video_avi.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "io/atomic_file.h"

namespace orvane {

namespace {

constexpr uint32_t kWidth = 64, kHeight = 48, kFrameBytes = kWidth * kHeight * 3;

// A chunk's code and length now, its data later: the length is patched when it ends.
struct Chunk {
    ByteWriter& w;
    std::vector<uint8_t>& out;
    size_t length_at = 0;
    Chunk(ByteWriter& writer, std::vector<uint8_t>& bytes, std::string_view code, std::string_view list_type = {})
        : w(writer), out(bytes) {
        w.put_text(code);
        length_at = out.size();
        w.put_u32_le(0);
        if (!list_type.empty()) w.put_text(list_type);
    }
    ~Chunk() {
        // The length leaves out the code and the length field but counts a list type. The pad byte
        // follows the patch, so this chunk's length excludes it, while an enclosing chunk, which
        // closes later, includes it.
        w.patch<uint32_t>(length_at, uint32_t(out.size() - length_at - 4), ByteOrder::Little);
        if (out.size() % 2) w.put_u8(0);
    }
};

void frame_pixels(ByteWriter& w, uint32_t index) {
    const uint8_t grey = uint8_t(std::min<uint32_t>(20 * index, 255));
    // Bottom-up: the last image row is stored first.
    for (uint32_t stored = 0; stored < kHeight; ++stored) {
        const uint32_t y = kHeight - 1 - stored;
        for (uint32_t x = 0; x < kWidth; ++x) {
            // In frame 2 the bar covers columns 12 to 19; from frame 11 on it would start at
            // column 66, outside the picture.
            const bool bar = y >= 16 && y <= 31 && x >= 6 * index && x <= 6 * index + 7;
            if (bar) {
                // Samples are stored blue, green, red, so this is pure red.
                w.put_u8(0);
                w.put_u8(0);
                w.put_u8(255);
            } else {
                w.put_u8(grey);
                w.put_u8(grey);
                w.put_u8(grey);
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> test_video_avi_bytes(uint32_t frames) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    {
        Chunk riff(w, out, "RIFF", "AVI ");
        {
            Chunk hdrl(w, out, "LIST", "hdrl");
            {
                Chunk avih(w, out, "avih");
                // 100000 microseconds a frame and 92160 bytes a second agree with the rate of 10/1
                // in strh: ten frames of 9216 bytes.
                for (uint32_t v : {100000u, 92160u, 0u, 0x10u, frames, 0u, 1u, kFrameBytes, kWidth, kHeight, 0u, 0u, 0u, 0u})
                    w.put_u32_le(v);
            }
            {
                Chunk strl(w, out, "LIST", "strl");
                {
                    Chunk strh(w, out, "strh");
                    w.put_text("vids");
                    w.put_text("DIB ");
                    w.put_u32_le(0);  // flags
                    w.put_u16_le(0);  // priority
                    w.put_u16_le(0);  // language
                    for (uint32_t v : {0u, 1u, 10u, 0u, frames, kFrameBytes, 0xFFFFFFFFu, 0u}) w.put_u32_le(v);
                    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(kWidth), uint16_t(kHeight)}) w.put_u16_le(v);
                }
                {
                    Chunk strf(w, out, "strf");
                    w.put_u32_le(40);
                    w.put_i32_le(int32_t(kWidth));
                    // A positive height means bottom-up rows, as frame_pixels stores them. A row
                    // of 192 bytes is a multiple of four and needs no padding.
                    w.put_i32_le(int32_t(kHeight));
                    w.put_u16_le(1);
                    w.put_u16_le(24);
                    for (uint32_t v : {0u, kFrameBytes, 0u, 0u, 0u, 0u}) w.put_u32_le(v);
                }
            }
        }
        {
            Chunk movi(w, out, "LIST", "movi");
            for (uint32_t i = 0; i < frames; ++i) {
                Chunk frame(w, out, "00db");
                frame_pixels(w, i);
            }
        }
        {
            Chunk idx1(w, out, "idx1");
            for (uint32_t i = 0; i < frames; ++i) {
                w.put_text("00db");
                w.put_u32_le(0x10);
                // Offsets count from the "movi" type code: frame 0 lies at 4, frame 1 at 4 + 9224
                // = 9228, the 8 being the chunk's head.
                w.put_u32_le(4 + i * (kFrameBytes + 8));
                w.put_u32_le(kFrameBytes);
            }
        }
    }
    return out;
}

Status write_test_video_avi(const std::filesystem::path& path, uint32_t frames) {
    const std::vector<uint8_t> bytes = test_video_avi_bytes(frames);
    return write_file_atomically(path, bytes);
}

}  // namespace orvane
