/*
 * Computes the crop box in document units, stored upright as two corners with its angle kept apart
 * in the crop state. A running drag goes through `step_crop_drag`, which picks the current ratio
 * and hands over to one function per drag kind. Those functions work from the start values in
 * `drag_a`, `drag_b` and `drag_c`, not from the last frame's box, so rounding does not pile up.
 * The start values must therefore be set before the first step, and `drag_a` means something
 * different for each kind. Hit tests turn the point into the box's frame instead of turning the
 * box.
 */
#include "tools/crop_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/view_geometry.h"

namespace orvane {

namespace {

// One entry of the preset menu; `ratio` is width ÷ height. The entry's position in `kPresets` is
// the preset number held in the crop state, so reordering entries changes what a stored number
// selects.
struct Preset {
    std::string_view label;
    float ratio;  // 0: free; -1: the canvas's own
};
constexpr std::array<Preset, kCropPresetCount> kPresets = {{{"Ratio", 0.f},
                                                           {"Original Ratio", -1.f},
                                                           {"1 : 1 (Square)", 1.f},
                                                           {"4 : 5 (8 : 10)", 0.8f},
                                                           {"5 : 7", 5.f / 7.f},
                                                           {"2 : 3 (4 : 6)", 2.f / 3.f},
                                                           {"16 : 9", 16.f / 9.f}}};

constexpr float kDegToRad = 0.017453292f;

// Turns `p` about `about`. As y grows downwards, positive degrees turn clockwise on screen: 90
// degrees takes the offset (1, 0) to (0, 1).
ViewPoint turned(ViewPoint p, ViewPoint about, float degrees) {
    const float t = degrees * kDegToRad, c = std::cos(t), n = std::sin(t);
    const float dx = p.x - about.x, dy = p.y - about.y;
    return {about.x + dx * c - dy * n, about.y + dy * c + dx * n};
}

// Zero counts as positive, so a drag along one axis still gets a size on the other when a ratio is
// applied; a sign of 0 would flatten the box.
float sign_of(float v) { return std::signbit(v) ? -1.f : 1.f; }

// Of two offsets only the larger by magnitude remains (x on a tie).
ViewPoint larger_axis_only(ViewPoint d) {
    if (std::fabs(d.x) >= std::fabs(d.y)) return {d.x, 0.f};
    return {0.f, d.y};
}

// For moves, resizes and rotations `drag_b` and `drag_c` hold the box's top-left and bottom-right
// corners as they were when the drag began.
CropBox start_box(const CropState& s) { return {s.drag_b.x, s.drag_b.y, s.drag_c.x, s.drag_c.y}; }

// Here `drag_a` is the document point where the drag began. It becomes a corner of the box, or its
// centre with Alt, which doubles both sizes.
void draw_new_box(CropState& s, const CropDragInput& in, std::optional<float> ratio) {
    const ViewPoint start = s.drag_a;
    float dx = in.p.x - start.x, dy = in.p.y - start.y;
    if (!ratio && in.shift) ratio = 1.f;
    if (ratio && *ratio > 0.f) {
        const float m = *ratio;
        // The axis that asks for the larger box wins, so the box reaches at least as far as the
        // pointer. With ratio 2, an offset of (100, 20) becomes (100, 50), and (20, 50) becomes
        // (100, 50).
        if (std::fabs(dx) / m > std::fabs(dy)) dy = sign_of(dy) * std::fabs(dx) / m;
        else dx = sign_of(dx) * std::fabs(dy) * m;
    }
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    if (in.alt) {
        s.box = CropBox{start.x - ax, start.y - ay, start.x + ax, start.y + ay};
    } else {
        const float x0 = std::min(start.x, start.x + dx), y0 = std::min(start.y, start.y + dy);
        s.box = CropBox{x0, y0, x0 + ax, y0 + ay};
    }
}

void move_box(CropState& s, const CropDragInput& in) {
    // `drag_a` is the point where the box was grabbed. Rounding the offset rather than the corners
    // moves the box by whole pixels and leaves its size unchanged.
    ViewPoint d{std::round(in.p.x - s.drag_a.x), std::round(in.p.y - s.drag_a.y)};
    if (in.shift) d = larger_axis_only(d);
    const CropBox b = start_box(s);
    s.box = CropBox{b.x0 + d.x, b.y0 + d.y, b.x1 + d.x, b.y1 + d.y};
}

// One axis of a resize: the dragged side follows q, the other stays (or mirrors about
// the centre with Alt).
void resize_axis(int side, float q, float c, bool alt, float& lo, float& hi) {
    if (side < 0) {
        // Without Alt the dragged side stops one pixel short of the fixed one: with `hi` at 100, a
        // pointer at 120 gives `lo` 99.
        lo = std::min(q, hi - 1.f);
        if (alt) hi = 2.f * c - lo;
    } else if (side > 0) {
        hi = std::max(q, lo + 1.f);
        if (alt) lo = 2.f * c - hi;
    }
}

// Where an axis of size `size` goes: its fixed side kept, centred for an axis not dragged
// or with Alt.
void place_axis(int side, float size, float c, bool alt, float start_lo, float start_hi, float& lo, float& hi) {
    if (alt || side == 0) lo = c - size / 2.f;
    else if (side < 0) lo = start_hi - size;
    else lo = start_lo;
    hi = lo + size;
}

// Here `drag_a` holds the handle's sides, each -1, 0 or 1. The sizes are found first from the
// pointer, then adjusted to the ratio, and only then placed, because the ratio can change an axis
// that was not dragged.
void resize_box(CropState& s, const CropDragInput& in, std::optional<float> ratio) {
    const CropBox b = start_box(s);
    const ViewPoint c = crop_box_centre(b);
    // The pointer is turned back by the box's angle about the start centre, so both axes can be
    // resized as if the box were upright.
    const ViewPoint q = turned(in.p, c, -s.angle);
    const int sx = int(s.drag_a.x), sy = int(s.drag_a.y);
    CropBox n = b;
    resize_axis(sx, q.x, c.x, in.alt, n.x0, n.x1);
    resize_axis(sy, q.y, c.y, in.alt, n.y0, n.y1);
    // Shift keeps the start box's proportions when no ratio is set; the lower bound of 1 avoids
    // dividing by a zero height.
    if (!ratio && in.shift) ratio = (b.x1 - b.x0) / std::max(b.y1 - b.y0, 1.f);
    float w = n.x1 - n.x0, h = n.y1 - n.y0;
    if (ratio && *ratio > 0.f) {
        const float m = *ratio;
        // An edge handle drives the other axis, while a corner takes the larger fit. Pulling the
        // top edge of a 100 × 50 box to height 60 at ratio 2 gives width 120, which `place_axis`
        // spreads 10 to each side.
        if (sx == 0) w = m * h;
        else if (sy == 0) h = w / m;
        else if (w / m > h) h = w / m;
        else w = m * h;
    }
    place_axis(sx, w, c.x, in.alt, b.x0, b.x1, n.x0, n.x1);
    place_axis(sy, h, c.y, in.alt, b.y0, b.y1, n.y0, n.y1);
    if (s.angle != 0.f) {
        // The fixed sides stay where they are on the screen: the new centre is turned
        // about the start centre with the box.
        const ViewPoint mid = crop_box_centre(n);
        const ViewPoint to = turned(mid, c, s.angle);
        n = CropBox{n.x0 + (to.x - mid.x), n.y0 + (to.y - mid.y), n.x1 + (to.x - mid.x), n.y1 + (to.y - mid.y)};
    }
    s.box = n;
}

void rotate_box(CropState& s, const CropDragInput& in, uint64_t fill_choice) {
    const CropBox b = start_box(s);
    const ViewPoint c = crop_box_centre(b);
    // `drag_a.x` is the pointer's angle about the centre at the start and `drag_a.y` the box's
    // angle then, both in degrees. Starting at 10 and 5 with the pointer now at 40 gives 35, or 30
    // with Shift.
    float a = std::atan2(in.p.y - c.y, in.p.x - c.x) / kDegToRad + s.drag_a.y - s.drag_a.x;
    if (in.shift) a = std::round(a / 15.f) * 15.f;
    s.angle = wrap_crop_angle(a);
    if (fill_choice >= 2) return;  // content-aware fill covers what turns out of the canvas
    const float s0 = crop_fit_scale(b, s.drag_a.y, in.canvas_width, in.canvas_height);
    // A start box that already reached clearly beyond the canvas is not shrunk to fit; the 2
    // percent slack keeps small overhangs from counting as that.
    if (s0 < 0.98f) return;
    // The scale applies to the start box and is capped at 1, so the box shrinks as its corners
    // would leave the canvas and regains its size, but no more, when turned back.
    const float k = std::min(crop_fit_scale(b, s.angle, in.canvas_width, in.canvas_height), 1.f);
    const float hw = (b.x1 - b.x0) / 2.f * k, hh = (b.y1 - b.y0) / 2.f * k;
    s.box = CropBox{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

}  // namespace

std::string_view crop_preset_label(uint64_t preset) {
    return preset < kPresets.size() ? kPresets[preset].label : kPresets[0].label;
}

std::optional<float> current_crop_ratio(const CropState& s, uint32_t canvas_width, uint32_t canvas_height) {
    // A custom ratio needs both parts above 0 and wins over any preset.
    if (s.custom_ratio_w > 0.f && s.custom_ratio_h > 0.f) return s.custom_ratio_w / s.custom_ratio_h;
    if (s.preset == 0 || s.preset >= kPresets.size()) return std::nullopt;
    float m = kPresets[s.preset].ratio;
    if (m < 0.f) m = float(canvas_width) / float(std::max<uint32_t>(canvas_height, 1));
    // The negated test also rejects NaN, and a canvas of width 0 ends here with no ratio, before
    // the swap could divide by it.
    if (!(m > 0.f) || !std::isfinite(m)) return std::nullopt;
    return s.swap_ratio ? 1.f / m : m;
}

CropBox centred_crop_box(float ax0, float ay0, float ax1, float ay1, std::optional<float> ratio) {
    if (!ratio || !(*ratio > 0.f)) return {ax0, ay0, ax1, ay1};
    const float m = *ratio, w = ax1 - ax0, h = ay1 - ay0;
    float bw = w, bh = h;
    // The shorter fit decides: an area of 1000 × 500 at ratio 1 gives a 500 × 500 box from x 250
    // to 750. Whole-pixel rounding means the result may miss the exact ratio slightly.
    if (h < w / m) bw = m * h;
    else bh = w / m;
    bw = std::min(std::round(bw), std::round(w));
    bh = std::min(std::round(bh), std::round(h));
    const float x0 = std::round((ax0 + ax1) / 2.f - bw / 2.f), y0 = std::round((ay0 + ay1) / 2.f - bh / 2.f);
    return {x0, y0, x0 + bw, y0 + bh};
}

void fit_crop_box(CropState& s, uint32_t canvas_width, uint32_t canvas_height, const std::optional<Rect>& bounds) {
    s.angle = 0.f;
    s.drag_kind = CropDragKind::None;
    s.untouched = true;
    float ax0 = 0.f, ay0 = 0.f, ax1 = float(canvas_width), ay1 = float(canvas_height);
    if (bounds && bounds->width > 0 && bounds->height > 0) {
        ax0 = float(bounds->x);
        ay0 = float(bounds->y);
        ax1 = ax0 + float(bounds->width);
        ay1 = ay0 + float(bounds->height);
    }
    // "Original Ratio" comes from the canvas even when the box is laid out in `bounds`.
    s.box = centred_crop_box(ax0, ay0, ax1, ay1, current_crop_ratio(s, canvas_width, canvas_height));
}

ViewPoint crop_box_centre(const CropBox& b) { return {(b.x0 + b.x1) / 2.f, (b.y0 + b.y1) / 2.f}; }

ViewPoint crop_unrotated_point(const CropState& s, ViewPoint p) {
    return s.box ? turned(p, crop_box_centre(*s.box), -s.angle) : p;
}

bool crop_box_contains(const CropState& s, ViewPoint p) {
    if (!s.box) return false;
    const ViewPoint q = crop_unrotated_point(s, p);
    return q.x >= s.box->x0 && q.x <= s.box->x1 && q.y >= s.box->y0 && q.y <= s.box->y1;
}

std::array<ViewPoint, 4> crop_box_corners(const CropBox& b, float angle) {
    const Quad q = rotate_quad_about(Quad{ViewPoint{b.x0, b.y0}, ViewPoint{b.x1, b.y0}, ViewPoint{b.x1, b.y1},
                                          ViewPoint{b.x0, b.y1}},
                                     crop_box_centre(b), angle);
    return {q[0], q[1], q[2], q[3]};
}

std::optional<std::pair<int, int>> hit_test_crop_handles(const CropState& s, ViewPoint point, float zoom_ratio) {
    if (!s.box) return std::nullopt;
    const CropBox& b = *s.box;
    const ViewPoint p = crop_unrotated_point(s, point);
    // Dividing by the zoom keeps the reach constant on screen: at zoom 2, 9 points are 4.5
    // document units.
    const float r = 9.f / zoom_ratio, e = 6.f / zoom_ratio;
    const float cx = (b.x0 + b.x1) / 2.f, cy = (b.y0 + b.y1) / 2.f;
    const auto near = [](float a, float b, float d) { return std::fabs(a - b) <= d; };
    // The order settles overlaps in a small box: top before middle before bottom, and left before
    // right. The middle row has no centre handle, hence the test of `sy`.
    for (const auto& [row_y, sy] : {std::pair{b.y0, -1}, std::pair{cy, 0}, std::pair{b.y1, 1}}) {
        if (!near(p.y, row_y, r)) continue;
        if (near(p.x, b.x0, r)) return std::pair{-1, sy};
        if (sy != 0 && near(p.x, cx, r)) return std::pair{0, sy};
        if (near(p.x, b.x1, r)) return std::pair{1, sy};
    }
    if (p.y > b.y0 && p.y < b.y1) {
        if (near(p.x, b.x0, e)) return std::pair{-1, 0};
        if (near(p.x, b.x1, e)) return std::pair{1, 0};
    } else if (p.x > b.x0 && p.x < b.x1) {
        if (near(p.y, b.y0, e)) return std::pair{0, -1};
        if (near(p.y, b.y1, e)) return std::pair{0, 1};
    }
    return std::nullopt;
}

// Measures, for each turned corner, how far its offset from the centre can stretch before meeting
// a border, and keeps the smallest factor. A 100 × 50 box centred in a 200 × 100 canvas gives 2
// upright and 1 at 90 degrees. An offset of 0 sets no limit, and a centre outside the canvas can
// make the result negative.
float crop_fit_scale(const CropBox& b, float angle, uint32_t canvas_width, uint32_t canvas_height) {
    const ViewPoint c = crop_box_centre(b);
    const float hw = (b.x1 - b.x0) / 2.f, hh = (b.y1 - b.y0) / 2.f;
    const float t = angle * kDegToRad, cs = std::cos(t), sn = std::sin(t);
    const float W = float(canvas_width), H = float(canvas_height);
    float scale = std::numeric_limits<float>::max();
    for (const auto& [ux, uy] : {std::pair{-hw, -hh}, std::pair{hw, -hh}, std::pair{hw, hh}, std::pair{-hw, hh}}) {
        const float ox = ux * cs - uy * sn, oy = uy * cs + ux * sn;
        if (ox > 0.f) scale = std::min(scale, (W - c.x) / ox);
        if (ox < 0.f) scale = std::min(scale, (0.f - c.x) / ox);
        if (oy > 0.f) scale = std::min(scale, (H - c.y) / oy);
        if (oy < 0.f) scale = std::min(scale, (0.f - c.y) / oy);
    }
    return scale;
}

float wrap_crop_angle(float degrees) {
    if (!std::isfinite(degrees)) return 0.f;
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    a = std::round(a * 10.f) / 10.f;
    // Rounding can land on -180 again: -179.96 rounds to -180.0 and becomes 180.
    if (a <= -180.f) a += 360.f;
    return a + 0.f;  // -0.0 reads 0.0
}

void step_crop_drag(CropState& s, const CropDragInput& in) {
    const std::optional<float> ratio = current_crop_ratio(s, in.canvas_width, in.canvas_height);
    // The first step ends the automatic layout's untouched state, whichever drag kind is running.
    s.untouched = false;
    switch (s.drag_kind) {
        case CropDragKind::NewBox: return draw_new_box(s, in, ratio);
        case CropDragKind::MoveBox: return move_box(s, in);
        case CropDragKind::Resize: return resize_box(s, in, ratio);
        case CropDragKind::Rotate: return rotate_box(s, in, s.fill_choice);
        case CropDragKind::MoveImage:
        case CropDragKind::None: return;
    }
}

void normalise_crop_box(CropState& s) {
    if (!s.box) return;
    CropBox& b = *s.box;
    if (s.angle != 0.f) {
        const ViewPoint c = crop_box_centre(b);
        // Sizes are rounded down about a kept centre, so 100.7 becomes 100 and the corners may
        // stay fractional.
        const float w = std::max(std::floor(b.x1 - b.x0), 1.f), h = std::max(std::floor(b.y1 - b.y0), 1.f);
        b = CropBox{c.x - w / 2.f, c.y - h / 2.f, c.x + w / 2.f, c.y + h / 2.f};
    } else {
        b = CropBox{std::round(b.x0), std::round(b.y0), std::round(b.x1), std::round(b.y1)};
        // Rounding can make both sides meet, as with 10.1 and 10.4; the far side is then pushed
        // out to 11.
        b.x1 = std::max(b.x1, b.x0 + 1.f);
        b.y1 = std::max(b.y1, b.y0 + 1.f);
    }
}

}  // namespace orvane
