/*
 * Turns tile samples into size-prefixed LZ4 entries and back. Encoding splits the samples into
 * byte planes in one RecycledBlock, and compress_with_size_prefix packs them into a second; the
 * encoders that return a vector copy that second block out. Decoding runs the other way: the
 * prefix picks the layout, the payload is expanded into a scratch block, its length is checked,
 * and the planes are joined into the caller's floats. The prefix is the only mark of the layout,
 * so payload lengths in the encoders and tests in the decoders must change together.
 */
#include "io/native/tile_entry.h"

#include <array>
#include <bit>
#include <cassert>
#include <optional>
#include <cstring>
#include <string>
#include <utility>

#include <lz4.h>

#include "base/byte_reader.h"
#include "base/recycled_memory.h"
#include "io/native/half_float.h"

namespace orvane {

namespace {

// The 4-byte little-endian length of `src`, then `src` as one LZ4 block.
RecycledBlock compress_with_size_prefix(std::span<const uint8_t> src) {
    assert(src.size() <= size_t(LZ4_MAX_INPUT_SIZE));
    const int size = int(src.size());
    const int bound = LZ4_compressBound(size);
    // LZ4_compressBound gives 0 for a size it cannot take, hence the fallback of one byte. With
    // the full bound as room, compression cannot fail for lack of space.
    RecycledBlock out(4 + size_t(bound > 0 ? bound : 1));
    for (int i = 0; i < 4; ++i) out.data()[i] = uint8_t(uint32_t(size) >> (8 * i));
    const int written = LZ4_compress_default(reinterpret_cast<const char*>(src.data()),
                                             reinterpret_cast<char*>(out.data() + 4), size, bound);
    assert(written > 0 || size == 0);
    out.set_size(4 + size_t(written > 0 ? written : 0));
    return out;
}

// Expands the block after the prefix into `dst`; the number of bytes it gave, or nothing
// when the block is malformed or would overflow `dst`.
std::optional<size_t> decompress_block(std::span<const uint8_t> block, std::span<uint8_t> dst) {
    // LZ4 takes both lengths as int; a larger size would turn negative in the casts below.
    if (block.size() > size_t(INT32_MAX) || dst.size() > size_t(INT32_MAX)) return std::nullopt;
    const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(dst.data()),
                                      int(block.size()), int(dst.size()));
    if (n < 0) return std::nullopt;
    return size_t(n);
}

constexpr const char* kMalformedBlock = "the LZ4 block is malformed or expands beyond its stated size";

// Reads four bytes without a check of its own, so callers test entry.size() >= 4 first.
uint32_t size_prefix(std::span<const uint8_t> entry) { return ByteReader(entry).u32_le_at(0); }

CoreError decompression_error(const std::string& reason) {
    return CoreError::format("tile decompression failed: " + reason);
}

// `got` is the length the prefix declares or, once the block has been expanded, the length it
// really gave.
CoreError half_size_error(uint64_t got, uint64_t expected) {
    return CoreError::format("entry has " + std::to_string(got) + " bytes, expected " + std::to_string(expected));
}

// Samples joined per step when decoding half floats, so the 16-bit codes need a 2 KiB array on the
// stack and no second heap buffer.
constexpr size_t kChunk = 1024;

}  // namespace

TileEntryEncoding tile_entry_encoding(std::span<const uint8_t> entry) {
    // An entry too short for a prefix counts as HalfFloat, and decode_half_float_tile_into then
    // reports it as too short.
    if (entry.size() >= 4 && size_prefix(entry) == kBytePlanarPayloadBytes) return TileEntryEncoding::BytePlanarF32;
    return TileEntryEncoding::HalfFloat;
}

// size_ stays 0 until set_size is called, so bytes() is empty on a block that was merely written
// through data(). The payload blocks in this code build their spans from data() for that reason.
RecycledBlock::RecycledBlock(size_t capacity)
    : data_(static_cast<uint8_t*>(acquire_block(capacity))), capacity_(capacity) {}

RecycledBlock::~RecycledBlock() {
    if (data_) release_block(data_, capacity_);
}

// The source gives up its pointer, so its destructor does not release the block a second time.
RecycledBlock::RecycledBlock(RecycledBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)) {}

RecycledBlock& RecycledBlock::operator=(RecycledBlock&& other) noexcept {
    // Without this test a self-move would release the block and then keep pointing at it.
    if (this != &other) {
        if (data_) release_block(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RecycledBlock encode_half_float_tile_block(std::span<const float> samples) {
    const size_t n = samples.size();
    RecycledBlock payload(2 * n);
    // High bytes fill the first n bytes and low bytes the next n, the order
    // decode_half_float_tile_into joins them in.
    floats_to_half_planes(samples, std::span<uint8_t>(payload.data(), n), std::span<uint8_t>(payload.data() + n, n));
    return compress_with_size_prefix(std::span<const uint8_t>(payload.data(), 2 * n));
}

std::vector<uint8_t> encode_half_float_tile(std::span<const float> samples) {
    const RecycledBlock entry = encode_half_float_tile_block(samples);
    return std::vector<uint8_t>(entry.bytes().begin(), entry.bytes().end());
}

std::vector<uint8_t> encode_tile_entry(std::span<const float> rgba_samples, bool deep) {
    const RecycledBlock entry = encode_tile_entry_block(rgba_samples, deep);
    return std::vector<uint8_t>(entry.bytes().begin(), entry.bytes().end());
}

RecycledBlock encode_tile_entry_block(std::span<const float> rgba_samples, bool deep) {
    // The count fixes the payload length: 524,288 bytes as half floats, 1,048,576 when deep. The
    // decoder tells the layouts apart by that second number.
    assert(rgba_samples.size() == kColorTileFloats);
    if (!deep) return encode_half_float_tile_block(rgba_samples);
    const size_t n = rgba_samples.size();
    RecycledBlock payload(4 * n);
    uint8_t* planes = payload.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(rgba_samples[i]);
        // The bytes of one sample land n apart, most significant first: 1.0f is 0x3F800000, so its
        // planes receive 0x3F, 0x80, 0x00 and 0x00.
        planes[i] = uint8_t(bits >> 24);
        planes[n + i] = uint8_t(bits >> 16);
        planes[2 * n + i] = uint8_t(bits >> 8);
        planes[3 * n + i] = uint8_t(bits);
    }
    return compress_with_size_prefix(std::span<const uint8_t>(payload.data(), 4 * n));
}

namespace {

// The byte planes of a payload of out.size() samples into the samples.
void unshuffle_into(const uint8_t* payload, std::span<float> out) {
    // Reads 4 * n bytes unchecked; the payload must hold that many.
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t bits = (uint32_t(payload[i]) << 24) | (uint32_t(payload[n + i]) << 16) |
                              (uint32_t(payload[2 * n + i]) << 8) | uint32_t(payload[3 * n + i]);
        out[i] = std::bit_cast<float>(bits);
    }
}

}  // namespace

std::vector<float> unshuffle_byte_planes(std::span<const uint8_t> payload) {
    // A length that is no multiple of four rounds down, and the plane stride follows the rounded
    // count.
    std::vector<float> samples(payload.size() / 4);
    unshuffle_into(payload.data(), samples);
    return samples;
}

Status decode_half_float_tile_into(std::span<const uint8_t> entry, std::span<float> out) {
    const size_t sample_count = out.size();
    if (entry.size() < 4) return decompression_error("entry is shorter than its 4-byte size prefix");
    // Keeps twice the count within the 32-bit prefix it is compared with.
    if (sample_count > (size_t(UINT32_MAX) >> 1)) return half_size_error(size_prefix(entry), uint64_t(sample_count) * 2);
    const size_t expected = 2 * sample_count;
    // The prefix is checked before anything is allocated: a damaged prefix cannot make
    // the reader claim the memory it names.
    const uint32_t declared = size_prefix(entry);
    if (declared != expected) return half_size_error(declared, expected);
    // An empty tile still asks the cache for one byte.
    RecycledBlock payload(expected > 0 ? expected : 1);
    const auto written = decompress_block(entry.subspan(4), std::span<uint8_t>(payload.data(), expected));
    if (!written) return decompression_error(kMalformedBlock);
    // A well-formed block may expand to less than the prefix says. The rest of the scratch block
    // is uninitialised, so a short result must not reach the loop below.
    if (*written != expected) return half_size_error(*written, expected);

    const uint8_t* high = payload.data();
    const uint8_t* low = payload.data() + sample_count;
    std::array<uint16_t, kChunk> codes;
    for (size_t base = 0; base < sample_count; base += kChunk) {
        // The last step takes what is left: 2,500 samples go as 1024, 1024 and 452.
        const size_t count = sample_count - base < kChunk ? sample_count - base : kChunk;
        for (size_t k = 0; k < count; ++k) codes[k] = uint16_t((uint16_t(high[base + k]) << 8) | low[base + k]);
        half_bits_to_floats(std::span<const uint16_t>(codes.data(), count), out.subspan(base, count));
    }
    return {};
}

Result<std::vector<float>> decode_half_float_tile(std::span<const uint8_t> entry, size_t sample_count) {
    if (entry.size() < 4) return decompression_error("entry is shorter than its 4-byte size prefix");
    // Checked before the samples are allocated, as decode_half_float_tile_into checks them.
    if (sample_count > (size_t(UINT32_MAX) >> 1) || size_prefix(entry) != 2 * uint64_t(sample_count))
        return half_size_error(size_prefix(entry), uint64_t(sample_count) * 2);
    std::vector<float> samples(sample_count);
    ORVANE_TRY(decode_half_float_tile_into(entry, samples));
    return samples;
}

Status decode_tile_entry_into(std::span<const uint8_t> entry, std::span<float> out) {
    // The byte-planar path reads four payload bytes for each output float, so the output size must
    // match the constant payload size used below.
    if (out.size() != kColorTileFloats) return CoreError::format("bad tile length");
    if (tile_entry_encoding(entry) == TileEntryEncoding::BytePlanarF32) {
        RecycledBlock payload(kBytePlanarPayloadBytes);
        const auto written =
            decompress_block(entry.subspan(4), std::span<uint8_t>(payload.data(), kBytePlanarPayloadBytes));
        if (!written) return decompression_error(kMalformedBlock);
        if (*written != kBytePlanarPayloadBytes) return CoreError::format("bad tile length");
        unshuffle_into(payload.data(), out);
        return {};
    }
    // With 262,144 floats of output, this accepts a prefix of 524,288 and refuses the others.
    return decode_half_float_tile_into(entry, out);
}

Result<std::vector<float>> decode_tile_entry(std::span<const uint8_t> entry) {
    std::vector<float> samples(kColorTileFloats);
    ORVANE_TRY(decode_tile_entry_into(entry, samples));
    return samples;
}

}  // namespace orvane
