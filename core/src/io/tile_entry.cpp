/*
 * Packs float tiles into compressed entries and unpacks them again. Samples are split into byte
 * planes, most significant byte first, and the planes are stored as one LZ4 block behind a 4-byte
 * little-endian length. No format tag is written: that length alone tells a half-float entry from
 * a full-float one, so the two payload sizes must stay different. Decoding runs the same path
 * backwards and accepts a block only if it expands to exactly the expected size.
 */
#include "io/tile_entry.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <string>

#include "io/half_float.h"

namespace orvane {

namespace {

// ---- LZ4 block format (https://github.com/lz4/lz4/blob/dev/doc/lz4_Block_format.md) ----
// A greedy single-pass compressor and a bounds-checked decompressor; any valid block reads.

constexpr size_t kMinMatch = 4;
constexpr size_t kLastLiterals = 5;  // the last five bytes are always literals
constexpr size_t kMatchFindLimit = 12;  // the last match starts at least 12 bytes before the end
constexpr size_t kMaxOffset = 65535;
constexpr int kHashBits = 16;

// memcpy because p may be unaligned. The value is only compared and hashed, so byte order affects
// which matches are found, not whether the output is valid.
uint32_t read_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Keeps the top 16 bits of the product, which is exactly the index range of the table.
uint32_t hash_u32(uint32_t v) { return (v * 2654435761u) >> (32 - kHashBits); }

// Continues a length whose 4-bit field is full. The run must end in a byte below 255, so a
// remainder of exactly 255 is written as 255, 0. For 300 literals the nibble is 15 and the
// remaining 285 becomes 255, 30.
void put_extra_length(std::vector<uint8_t>& out, size_t length) {
    while (length >= 255) {
        out.push_back(255);
        length -= 255;
    }
    out.push_back(uint8_t(length));
}

// One sequence: literals, then (unless `match_length` is 0, the block's last sequence) a match.
void put_sequence(std::vector<uint8_t>& out, const uint8_t* literals, size_t literal_length,
                  size_t offset, size_t match_length) {
    const size_t lit_nibble = literal_length < 15 ? literal_length : 15;
    // Matches are stored less the minimum of 4, so a length of 4 has code 0. A match_length of 0
    // is free to mean "no match", as real ones are never shorter than 4.
    const size_t match_code = match_length == 0 ? 0 : match_length - kMinMatch;
    const size_t match_nibble = match_code < 15 ? match_code : 15;
    out.push_back(uint8_t((lit_nibble << 4) | match_nibble));
    if (lit_nibble == 15) put_extra_length(out, literal_length - 15);
    out.insert(out.end(), literals, literals + literal_length);
    if (match_length == 0) return;
    out.push_back(uint8_t(offset & 0xFF));
    out.push_back(uint8_t(offset >> 8));
    if (match_nibble == 15) put_extra_length(out, match_code - 15);
}

// The 4-byte little-endian length of `src`, then `src` as one LZ4 block.
std::vector<uint8_t> compress_with_size_prefix(std::span<const uint8_t> src) {
    const size_t n = src.size();
    std::vector<uint8_t> out;
    // Room for input that doesn't compress: the prefix, every byte as a literal, one length byte
    // per 255 of them, and some slack.
    out.reserve(4 + n + n / 255 + 16);
    const uint32_t size = uint32_t(n);
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(size >> (8 * b)));
    const uint8_t* s = src.data();
    size_t anchor = 0;
    // Shorter inputs can't hold a permitted match and go out as literals alone. The test also
    // keeps the subtractions below from wrapping.
    if (n > kMatchFindLimit) {
        std::vector<uint32_t> table(size_t(1) << kHashBits, 0);  // position + 1; 0 = empty
        const size_t start_limit = n - kMatchFindLimit;
        const size_t end_limit = n - kLastLiterals;
        size_t ip = 0;
        while (ip < start_limit) {
            const uint32_t seq = read_u32(s + ip);
            const uint32_t h = hash_u32(seq);
            const size_t candidate = table[h];
            // Stored before the candidate is judged, so the table holds the latest position seen
            // for each hash, which keeps offsets short.
            table[h] = uint32_t(ip + 1);
            // A table hit may be a hash collision or too far back for a 16-bit offset, so both the
            // distance and the four bytes themselves are checked.
            if (candidate != 0 && ip - (candidate - 1) <= kMaxOffset && read_u32(s + candidate - 1) == seq) {
                size_t ref = candidate - 1;
                size_t length = kMinMatch;
                while (ip + length < end_limit && s[ref + length] == s[ip + length]) ++length;
                // Grows the match backwards into pending literals. It stops at anchor because
                // everything before that is already written; moving both positions together leaves
                // the offset unchanged.
                while (ip > anchor && ref > 0 && s[ip - 1] == s[ref - 1]) {
                    --ip;
                    --ref;
                    ++length;
                }
                put_sequence(out, s + anchor, ip - anchor, ip - ref, length);
                ip += length;
                anchor = ip;
            } else {
                // The step grows with the bytes since the last match: 1 at first, 2 after 64
                // bytes, 11 after 640. A match moves anchor and brings it back to 1.
                ip += 1 + ((ip - anchor) >> 6);  // skip faster through incompressible data
            }
        }
    }
    // Written in every case, since a block has to end in a sequence of literals only. Empty input
    // thus becomes the prefix and a single zero token.
    put_sequence(out, s + anchor, n - anchor, 0, 0);
    return out;
}

// Expands one block into `dst`; returns the number of bytes written, or false with a reason.
bool decompress_block(std::span<const uint8_t> src, std::span<uint8_t> dst, size_t& written, std::string& reason) {
    const size_t in_size = src.size();
    const size_t cap = dst.size();
    size_t ip = 0;
    size_t op = 0;
    // Adds continuation bytes to length and returns false only if the input runs out. Stopping
    // once length passes cap keeps a long run of 255s from growing it further.
    auto read_extra = [&](size_t& length) {
        for (;;) {
            if (ip >= in_size) return false;
            const uint8_t b = src[ip++];
            length += b;
            if (length > cap) return true;  // caught by the overflow check that follows
            if (b != 255) return true;
        }
    };
    for (;;) {
        // Also reached by an empty block, and by one that ends right after a match without its
        // closing literals.
        if (ip >= in_size) {
            reason = "unexpected end of block";
            return false;
        }
        const uint8_t token = src[ip++];
        size_t literals = token >> 4;
        if (literals == 15 && !read_extra(literals)) {
            reason = "unexpected end of block";
            return false;
        }
        // op never exceeds cap, so the subtraction can't wrap; written as op + literals > cap, the
        // sum could.
        if (literals > cap - op) {
            reason = "block expands beyond its stated size";
            return false;
        }
        if (literals > in_size - ip) {
            reason = "literals run past the end of the block";
            return false;
        }
        std::memcpy(dst.data() + op, src.data() + ip, literals);
        ip += literals;
        op += literals;
        if (ip == in_size) break;  // the last sequence holds literals only
        if (in_size - ip < 2) {
            reason = "unexpected end of block";
            return false;
        }
        const size_t offset = size_t(src[ip]) | (size_t(src[ip + 1]) << 8);
        ip += 2;
        // A match may only refer to bytes already written; an offset of 0 would make it copy from
        // itself.
        if (offset == 0 || offset > op) {
            reason = "match offset out of range";
            return false;
        }
        size_t length = token & 15;
        if (length == 15 && !read_extra(length)) {
            reason = "unexpected end of block";
            return false;
        }
        // The minimum is added after the continuation bytes, mirroring match_code in put_sequence.
        length += kMinMatch;
        if (length > cap - op) {
            reason = "block expands beyond its stated size";
            return false;
        }
        uint8_t* d = dst.data();
        if (offset >= length) {
            std::memcpy(d + op, d + op - offset, length);
        } else {
            // Source and target overlap here, and the copy must run byte by byte so that it reads
            // what it has just written. With offset 1 and length 8, the last byte is repeated
            // eight times; memcpy would be undefined.
            for (size_t k = 0; k < length; ++k) d[op + k] = d[op + k - offset];
        }
        op += length;
    }
    // This may be less than dst holds; a short block is not an error here, so callers must compare
    // the count themselves.
    written = op;
    return true;
}

// The entry must have at least 4 bytes; each caller checks that first.
uint32_t size_prefix(std::span<const uint8_t> entry) {
    return uint32_t(entry[0]) | (uint32_t(entry[1]) << 8) | (uint32_t(entry[2]) << 16) | (uint32_t(entry[3]) << 24);
}

CoreError decompression_error(const std::string& reason) {
    return CoreError::format("tile decompression failed: " + reason);
}

CoreError half_size_error(uint64_t got, uint64_t expected) {
    return CoreError::format("entry has " + std::to_string(got) + " bytes, expected " + std::to_string(expected));
}

constexpr size_t kChunk = 1024;

}  // namespace

TileEntryEncoding tile_entry_encoding(std::span<const uint8_t> entry) {
    // An entry too short for a prefix is reported as HalfFloat, and decode_half_float_tile then
    // turns it down with a proper error.
    if (entry.size() >= 4 && size_prefix(entry) == kBytePlanarPayloadBytes) return TileEntryEncoding::BytePlanarF32;
    return TileEntryEncoding::HalfFloat;
}

std::vector<uint8_t> encode_half_float_tile(std::span<const float> samples) {
    const size_t n = samples.size();
    // Two planes: all high bytes, then all low bytes. Neighbouring samples tend to share their
    // high byte, which gives LZ4 longer matches. Codes 0x3C00 and 0x3800 are laid out as 3C 38 00
    // 00.
    std::vector<uint8_t> payload(2 * n);
    std::array<uint16_t, kChunk> codes;
    // Converts in chunks through a fixed buffer, so no second array of the tile's full size is
    // needed. The last chunk may be shorter.
    for (size_t base = 0; base < n; base += kChunk) {
        const size_t count = n - base < kChunk ? n - base : kChunk;
        floats_to_half_bits(samples.subspan(base, count), std::span<uint16_t>(codes.data(), count));
        for (size_t k = 0; k < count; ++k) {
            payload[base + k] = uint8_t(codes[k] >> 8);
            payload[n + base + k] = uint8_t(codes[k] & 0xFF);
        }
    }
    return compress_with_size_prefix(payload);
}

std::vector<uint8_t> encode_tile_entry(std::span<const float> rgba_samples, bool deep) {
    assert(rgba_samples.size() == kColorTileFloats);
    if (!deep) return encode_half_float_tile(rgba_samples);
    const size_t n = rgba_samples.size();
    std::vector<uint8_t> payload(4 * n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t bits = std::bit_cast<uint32_t>(rgba_samples[i]);
        // Four planes from sign and exponent down to the lowest mantissa byte. 1.0f is 0x3F800000,
        // so 3F goes to plane 0, 80 to plane 1 and zeros to the other two. unshuffle_byte_planes
        // must use the same order.
        payload[i] = uint8_t(bits >> 24);
        payload[n + i] = uint8_t(bits >> 16);
        payload[2 * n + i] = uint8_t(bits >> 8);
        payload[3 * n + i] = uint8_t(bits);
    }
    return compress_with_size_prefix(payload);
}

std::vector<float> unshuffle_byte_planes(std::span<const uint8_t> payload) {
    // The plane length comes from the payload size, so up to three bytes beyond a multiple of 4
    // would be ignored.
    const size_t n = payload.size() / 4;
    std::vector<float> samples(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t bits = (uint32_t(payload[i]) << 24) | (uint32_t(payload[n + i]) << 16) |
                              (uint32_t(payload[2 * n + i]) << 8) | uint32_t(payload[3 * n + i]);
        samples[i] = std::bit_cast<float>(bits);
    }
    return samples;
}

Result<std::vector<float>> decode_half_float_tile(std::span<const uint8_t> entry, size_t sample_count) {
    if (entry.size() < 4) return decompression_error("entry is shorter than its 4-byte size prefix");
    // Keeps the doubling below within 32 bits, the range of the prefix: the largest count let
    // through, 2147483647, doubles to 4294967294.
    if (sample_count > (size_t(UINT32_MAX) >> 1)) return half_size_error(size_prefix(entry), uint64_t(sample_count) * 2);
    const size_t expected = 2 * sample_count;
    // The prefix is checked before anything is allocated: a damaged prefix cannot make
    // the reader claim the memory it names.
    const uint32_t declared = size_prefix(entry);
    if (declared != expected) return half_size_error(declared, expected);
    std::vector<uint8_t> payload(expected);
    size_t written = 0;
    std::string reason;
    if (!decompress_block(entry.subspan(4), payload, written, reason)) return decompression_error(reason);
    // The buffer is exactly the expected size, so a difference here can only mean that the block
    // came out short.
    if (written != expected) return half_size_error(written, expected);

    std::vector<float> samples(sample_count);
    std::array<uint16_t, kChunk> codes;
    for (size_t base = 0; base < sample_count; base += kChunk) {
        const size_t count = sample_count - base < kChunk ? sample_count - base : kChunk;
        for (size_t k = 0; k < count; ++k)
            codes[k] = uint16_t((uint16_t(payload[base + k]) << 8) | payload[sample_count + base + k]);
        half_bits_to_floats(std::span<const uint16_t>(codes.data(), count),
                            std::span<float>(samples.data() + base, count));
    }
    return samples;
}

Result<std::vector<float>> decode_tile_entry(std::span<const uint8_t> entry) {
    std::vector<float> samples;
    // Any length other than the full-float one takes the half-float path, where an unknown size is
    // refused with both numbers in the message.
    if (tile_entry_encoding(entry) == TileEntryEncoding::BytePlanarF32) {
        std::vector<uint8_t> payload(kBytePlanarPayloadBytes);
        size_t written = 0;
        std::string reason;
        if (!decompress_block(entry.subspan(4), payload, written, reason)) return decompression_error(reason);
        if (written != kBytePlanarPayloadBytes) return CoreError::format("bad tile length");
        samples = unshuffle_byte_planes(payload);
    } else {
        auto decoded = decode_half_float_tile(entry, kColorTileFloats);
        if (!decoded) return std::move(decoded).error();
        samples = std::move(decoded).value();
    }
    if (samples.size() != kColorTileFloats) return CoreError::format("bad tile length");
    return samples;
}

}  // namespace orvane
