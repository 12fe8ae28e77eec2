/*
 * Converts samples between binary32 and binary16, one at a time with integer arithmetic or in bulk
 * with that same arithmetic or the F16C instructions. Each batch function branches once on the
 * path it is given: F16C goes to a wide loop with a one-sample tail, anything else to the scalar
 * functions. The processor is probed once and the answer kept in function-local statics, which the
 * preferred path is chosen from. The F16C helpers are compiled for their instruction set by
 * attribute, so they may be entered only after that probe succeeded.
 */
#include "io/native/half_float.h"

#include <bit>
#include <cassert>
#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define ORVANE_HAVE_X86 1
#else
#define ORVANE_HAVE_X86 0
#endif

namespace orvane {

uint16_t float_to_half_bits(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    const uint32_t fraction = bits & 0x7FFFFFu;
    if (exponent == 255) {
        if (fraction == 0) return uint16_t(sign | 0x7C00u);
        // The quiet bit is forced, so a NaN whose upper ten fraction bits are all zero cannot turn
        // into infinity; the payload keeps only its upper bits.
        return uint16_t(sign | 0x7C00u | 0x0200u | (fraction >> 13));
    }
    // Exponent 143 means 2^16, past the largest finite half, 65,504. Values from 65,520 up to
    // there become infinity through the rounding carry below instead.
    if (exponent >= 143) return uint16_t(sign | 0x7C00u);
    if (exponent >= 113) {
        // The bias drops from 127 to 15, hence 112. For 65,520 this gives 0x7BFF with the dropped
        // part exactly half and the kept part odd, so the increment yields 0x7C00, infinity.
        uint32_t code = sign | ((exponent - 112) << 10) | (fraction >> 13);
        // Round half to even: up when the dropped part is above half, or exactly half
        // with an odd kept part. The carry may run into the exponent (up to infinity).
        if ((fraction & 0x1000u) != 0 && (fraction & 0x2FFFu) != 0) ++code;
        return uint16_t(code);
    }
    if (exponent >= 102) {
        // Subnormal result: the implicit leading one is made explicit, then shifted so that the
        // code counts units of 2^-24. At exponent 102 the shift is 24 and leaves 0: exactly 2^-25
        // is a tie and stays at the even 0, anything above it rounds up to 1.
        const uint32_t m = fraction | 0x800000u;
        const uint32_t s = 126 - exponent;  // 14 … 24
        uint32_t code = sign | (m >> s);
        const uint32_t half = 1u << (s - 1);
        // The mask 3 * half - 1 holds the lowest kept bit and every bit below the half bit, the
        // same test as for normal numbers. A carry out of 0x3FF gives 0x400, which is correctly
        // the smallest normal half.
        if ((m & half) != 0 && (m & (3u * half - 1u)) != 0) ++code;
        return uint16_t(code);
    }
    return uint16_t(sign);
}

float half_bits_to_float(uint16_t code) {
    const uint32_t sign = uint32_t(code & 0x8000u) << 16;
    const uint32_t exponent = (code >> 10) & 0x1Fu;
    uint32_t fraction = code & 0x3FFu;
    if (exponent == 0) {
        if (fraction == 0) return std::bit_cast<float>(sign);
        // Subnormal: f × 2^-24, normalised into a binary32 normal number.
        uint32_t e = 113;
        // Ends because the fraction is not zero here. For fraction 1 it shifts ten times and e
        // falls from 113 to 103, which is 2^-24.
        while ((fraction & 0x400u) == 0) {
            fraction <<= 1;
            --e;
        }
        fraction &= 0x3FFu;
        return std::bit_cast<float>(sign | (e << 23) | (fraction << 13));
    }
    if (exponent == 31) {
        if (fraction == 0) return std::bit_cast<float>(sign | 0x7F800000u);
        return std::bit_cast<float>(sign | 0x7FC00000u | (fraction << 13));
    }
    return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (fraction << 13));
}

namespace {

#if ORVANE_HAVE_X86
bool detect_f16c() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool osxsave = (ecx & (1u << 27)) != 0;
    const bool avx = (ecx & (1u << 28)) != 0;
    const bool f16c = (ecx & (1u << 29)) != 0;
    // Must return before xgetbv, which raises an invalid-opcode fault when the operating system
    // has not enabled OSXSAVE.
    if (!osxsave || !avx || !f16c) return false;
    // The operating system must save the vector registers' upper halves (XCR0 bits 1, 2).
    unsigned xcr0_lo = 0, xcr0_hi = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
    return (xcr0_lo & 6u) == 6u;
}

__attribute__((target("avx,f16c"))) void floats_to_half_f16c(const float* in, uint16_t* out, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 v = _mm256_loadu_ps(in + i);
        // The rounding mode is fixed in the instruction, so the thread's current floating-point
        // rounding mode cannot make the result differ from the portable one.
        const __m128i h = _mm256_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
    for (; i < n; ++i) {
        // The tail goes through single samples, so nothing past n is read or written.
        const __m128 v = _mm_set_ss(in[i]);
        const __m128i h = _mm_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        out[i] = uint16_t(_mm_extract_epi16(h, 0));
    }
}

// The codes' high bytes to `high` and low bytes to `low`, sixteen samples at a time.
__attribute__((target("avx,f16c"))) void floats_to_half_planes_f16c(const float* in, uint8_t* high, uint8_t* low,
                                                                     size_t n) {
    // The pack below saturates words to 0 … 255, so the high byte must be cleared first: 0x3C01
    // unmasked would pack to 0xFF instead of 0x01.
    const __m128i low_byte = _mm_set1_epi16(0xFF);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const __m128i b = _mm256_cvtps_ph(_mm256_loadu_ps(in + i + 8), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(high + i),
                         _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low + i),
                         _mm_packus_epi16(_mm_and_si128(a, low_byte), _mm_and_si128(b, low_byte)));
    }
    for (; i < n; ++i) {
        const __m128i h = _mm_cvtps_ph(_mm_set_ss(in[i]), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const uint16_t code = uint16_t(_mm_extract_epi16(h, 0));
        high[i] = uint8_t(code >> 8);
        low[i] = uint8_t(code & 0xFF);
    }
}

__attribute__((target("avx,f16c"))) void half_to_floats_f16c(const uint16_t* in, float* out, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(h));
    }
    for (; i < n; ++i) {
        // The other lanes are zero and convert harmlessly; only the lowest is kept.
        const __m128i h = _mm_cvtsi32_si128(in[i]);
        out[i] = _mm_cvtss_f32(_mm_cvtph_ps(h));
    }
}
#endif

}  // namespace

bool half_conversion_path_available(HalfConversionPath path) {
    if (path == HalfConversionPath::Portable) return true;
#if ORVANE_HAVE_X86
    static const bool has_f16c = detect_f16c();
    return has_f16c;
#else
    return false;
#endif
}

HalfConversionPath preferred_half_conversion_path() {
    static const HalfConversionPath path = half_conversion_path_available(HalfConversionPath::F16c)
                                               ? HalfConversionPath::F16c
                                               : HalfConversionPath::Portable;
    return path;
}

void floats_to_half_bits(std::span<const float> in, std::span<uint16_t> out, HalfConversionPath path) {
    // The vector loops take raw pointers and know only the input's length, so the output's length
    // is the caller's duty.
    assert(out.size() >= in.size());
    assert(half_conversion_path_available(path));
#if ORVANE_HAVE_X86
    if (path == HalfConversionPath::F16c) {
        floats_to_half_f16c(in.data(), out.data(), in.size());
        return;
    }
#endif
    for (size_t i = 0; i < in.size(); ++i) out[i] = float_to_half_bits(in[i]);
}

void floats_to_half_planes(std::span<const float> in, std::span<uint8_t> high, std::span<uint8_t> low,
                           HalfConversionPath path) {
    assert(high.size() >= in.size() && low.size() >= in.size());
    assert(half_conversion_path_available(path));
#if ORVANE_HAVE_X86
    if (path == HalfConversionPath::F16c) {
        floats_to_half_planes_f16c(in.data(), high.data(), low.data(), in.size());
        return;
    }
#endif
    for (size_t i = 0; i < in.size(); ++i) {
        const uint16_t code = float_to_half_bits(in[i]);
        high[i] = uint8_t(code >> 8);
        low[i] = uint8_t(code & 0xFF);
    }
}

void half_bits_to_floats(std::span<const uint16_t> in, std::span<float> out, HalfConversionPath path) {
    assert(out.size() >= in.size());
    assert(half_conversion_path_available(path));
#if ORVANE_HAVE_X86
    if (path == HalfConversionPath::F16c) {
        half_to_floats_f16c(in.data(), out.data(), in.size());
        return;
    }
#endif
    for (size_t i = 0; i < in.size(); ++i) out[i] = half_bits_to_float(in[i]);
}

}  // namespace orvane
