/*
 * Builds one in-memory LayerStyle for tests that write a style and read it back. sample_gradient
 * makes a three-stop gradient, and every_effect_style calls it twice, once for the inner glow and
 * once for the gradient overlay, then adjusts each copy separately. The caller's pattern string
 * goes unchanged into the bevel texture, the stroke and the pattern overlay, so one name must
 * serve all three.
 */
#pragma once
// A layer style holding every effect with values the descriptor forms keep exactly
// (colours on 1/255 … multiples that survive × 255 ÷ 255, angles inside (−180, 180],
// positions on 1/4096), so a write-then-read can compare whole records.
#include "model/layer_style.h"

namespace orvane::test {

inline GradientOverlay sample_gradient(uint8_t style) {
    GradientOverlay g;
    g.blend = BlendMode::Normal;
    g.from = Rgb{1.f, 0.f, 0.f};
    g.to = Rgb{0.f, 0.f, 1.f};
    // Fractions such as 0.25 (1024 / 4096) and 0.5 (2048 / 4096) land on whole steps; a value like
    // 0.3 would not come back equal.
    g.stops = {ColorStop{0.f, 0.5f, Rgb{1.f, 0.f, 0.f}}, ColorStop{0.25f, 0.25f, Rgb{0.f, 1.f, 0.f}},
               ColorStop{1.f, 0.5f, Rgb{0.f, 0.f, 1.f}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 1.f}, AlphaStop{1.f, 0.5f, 0.5f}};
    g.angle = 45.f;
    g.style = style;
    g.scale = 1.5f;
    g.reverse = true;
    return g;
}

inline LayerStyle every_effect_style(const std::string& pattern) {
    LayerStyle s;
    Shadow shadow;
    shadow.blend = BlendMode::Multiply;
    shadow.color = Rgb{0.f, 0.f, 1.f};
    shadow.color_choice = ColorChoice::Custom;
    shadow.opacity = 0.5f;
    shadow.angle = -30.f;
    shadow.distance = 7.f;
    shadow.spread = 0.25f;
    shadow.size = 9.f;
    shadow.use_global = false;
    shadow.contour = 5;
    shadow.knocks_out = false;
    shadow.noise = 0.125f;
    shadow.anti_aliased = true;
    s.drop_shadow = shadow;
    // Both shadows are copies of the same record, so the change to the inner one below leaves the
    // drop shadow's knocks_out false.
    s.inner_shadow = shadow;
    s.inner_shadow->knocks_out = true;  // not written for inner shadows: read as its default
    Glow glow;
    glow.color = Rgb{1.f, 1.f, 0.f};
    glow.color_choice = ColorChoice::Custom;
    glow.precise = true;
    glow.range = 0.25f;
    glow.jitter = 0.5f;
    glow.contour = 2;
    s.outer_glow = glow;
    s.inner_glow = glow;
    s.inner_glow->center = true;
    s.inner_glow->gradient = sample_gradient(0);
    // The end colours are taken from the stops (red and blue here), so they keep agreeing if the
    // sample's stops change.
    s.inner_glow->gradient->from = s.inner_glow->gradient->stops.front().color;
    s.inner_glow->gradient->to = s.inner_glow->gradient->stops.back().color;
    s.inner_glow->gradient->angle = 90.f;
    s.inner_glow->gradient->scale = 1.f;
    s.inner_glow->gradient->reverse = false;
    // The glow colour follows the gradient's first stop, so the inner glow turns red while the
    // outer glow, copied earlier, stays yellow.
    s.inner_glow->color = s.inner_glow->gradient->from;
    Bevel bevel;
    bevel.style = 2;
    bevel.technique = 1;
    bevel.depth = 2.5f;
    bevel.up = false;
    bevel.angle = 100.f;
    bevel.altitude = 45.f;
    bevel.use_global = false;
    bevel.highlight_choice = ColorChoice::Custom;
    bevel.shadow_choice = ColorChoice::Custom;
    bevel.gloss = 7;
    bevel.shape = BevelShape{3, 0.75f, true};
    bevel.texture = BevelTexture{pattern, 0.5f, 2.f, true};
    s.bevel = bevel;
    s.color_overlay = Overlay{BlendMode::Screen, Rgb{0.f, 1.f, 0.f}, ColorChoice::Custom, 0.75f};
    // A fresh gradient: it keeps the 45 degree angle, the 1.5 scale and the reversal that the
    // inner glow's copy gave up.
    s.gradient_overlay = sample_gradient(3);
    s.gradient_overlay->blend = BlendMode::Overlay;
    s.gradient_overlay->opacity = 0.5f;
    Stroke stroke;
    stroke.color = Rgb{1.f, 0.f, 1.f};
    stroke.color_choice = ColorChoice::Custom;
    stroke.size = 4.f;
    stroke.position = 2;
    stroke.fill = 2;
    stroke.pattern = PatternOverlay{BlendMode::Normal, 1.f, pattern, 2.f};
    s.stroke = stroke;
    Satin satin;
    satin.color = Rgb{1.f, 0.f, 0.f};
    satin.color_choice = ColorChoice::Custom;
    satin.invert = false;
    satin.contour = 9;
    s.satin = satin;
    s.pattern_overlay = PatternOverlay{BlendMode::Multiply, 0.5f, pattern, 0.75f};
    return s;
}

}  // namespace orvane::test
