// Dear ImGui as the build compiles it. The anti-aliased edges of lines and filled shapes take
// their normals from the exact inverse square root (1.0f / sqrtf, each step correctly
// rounded), never from the processor's estimate (rsqrtss), whose bits the architecture
// leaves to the maker: the vertices equal a reference computed with exact operations, and
// differ from the same reference with an estimate anywhere inside the architecture's
// tolerance, so the comparison would see one. Draw indices are 32-bit: one list of more
// than 65,536 vertices is painted whole by the windowless rasteriser.
#include <gtest/gtest.h>
#include <imgui.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/gui_context.h"
#include "ui/frame_capture.h"

namespace orvane {
namespace {

static_assert(sizeof(ImDrawIdx) == 4, "the toolkit is built with 32-bit draw indices");

using InverseSqrt = float (*)(float);

float exact_inverse_sqrt(float d2) { return 1.0f / std::sqrt(d2); }
// The ends of the tolerance the architecture gives the estimate: relative error at most
// 1.5 × 2^-12 either way. Any maker's rsqrtss lies between them.
float estimate_low(float d2) { return exact_inverse_sqrt(d2) * (1.0f - 0x1.8p-12f); }
float estimate_high(float d2) { return exact_inverse_sqrt(d2) * (1.0f + 0x1.8p-12f); }
// This machine's own estimate, the instruction Debian's prebuilt toolkit used.
float this_processors_estimate(float d2) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d2))); }

ImVec2 unit_normal(ImVec2 from, ImVec2 to, InverseSqrt inverse_sqrt) {
    float dx = to.x - from.x, dy = to.y - from.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 0.0f) {
        const float inv = inverse_sqrt(d2);
        dx *= inv;
        dy *= inv;
    }
    return ImVec2(dy, -dx);
}

// Where the toolkit puts the two outer fringe vertices of a one-pixel anti-aliased line at
// its first point: the point moved one pixel along the segment's unit normal, both ways.
std::vector<ImVec2> line_fringe(ImVec2 a, ImVec2 b, InverseSqrt inverse_sqrt) {
    const ImVec2 n = unit_normal(a, b, inverse_sqrt);
    return {ImVec2(a.x + n.x, a.y + n.y), ImVec2(a.x - n.x, a.y - n.y)};
}

// The inner and outer vertex of each corner of an anti-aliased convex fill: the corner moved
// half a pixel along the mean of its two edges' normals, scaled back to unit length by
// exact division.
std::vector<ImVec2> fill_fringe(const std::vector<ImVec2>& p, InverseSqrt inverse_sqrt) {
    const size_t n = p.size();
    std::vector<ImVec2> normals(n);
    for (size_t i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) normals[i0] = unit_normal(p[i0], p[i1], inverse_sqrt);
    std::vector<ImVec2> out;
    for (size_t i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        float mx = (normals[i0].x + normals[i1].x) * 0.5f, my = (normals[i0].y + normals[i1].y) * 0.5f;
        const float d2 = mx * mx + my * my;
        if (d2 > 0.000001f) {
            const float inv_len2 = std::min(1.0f / d2, 100.0f);
            mx *= inv_len2;
            my *= inv_len2;
        }
        mx *= 0.5f;
        my *= 0.5f;
        out.push_back(ImVec2(p[i1].x - mx, p[i1].y - my));
        out.push_back(ImVec2(p[i1].x + mx, p[i1].y + my));
    }
    return out;
}

bool same_bits(const std::vector<ImVec2>& a, const std::vector<ImVec2>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ImVec2)) == 0;
}

// The positions of the vertices one call adds to a fresh anti-aliased draw list (no line
// texture, so every vertex is computed).
template <class Call>
std::vector<ImVec2> positions(Call call) {
    ImDrawList dl(ImGui::GetDrawListSharedData());
    dl._ResetForNewFrame();
    dl.Flags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
    dl.PushClipRectFullScreen();
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    call(dl);
    std::vector<ImVec2> out;
    for (const ImDrawVert& v : dl.VtxBuffer) out.push_back(v.pos);
    return out;
}

// Segments in many directions and lengths whose normals are not exact binary fractions.
std::vector<std::pair<ImVec2, ImVec2>> segments() {
    std::vector<std::pair<ImVec2, ImVec2>> out;
    for (int k = 0; k < 48; ++k) {
        const float angle = 0.1309f * float(k) + 0.05f, length = 3.0f + 7.25f * float(k % 5);
        const ImVec2 a(100.25f + float(k), 60.5f - float(k) * 0.75f);
        out.push_back({a, ImVec2(a.x + length * std::cos(angle), a.y + length * std::sin(angle))});
    }
    return out;
}

TEST(ToolkitBuild, AntiAliasedEdgesUseTheExactInverseSquareRootNotTheProcessorsEstimate) {
    test::GuiContext gui;
    ImGui::NewFrame();
    int moved_by_low = 0, moved_by_high = 0, moved_by_this_processor = 0, cases = 0;
    const auto check = [&](const std::vector<ImVec2>& drawn, const std::vector<ImVec2>& place,
                           std::vector<ImVec2> (*reference)(const std::vector<ImVec2>&, InverseSqrt)) {
        ++cases;
        EXPECT_TRUE(same_bits(drawn, reference(place, exact_inverse_sqrt))) << "case " << cases;
        moved_by_low += !same_bits(drawn, reference(place, estimate_low));
        moved_by_high += !same_bits(drawn, reference(place, estimate_high));
        moved_by_this_processor += !same_bits(drawn, reference(place, this_processors_estimate));
    };
    for (const auto& [a, b] : segments()) {
        // The line's first point: its centre, then its two outer fringe vertices.
        std::vector<ImVec2> drawn = positions([&](ImDrawList& dl) {
            const ImVec2 pts[2] = {a, b};
            dl.AddPolyline(pts, 2, IM_COL32_WHITE, ImDrawFlags_None, 1.0f);
        });
        ASSERT_EQ(drawn.size(), 6u);
        drawn = {drawn[1], drawn[2]};
        check(drawn, {a, b}, [](const std::vector<ImVec2>& p, InverseSqrt f) { return line_fringe(p[0], p[1], f); });

        const std::vector<ImVec2> triangle = {a, b, ImVec2(a.x + (b.y - a.y) * 0.6f + 2.5f, a.y - (b.x - a.x) * 0.6f + 1.25f)};
        check(positions([&](ImDrawList& dl) { dl.AddConvexPolyFilled(triangle.data(), 3, IM_COL32_WHITE); }), triangle,
              fill_fringe);
    }
    // Either end of the estimate's tolerance moves vertices, so an estimate would show here.
    EXPECT_GT(moved_by_low, cases / 2);
    EXPECT_GT(moved_by_high, cases / 2);
    // Drawn with this processor's rsqrtss, at least one vertex would differ from what the
    // build draws: the build does not use it.
    EXPECT_GT(moved_by_this_processor, 0);
    ImGui::EndFrame();
}

TEST(ToolkitBuild, ADrawListOfMoreThanSixtyFiveThousandVerticesIsPaintedWhole) {
    test::GuiContext gui(ImVec2(256, 80));
    TextureStore store;
    ASSERT_TRUE(store.set_font_atlas(*ImGui::GetIO().Fonts).ok());
    ImGui::NewFrame();
    // The foreground list clips to the whole screen.
    ImDrawList& dl = *ImGui::GetForegroundDrawList();
    // 256 × 70 one-pixel squares, four vertices each: 71,680 vertices in one list. Past index
    // 65,535 the squares are green; cut to 16 bits their indices would name the first
    // squares' vertices and the last rows would stay black.
    int first_green = -1;
    for (int i = 0; i < 256 * 70; ++i) {
        if (first_green < 0 && dl._VtxCurrentIdx >= 65536) first_green = i;
        const float x = float(i % 256), y = float(i / 256);
        dl.AddRectFilled(ImVec2(x, y), ImVec2(x + 1, y + 1),
                         first_green >= 0 ? IM_COL32(0, 255, 0, 255) : IM_COL32(255, 0, 0, 255));
    }
    ASSERT_GT(first_green, 0);
    ImGui::Render();
    const ImDrawData& dd = *ImGui::GetDrawData();
    size_t most = 0;
    for (int l = 0; l < dd.CmdListsCount; ++l) most = std::max(most, size_t(dd.CmdLists[l]->VtxBuffer.Size));
    ASSERT_GT(most, 65536u);
    auto img = capture_frame(dd, store, 256.f, 80.f);
    ASSERT_TRUE(img.ok());
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = &img->rgba[(size_t(y) * img->width + size_t(x)) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    const auto square = [&](int i) { return pixel(i % 256, i / 256); };
    EXPECT_EQ(square(0), 0xFF0000u);
    EXPECT_EQ(square(first_green - 1), 0xFF0000u);
    EXPECT_EQ(square(first_green), 0x00FF00u);
    EXPECT_EQ(square(256 * 70 - 1), 0x00FF00u);
    EXPECT_EQ(pixel(10, 75), 0x000000u);
}

}  // namespace
}  // namespace orvane
