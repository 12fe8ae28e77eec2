#pragma once
// The arithmetic the frame rasteriser does for every centre of a triangle's covered run
// on one row: the barycentric weights from two edge functions, then the colour and the
// texture coordinates they interpolate. A vector kernel (frame_span_rows_hwy.cpp, chosen
// at run time) gives each centre the bits of the per-centre doubles in their order
// (Sub, Mul, Div, Add only), whatever the instruction set and wherever a run is split.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane::frame_raster {

// One edge function along a row: e(cx) = row_part − dy × (cx − origin_x), negated when
// `negate`.
struct SpanEdge {
    double origin_x = 0, dy = 0, row_part = 0;
    bool negate = false;
};

struct SpanTriangle {
    SpanEdge edge0, edge1;  // the weights of vertices 0 and 1; vertex 2 takes the rest
    double area = 1;
    std::array<std::array<double, 4>, 3> colour{};  // straight RGBA per vertex
    std::array<double, 3> u{}, v{};
};

// The planes a run is written to (and blend_span reads), each holding at least `count` rounded up to
// kSpanPadding values: colour channels, then texture coordinates.
struct SpanPlanes {
    std::array<double*, 4> colour{};
    double* u = nullptr;
    double* v = nullptr;
};

// Values a plane holds beyond a run's end (the widest vector's lanes).
inline constexpr size_t kSpanPadding = 16;

// Centres x0 + 0.5 … x0 + count − 0.5; the texture coordinates only with `textured`.
void interpolate_span(const SpanTriangle& t, int64_t x0, size_t count, bool textured, const SpanPlanes& out);

// GL's SRC_ALPHA / ONE_MINUS_SRC_ALPHA blend of a run's colour planes (as
// interpolate_span wrote them, times the texture's samples) over `count` straight RGB
// floats in three planes: p = float(c × a + double(p) × (1 − a)). The target planes are
// written only inside the run.
void blend_span(const SpanPlanes& in, size_t count, const std::array<float*, 3>& rgb);

// A texture level as sample_span reads it: width × height RGBA bytes, or with `white` one
// alpha byte a texel (the texel (255, 255, 255, a)) and three readable bytes past the last.
struct SpanTexels {
    uint32_t width = 0, height = 0;
    const uint8_t* texels = nullptr;
    bool white = false;
};

// Samples of level `a`, or of `a` and `b` mixed by `blend` (b's weight; 0: a alone),
// nearest or bilinear, the edges repeated or clamped, as the rasteriser's triangle sampler
// takes them. Each level holds under 2^29 texels.
struct SpanSampling {
    SpanTexels a, b;
    double blend = 0;
    bool nearest = false, repeat = false;
};

// The run's colour planes times the texture's samples at its coordinates, each centre with
// the bits of the sampler's doubles in their order (unit values float(byte) / 255 widened,
// the four texels weighted, the levels mixed). A centre whose texel column or row lies
// beyond ±2^30, or is not a number, is left as it is and flagged in `left` (`count`
// bytes) for the caller's own sampler; returns whether any was.
bool sample_span(const SpanSampling& s, const SpanPlanes& planes, size_t count, uint8_t* left);

// The instruction set interpolate_span runs on, and those it was compiled for (Highway's
// target bits).
int64_t span_rows_vector_target();
int64_t span_rows_compiled_targets();

}  // namespace orvane::frame_raster
