#pragma once
// A picture's fingerprint for tests that pin pixels: FNV-1a over the width, the height
// (little-endian) and the bytes.
#include <cstdint>
#include <span>

namespace orvane::test {

inline uint64_t pixel_hash(uint32_t width, uint32_t height, std::span<const uint8_t> bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    const auto eat = [&](uint8_t b) { h = (h ^ b) * 0x100000001B3ull; };
    for (uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i) eat(uint8_t(v >> (8 * i)));
    for (uint8_t b : bytes) eat(b);
    return h;
}

}  // namespace orvane::test
