/*
 * Holds the three span kernels, interpolate_span, blend_span and sample_span, to plain scalar
 * arithmetic, bit for bit, on the vector targets compiled in. The expected values come from
 * per_centre, from a blend formula written out in the test, or from TriangleSampler::at; the
 * kernels run inside for_each_vector_target, which sets the target before calling the test's
 * lambda. SpanPlanes holds bare pointers into one vector of doubles, with a stride of count +
 * kSpanPadding, so that vector has to outlive the planes. Results are compared through bit_cast,
 * which tells -0.0 from 0.0 and the last bit of a rounding.
 */
#include "ui/frame_span_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "ui/frame_raster_sampler.h"
#include "vector_targets.h"

namespace orvane::frame_raster {
namespace {

// The per-centre doubles the rasteriser worked out before the runs went to the vector
// kernel, in their order.
struct Centre {
    std::array<double, 4> colour;
    double u, v;
};

// The order of the operations is part of the expected value: regrouping a sum, or fusing a
// multiply with an add, can change the last bit and fail the comparison.
Centre per_centre(const SpanTriangle& t, int64_t x) {
    const double cx = double(x) + 0.5;
    auto edge = [&](const SpanEdge& e) {
        const double v = e.row_part - e.dy * (cx - e.origin_x);
        // Negating after the subtraction matters when the two terms are equal: -(a - b) gives -0.0
        // where b - a gives +0.0.
        return e.negate ? -v : v;
    };
    // The third weight is what the other two leave, taken as (1 - w0) - w1, so no third edge is
    // evaluated and the rounding of w0 and w1 carries into it.
    const double w0 = edge(t.edge0) / t.area, w1 = edge(t.edge1) / t.area, w2 = 1 - w0 - w1;
    Centre c{};
    for (size_t k = 0; k < 4; ++k) c.colour[k] = w0 * t.colour[0][k] + w1 * t.colour[1][k] + w2 * t.colour[2][k];
    c.u = w0 * t.u[0] + w1 * t.u[1] + w2 * t.u[2];
    c.v = w0 * t.v[0] + w1 * t.v[1] + w2 * t.v[2];
    return c;
}

// Triangles whose weights round in every way: thin and wide, both edge orders, colours and
// coordinates that are not sums of powers of two, a run far from the origin.
std::vector<SpanTriangle> triangles() {
    std::vector<SpanTriangle> out;
    SpanTriangle a;
    a.edge0 = {13.37, 0.7071, 112.3, false};
    a.edge1 = {-4.1, -3.3, 58.9, true};
    a.area = 977.31;
    a.colour = {{{0.1, 0.2, 0.3, 0.4}, {1.0, 0.0, 0.7, 1.0}, {0.33, 0.66, 0.99, 0.5}}};
    a.u = {0.001, 0.51, 0.9999};
    a.v = {0.3, 0.3, 0.7};
    out.push_back(a);
    // Only the edges, the area and the coordinates are replaced below; the colours stay those of
    // the first triangle.
    SpanTriangle b = a;
    b.edge0 = {1e3 + 0.25, 1.0 / 3.0, -7.5, true};
    b.edge1 = {2e3 / 7.0, 0, 300.125, false};
    // Dividing by 0.003 multiplies an edge value by about 333, so the weights run far outside 0 to
    // 1 and large terms cancel in the sums. Equal coordinates then need not come back as exactly
    // 0.5, and a kernel that took a shortcut for them could differ in its bits.
    b.area = 3.0e-3;
    b.u = {0.5, 0.5, 0.5};  // a rectangle's white texel: equal coordinates
    b.v = {0.25, 0.25, 0.25};
    out.push_back(b);
    return out;
}

TEST(FrameSpanRows, EveryTargetGivesThePerCentreBits) {
    const std::vector<SpanTriangle> list = triangles();
    test::for_each_vector_target(span_rows_compiled_targets(), [&](int64_t target) {
        // Without this check, a target that failed to take effect would have the same kernel
        // tested again under another name.
        EXPECT_EQ(span_rows_vector_target(), target);
        // The starts include -3, whose first centre is -2.5, left of the origin. The counts leave
        // different remainders for a vector loop: 17 is two eights and one over, 100 is twelve
        // eights and four over.
        for (const SpanTriangle& t : list)
            for (const int64_t x0 : {int64_t(0), int64_t(5), int64_t(1437), int64_t(-3)})
                for (const size_t count : {size_t(1), size_t(3), size_t(17), size_t(100)})
                    for (const bool textured : {false, true}) {
                        // Six planes, four colours then u and v. The kSpanPadding doubles after
                        // each run are not compared, so a kernel may overwrite them.
                        std::vector<double> planes(6 * (count + kSpanPadding), -1.0);
                        const size_t stride = count + kSpanPadding;
                        SpanPlanes out;
                        for (size_t k = 0; k < 4; ++k) out.colour[k] = planes.data() + k * stride;
                        out.u = planes.data() + 4 * stride;
                        out.v = planes.data() + 5 * stride;
                        interpolate_span(t, x0, count, textured, out);
                        for (size_t i = 0; i < count; ++i) {
                            // The reference starts afresh from the absolute index, so a kernel
                            // that stepped from centre to centre by adding would drift away from
                            // it.
                            const Centre want = per_centre(t, x0 + int64_t(i));
                            for (size_t k = 0; k < 4; ++k)
                                ASSERT_EQ(std::bit_cast<uint64_t>(out.colour[k][i]), std::bit_cast<uint64_t>(want.colour[k]))
                                    << "x " << x0 + int64_t(i) << " channel " << k;
                            // The u and v planes are compared for textured runs alone; an
                            // untextured run promises nothing about them here.
                            if (!textured) continue;
                            ASSERT_EQ(std::bit_cast<uint64_t>(out.u[i]), std::bit_cast<uint64_t>(want.u)) << i;
                            ASSERT_EQ(std::bit_cast<uint64_t>(out.v[i]), std::bit_cast<uint64_t>(want.v)) << i;
                        }
                    }
    });
}

TEST(FrameSpanRows, BlendGivesThePerCentreBitsAndLeavesThePixelsPastTheRun) {
    constexpr size_t kWidth = 40;
    std::vector<double> colour(4 * (kWidth + kSpanPadding));
    // Values from 0 to about 0.99 with more digits than a float holds, so the narrowing to float
    // in the blend has to round. Index 1 gives 37 / 101 * 0.999, about 0.366.
    for (size_t i = 0; i < colour.size(); ++i) colour[i] = double(float((i * 37) % 101) / 101.f) * 0.999 + 1e-9 * double(i);
    SpanPlanes in;
    // The u and v pointers stay unset, as the blend is tested with colour planes alone.
    for (size_t k = 0; k < 4; ++k) in.colour[k] = colour.data() + k * (kWidth + kSpanPadding);
    test::for_each_vector_target(span_rows_compiled_targets(), [&](int64_t) {
        // Starting at 3 moves the destination by 12 bytes, so the two starts cannot both lie on a
        // 16-byte boundary, and there are pixels before the run to check as well.
        for (const size_t first : {size_t(0), size_t(3)})
            for (const size_t count : {size_t(1), size_t(5), size_t(16), size_t(33)}) {
                std::array<std::vector<float>, 3> rgb;
                for (size_t c = 0; c < 3; ++c) {
                    // The longest run ends at 3 + 33 = 36, so at least twelve of these 48 floats
                    // lie past it and must keep their values.
                    rgb[c].resize(kWidth + 8);
                    for (size_t i = 0; i < rgb[c].size(); ++i) rgb[c][i] = float((i * 11 + c * 5) % 23) / 23.f;
                }
                // The blend writes over its own input, so the expected values need this copy.
                const std::array<std::vector<float>, 3> before = rgb;
                blend_span(in, count, {rgb[0].data() + first, rgb[1].data() + first, rgb[2].data() + first});
                for (size_t c = 0; c < 3; ++c)
                    for (size_t i = 0; i < rgb[c].size(); ++i) {
                        float want = before[c][i];
                        if (i >= first && i < first + count) {
                            const double a = in.colour[3][i - first];
                            // The mix is done in double and rounded to float once, at the end. A
                            // colour of 0.5 with alpha 0.25 over 1.0 gives 0.125 + 0.75 = 0.875.
                            want = float(in.colour[c][i - first] * a + double(want) * (1 - a));
                        }
                        ASSERT_EQ(std::bit_cast<uint32_t>(rgb[c][i]), std::bit_cast<uint32_t>(want))
                            << "plane " << c << " pixel " << i << " run " << first << "+" << count;
                    }
            }
    });
}

// A texture of odd sizes and a mip level below it, every texel different.
StoredTexture odd_texture(bool repeat, bool nearest) {
    StoredTexture t;
    t.width = 7;
    t.height = 5;
    t.options.repeat = repeat;
    t.options.nearest_minify = t.options.nearest_magnify = nearest;
    t.options.mipmaps = true;
    t.rgba.resize(size_t(t.width) * t.height * 4);
    // 97 shares no factor with 256, so the 140 bytes are all different: 13, 110, 207, 48 and so
    // on. A texel read from the wrong place therefore changes the result.
    for (size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = uint8_t((i * 97 + 13) % 256);
    // Halving 7 by 5 and rounding down gives 3 by 2.
    TextureLevel m{3, 2, std::vector<uint8_t>(3 * 2 * 4)};
    for (size_t i = 0; i < m.rgba.size(); ++i) m.rgba[i] = uint8_t((i * 53 + 200) % 256);
    t.mips.push_back(m);
    return t;
}

// Every target gives each centre the triangle sampler's bits, nearest and bilinear, the
// edges repeated and clamped, one level and two mixed, over coordinates inside, outside,
// on texel edges and centres, and those it must leave to the sampler (too far, not a
// number), whose colours stay as they were.
std::vector<std::array<double, 2>> sample_points() {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Scaled by the 7 by 5 texture, 0.5 / 7 lands on 0.5, the centre of the first texel, and 3.0 /
    // 7 on 3, the edge between two texels.
    std::vector<std::array<double, 2>> uv = {{0, 0},          {1, 1},        {-0.0, 0.5},     {0.5 / 7, 0.5 / 5},
                                             {3.0 / 7, 2.0 / 5}, {-2.3, 3.7},  {1e10, 0.5},     {0.5, -1e12},
                                             {nan, 0.2},       {0.2, inf},    {-inf, -inf},     {12345.678, -9876.5}};
    // The cast to int comes before the subtraction because an unsigned value would wrap below
    // zero. u runs from -30 / 23, about -1.3, to at most 66 / 23, about 2.9.
    for (size_t i = 0; i < 60; ++i) uv.push_back({double(int(i * 37 % 97) - 30) / 23.0, double(int(i * 53 % 89) - 20) / 31.0});
    return uv;
}

// The planes of a run at `uv`, each colour a value of its own, laid out as the rasteriser's.
SpanPlanes run_planes(const std::vector<std::array<double, 2>>& uv, std::vector<double>& values) {
    const size_t count = uv.size();
    // The pointers are taken after this assign; resizing the vector later would leave them
    // dangling.
    values.assign(6 * (count + kSpanPadding), 0.0);
    SpanPlanes planes;
    for (size_t k = 0; k < 4; ++k) planes.colour[k] = values.data() + k * (count + kSpanPadding);
    planes.u = values.data() + 4 * (count + kSpanPadding);
    planes.v = values.data() + 5 * (count + kSpanPadding);
    for (size_t i = 0; i < count; ++i) {
        planes.u[i] = uv[i][0];
        planes.v[i] = uv[i][1];
        for (size_t k = 0; k < 4; ++k) planes.colour[k][i] = 0.25 + 0.125 * double(k) + 1e-3 * double(i);
    }
    return planes;
}

TEST(FrameSpanRows, SamplesAreTheTriangleSamplersAndFarCentresAreLeft) {
    const std::vector<std::array<double, 2>> uv = sample_points();
    const size_t count = uv.size();
    test::for_each_vector_target(span_rows_compiled_targets(), [&](int64_t) {
        for (const bool repeat : {false, true})
            for (const bool nearest : {false, true})
                for (const double blend : {0.0, 0.375}) {
                    SCOPED_TRACE(testing::Message() << "repeat " << repeat << " nearest " << nearest << " blend " << blend);
                    const StoredTexture t = odd_texture(repeat, nearest);
                    LevelChoice choice;
                    choice.nearest = nearest;
                    // With a blend of 0 both levels are the full-size one; 0.375 mixes in the 3 by
                    // 2 mip level.
                    choice.level_b = blend != 0 ? 1 : 0;
                    choice.blend = blend;
                    const TriangleSampler sampler(t, choice);
                    const std::optional<SpanSampling> s = sampler.span_sampling();
                    ASSERT_TRUE(s.has_value());
                    std::vector<double> values;
                    const SpanPlanes planes = run_planes(uv, values);
                    // sample_span multiplies the colours in place, so the values before it are
                    // kept for the comparison.
                    const std::vector<double> before = values;
                    // 7 is neither of the two flag values, so an entry the kernel failed to write
                    // shows up.
                    std::vector<uint8_t> left(count, 7);
                    const bool any = sample_span(*s, planes, count, left.data());
                    bool flagged = false;
                    for (size_t i = 0; i < count; ++i) {
                        // The negated less-than also catches NaN, for which a test of >= 1e6 would
                        // be false. 12345.678 is well inside the limit.
                        const bool far = !(std::abs(uv[i][0]) < 1e6) || !(std::abs(uv[i][1]) < 1e6);
                        ASSERT_EQ(left[i], far ? 1 : 0) << i;
                        flagged |= far;
                        const std::array<double, 4> want = sampler.at(uv[i][0], uv[i][1]);
                        for (size_t k = 0; k < 4; ++k) {
                            const double was = before[k * (count + kSpanPadding) + i];
                            const double expect = far ? was : was * want[k];
                            ASSERT_EQ(std::bit_cast<uint64_t>(planes.colour[k][i]), std::bit_cast<uint64_t>(expect))
                                << "centre " << i << " channel " << k;
                        }
                    }
                    // The return value must agree with the flags. It is true in every round here,
                    // since the points include far ones.
                    EXPECT_EQ(any, flagged);
                }
    });
}

// A white texture (one alpha byte a texel, the font atlas's form) samples as its RGBA form
// (255, 255, 255, a), bit for bit, in the triangle sampler and in every target's vector
// kernel; the bytes past its last texel are never taken for texels.
TEST(FrameSpanRows, WhiteTexturesSampleAsTheirRgbaForm) {
    const std::vector<std::array<double, 2>> uv = sample_points();
    const size_t count = uv.size();
    test::for_each_vector_target(span_rows_compiled_targets(), [&](int64_t) {
        for (const bool repeat : {false, true})
            for (const bool nearest : {false, true}) {
                SCOPED_TRACE(testing::Message() << "repeat " << repeat << " nearest " << nearest);
                StoredTexture white, rgba;
                for (StoredTexture* t : {&white, &rgba}) {
                    t->width = 7;
                    t->height = 5;
                    t->options.repeat = repeat;
                    t->options.nearest_minify = t->options.nearest_magnify = nearest;
                }
                for (size_t i = 0; i < 35; ++i) {
                    const uint8_t a = uint8_t((i * 97 + 13) % 256);
                    white.alpha.push_back(a);
                    rgba.rgba.insert(rgba.rgba.end(), {255, 255, 255, a});
                }
                // alpha is now longer than the 35 texels, so the texel count has to come from
                // width and height, not from the size of the vector.
                white.alpha.insert(white.alpha.end(), kWhiteTexturePadding, uint8_t(0xAB));
                LevelChoice choice;
                choice.nearest = nearest;
                const TriangleSampler from_white(white, choice), from_rgba(rgba, choice);
                for (size_t i = 0; i < count; ++i) {
                    const std::array<double, 4> w = from_white.at(uv[i][0], uv[i][1]), r = from_rgba.at(uv[i][0], uv[i][1]);
                    for (size_t k = 0; k < 4; ++k)
                        ASSERT_EQ(std::bit_cast<uint64_t>(w[k]), std::bit_cast<uint64_t>(r[k])) << "centre " << i << " channel " << k;
                }
                std::vector<double> white_values, rgba_values;
                const SpanPlanes white_planes = run_planes(uv, white_values), rgba_planes = run_planes(uv, rgba_values);
                std::vector<uint8_t> white_left(count, 7), rgba_left(count, 7);
                const std::optional<SpanSampling> ws = from_white.span_sampling(), rs = from_rgba.span_sampling();
                ASSERT_TRUE(ws && rs);
                EXPECT_EQ(sample_span(*ws, white_planes, count, white_left.data()),
                          sample_span(*rs, rgba_planes, count, rgba_left.data()));
                EXPECT_EQ(white_left, rgba_left);
                // The whole buffers are compared, the coordinates and the padding after each run
                // included, so both forms must leave the same bytes there too.
                for (size_t i = 0; i < white_values.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint64_t>(white_values[i]), std::bit_cast<uint64_t>(rgba_values[i])) << i;
            }
    });
}

}  // namespace
}  // namespace orvane::frame_raster
