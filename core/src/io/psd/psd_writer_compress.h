#pragma once
// Compressing one channel plane of a PSD file being written: PackBits rows for 8-bit
// output, one zlib stream of row differences ("ZIP with prediction") for 16-bit output.
// The output depth is a flag of the calling thread, set for the length of one save.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// Compression codes as the file stores them.
inline constexpr uint16_t kPsdRaw = 0;
inline constexpr uint16_t kPsdPackBits = 1;
inline constexpr uint16_t kPsdZipPredicted = 3;

struct PsdChannelData {
    uint16_t compression = kPsdPackBits;
    std::vector<uint32_t> row_counts;  // PackBits only: bytes of each row
    std::vector<uint8_t> data;
    friend bool operator==(const PsdChannelData&, const PsdChannelData&) = default;
};

// Whether this thread's save writes 16-bit channels.
bool psd_write_16bit();
// Sets this thread's flag for the life of the guard, then puts back the value it had (a
// task of the pool may run on the saving thread itself).
class PsdDepthGuard {
public:
    explicit PsdDepthGuard(bool sixteen_bit);
    ~PsdDepthGuard();
    PsdDepthGuard(const PsdDepthGuard&) = delete;
    PsdDepthGuard& operator=(const PsdDepthGuard&) = delete;

private:
    bool previous_;
};

// One row of bytes as PackBits: runs of 3 … 128 equal bytes, literals of up to 128.
void pack_bits_row(std::span<const uint8_t> row, std::vector<uint8_t>& out);

// A plane of width × height samples (one byte each, or two big-endian bytes each when
// psd_write_16bit is set), row by row.
PsdChannelData compress_psd_channel(std::span<const uint8_t> plane, uint32_t width, uint32_t height);
// The same at a depth given, for work on the pool (whose threads do not see the flag).
// PackBits rows are packed on the pool, a band of rows per task, and joined in order.
PsdChannelData compress_psd_plane(std::span<const uint8_t> plane, uint32_t width, uint32_t height, bool sixteen_bit);

}  // namespace orvane
