// The CRC-32 of ZIP members. Tile entries are checked on every save and open, so where
// the processor multiplies without carries the bulk of the bytes is folded 64 at a time
// (the same value as the table method, which takes the last few bytes and short inputs).
#include <zlib.h>

#include <cstdint>
#include <span>

#include "io/native/zip_archive.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvane {

namespace {

#if defined(__x86_64__)

#define ORVANE_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

ORVANE_CLMUL_TARGET inline __m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// x times x^(k's powers) modulo the polynomial, added to the next 16 bytes.
ORVANE_CLMUL_TARGET inline __m128i fold16(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// The register of the bit-reflected CRC after `len` bytes (at least 64, a multiple of 16)
// from the register `state`. The constants are powers of x modulo 0x104C11DB7, reflected:
// x^(512±32) for folding four lanes, x^(128±32) for one, x^64, and the polynomial with
// its Barrett quotient.
ORVANE_CLMUL_TARGET uint32_t fold_crc32(const uint8_t* p, size_t len, uint32_t state) {
    const __m128i by_four = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i by_one = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i to_32 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low_words = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i x1 = _mm_xor_si128(load16(p), _mm_cvtsi32_si128(int(state)));
    __m128i x2 = load16(p + 16), x3 = load16(p + 32), x4 = load16(p + 48);
    p += 64;
    len -= 64;
    for (; len >= 64; p += 64, len -= 64) {
        x1 = fold16(x1, by_four, load16(p));
        x2 = fold16(x2, by_four, load16(p + 16));
        x3 = fold16(x3, by_four, load16(p + 32));
        x4 = fold16(x4, by_four, load16(p + 48));
    }
    x1 = fold16(x1, by_one, x2);
    x1 = fold16(x1, by_one, x3);
    x1 = fold16(x1, by_one, x4);
    for (; len >= 16; p += 16, len -= 16) x1 = fold16(x1, by_one, load16(p));
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by_one, 0x10));
    x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, low_words), to_32, 0x00));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low_words), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low_words), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool can_fold() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

#endif

}  // namespace

uint32_t zip_crc32(std::span<const uint8_t> data) {
#if defined(__x86_64__)
    if (data.size() >= 64 && can_fold()) {
        const size_t folded = data.size() & ~size_t(15);
        // zlib's value is the register inverted, so the table method goes on from ~register.
        const uint32_t state = fold_crc32(data.data(), folded, ~uint32_t(0));
        return uint32_t(crc32_z(~state, data.data() + folded, data.size() - folded));
    }
#endif
    return uint32_t(crc32_z(0L, data.data(), data.size()));
}

}  // namespace orvane
