#pragma once
// Tile entries of the native package: a 4-byte little-endian payload length, then one
// LZ4 block (block format: no frame, no checksum) of the tile's samples in byte planes.
// Two payload layouts: half floats (high-byte plane, then low-byte plane) and
// byte-planar f32 (four planes, most significant byte first), told apart by the length.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

enum class TileEntryEncoding { HalfFloat, BytePlanarF32 };

inline constexpr uint32_t kBytePlanarPayloadBytes = uint32_t(kColorTileFloats * 4);  // 0x00100000

// The layout an entry is decoded with: byte-planar when the prefix reads 1,048,576.
TileEntryEncoding tile_entry_encoding(std::span<const uint8_t> entry);

// An uninitialised block from the recycling cache and the bytes of it in use: entries and
// their payloads are made by the thousand, and neither fresh zero-filled pages for each
// nor copying each entry out of the compressor's buffer pays. An encoded entry is written
// straight into a block as large as the largest entry of its kind.
class RecycledBlock {
public:
    RecycledBlock() = default;
    explicit RecycledBlock(size_t capacity);
    ~RecycledBlock();
    RecycledBlock(RecycledBlock&& other) noexcept;
    RecycledBlock& operator=(RecycledBlock&& other) noexcept;
    RecycledBlock(const RecycledBlock&) = delete;
    RecycledBlock& operator=(const RecycledBlock&) = delete;

    uint8_t* data() { return data_; }
    void set_size(size_t size) { size_ = size; }
    std::span<const uint8_t> bytes() const { return std::span<const uint8_t>(data_, size_); }

private:
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

// An RGBA tile (262,144 samples): byte-planar f32 when `deep`, else half floats.
RecycledBlock encode_tile_entry_block(std::span<const float> rgba_samples, bool deep);
std::vector<uint8_t> encode_tile_entry(std::span<const float> rgba_samples, bool deep);
// Any number of samples as a half-float entry (mask tiles use it at every bit depth).
RecycledBlock encode_half_float_tile_block(std::span<const float> samples);
std::vector<uint8_t> encode_half_float_tile(std::span<const float> samples);

// The 262,144 samples of an RGBA tile entry of either layout. Errors are CoreError::format.
Result<std::vector<float>> decode_tile_entry(std::span<const uint8_t> entry);
// A half-float entry of exactly `sample_count` samples.
Result<std::vector<float>> decode_half_float_tile(std::span<const uint8_t> entry, size_t sample_count);

// The same two, written into `out` (kColorTileFloats samples for a tile entry; a half-float
// entry of exactly out.size() samples): no buffer of samples of their own.
Status decode_tile_entry_into(std::span<const uint8_t> entry, std::span<float> out);
Status decode_half_float_tile_into(std::span<const uint8_t> entry, std::span<float> out);

// Samples of a byte-planar payload (payload.size() / 4 of them).
std::vector<float> unshuffle_byte_planes(std::span<const uint8_t> payload);

}  // namespace orvane
