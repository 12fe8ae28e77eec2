/*
 * Rasterises ImGui draw data on the CPU with render_paint_list and compares the resulting RGBA
 * pixels with values worked out by hand. Most tests record vertices, indices and commands in a
 * HandList, which paint wraps in a HandFrame and renders; a TextureStore supplies the texels that
 * a command's texture id refers to. The store has tests of its own for partial updates and mip
 * chains. The GuiFrame tests take their draw data from a real ImGui context instead, so there a
 * frame must be begun, drawn into and rendered before its pixels can be compared.
 */
#include "ui/frame_raster.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "support/vertex_offsets.h"
#include "ui/frame_span_rows.h"
#include "vector_targets.h"

namespace orvane {
namespace {

using Px = std::array<uint8_t, 4>;

// Rows are stored from the top with no padding between them, four bytes a pixel: in an image 8
// wide, (3, 2) starts at byte (2 × 8 + 3) × 4 = 76. The coordinates are not checked, so callers
// must stay inside the image.
Px pixel(const RgbaImage& img, uint32_t x, uint32_t y) {
    const size_t at = (size_t(y) * img.width + x) * 4;
    return {img.rgba[at], img.rgba[at + 1], img.rgba[at + 2], img.rgba[at + 3]};
}

// Looks at colour alone, because the canvas alpha is 255 even where nothing was drawn. Black paint
// therefore counts as unpainted, and a test that relies on this needs a colour with at least one
// non-zero channel.
bool painted(const RgbaImage& img, uint32_t x, uint32_t y) {
    Px p = pixel(img, x, y);
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
}

// The pairs hold the column first, then the row, which is the order expected sets must use too.
std::set<std::pair<uint32_t, uint32_t>> painted_set(const RgbaImage& img) {
    std::set<std::pair<uint32_t, uint32_t>> s;
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x)
            if (painted(img, x, y)) s.insert({x, y});
    return s;
}

// A draw list filled by hand: each command starts its vertices at its own VtxOffset,
// so every test also runs through the offset arithmetic.
struct HandList {
    // The shared data may be null because the methods below push straight into the buffers and
    // call none of ImDrawList's own shape or text functions, which read it.
    ImDrawList list{static_cast<const ImDrawListSharedData*>(nullptr)};

    // Has to come before any vertex or indices call, since both work on the last command. The
    // offsets are the buffer sizes at this moment, so the command owns whatever is appended until
    // the next one. The default clip reaches far past the small canvases used here and cuts
    // nothing.
    void command(ImVec4 clip = ImVec4(-1e6f, -1e6f, 1e6f, 1e6f), ImTextureID tex = nullptr) {
        ImDrawCmd cmd;
        cmd.ClipRect = clip;
        cmd.TextureId = tex;
        cmd.VtxOffset = unsigned(list.VtxBuffer.Size);
        cmd.IdxOffset = unsigned(list.IdxBuffer.Size);
        list.CmdBuffer.push_back(cmd);
    }
    // Returns the index relative to the command, not to the whole buffer. With four vertices
    // already recorded by an earlier command, the next one is number 4 in the buffer and comes
    // back as 5 − 1 − 4 = 0.
    ImDrawIdx vertex(float x, float y, ImU32 col, float u = 0, float v = 0) {
        ImDrawVert vert;
        vert.pos = ImVec2(x, y);
        vert.uv = ImVec2(u, v);
        vert.col = col;
        list.VtxBuffer.push_back(vert);
        return ImDrawIdx(unsigned(list.VtxBuffer.Size - 1) - list.CmdBuffer.back().VtxOffset);
    }
    void indices(std::initializer_list<ImDrawIdx> idx) {
        for (ImDrawIdx i : idx) list.IdxBuffer.push_back(i);
        // ElemCount starts at zero in a new command and must keep step with the index buffer, or
        // the command would cover too few or too many indices.
        list.CmdBuffer.back().ElemCount += unsigned(idx.size());
    }
    // Gives each triangle three vertices of its own, even where neighbours share a corner, so
    // shared edges meet through equal coordinates and not through equal indices.
    void triangle(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 col) {
        ImDrawIdx i0 = vertex(a.x, a.y, col), i1 = vertex(b.x, b.y, col), i2 = vertex(c.x, c.y, col);
        indices({i0, i1, i2});
    }
    // Two triangles; `other_diagonal` splits along top-right to bottom-left.
    void quad(ImVec2 p0, ImVec2 p1, ImU32 col, bool other_diagonal = false, ImVec2 uv0 = ImVec2(0, 0),
              ImVec2 uv1 = ImVec2(1, 1)) {
        // Corners run a top left, b top right, c bottom right, d bottom left, with y growing
        // downwards. The texture coordinates follow the corners, so uv0 belongs to p0 and uv1 to
        // p1.
        ImDrawIdx a = vertex(p0.x, p0.y, col, uv0.x, uv0.y), b = vertex(p1.x, p0.y, col, uv1.x, uv0.y);
        ImDrawIdx c = vertex(p1.x, p1.y, col, uv1.x, uv1.y), d = vertex(p0.x, p1.y, col, uv0.x, uv1.y);
        // The order of the indices matters to tests that alter single entries: by default entries
        // 0 to 2 are the upper right triangle and entries 3 to 5 the lower left one, with a and c
        // used by both.
        if (other_diagonal) indices({a, b, d, b, c, d});
        else indices({a, b, c, a, c, d});
    }
};

// Builds the ImDrawData around lists it does not own. CmdLists points into the vector held here,
// so the frame has to outlive every use of data, the vector must not be resized, and the HandLists
// must live as long.
struct HandFrame {
    std::vector<ImDrawList*> lists;
    ImDrawData data;
    explicit HandFrame(std::vector<ImDrawList*> l, ImVec2 size = ImVec2(8, 8)) : lists(std::move(l)) {
        data.Valid = true;
        data.CmdListsCount = int(lists.size());
        data.CmdLists = lists.data();
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = size;
        data.FramebufferScale = ImVec2(1, 1);
    }
};

// The canvas size doubles as DisplaySize. The list is only pointed to, so one HandList can be
// painted several times, for instance with different stores. A refused render is recorded with
// EXPECT because gtest's ASSERT macros need a function returning void; an empty image is returned
// then.
RgbaImage paint(HandList& h, uint32_t w = 8, uint32_t hgt = 8, const TextureStore& store = TextureStore{},
                ImVec2 display_pos = ImVec2(0, 0), ImVec2 scale = ImVec2(1, 1)) {
    HandFrame f({&h.list}, ImVec2(float(w), float(hgt)));
    f.data.DisplayPos = display_pos;
    f.data.FramebufferScale = scale;
    auto img = render_paint_list(f.data, store, w, hgt);
    EXPECT_TRUE(img.ok());
    return img.ok() ? *img : RgbaImage{};
}

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

// Covers three ways to have nothing to draw: a command with no elements, a frame with no lists,
// and a default ImDrawData. The image size must come from the 5 × 3 arguments, since DisplaySize
// is 8 × 8 in the first two and zero in the last.
TEST(FrameRaster, NothingToPaintGivesOpaqueBlack) {
    HandList empty;
    empty.command();
    HandFrame with_list({&empty.list});
    HandFrame no_lists({});
    ImDrawData cleared;  // CmdLists null
    for (const ImDrawData* dd : {&with_list.data, &no_lists.data, &cleared}) {
        auto img = render_paint_list(*dd, TextureStore{}, 5, 3);
        ASSERT_TRUE(img.ok());
        ASSERT_EQ(img->rgba.size(), 5u * 3u * 4u);
        for (size_t i = 0; i < img->rgba.size(); i += 4) {
            EXPECT_EQ(img->rgba[i], 0);
            EXPECT_EQ(img->rgba[i + 1], 0);
            EXPECT_EQ(img->rgba[i + 2], 0);
            EXPECT_EQ(img->rgba[i + 3], 255);
        }
    }
}

// Centres on a left or bottom edge are painted, those on a right or top edge are not
// (GL's top-left rule seen through the backend's flipped projection, as llvmpipe paints
// the window), whichever diagonal splits the rectangle and whichever way it winds.
TEST(FrameRaster, RectangleOnPixelCentresOwnsLeftAndBottomEdges) {
    // Centres lie at 0.5, 1.5 and 2.5. Across, 0.5 is on the left edge and counts while 2.5 is on
    // the right edge and does not, giving columns 0 and 1. Down, 0.5 is on the top edge and drops
    // out while 2.5 is on the bottom edge and counts, giving rows 1 and 2.
    const std::set<std::pair<uint32_t, uint32_t>> expected = {{0, 1}, {1, 1}, {0, 2}, {1, 2}};
    struct Case {
        bool other_diagonal;
        bool reversed;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        HandList h;
        h.command();
        h.quad(ImVec2(0.5f, 0.5f), ImVec2(2.5f, 2.5f), kWhite, c.other_diagonal);
        // Swapping the last two indices of each triangle turns its winding round and keeps its
        // corners, so a renderer that culled back faces would lose the rectangle in one of the two
        // settings.
        if (c.reversed)
            for (int i = 0; i < h.list.IdxBuffer.Size; i += 3) std::swap(h.list.IdxBuffer[i + 1], h.list.IdxBuffer[i + 2]);
        EXPECT_EQ(painted_set(paint(h)), expected) << "diagonal " << c.other_diagonal << " reversed " << c.reversed;
    }
}

TEST(FrameRaster, SharedEdgesAndVerticesPaintEachCentreOnce) {
    // Half-transparent white shows a double paint as a brighter pixel. A fan of eight
    // triangles around a vertex on a pixel centre, with spokes through further centres.
    HandList h;
    h.command();
    // One coat over black gives 128; a second would give about 128 + 128 × 127 / 255 = 192, so the
    // exact comparison below catches a centre claimed by two triangles.
    const ImU32 half = IM_COL32(255, 255, 255, 128);
    const ImVec2 c(4.5f, 4.5f);
    const std::array<ImVec2, 8> ring = {ImVec2(0.5f, 0.5f), ImVec2(4.5f, 0.5f), ImVec2(8.5f, 0.5f), ImVec2(8.5f, 4.5f),
                                        ImVec2(8.5f, 8.5f), ImVec2(4.5f, 8.5f), ImVec2(0.5f, 8.5f), ImVec2(0.5f, 4.5f)};
    // The modulo joins the last ring point to the first and closes the fan.
    for (size_t i = 0; i < ring.size(); ++i) h.triangle(c, ring[i], ring[(i + 1) % ring.size()], half);
    RgbaImage img = paint(h, 10, 10);
    int count = 0;
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 10; ++x) {
            Px p = pixel(img, x, y);
            // Skipping black pixels leaves gaps unnoticed here; the count after the loops is what
            // catches a centre that no triangle claimed.
            if (p[0] == 0) continue;
            ++count;
            EXPECT_EQ(p, (Px{128, 128, 128, 255})) << x << "," << y;
        }
    // The fan covers the square (0.5, 0.5) … (8.5, 8.5): columns 0 … 7, rows 1 … 8.
    EXPECT_EQ(count, 64);
    // These three centres lie on the outline: (8, 4) on the right edge, (0, 8) on the bottom left
    // corner, (0, 0) on the top left corner. Only the one that is on neither the right nor the top
    // edge is painted.
    EXPECT_FALSE(painted(img, 8, 4));
    EXPECT_TRUE(painted(img, 0, 8));
    EXPECT_FALSE(painted(img, 0, 0));
}

TEST(FrameRaster, ClipRectanglesActAsTheBackendsScissor) {
    struct Case {
        const char* what;
        ImVec4 clip;
        ImVec2 display_pos;
        int x0, y0, x1, y1;  // painted box, end excluded; x0 == x1 for nothing
    };
    // Height 8. glScissor(int(min.x), int(8 - max.y), int(max.x - min.x), int(max.y - min.y)).
    const Case cases[] = {
        {"whole pixels", ImVec4(2, 3, 6, 5), ImVec2(0, 0), 2, 3, 6, 5},
        {"fractions truncate like the backend's int casts", ImVec4(1.7f, 0.2f, 4.9f, 3.6f), ImVec2(0, 0), 1, 1, 4, 4},
        {"past the canvas", ImVec4(-3, -3, 20, 20), ImVec2(0, 0), 0, 0, 8, 8},
        {"empty", ImVec4(4, 4, 4, 6), ImVec2(0, 0), 0, 0, 0, 0},
        {"inverted", ImVec4(6, 6, 2, 2), ImVec2(0, 0), 0, 0, 0, 0},
        {"not a number", ImVec4(std::nanf(""), 0, 8, 8), ImVec2(0, 0), 0, 0, 0, 0},
        {"display origin moves clip and vertices", ImVec4(12, 13, 16, 15), ImVec2(10, 10), 2, 3, 6, 5},
    };
    // The quad reaches far beyond the canvas, also after the display origin is subtracted, so the
    // painted box shows the clip alone. For the fractional case the scissor is x = int(1.7) = 1, y
    // = int(8 − 3.6) = 4, width int(3.2) = 3, height int(3.4) = 3. Counted from the bottom that is
    // rows 4 to 6, which from the top are rows 1 to 3, hence the box (1, 1) to (4, 4).
    for (const Case& c : cases) {
        HandList h;
        h.command(c.clip);
        h.quad(ImVec2(-50, -50), ImVec2(50, 50), kWhite);
        RgbaImage img = paint(h, 8, 8, TextureStore{}, c.display_pos);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                EXPECT_EQ(painted(img, uint32_t(x), uint32_t(y)), in) << c.what << " at " << x << "," << y;
            }
    }
}

// At scale 2 the quad becomes (2, 2) to (8, 8) and the clip (0, 0) to (6, 6), which leaves columns
// and rows 2 to 5. With only the vertices scaled the clip would already end at 3, with only the
// clip scaled the paint would start at 1.
TEST(FrameRaster, FramebufferScaleScalesVerticesAndClip) {
    HandList h;
    h.command(ImVec4(0, 0, 3, 3));
    h.quad(ImVec2(1, 1), ImVec2(4, 4), kWhite);  // clipped to (1,1)-(3,3) points
    RgbaImage img = paint(h, 8, 8, TextureStore{}, ImVec2(0, 0), ImVec2(2, 2));
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t y = 2; y < 6; ++y)
        for (uint32_t x = 2; x < 6; ++x) expected.insert({x, y});
    EXPECT_EQ(painted_set(img), expected);
}

// The canvas lies wholly inside the triangle, whose corners are all far off it, so the paint must
// be cut at the canvas borders and at the clip's right edge, column 6.
TEST(FrameRaster, TrianglePartlyOutsideTheCanvasPaintsOnlyInside) {
    HandList h;
    h.command(ImVec4(0, 0, 6, 8));
    h.triangle(ImVec2(-100, -100), ImVec2(300, -100), ImVec2(-100, 300), kWhite);  // covers x + y < 200
    RgbaImage img = paint(h, 8, 8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) EXPECT_EQ(painted(img, x, y), x < 6) << x << "," << y;
}

// Each channel is over × a + under × (1 − a) with a = alpha / 255. Red at alpha 64 over blue gives
// red 255 × 64 / 255 = 64 and blue 255 × 191 / 255 = 191. White over white must come back as
// exactly 255, so the two shares may not lose a unit to rounding.
TEST(FrameRaster, StraightAlphaBlendsAsSrcAlphaOneMinusSrcAlpha) {
    struct Case {
        ImU32 under;  // 0: nothing below
        ImU32 over;
        Px expected;
    };
    const Case cases[] = {
        {0, IM_COL32(255, 255, 255, 128), {128, 128, 128, 255}},
        {kWhite, IM_COL32(255, 255, 255, 128), {255, 255, 255, 255}},
        {0, IM_COL32(200, 100, 50, 255), {200, 100, 50, 255}},
        {IM_COL32(10, 20, 30, 255), IM_COL32(255, 0, 0, 0), {10, 20, 30, 255}},
        {IM_COL32(0, 0, 255, 255), IM_COL32(255, 0, 0, 64), {64, 0, 191, 255}},
        // A colour is never premultiplied by the vertex: half-transparent black darkens.
        {kWhite, IM_COL32(0, 0, 0, 128), {127, 127, 127, 255}},
        // Alpha of the vertex never reaches the canvas alpha.
        {0, IM_COL32(255, 255, 255, 1), {1, 1, 1, 255}},
    };
    for (const Case& c : cases) {
        HandList h;
        h.command();
        if (c.under) h.quad(ImVec2(0, 0), ImVec2(4, 4), c.under);
        h.quad(ImVec2(0, 0), ImVec2(4, 4), c.over);
        RgbaImage img = paint(h, 4, 4);
        // Checks all sixteen pixels, including those along the diagonal, where a double blend or a
        // gap between the two triangles would show.
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(pixel(img, x, y), c.expected) << std::hex << c.over;
    }
}

// The colours depend on x alone, so both triangles must give the same ramp and the diagonal must
// not be visible.
TEST(FrameRaster, VertexColoursInterpolateLinearlyAcrossTheTriangles) {
    HandList h;
    h.command();
    const ImU32 red = IM_COL32(255, 0, 0, 255), blue = IM_COL32(0, 0, 255, 255);
    ImDrawIdx a = h.vertex(0, 0, red), b = h.vertex(16, 0, blue), c = h.vertex(16, 4, blue), d = h.vertex(0, 4, red);
    h.indices({a, b, c, a, c, d});
    RgbaImage img = paint(h, 16, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            // Colour is taken at the pixel centre: column 0 has t = 0.5 / 16 = 0.03125, so red is
            // about 247 and blue about 8. The comparison allows one unit for the precision of the
            // interpolation.
            const double t = (x + 0.5) / 16.0;
            Px p = pixel(img, x, y);
            EXPECT_NEAR(p[0], std::trunc((1 - t) * 255 + 0.5), 1) << x;
            EXPECT_NEAR(p[2], std::trunc(t * 255 + 0.5), 1) << x;
            EXPECT_EQ(p[1], 0);
        }
}

// Texels red, green / blue, white.
const std::array<uint8_t, 16> kTexels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Passing no position makes this a whole-texture set, which creates the entry; the same call with
// a position would only patch a texture that exists.
TextureStore store_with(ImTextureID id, TextureOptions options) {
    TextureStore store;
    EXPECT_TRUE(store.apply_set(id, TextureImage{2, 2, kTexels}, std::nullopt, options).ok());
    return store;
}

// The ids are plain numbers in pointer form. They serve as keys that link a command to a store
// entry and must never be dereferenced.
ImTextureID tex_id(uintptr_t v) { return reinterpret_cast<ImTextureID>(v); }

TEST(FrameRaster, TexturesSampleNearestOrBilinearWithRepeatOrClamp) {
    const ImTextureID id = tex_id(7);
    struct Case {
        const char* what;
        TextureOptions options;
        std::vector<std::pair<std::array<uint32_t, 2>, Px>> expected;
    };
    // The braces of TextureOptions give, in order, repeat, nearest when magnified and nearest when
    // minified. At (3, 3) both axes weigh 0.625 to 0.375, so the texels count 0.391 red, 0.234
    // green, 0.234 blue and 0.141 white: red is 0.531 × 255 = 135 and the other two are 0.375 ×
    // 255 = 96.
    const Case cases[] = {
        {"nearest when magnified: four flat blocks",
         TextureOptions{false, true, false},
         {{{0, 0}, {255, 0, 0, 255}}, {{3, 3}, {255, 0, 0, 255}}, {{4, 0}, {0, 255, 0, 255}},
          {{7, 3}, {0, 255, 0, 255}}, {{0, 4}, {0, 0, 255, 255}}, {{7, 7}, {255, 255, 255, 255}}}},
        // u × 2 − 0.5 at column 3 is 0.375: 0.625 of texel 0, 0.375 of texel 1.
        {"bilinear, clamped",
         TextureOptions{false, false, false},
         {{{0, 0}, {255, 0, 0, 255}},
          {{3, 0}, {159, 96, 0, 255}},
          {{4, 0}, {96, 159, 0, 255}},
          {{3, 3}, {135, 96, 96, 255}},
          {{7, 7}, {255, 255, 255, 255}}}},
        // Column and row 0 reach back to texel −1, which wraps to texel 1 (clamped above).
        {"bilinear, repeating",
         TextureOptions{true, false, false},
         {{{0, 0}, {135, 96, 96, 255}}, {{4, 0}, {120, 159, 96, 255}}, {{3, 3}, {135, 96, 96, 255}}}},
    };
    for (const Case& c : cases) {
        HandList h;
        h.command(ImVec4(0, 0, 8, 8), id);
        // Two texels across eight pixels make four pixels per texel, so the magnifying filter is
        // the one in use in every case.
        h.quad(ImVec2(0, 0), ImVec2(8, 8), kWhite);
        RgbaImage img = paint(h, 8, 8, store_with(id, c.options));
        for (const auto& [at, px] : c.expected) EXPECT_EQ(pixel(img, at[0], at[1]), px) << c.what << " " << at[0] << "," << at[1];
    }
}

TEST(FrameRaster, NearestMagnifyAtOneTexelPerPixelAndMinifyFilterBelow) {
    const ImTextureID id = tex_id(7);
    // Nearest when magnified but bilinear when minified, so the result tells which of the two
    // filters was chosen.
    TextureStore store = store_with(id, TextureOptions{false, true, false});
    // 1:1 (λ = 0, GL's magnification): texel centres give the texels themselves.
    HandList h;
    h.command(ImVec4(0, 0, 8, 8), id);
    h.quad(ImVec2(0, 0), ImVec2(2, 2), kWhite);
    RgbaImage img = paint(h, 2, 2, store);
    EXPECT_EQ(pixel(img, 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(pixel(img, 0, 1), (Px{0, 0, 255, 255}));
    // Minified onto one pixel: bilinear mixes all four.
    HandList m;
    m.command(ImVec4(0, 0, 8, 8), id);
    m.quad(ImVec2(0, 0), ImVec2(1, 1), kWhite);
    EXPECT_EQ(pixel(paint(m, 1, 1, store), 0, 0), (Px{128, 128, 128, 255}));
    // The pixel centre falls at u = v = 0.5, which is 1.0 in texels, exactly between the two.
    // Nearest rounds down to texel 1 on both axes, the white one, where bilinear gave the mean
    // 127.5, rounded to 128.
    TextureStore nearest_min = store_with(id, TextureOptions{false, true, true});
    EXPECT_EQ(pixel(paint(m, 1, 1, nearest_min), 0, 0), (Px{255, 255, 255, 255}));
}

// Texel and vertex colour are multiplied channel by channel, alpha included: red stays 255, green
// and blue become 0, alpha is 128 × 255 / 255 = 128. Blended over black that leaves red 128.
TEST(FrameRaster, VertexColourTintsTexelsAndTexelAlphaBlends) {
    const ImTextureID id = tex_id(9);
    TextureStore store;
    const std::array<uint8_t, 4> half_white = {255, 255, 255, 128};
    ASSERT_TRUE(store.apply_set(id, TextureImage{1, 1, half_white}, std::nullopt, {}).ok());
    HandList h;
    h.command(ImVec4(0, 0, 4, 4), id);
    h.quad(ImVec2(0, 0), ImVec2(4, 4), IM_COL32(255, 0, 0, 255));
    EXPECT_EQ(pixel(paint(h, 4, 4, store), 2, 2), (Px{128, 0, 0, 255}));
}

TEST(FrameRaster, MissingOrRemovedTextureDrawsVertexColours) {
    const ImTextureID id = tex_id(11);
    TextureStore store;
    const std::array<uint8_t, 4> clear = {0, 0, 0, 0};
    // A fully transparent texel hides the quad while the texture is stored, so the colour that
    // appears after remove can only come from drawing without a texture.
    ASSERT_TRUE(store.apply_set(id, TextureImage{1, 1, clear}, std::nullopt, {}).ok());
    HandList h;
    h.command(ImVec4(0, 0, 4, 4), id);
    h.quad(ImVec2(0, 0), ImVec2(4, 4), IM_COL32(20, 40, 60, 255));
    EXPECT_FALSE(painted(paint(h, 4, 4, store), 1, 1));
    store.remove(id);
    store.remove(tex_id(12345));  // unknown: nothing happens
    EXPECT_EQ(pixel(paint(h, 4, 4, store), 1, 1), (Px{20, 40, 60, 255}));
}

TEST(FrameRaster, IndicesCountFromTheCommandsVertexAndIndexOffsets) {
    HandList h;
    h.command();
    h.quad(ImVec2(0, 0), ImVec2(2, 2), IM_COL32(255, 0, 0, 255));
    h.command();
    h.quad(ImVec2(4, 0), ImVec2(6, 2), IM_COL32(0, 255, 0, 255));
    ASSERT_EQ(h.list.CmdBuffer[1].VtxOffset, 4u);
    ASSERT_EQ(h.list.CmdBuffer[1].IdxOffset, 6u);
    // Both commands use indices 0 … 3; only the offsets tell them apart.
    EXPECT_EQ(h.list.IdxBuffer[0], h.list.IdxBuffer[6]);
    // If the vertex offset were ignored, the second command would paint the first quad again and
    // leave pixel (5, 1) black. Pixel (3, 1) lies in the gap between the quads, which a triangle
    // mixing corners of both could cover.
    RgbaImage img = paint(h);
    EXPECT_EQ(pixel(img, 1, 1), (Px{255, 0, 0, 255}));
    EXPECT_EQ(pixel(img, 5, 1), (Px{0, 255, 0, 255}));
    EXPECT_FALSE(painted(img, 3, 1));
}

TEST(FrameRaster, BadIndicesCountsAndPositionsAreSkippedNotFollowed) {
    // The quad's triangles: upper right (0,0)(4,0)(4,4), seen at pixel (3, 0), and
    // lower left (0,0)(4,4)(0,4), seen at pixel (0, 3).
    struct Case {
        const char* what;
        // Runs after the quad is recorded and damages one entry. The lambdas capture nothing,
        // which is what lets them convert to a plain function pointer.
        void (*spoil)(ImDrawList&);
        bool upper_right;
        bool lower_left;
    };
    // The indices are 0, 1, 2 and 0, 2, 3. Spoiling entry 4 or vertex 3 costs only the lower left
    // triangle, while vertex 2 belongs to both and takes both away. A count that is too large is
    // cut to the six indices present, so both still paint; a count of 5 holds one whole triangle
    // and two indices that form none.
    const Case cases[] = {
        {"index past the vertices", [](ImDrawList& l) { l.IdxBuffer[4] = 60000; }, true, false},
        {"vertex offset past the vertices", [](ImDrawList& l) { l.CmdBuffer[0].VtxOffset = 1u << 31; }, false, false},
        {"count past the indices", [](ImDrawList& l) { l.CmdBuffer[0].ElemCount = 1u << 30; }, true, true},
        {"index offset past the indices", [](ImDrawList& l) { l.CmdBuffer[0].IdxOffset = 1u << 30; }, false, false},
        {"left-over indices", [](ImDrawList& l) { l.CmdBuffer[0].ElemCount = 5; }, true, false},
        {"not-a-number position", [](ImDrawList& l) { l.VtxBuffer[2].pos.x = std::nanf(""); }, false, false},
        {"infinite position",
         [](ImDrawList& l) { l.VtxBuffer[3].pos.y = std::numeric_limits<float>::infinity(); }, true, false},
    };
    for (const Case& c : cases) {
        HandList h;
        h.command();
        h.quad(ImVec2(0, 0), ImVec2(4, 4), kWhite);
        c.spoil(h.list);
        RgbaImage img = paint(h, 4, 4);
        EXPECT_EQ(painted(img, 3, 0), c.upper_right) << c.what;
        EXPECT_EQ(painted(img, 0, 3), c.lower_left) << c.what;
    }
}

TEST(FrameRaster, DrawCallbacksAreSkipped) {
    // A callback in ImGui is a plain function pointer and cannot capture, so the flag has to be
    // static. It is cleared on entry because its value would otherwise carry over when the test is
    // repeated in one process.
    static bool called = false;
    called = false;
    HandList h;
    h.command();
    h.list.CmdBuffer.back().UserCallback = [](const ImDrawList*, const ImDrawCmd*) { called = true; };
    h.quad(ImVec2(0, 0), ImVec2(4, 4), kWhite);
    h.command();
    // ImDrawCallback_ResetRenderState is a marker value and not the address of a function, so
    // calling it like an ordinary callback would crash.
    h.list.CmdBuffer.back().UserCallback = ImDrawCallback_ResetRenderState;
    h.command();
    h.quad(ImVec2(4, 4), ImVec2(8, 8), kWhite);
    RgbaImage img = paint(h);
    EXPECT_FALSE(called);
    EXPECT_FALSE(painted(img, 1, 1));
    // The last command is an ordinary one: a callback must cause its own command to be passed
    // over, not end the walk through the list.
    EXPECT_TRUE(painted(img, 5, 5));
}

TEST(FrameRaster, DegenerateTrianglesPaintNothing) {
    HandList h;
    h.command();
    // This line runs through the pixel centres (0.5, 0.5) to (7.5, 7.5), so an edge test that
    // accepted centres on every edge would paint a diagonal although the area is zero.
    h.triangle(ImVec2(0, 0), ImVec2(8, 8), ImVec2(4, 4), kWhite);  // collinear
    h.triangle(ImVec2(1, 1), ImVec2(1, 1), ImVec2(1, 1), kWhite);
    EXPECT_TRUE(painted_set(paint(h)).empty());
}

TEST(FrameRaster, RefusesAnImageTooLargeToHold) {
    HandFrame f({});
    // The image would need 2^20 × 2^20 × 4 = 2^42 bytes. In 32-bit arithmetic the pixel count 2^40
    // wraps to 0, so a size check done in that width would let it through. The answer has to be an
    // error result.
    auto img = render_paint_list(f.data, TextureStore{}, 1u << 20, 1u << 20);
    EXPECT_FALSE(img.ok());
}

TEST(TextureStore, PartialSetsWriteOnlyInsideAnExistingTexture) {
    const ImTextureID id = tex_id(3);
    TextureStore store;
    std::vector<uint8_t> zeros(3 * 2 * 4, 0);
    ASSERT_TRUE(store.apply_set(id, TextureImage{3, 2, zeros}, std::nullopt, TextureOptions{false, true, false}).ok());
    // A 2 × 2 patch at (2, 1) reaches past the right and bottom edges: one texel lands.
    ASSERT_TRUE(store.apply_set(id, TextureImage{2, 2, kTexels}, TexelPosition{2, 1}, TextureOptions{}).ok());
    // The texel that lands is the patch's first one, red with alpha 255, at (2, 1). That is why
    // the loop looks at the first and fourth byte of each texel.
    const StoredTexture* t = store.find(id);
    ASSERT_NE(t, nullptr);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            const size_t at = (size_t(y) * 3 + x) * 4;
            const bool written = x == 2 && y == 1;
            EXPECT_EQ(t->rgba[at], written ? 255 : 0) << x << "," << y;
            EXPECT_EQ(t->rgba[at + 3], written ? 255 : 0) << x << "," << y;
        }
    // The options of a partial set do not replace the stored ones.
    EXPECT_FALSE(t->options.repeat);
    EXPECT_TRUE(t->options.nearest_magnify);
    // Entirely outside: nothing changes; unknown id: nothing is added.
    ASSERT_TRUE(store.apply_set(id, TextureImage{2, 2, kTexels}, TexelPosition{3, 0}, {}).ok());
    // A patch for an id that was never set still reports success, so callers cannot tell from the
    // result whether anything was written.
    ASSERT_TRUE(store.apply_set(tex_id(4), TextureImage{2, 2, kTexels}, TexelPosition{0, 0}, {}).ok());
    EXPECT_EQ(store.find(tex_id(4)), nullptr);
    // Bytes that do not match the size are refused and leave the texture alone.
    EXPECT_FALSE(store.apply_set(id, TextureImage{4, 4, kTexels}, std::nullopt, {}).ok());
    // Zero bytes do match a 0 × 5 image, so here it is the zero width that is refused. A partial
    // set of size zero, below, is accepted.
    EXPECT_FALSE(store.apply_set(id, TextureImage{0, 5, {}}, std::nullopt, {}).ok());
    EXPECT_EQ(store.find(id)->width, 3u);
    // An empty patch changes nothing.
    EXPECT_TRUE(store.apply_set(id, TextureImage{0, 0, {}}, TexelPosition{0, 0}, {}).ok());
}

// An 8 × 8 texture whose texels all differ, so every mip level is a picture of its own.
std::vector<uint8_t> varied_texels(uint32_t w, uint32_t h) {
    // For eight rows blue stays under 256 and marks the row, while red tells the columns of a row
    // apart. Green is a checkerboard, so the mean of any 2 × 2 block is (255 + 255 + 2) / 4 = 128,
    // a value that level 0 never holds.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * w + x) * 4;
            p[0] = uint8_t((x * 37 + y * 11) % 256);
            p[1] = ((x + y) % 2) ? 255 : 0;
            p[2] = uint8_t(y * 30);
            p[3] = 255;
        }
    return rgba;
}

// Level 0 is the texture itself and is not in mips, so level 1 is mips[0]. The level must lie
// between 1 and the number of mips.
Px level_texel(const StoredTexture& t, size_t level, uint32_t x, uint32_t y) {
    const TextureLevel& m = t.mips[level - 1];
    const size_t at = (size_t(y) * m.width + x) * 4;
    return {m.rgba[at], m.rgba[at + 1], m.rgba[at + 2], m.rgba[at + 3]};
}

TEST(TextureStore, MipChainHalvesToOneTexelAndFollowsPartialSets) {
    const ImTextureID id = tex_id(5);
    TextureStore store;
    TextureOptions mipped{false, false, false, true};
    // 4 × 2: levels 2 × 1 and 1 × 1, each texel the rounded mean of the block above.
    const std::vector<uint8_t> wide = {10, 0, 0, 255, 20, 0, 0, 255, 31, 0, 0, 255, 40, 0, 0, 255,
                                       12, 0, 0, 255, 22, 0, 0, 255, 30, 0, 0, 255, 41, 0, 0, 255};
    ASSERT_TRUE(store.apply_set(id, TextureImage{4, 2, wide}, std::nullopt, mipped).ok());
    // Fetched once and read again after each later set, so the checks below also depend on
    // apply_set changing the entry in place and not moving it.
    const StoredTexture* t = store.find(id);
    ASSERT_EQ(t->mips.size(), 2u);
    EXPECT_EQ(t->mips[0].width, 2u);
    EXPECT_EQ(t->mips[0].height, 1u);
    EXPECT_EQ(level_texel(*t, 1, 0, 0)[0], 16);  // (10 + 20 + 12 + 22 + 2) / 4
    EXPECT_EQ(level_texel(*t, 1, 1, 0)[0], 36);  // (31 + 40 + 30 + 41 + 2) / 4
    // The level above holds 16 and 36 in its only row, which is counted twice: (16 + 36 + 16 + 36
    // + 2) / 4 = 26.
    EXPECT_EQ(level_texel(*t, 2, 0, 0)[0], 26);  // a one-row level counts its row twice
    // A partial set rebuilds the chain under it.
    const std::vector<uint8_t> patch = {250, 0, 0, 255};
    // The default options passed with the patch do not switch the chain off, because a partial set
    // keeps the stored ones. Only the block around (3, 1) changes, so the left texel of level 1
    // stays 16 while the right one and the level below it move.
    ASSERT_TRUE(store.apply_set(id, TextureImage{1, 1, patch}, TexelPosition{3, 1}, {}).ok());
    EXPECT_EQ(level_texel(*t, 1, 0, 0)[0], 16);
    EXPECT_EQ(level_texel(*t, 1, 1, 0)[0], 88);  // (31 + 40 + 30 + 250 + 2) / 4
    EXPECT_EQ(level_texel(*t, 2, 0, 0)[0], 52);
    // 3 × 3: one level of 1 × 1 from the top-left block; the odd row and column drop out.
    const std::vector<uint8_t> odd = varied_texels(3, 3);
    ASSERT_TRUE(store.apply_set(id, TextureImage{3, 3, odd}, std::nullopt, mipped).ok());
    ASSERT_EQ(t->mips.size(), 1u);
    // Red in the top left block is 0 and 37 in the first row, 11 and 48 in the second, which gives
    // 98 / 4 = 24 after the division drops the rest.
    EXPECT_EQ(level_texel(*t, 1, 0, 0)[0], (0 + 37 + 11 + 48 + 2) / 4);
    // Replaced without mipmaps: the chain goes.
    ASSERT_TRUE(store.apply_set(id, TextureImage{3, 3, odd}, std::nullopt, TextureOptions{}).ok());
    EXPECT_TRUE(t->mips.empty());
}

TEST(FrameRaster, MinifiedTexturesSampleTheMipLevelGlChooses) {
    const ImTextureID id = tex_id(6);
    TextureStore store;
    const std::vector<uint8_t> texels = varied_texels(8, 8);
    ASSERT_TRUE(store.apply_set(id, TextureImage{8, 8, texels}, std::nullopt, TextureOptions{false, true, false, true})
                    .ok());
    const StoredTexture& t = *store.find(id);
    // The 8 × 8 texture drawn into n × n pixels: λ = log2(8 / n) picks level log2(8 / n)
    // exactly, and each pixel centre lands on a texel centre of it. Stretched to twice
    // its coordinates (repeat is off, so clamped) into one pixel, λ = 4 passes the last
    // level, which is used.
    struct Case {
        uint32_t size;
        ImVec2 uv1;
        size_t level;
    };
    for (const Case c : {Case{4, ImVec2(1, 1), 1}, Case{2, ImVec2(1, 1), 2}, Case{1, ImVec2(1, 1), 3},
                         Case{1, ImVec2(2, 2), 3}}) {
        HandList h;
        h.command(ImVec4(0, 0, 8, 8), id);
        h.quad(ImVec2(0, 0), ImVec2(float(c.size), float(c.size)), kWhite, false, ImVec2(0, 0), c.uv1);
        const RgbaImage img = paint(h, c.size, c.size, store);
        // With the coordinates stretched, anything past 1 is clamped to the border, so only the
        // first pixel is compared.
        const uint32_t shown = c.uv1.x > 1 ? 1 : c.size;
        for (uint32_t y = 0; y < shown; ++y)
            for (uint32_t x = 0; x < shown; ++x)
                EXPECT_EQ(pixel(img, x, y), level_texel(t, c.level, x, y)) << c.size << " at " << x << "," << y;
    }
    // Without mipmaps the same 8 × 8 → 2 × 2 minification samples level 0 bilinearly:
    // pixel (0, 0) mixes texels (1, 1), (2, 1), (1, 2), (2, 2) equally.
    TextureStore flat;
    ASSERT_TRUE(flat.apply_set(id, TextureImage{8, 8, texels}, std::nullopt, TextureOptions{false, true, false}).ok());
    HandList h;
    h.command(ImVec4(0, 0, 8, 8), id);
    h.quad(ImVec2(0, 0), ImVec2(2, 2), kWhite);
    const Px p = pixel(paint(h, 2, 2, flat), 0, 0);
    // The centre of pixel (0, 0) is at 0.25 × 8 − 0.5 = 1.5 on both axes, halfway between texels 1
    // and 2. Blue is 30 in row 1 and 60 in row 2; green is two texels of 255 and two of 0.
    EXPECT_EQ(p[2], 45);  // (30 + 30 + 60 + 60) / 4
    EXPECT_EQ(p[1], 128);
    // Magnified (8 × 8 into 16 × 16), mipmaps or not: nearest on level 0.
    HandList m;
    m.command(ImVec4(0, 0, 16, 16), id);
    m.quad(ImVec2(0, 0), ImVec2(16, 16), kWhite);
    const RgbaImage big = paint(m, 16, 16, store);
    // Two pixels share a texel on each axis, so pixel (3, 5) reads texel (1, 2).
    EXPECT_EQ(pixel(big, 3, 5)[0], texels[(2 * 8 + 1) * 4]);
}

// An ImGui context with the built-in font and no backend: NewFrame and Render run from
// a hand-filled ImGuiIO.
class GuiFrame : public ::testing::Test {
protected:
    // The font must be added before the atlas goes to the store, and both come before the first
    // NewFrame. A null IniFilename keeps ImGui from reading or writing a settings file, and
    // DeltaTime has to be positive. RendererHasVtxOffset is what makes NewFrame allow vertex
    // offsets on the draw lists, which the test of large lists asserts.
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        io.DisplaySize = ImVec2(64, 32);
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        ASSERT_TRUE(store_.set_font_atlas(*io.Fonts).ok());
    }
    void TearDown() override { ImGui::DestroyContext(ctx_); }
    // Ends the frame, so the test must have called NewFrame and finished its drawing. The canvas
    // takes the size of the draw data's display.
    RgbaImage render() {
        ImGui::Render();
        const ImDrawData* dd = ImGui::GetDrawData();
        auto img = render_paint_list(*dd, store_, uint32_t(dd->DisplaySize.x), uint32_t(dd->DisplaySize.y));
        EXPECT_TRUE(img.ok());
        return img.ok() ? *img : RgbaImage{};
    }
    ImGuiContext* ctx_ = nullptr;
    TextureStore store_;
};

// The built-in font's glyphs land on whole pixels, one texel each: every pixel of the
// text is the atlas texel's coverage times the text colour.
TEST_F(GuiFrame, GlyphsShowTheAtlasCoverage) {
    ImGui::NewFrame();
    const ImVec2 at(3, 2);
    // The foreground list needs no window, so no window frame or background gets into the picture.
    ImGui::GetForegroundDrawList()->AddText(at, IM_COL32(255, 0, 0, 255), "A");
    RgbaImage img = render();

    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const ImFontGlyph* g = font->FindGlyph('A');
    ASSERT_NE(g, nullptr);
    unsigned char* atlas = nullptr;
    int aw = 0, ah = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&atlas, &aw, &ah);
    const int gx = int(at.x + g->X0), gy = int(at.y + g->Y0);
    const int tw = int(std::lround((g->U1 - g->U0) * aw)), th = int(std::lround((g->V1 - g->V0) * ah));
    // These two checks guard the premise of the test: the glyph starts on a whole pixel and is as
    // many pixels wide as it has texels. Otherwise filtering would blend neighbours and the exact
    // comparison below would not apply.
    ASSERT_EQ(float(gx), at.x + g->X0);
    ASSERT_EQ(tw, int(g->X1 - g->X0));
    const int tx = int(std::lround(g->U0 * aw)), ty = int(std::lround(g->V0 * ah));
    int lit = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // The fourth byte of an atlas texel is its coverage. Opaque red blended over black
            // with that alpha leaves exactly the coverage in the red channel.
            const uint8_t cov = atlas[(size_t(ty + y) * size_t(aw) + size_t(tx + x)) * 4 + 3];
            EXPECT_EQ(pixel(img, uint32_t(gx + x), uint32_t(gy + y)), (Px{cov, 0, 0, 255})) << x << "," << y;
            lit += cov > 0;
        }
    // Without this the loops would also pass for a blank glyph or an empty box.
    EXPECT_GT(lit, 10);
    // Nothing outside the glyph's box.
    int outside = 0;
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const bool in = int(x) >= gx && int(x) < gx + tw && int(y) >= gy && int(y) < gy + th;
            if (!in && painted(img, x, y)) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

// The store keeps the atlas as its alpha alone, and text drawn from it, scaled to fractions
// of a texel and turned, is the picture the atlas's RGBA texels give, on every target.
TEST_F(GuiFrame, TheAtlasKeptAsAlphaDrawsAsItsRgbaTexels) {
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    const StoredTexture* kept = store_.find(fonts.TexID);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->rgba.empty());
    // Holds one alpha byte per texel plus kWhiteTexturePadding extra ones after the last texel, so
    // the size is not simply width × height.
    EXPECT_EQ(kept->alpha.size(), size_t(kept->width) * kept->height + kWhiteTexturePadding);
    unsigned char* texels = nullptr;
    int w = 0, h = 0;
    fonts.GetTexDataAsRGBA32(&texels, &w, &h);
    TextureStore rgba;
    // Uses the same id as the first store, so one set of draw data can be painted from either.
    ASSERT_TRUE(rgba.apply_set(fonts.TexID, TextureImage{uint32_t(w), uint32_t(h), {texels, size_t(w) * size_t(h) * 4}},
                               std::nullopt, TextureOptions{})
                    .ok());
    // Has to be set before NewFrame, which reads the display size for the frame.
    ImGui::GetIO().DisplaySize = ImVec2(160, 90);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddText(ImGui::GetFont(), 19.3f, ImVec2(3.37f, 2.61f), IM_COL32(250, 120, 30, 230), "Glyphs 0.5");
    // The whole atlas on a turned quad: every texel sampled between its neighbours.
    dl->AddImageQuad(fonts.TexID, ImVec2(20.3f, 30.1f), ImVec2(150.7f, 41.9f), ImVec2(139.2f, 88.4f), ImVec2(9.6f, 77.0f),
                     ImVec2(0, 0), ImVec2(1.03f, 0), ImVec2(1.03f, 1.01f), ImVec2(0, 1.01f), IM_COL32(90, 200, 255, 255));
    ImGui::Render();
    const ImDrawData& dd = *ImGui::GetDrawData();
    test::for_each_vector_target(frame_raster::span_rows_compiled_targets(), [&](int64_t) {
        // Both renders read the same draw data, which stays valid because no new frame is begun.
        // The store is thus the only difference, and the pictures must agree byte for byte.
        const Result<RgbaImage> from_alpha = render_paint_list(dd, store_, 160, 90);
        const Result<RgbaImage> from_rgba = render_paint_list(dd, rgba, 160, 90);
        ASSERT_TRUE(from_alpha.ok() && from_rgba.ok());
        EXPECT_EQ(from_alpha->rgba, from_rgba->rgba);
        int lit = 0;
        for (size_t i = 0; i < from_alpha->rgba.size(); i += 4) lit += from_alpha->rgba[i] > 0;
        // Both the text colour and the quad's tint have red in them, so counting red pixels shows
        // that something was drawn and that two black pictures did not pass as equal.
        EXPECT_GT(lit, 500);
    });
}

// More than 65536 vertices in one list, drawn through 32-bit indices and, split onto vertex
// offsets (support/vertex_offsets.h), through ImDrawCmd::VtxOffset: the same picture.
TEST_F(GuiFrame, LargeDrawListsDrawThroughVertexOffsets) {
    ImGui::GetIO().DisplaySize = ImVec2(200, 120);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // No anti-aliased fringes (exact squares); AllowVtxOffset stays.
    dl->Flags &= ~(ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex |
                   ImDrawListFlags_AntiAliasedFill);
    ASSERT_TRUE(dl->Flags & ImDrawListFlags_AllowVtxOffset);
    // Neighbouring squares differ in colour, so a vertex taken from the wrong place shows. The
    // coordinates stay below 200 and 120 and fit a channel as they are; only the blue sum needs
    // the mask.
    auto colour = [](int x, int y) { return IM_COL32(x, y, (x * 7 + y * 3) & 0xFF, 255); };
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            dl->AddRectFilled(ImVec2(float(x), float(y)), ImVec2(float(x + 1), float(y + 1)), colour(x, y));
    ImGui::Render();
    ImDrawData& dd = *ImGui::GetDrawData();
    // 200 × 120 squares of four vertices make 96000, more than a 16-bit index can reach.
    ASSERT_GT(dl->VtxBuffer.Size, 65536);
    // The order matters: the split rewrites the draw data in place, so the pass through 32-bit
    // indices has to run first.
    for (const bool offsets : {false, true}) {
        SCOPED_TRACE(offsets ? "through vertex offsets" : "through 32-bit indices");
        if (offsets) {
            EXPECT_TRUE(test::split_onto_vertex_offsets(dd));
        }
        auto img = render_paint_list(dd, store_, 200, 120);
        ASSERT_TRUE(img.ok());
        int wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                const ImU32 c = colour(x, y);
                const Px want = {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255};
                // Adds up the mismatches and checks the sum once, so a broken render reports one
                // number and not up to 24000 failures.
                wrong += pixel(*img, uint32_t(x), uint32_t(y)) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace orvane
