// Effect renders limited to the part their effects can change give the same bytes as the
// renders over the whole working rectangle, for every effect kind, placement of the content
// against the rectangle's edges, mask, blending option and vector target; the part really
// is limited; and every effect kind's renders keep pinned bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "composite/composite_context.h"
#include "composite/compositor.h"
#include "composite/effect_region.h"
#include "composite/effect_renderer.h"
#include "composite/layer_effects.h"
#include "model/pattern_registration.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Renders styled content twice, once over the whole rectangle with limiting switched off and once
// limited, and compares the two results byte by byte. The tables of styles, placements and
// blendings supply the inputs, and for_each_vector_target repeats the rendering tests on the
// compiled vector targets. One test hashes the renders against pinned values instead, which also
// catches a change that alters both renders alike. The last test asks effect_changed_rect directly
// for the part it picks. The limiting switch and the composite context are shared state, so
// whatever a test changes there must be put back before the next render.
constexpr int32_t kWidth = 72, kHeight = 56;
const Rect kRect{0, 0, kWidth, kHeight};

// Limiting off for the scope: the whole-rectangle reference.
struct WholeRectangle {
    WholeRectangle() { set_effect_rect_limiting(false); }
    // The destructor turns limiting on and does not restore an earlier value, so these scopes must
    // not be nested: the end of an inner one would switch limiting back on for the rest of the
    // outer one.
    ~WholeRectangle() { set_effect_rect_limiting(true); }
};

// A soft-edged ellipse (fractional alphas, so the blurs' running sums round) beside a
// hard block, their top-left corner at (x, y), over a faint wash if asked.
TileMap content_at(int32_t x, int32_t y, bool faint_wash = false) {
    TileMap tiles;
    // Coverage a float document may hold, in the top band of a stroke's edge estimate:
    // enough of it moves that band's mean, which the ground left out weighs in.
    if (faint_wash)
        for (int32_t j = -6; j < 24; ++j)
            for (int32_t i = -6; i < 36; ++i) tiles.write_pixel(x + i, y + j, Rgba{1.f, 1.f, 1.f, 0.00005f});
    for (int32_t j = 0; j < 18; ++j)
        for (int32_t i = 0; i < 22; ++i) {
            const float dx = (float(i) - 10.5f) / 11.f, dy = (float(j) - 8.5f) / 9.f;
            // Coverage is full while the squared radius stays below 0.75 and falls to 0 at the
            // rim: a squared radius of 0.9 gives 0.4, stored as an alpha of 0.4 * 0.93 = 0.372.
            // Even the middle stays below full alpha.
            const float a = std::min(std::max((1.f - (dx * dx + dy * dy)) * 4.f, 0.f), 1.f);
            if (a > 0.f) tiles.write_pixel(x + i, y + j, Rgba{0.9f, 0.3f + 0.02f * float(i), 0.2f, a * 0.93f});
        }
    // The block leaves columns 22 and 23 empty, so effects also have a narrow gap to fill.
    // Together the shapes span 31 × 18 pixels, a size that the pinned test's loops and the last
    // test's expected rectangle rely on.
    for (int32_t j = 4; j < 12; ++j)
        for (int32_t i = 24; i < 31; ++i) tiles.write_pixel(x + i, y + j, Rgba{0.1f, 0.6f, 0.8f, 1.f});
    return tiles;
}

std::vector<Rgba> backdrop() {
    std::vector<Rgba> px(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < px.size(); ++i) {
        const float t = float(i % kWidth) / float(kWidth);
        // Every seventh pixel, counted through the rows, is fully transparent. As 72 is not a
        // multiple of 7, the holes shift from row to row. The other alphas run from 0.4 to just
        // under 1, so the effects land on empty and on partly covered ground.
        px[i] = Rgba{t, 0.5f, 1.f - t, i % 7 == 0 ? 0.f : 0.4f + 0.6f * t};
    }
    return px;
}

GradientOverlay two_colour_gradient(uint8_t style) {
    GradientOverlay g;
    g.from = {0.1f, 0.2f, 0.9f};
    g.to = {0.9f, 0.8f, 0.1f};
    g.style = style;
    g.angle = 33.f;
    return g;
}

struct StyleCase {
    const char* name;
    std::function<void(LayerStyle&)> make;
};

// The order matters. The pinned hashes are matched by index, the masked test picks entries 0, 4,
// 12 and the last one, and the first test derives the blending from the index. Inserting or moving
// a case shifts all three.
std::vector<StyleCase> style_cases() {
    return {
        {"drop shadow, box-sum blur", [](LayerStyle& s) { s.drop_shadow = Shadow{}; s.drop_shadow->size = 10.f; }},
        {"drop shadow, tent blur, spread, contour",
         [](LayerStyle& s) {
             Shadow d;
             // A size that is not whole runs the tent directly, while a whole one such as the 10
             // above runs as box sums, so the two cases take different blur code.
             d.size = 7.5f;
             d.spread = 0.3f;
             d.distance = 9.f;
             d.angle = -40.f;
             d.contour = 3;
             d.anti_aliased = true;
             s.drop_shadow = d;
             Shadow copy;
             copy.size = 2.f;
             copy.noise = 0.4f;
             copy.knocks_out = false;
             // A style holds its first shadow in drop_shadow and further ones in copies. The
             // limited part has to cover the one that reaches furthest, here the first.
             s.copies.drop_shadow.push_back(copy);
         }},
        {"outer glow, softer", [](LayerStyle& s) { s.outer_glow = Glow{}; s.outer_glow->size = 12.f; }},
        {"outer glow, precise, gradient, jitter",
         [](LayerStyle& s) {
             Glow g;
             g.precise = true;
             g.size = 9.f;
             g.spread = 0.2f;
             g.gradient = two_colour_gradient(0);
             // Jitter and noise must give a pixel the same value whichever part is rendered.
             // Values that depended on a position counted from the part's corner would break the
             // byte comparison.
             g.jitter = 0.3f;
             g.noise = 0.2f;
             g.contour = 5;
             g.anti_aliased = true;
             s.outer_glow = g;
         }},
        {"inner shadow", [](LayerStyle& s) { s.inner_shadow = Shadow{}; s.inner_shadow->size = 15.f; }},
        {"inner shadow, choke, tent",
         [](LayerStyle& s) {
             Shadow d;
             d.size = 6.5f;
             d.spread = 0.4f;
             d.distance = 7.f;
             d.noise = 0.3f;
             s.inner_shadow = d;
         }},
        {"inner glow, edge and centre",
         [](LayerStyle& s) {
             s.inner_glow = Glow{};
             s.inner_glow->size = 10.f;
         }},
        {"inner glow, centre, precise",
         [](LayerStyle& s) {
             Glow g;
             g.center = true;
             g.precise = true;
             g.size = 6.f;
             g.gradient = two_colour_gradient(0);
             s.inner_glow = g;
         }},
        {"satin", [](LayerStyle& s) { s.satin = Satin{}; s.satin->contour = 2; s.satin->anti_aliased = true; }},
        {"colour overlay", [](LayerStyle& s) { s.color_overlay = Overlay{}; s.color_overlay->opacity = 0.6f; }},
        {"gradient overlays", [](LayerStyle& s) {
             s.gradient_overlay = two_colour_gradient(1);
             s.copies.gradient_overlay.push_back(two_colour_gradient(4));
         }},
        {"pattern overlay", [](LayerStyle& s) {
             PatternOverlay p;
             // The name must match the pattern registered by register_checker, which has to run
             // before this style is rendered. The masked test does not call it and picks no style
             // with a pattern.
             p.pattern = "effect region checker";
             p.scale = 0.7f;
             s.pattern_overlay = p;
         }},
        {"strokes outside, inside, centre",
         [](LayerStyle& s) {
             s.stroke = Stroke{};
             s.stroke->size = 4.f;
             Stroke inside;
             inside.position = 1;
             inside.size = 3.f;
             inside.color = {1.f, 1.f, 0.f};
             s.copies.stroke.push_back(inside);
             Stroke centre;
             centre.position = 2;
             centre.size = 5.f;
             centre.fill = 1;
             centre.gradient = two_colour_gradient(5);
             s.copies.stroke.push_back(centre);
         }},
        {"stroke, linear gradient", [](LayerStyle& s) {
             Stroke st;
             st.size = 6.f;
             st.fill = 1;
             st.gradient = two_colour_gradient(0);
             s.stroke = st;
         }},
        {"inner bevel, smooth, soften", [](LayerStyle& s) {
             s.bevel = Bevel{};
             s.bevel->soften = 3.f;
         }},
        {"outer bevel, chisel hard", [](LayerStyle& s) {
             Bevel b;
             b.style = 1;
             b.technique = 1;
             b.size = 8.f;
             s.bevel = b;
         }},
        {"emboss, chisel soft, contour", [](LayerStyle& s) {
             Bevel b;
             b.style = 2;
             b.technique = 2;
             b.size = 11.f;
             b.shape = BevelShape{};
             b.shape->contour = 0;
             s.bevel = b;
         }},
        {"pillow emboss, texture", [](LayerStyle& s) {
             Bevel b;
             b.style = 3;
             b.size = 6.f;
             b.up = false;
             b.texture = BevelTexture{"effect region checker", 1.5f, 0.5f, false};
             s.bevel = b;
         }},
        {"outer bevel, gloss (worked whole)", [](LayerStyle& s) {
             Bevel b;
             b.style = 1;
             // With a gloss contour effect_changed_rect gives no part, so this case covers the
             // fall back to the whole rectangle.
             b.gloss = 4;
             s.bevel = b;
         }},
        {"everything together", [](LayerStyle& s) {
             s.drop_shadow = Shadow{};
             s.drop_shadow->size = 9.f;
             s.outer_glow = Glow{};
             s.inner_shadow = Shadow{};
             s.inner_glow = Glow{};
             s.satin = Satin{};
             s.color_overlay = Overlay{};
             // Opacities below 1 here and on the gradient keep the overlays from hiding what is
             // painted beneath them, so a difference there can still reach the final bytes.
             s.color_overlay->opacity = 0.3f;
             s.gradient_overlay = two_colour_gradient(2);
             s.gradient_overlay->opacity = 0.5f;
             s.stroke = Stroke{};
             s.bevel = Bevel{};
             s.bevel->style = 3;
         }},
    };
}

// The content's corner: in the middle, against the top-left and bottom-right edges, half
// outside, in the left margin only, above the rectangle's reach.
const std::vector<std::pair<const char*, std::pair<int32_t, int32_t>>> kPlacements = {
    {"middle", {20, 18}},   {"top-left edge", {0, 0}}, {"bottom-right edge", {41, 38}},
    {"half outside", {-11, 30}}, {"left margin", {-34, 10}}, {"far away", {-400, -400}},
    {"middle, on a faint wash", {21, 19}},
};

struct Blending {
    const char* name;
    float fill, opacity;
    BlendMode mode;
    bool blend_interior;
};
const std::vector<Blending> kBlendings = {
    {"plain", 1.f, 1.f, BlendMode::Normal, false},
    {"fill and opacity", 128.f / 255.f, 153.f / 255.f, BlendMode::Multiply, false},
    {"interior blended", 77.f / 255.f, 1.f, BlendMode::Screen, true},
};

// Each call paints into its own fresh backdrop, as render_layer_effects changes px in place. The
// literal true turns transparency shapes on; with them off there would be no limited part to
// compare.
std::vector<Rgba> render(const TileMap& tiles, const LayerMask* mask, const LayerStyle& style, const Blending& b) {
    std::vector<Rgba> px = backdrop();
    render_layer_effects(tiles, mask, nullptr, style, b.fill, b.mode, b.opacity, b.blend_interior, true, px, kRect);
    return px;
}

// The first pixel that differs, for the message.
std::string first_difference(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    // Compares bytes as the tests do, so it also finds pixels that differ only in the sign of a
    // zero. The whole render must be passed first, because the message labels the two sides in
    // that order.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(Rgba)) != 0)
            return "(" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + "): " +
                   std::to_string(a[i].r) + " " + std::to_string(a[i].a) + " whole, " + std::to_string(b[i].r) +
                   " " + std::to_string(b[i].a) + " limited";
    return "none";
}

void register_checker() {
    // The pattern is 2 × 2 pixels of four floats each, and its last pixel has an alpha of 0.5. Two
    // tests register it under the same name, so registering it again in one process has to work.
    register_global_patterns({Pattern{"effect region checker", 2, 2,
                                      {0.2f, 0.4f, 0.6f, 1.f, 0.8f, 0.6f, 0.4f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f,
                                       0.f, 0.5f}}});
}

TEST(EffectRegion, LimitedRendersGiveTheWholeRectanglesBytes) {
    register_checker();
    const std::vector<StyleCase> styles = style_cases();
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (size_t k = 0; k < styles.size(); ++k) {
            LayerStyle style;
            styles[k].make(style);
            for (const auto& [where, at] : kPlacements) {
                // The x of 21 is what marks the placement with the faint wash. Moving that entry
                // in kPlacements without changing this test would drop the wash unnoticed.
                const TileMap tiles = content_at(at.first, at.second, at.first == 21);
                // The low two bits of x spread the blendings over the placements: 20 gives 0, 41
                // gives 1 and -34 gives 2, so each style meets all three. The mask keeps the value
                // from 0 to 3 for negative x too, where a remainder could turn negative and index
                // out of range.
                const Blending& b = kBlendings[(k + size_t(at.first & 3)) % kBlendings.size()];
                std::vector<Rgba> whole;
                {
                    // The inner block ends the scope before the next render; without it both
                    // renders would run with limiting off and the comparison would prove nothing.
                    WholeRectangle off;
                    whole = render(tiles, nullptr, style, b);
                }
                const std::vector<Rgba> limited = render(tiles, nullptr, style, b);
                EXPECT_EQ(std::memcmp(whole.data(), limited.data(), whole.size() * sizeof(Rgba)), 0)
                    << styles[k].name << ", content " << where << ", " << b.name << ": first difference at "
                    << first_difference(whole, limited);
            }
        }
    });
}

// Passing an earlier result as h chains several buffers into one hash, so the order of the renders
// counts as well as their bytes. The product wraps as unsigned arithmetic does, and empty data
// returns h unchanged.
uint64_t fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A pixel on the 8-bit grid.
Rgba on_grid(const Rgba& c) {
    // Rounds to the nearest of the 256 steps, halves away from zero: 0.5 becomes 127.5, then 128 /
    // 255, about 0.502.
    auto q = [](float v) { return std::round(v * 255.f) / 255.f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Every style's renders keep the bytes they had when each pixel was painted one at a time,
// on every vector target: content and backdrop off the 8-bit grid and on it (where the exact
// integer paths run), in an 8-bit document and a float one, with and without transparency
// shapes, under every blending.
TEST(EffectRegion, RendersKeepTheirPinnedBytes) {
    register_checker();
    const std::vector<StyleCase> styles = style_cases();
    // One hash per style, in the order of style_cases. The hashes also depend on content_at,
    // backdrop, kBlendings and the nesting of the loops below, so a change to any of those moves
    // them even when the renderer is unchanged.
    const std::vector<uint64_t> pinned = {
        0x5c1ad1b67f1687deull,  // drop shadow, box-sum blur
        0x5c72d57a02755671ull,  // drop shadow, tent blur, spread, contour
        0xea4f9e1d045bf6a6ull,  // outer glow, softer
        0x9b70b6b41dc5b22dull,  // outer glow, precise, gradient, jitter
        0x9be27e1219307b79ull,  // inner shadow
        0x2f35c7eab938977ull,  // inner shadow, choke, tent
        0x7afd917625abd137ull,  // inner glow, edge and centre
        0x8166a918c331c99ull,  // inner glow, centre, precise
        0xa8b0dd281a521a15ull,  // satin
        0xddfae58df6fd68e1ull,  // colour overlay
        0x55cb1cb8cf9a50d6ull,  // gradient overlays
        0x8c1128d5ade3da0aull,  // pattern overlay
        0x7001592345f1de0full,  // strokes outside, inside, centre
        0x5ad83ff28c28bbebull,  // stroke, linear gradient
        0x9da977defc163c99ull,  // inner bevel, smooth, soften
        0x62c6106275f40afdull,  // outer bevel, chisel hard
        0xfe49a72a176c337aull,  // emboss, chisel soft, contour
        0x28d6c0e30da6d10cull,  // pillow emboss, texture
        0xe179582808d7007dull,  // outer bevel, gloss (worked whole)
        0xf33357b9031f0420ull,  // everything together
    };
    // Works on a copy, because adding the extra case to kBlendings itself would change which
    // blending the first test gives to each style.
    std::vector<Blending> blendings = kBlendings;
    blendings.push_back({"interior blended at full fill", 1.f, 204.f / 255.f, BlendMode::Overlay, true});
    std::vector<uint64_t> got_first;
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        std::vector<uint64_t> got;
        for (size_t k = 0; k < styles.size(); ++k) {
            LayerStyle style;
            styles[k].make(style);
            // The hash restarts for each style and then runs through 2 grids, 2 placements, 4
            // blendings and 2 shape settings, 32 renders in all.
            uint64_t h = 1469598103934665603ull;
            for (const bool grid : {false, true})
                for (const auto& at : {std::pair{20, 18}, std::pair{0, 0}}) {
                    TileMap tiles = content_at(at.first, at.second);
                    if (grid)
                        for (int32_t y = at.second; y < at.second + 18; ++y)
                            for (int32_t x = at.first; x < at.first + 31; ++x) {
                                const Rgba c = tiles.read_pixel(x, y);
                                // Empty pixels are skipped, so rounding writes nothing outside the
                                // ellipse and the block.
                                if (c.a > 0.f) tiles.write_pixel(x, y, on_grid(c));
                            }
                    for (const Blending& b : blendings)
                        for (const bool shapes : {true, false}) {
                            std::vector<Rgba> px = backdrop();
                            if (grid)
                                for (Rgba& c : px) c = on_grid(c);
                            // The flag goes with rounded content and backdrop, and is cleared
                            // straight after the render so that later renders on this thread do
                            // not inherit it.
                            composite_context().is_8bit = grid;
                            render_layer_effects(tiles, nullptr, nullptr, style, b.fill, b.mode, b.opacity,
                                                 b.blend_interior, shapes, px, kRect);
                            composite_context().is_8bit = false;
                            h = fnv1a(px.data(), px.size() * sizeof(Rgba), h);
                        }
                }
            got.push_back(h);
        }
        // The first target's hashes become the reference for the others. A target that disagrees
        // fails here, while a change common to all of them shows only against the pinned values.
        if (got_first.empty()) got_first = got;
        EXPECT_EQ(got, got_first) << "the same bytes on every target";
        // A style added without a pinned hash is compared with 0 and fails, and the message prints
        // its hash in the form the table uses.
        for (size_t k = 0; k < styles.size(); ++k)
            EXPECT_EQ(k < pinned.size() ? pinned[k] : 0, got[k])
                << styles[k].name << ": 0x" << std::hex << got[k] << "ull";
    });
}

// A mask darker towards the right, its own edge inside the layer.
LayerMask fading_mask() {
    Layer mask_layer;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            // The value falls from 1 at column 0 to 0.02 at column 49, where the written part
            // ends. Content placed at x 30 has its ellipse across that edge and its block wholly
            // beyond it.
            const float v = 1.f - float(x) / 50.f;
            mask_layer.tiles()->write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    return LayerMask(std::move(mask_layer), 0.f);
}

TEST(EffectRegion, MaskedLayersGiveTheSameBytes) {
    const std::vector<StyleCase> styles = style_cases();
    const LayerMask mask = fading_mask();
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        for (bool hides : {false, true})
            for (size_t k : {size_t(0), size_t(4), size_t(12), styles.size() - 1}) {
                Layer layer;
                *layer.tiles() = content_at(30, 20);
                layer.mask = mask;
                LayerStyle style;
                styles[k].make(style);
                layer.props.mask_hides_effects = hides;
                layer.props.fill = 0.4f;
                // Each call starts from its own buffer of the same grey, so the second render does
                // not paint over the first. The pixels are copied out because the buffer ends with
                // the call.
                auto draw = [&] {
                    DenseBuffer buffer{kRect, RecycledPixels(size_t(kWidth) * kHeight, Rgba{0.7f, 0.7f, 0.7f, 1.f})};
                    composite_layer_with_masked_effects(layer, *layer.tiles(), style, layer.props, buffer);
                    return std::vector<Rgba>(buffer.pixels.begin(), buffer.pixels.end());
                };
                std::vector<Rgba> whole;
                {
                    WholeRectangle off;
                    whole = draw();
                }
                const std::vector<Rgba> limited = draw();
                EXPECT_EQ(std::memcmp(whole.data(), limited.data(), whole.size() * sizeof(Rgba)), 0)
                    << styles[k].name << (hides ? ", mask hides effects" : ", mask under effects")
                    << ": first difference at " << first_difference(whole, limited);
            }
    });
}

// A document of a styled layer clipped to a base, a knocking-out styled layer in a group,
// a Dissolve layer with a shadow and fill opacity: its bands and the whole picture.
Document styled_document() {
    Document doc;
    doc.name = "styled";
    doc.width = 120;
    doc.height = 90;
    doc.bit_depth = 8;
    Layer background = doc.new_raster_layer("Background");
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x)
            background.tiles()->write_pixel(x, y, Rgba{float(x) / 120.f, 0.4f, float(y) / 90.f, 1.f});
    doc.layers.push_back(std::move(background));
    Layer base = doc.new_raster_layer("base");
    *base.tiles() = content_at(10, 10);
    doc.layers.push_back(std::move(base));
    Layer clipped = doc.new_raster_layer("clipped");
    *clipped.tiles() = content_at(16, 14);
    // Clipping ties this layer to the one below it, so base has to be pushed just before it.
    clipped.props.clipped = true;
    // The style has to be set before its fields are reached through the arrow; the layers below
    // follow the same order.
    clipped.style = LayerStyle{};
    clipped.style->drop_shadow = Shadow{};
    clipped.style->drop_shadow->size = 10.f;
    clipped.style->stroke = Stroke{};
    doc.layers.push_back(std::move(clipped));
    Layer group = doc.new_group_layer("group");
    group.props.blend_mode = BlendMode::Normal;
    Layer under = doc.new_raster_layer("under");
    *under.tiles() = content_at(60, 40);
    group.children()->push_back(std::move(under));
    Layer knock = doc.new_raster_layer("knock");
    *knock.tiles() = content_at(70, 50);
    knock.props.knockout = kKnockoutShallow;
    knock.props.fill = 0.5f;
    knock.style = LayerStyle{};
    knock.style->outer_glow = Glow{};
    knock.style->outer_glow->size = 14.f;
    knock.style->inner_shadow = Shadow{};
    group.children()->push_back(std::move(knock));
    doc.layers.push_back(std::move(group));
    Layer dissolve = doc.new_raster_layer("dissolve");
    *dissolve.tiles() = content_at(80, 5);
    dissolve.props.blend_mode = BlendMode::Dissolve;
    // At an opacity of 0.7 Dissolve keeps some pixels and drops others. That choice has to be the
    // same in both renders.
    dissolve.props.opacity = 0.7f;
    dissolve.style = LayerStyle{};
    dissolve.style->drop_shadow = Shadow{};
    dissolve.style->bevel = Bevel{};
    doc.layers.push_back(std::move(dissolve));
    return doc;
}

TEST(EffectRegion, DocumentsCompositeToTheSameBytes) {
    const Document doc = styled_document();
    test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
        // In the band from row 32 and in the corner at (100, 70) the content of the knocking-out
        // layer, rows 50 to 67, lies outside the rectangle, so only its effects can reach in.
        for (const Rect& r : {Rect{0, 0, 120, 90}, Rect{0, 32, 120, 16}, Rect{64, 0, 56, 90}, Rect{100, 70, 20, 20}}) {
            DenseBuffer whole;
            {
                WholeRectangle off;
                whole = composite_visible_layers(doc, r);
            }
            const DenseBuffer limited = composite_visible_layers(doc, r);
            // Stops the test when the sizes differ, since the memcmp below would otherwise read
            // past the end of the shorter buffer.
            ASSERT_EQ(whole.pixels.size(), limited.pixels.size());
            EXPECT_EQ(std::memcmp(whole.pixels.data(), limited.pixels.data(), whole.pixels.size() * sizeof(Rgba)), 0)
                << "rect " << r.x << ", " << r.y << ", " << r.width << " × " << r.height;
        }
    });
}

TEST(EffectRegion, ThePartRunsFromBeforeTheContentToTheFarEdges) {
    const TileMap tiles = content_at(100, 80);  // content (100, 80) … (131, 98)
    const Rect working{0, 0, 300, 200};
    LayerStyle shadow;
    shadow.drop_shadow = Shadow{};
    shadow.drop_shadow->size = 10.f;
    shadow.drop_shadow->distance = 5.f;
    const std::optional<int32_t> reach = effect_content_reach(shadow);
    ASSERT_TRUE(reach);
    // The 15 is the distance of 5 plus the size of 10. The check is a lower bound, so a more
    // generous reach still passes.
    EXPECT_GE(*reach, 15 + 2);  // offset, blur and smoothing
    const std::optional<Rect> part = effect_changed_rect(tiles, shadow, true, working);
    ASSERT_TRUE(part);
    // With a reach of 17 the part would be (83, 63) with size 217 × 137, ending at 300 and 200,
    // the far edges of the working rectangle.
    EXPECT_EQ(*part, (Rect{100 - *reach, 80 - *reach, 200 + *reach, 120 + *reach}));

    // An empty rectangle and nullopt mean different things: the first says that nothing can
    // change, the second that no limit is known and the whole rectangle has to be worked.
    EXPECT_EQ(effect_changed_rect(content_at(-500, 10), shadow, true, working), Rect{}) << "no content inside";
    EXPECT_EQ(effect_changed_rect(tiles, shadow, false, working), std::nullopt) << "shape is the rectangle";
    LayerStyle gloss;
    gloss.bevel = Bevel{};
    gloss.bevel->gloss = 3;
    EXPECT_EQ(effect_changed_rect(tiles, gloss, true, working), std::nullopt) << "lit ground";
    LayerStyle huge;
    huge.stroke = Stroke{};
    // No distance can be derived from a NaN size, so the answer has to be nullopt and not a
    // rectangle computed from it.
    huge.stroke->size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(effect_changed_rect(tiles, huge, true, working), std::nullopt) << "no bound";
}

}  // namespace
}  // namespace orvane
