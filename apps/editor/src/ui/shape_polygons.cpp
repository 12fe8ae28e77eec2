/*
 * Builds outlines as point lists in a unit square whose y grows downwards, and paints such
 * outlines into RGBA pixels. Built-in shapes are picked by number and presets by list index, but
 * both come out as the same list of polygons, so rasterize_shape takes either. There the polygons
 * are filtered, scaled to pixels and turned into a coverage mask, which then decides the alpha of
 * each pixel. No state is kept between calls.
 */
#include "ui/shape_polygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "selection/path_geometry.h"
#include "selection/polygon_mask.h"
#include "ui/point_geometry.h"

namespace orvane::ui {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::array<const char*, kBuiltinShapeCount> kNames{
    "Rectangle", "Ellipse", "Rounded Rectangle", "Triangle", "Hexagon",
    "Star",      "Burst",   "Arrow",             "Heart",    "Speech Bubble"};

// A cubic Bézier point from the four Bernstein weights, which add up to 1: t = 0 gives a, t = 1
// gives d, and t = 0.5 weighs the points 1/8, 3/8, 3/8, 1/8.
Point2f cubic(Point2f a, Point2f b, Point2f c, Point2f d, float t) {
    const float u = 1.f - t;
    const float wa = u * u * u, wb = 3.f * u * u * t, wc = 3.f * u * t * t, wd = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

std::vector<Point2f> heart_points() {
    std::vector<Point2f> out;
    for (int j = 0; j <= 24; ++j) out.push_back(cubic({0.5f, 0.95f}, {0.1f, 0.7f}, {0.f, 0.5f}, {0.f, 0.3f}, float(j) / 24.f));
    // Two half circles, left then right, each over the top since the sine is negative from pi to 2
    // pi; they peak at y = 0.02. Starting at k = 1 keeps the point (0.5, 0.27), where the left one
    // ends and the right one would begin, from appearing twice.
    for (const float cx : {0.25f, 0.75f})
        for (int k = 1; k <= 16; ++k) {
            const float t = kPi + float(k) * kPi / 16.f;
            out.push_back({cx + 0.25f * std::cos(t), 0.27f + 0.25f * std::sin(t)});
        }
    for (int j = 1; j <= 24; ++j) out.push_back(cubic({1.f, 0.3f}, {1.f, 0.5f}, {0.9f, 0.7f}, {0.5f, 0.95f}, float(j) / 24.f));
    return out;
}

std::vector<Point2f> speech_bubble_points() {
    std::vector<Point2f> box = rounded_rect_points(0.75f, 0.15f);
    const std::array<Point2f, 3> tail{Point2f{0.45f, 0.75f}, Point2f{0.2f, 1.f}, Point2f{0.25f, 0.75f}};
    // The first two arcs of the box give 9 points each, so index 18 falls on the bottom edge,
    // between (0.85, 0.75) and (0.15, 0.75). The tail runs right to left like that edge; a
    // different point count per arc would need a different index here.
    box.insert(box.begin() + 18, tail.begin(), tail.end());
    return box;
}

std::vector<Point2f> ellipse_points() {
    std::vector<Point2f> out;
    // Stops at 63, as the point for 64 would repeat the first one.
    for (int i = 0; i < 64; ++i) {
        const float t = 2.f * kPi * float(i) / 64.f;
        out.push_back({0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    return out;
}

}  // namespace

const char* builtin_shape_name(uint32_t n) {
    return kNames[std::min(n, kBuiltinShapeCount - 1)];
}

std::vector<Point2f> rounded_rect_points(float height, float radius) {
    const std::array<std::pair<Point2f, float>, 4> arcs{std::pair{Point2f{1.f - radius, radius}, -kPi / 2.f},
                                                        std::pair{Point2f{1.f - radius, height - radius}, 0.f},
                                                        std::pair{Point2f{radius, height - radius}, kPi / 2.f},
                                                        std::pair{Point2f{radius, radius}, kPi}};
    std::vector<Point2f> out;
    for (const auto& [c, start] : arcs)
        for (int k = 0; k < 9; ++k) {
            // Steps of pi / 16 for k from 0 to 8 span exactly a quarter turn, both ends included;
            // the straight edges arise from joining one arc's last point to the next arc's first.
            const float t = start + float(k) * kPi / 16.f;
            out.push_back({c.x + radius * std::cos(t), c.y + radius * std::sin(t)});
        }
    return out;
}

ShapePolygons builtin_shape_polygon(uint32_t n) {
    // The numbers follow the order of kNames, and the default takes 9 and above just as
    // builtin_shape_name does, so a name and its outline must move together.
    switch (n) {
        case 0: return {{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}};
        case 1: return {ellipse_points()};
        case 2: return {rounded_rect_points(1.f, 0.18f)};
        case 3: return {regular_polygon_points(3)};
        case 4: return {regular_polygon_points(6)};
        case 5: return {regular_polygon_points(10, 0.45f)};
        case 6: return {regular_polygon_points(24, 0.7f)};
        case 7:
            return {{{0.f, 0.35f}, {0.6f, 0.35f}, {0.6f, 0.1f}, {1.f, 0.5f}, {0.6f, 0.9f}, {0.6f, 0.65f}, {0.f, 0.65f}}};
        case 8: return {heart_points()};
        default: return {speech_bubble_points()};
    }
}

std::optional<std::pair<std::string, ShapePolygons>> preset_polygons(const std::vector<VecPath>& presets, size_t index) {
    if (index >= presets.size()) return std::nullopt;
    ShapePolygons polygons;
    for (const SubPath& sub : presets[index].subpaths) polygons.push_back(flatten_subpath(sub));
    return std::pair{presets[index].name, std::move(polygons)};
}

std::vector<uint8_t> rasterize_shape(const ShapePolygons& polygons, uint32_t size, const std::array<float, 3>& colour) {
    std::vector<uint8_t> px(size_t(size) * size * 4, 0);
    if (size == 0) return px;
    // Two pixels less than the picture leaves the margin: 32 gives a scale of 30. The subtraction
    // is signed, so a size of 1 gives -1, raised to 1, instead of wrapping round.
    const float s = float(std::max<int64_t>(int64_t(size) - 2, 1));
    std::vector<Ring> rings;
    for (const auto& polygon : keep_polygons_with_three_points(polygons)) rings.push_back(scale_points_plus_one(polygon, s));
    const MaskTiles mask = rasterize_polygon_mask(rings, Rect{0, 0, int32_t(size), int32_t(size)});
    std::array<uint8_t, 3> rgb{};
    for (size_t c = 0; c < 3; ++c) rgb[c] = uint8_t(std::round(std::clamp(colour[c], 0.f, 1.f) * 255.f));
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float v = mask.read_value(int32_t(x), int32_t(y));
            // Written as a negation so that a coverage that is not a number is skipped too;
            // skipped pixels keep the zeros they were created with.
            if (!(v > 0.f)) continue;
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            // Coverage goes into alpha alone and the colour is not multiplied by it: half coverage
            // gives alpha 128 with the full colour.
            p[3] = uint8_t(std::clamp(std::round(std::min(v, 1.f) * 255.f), 0.f, 255.f));
        }
    return px;
}

}  // namespace orvane::ui
