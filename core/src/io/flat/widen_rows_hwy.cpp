// The vector form of widen_rows.h, compiled once per instruction set and chosen at run
// time: a conversion and one division per sample, as the per-sample form, so every target
// gives the same bytes. Run tails go through the per-sample form.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this very path again for each instruction set, so it must match the
// file's place under the include root if the file moves.
#define HWY_TARGET_INCLUDE "io/flat/widen_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "io/flat/widen_rows.h"

// Between this and HWY_AFTER_NAMESPACE the compiler may use the current target's instructions.
// HWY_NAMESPACE has a different name on each pass, which keeps the repeated definitions apart.
HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;

// Takes one vector of pixels per step: splits the channels into separate vectors, widens each, and
// interleaves them again as RGBA. The pointers need no vector alignment.
template <class T>
void widen(const T* samples, size_t count, uint32_t channels, float* rgba, float scale) {
    const DF d;
    // Rebind keeps the lane count and changes the lane type, so 8 floats pair with 8 int32 and 8
    // samples, and one load fills one float vector.
    const hn::Rebind<int32_t, DF> di;
    const hn::Rebind<T, DF> dt;
    const size_t n = hn::Lanes(d);
    const auto divisor = hn::Set(d, scale);
    const auto one = hn::Set(d, 1.f);
    auto widen_lanes = [&](hn::Vec<decltype(dt)> v) {
        // Every 8- or 16-bit value is exact as int32 and as float, so only the division rounds.
        // Multiplying by a reciprocal would round twice and could differ from the per-sample form.
        return hn::Div(hn::ConvertTo(d, hn::PromoteTo(di, v)), divisor);
    };
    size_t i = 0;
    // Only full vectors are taken, so nothing past `count` is touched: with 8 lanes and 20 pixels
    // it stops at i = 16 and leaves 4 for the tail.
    for (; i + n <= count; i += n) {
        const T* p = samples + i * channels;
        float* out = rgba + 4 * i;
        hn::Vec<decltype(dt)> a, b, c, e;
        switch (channels) {
            case 1: {
                const auto g = widen_lanes(hn::LoadU(dt, p));
                hn::StoreInterleaved4(g, g, g, one, d, out);
                break;
            }
            case 2: {
                hn::LoadInterleaved2(dt, p, a, b);
                const auto g = widen_lanes(a);
                hn::StoreInterleaved4(g, g, g, widen_lanes(b), d, out);
                break;
            }
            case 3:
                hn::LoadInterleaved3(dt, p, a, b, c);
                hn::StoreInterleaved4(widen_lanes(a), widen_lanes(b), widen_lanes(c), one, d, out);
                break;
            default:
                hn::LoadInterleaved4(dt, p, a, b, c, e);
                hn::StoreInterleaved4(widen_lanes(a), widen_lanes(b), widen_lanes(c), widen_lanes(e), d, out);
                break;
        }
    }
    if (i == count) return;
    // Chosen at compile time, since the branch for the other sample type would not compile.
    if constexpr (sizeof(T) == 1)
        widen_u8_pixels_scalar(samples + i * channels, count - i, channels, rgba + 4 * i);
    else
        widen_u16_pixels_scalar(samples + i * channels, count - i, channels, rgba + 4 * i);
}

void WidenU8(const uint8_t* samples, size_t count, uint32_t channels, float* rgba) {
    widen(samples, count, channels, rgba, 255.f);
}
void WidenU16(const uint16_t* samples, size_t count, uint32_t channels, float* rgba) {
    widen(samples, count, channels, rgba, 65535.f);
}
// HWY_TARGET names the target of the current pass, so the dispatched call reports the version that
// runs.
int64_t WidenTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

// Each export builds the table of per-target functions that HWY_DYNAMIC_DISPATCH looks up, so it
// must come before the calls below.
HWY_EXPORT(WidenU8);
HWY_EXPORT(WidenU16);
HWY_EXPORT(WidenTarget);

namespace {

template <class T>
void widen_scalar(const T* samples, size_t count, uint32_t channels, float* rgba, float scale) {
    for (size_t i = 0; i < count; ++i) {
        const T* p = samples + i * channels;
        float* out = rgba + 4 * i;
        if (channels <= 2) {
            out[0] = out[1] = out[2] = float(p[0]) / scale;
        } else {
            for (int c = 0; c < 3; ++c) out[c] = float(p[c]) / scale;
        }
        // Alpha is the last sample of the even layouts: p[1] for 2 channels, p[3] for 4.
        out[3] = channels == 2 || channels == 4 ? float(p[channels - 1]) / scale : 1.f;
    }
}

}  // namespace

void widen_u8_pixels_scalar(const uint8_t* samples, size_t count, uint32_t channels, float* rgba) {
    widen_scalar(samples, count, channels, rgba, 255.f);
}
void widen_u16_pixels_scalar(const uint16_t* samples, size_t count, uint32_t channels, float* rgba) {
    widen_scalar(samples, count, channels, rgba, 65535.f);
}
void widen_u8_pixels(const uint8_t* samples, size_t count, uint32_t channels, float* rgba) {
    HWY_DYNAMIC_DISPATCH(WidenU8)(samples, count, channels, rgba);
}
void widen_u16_pixels(const uint16_t* samples, size_t count, uint32_t channels, float* rgba) {
    HWY_DYNAMIC_DISPATCH(WidenU16)(samples, count, channels, rgba);
}
int64_t widen_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(WidenTarget)(); }
int64_t widen_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
