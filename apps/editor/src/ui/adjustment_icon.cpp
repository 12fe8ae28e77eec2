/*
 * Paints a one-colour picture for an adjustment id by looking the id up in a table of paint
 * functions. draw_adjustment_icon builds a pen at the rectangle's centre, walks the table and
 * hands the pen to the first entry whose id matches, or to the fallback. The paint functions keep
 * no state and draw in points relative to that centre, y downwards. The list of ids is derived
 * from the same table, so the two can't disagree.
 */
#include "ui/adjustment_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/icon_pen.h"
#include "ui/icon_points.h"

namespace orvane::ui {

namespace {

using P = ImVec2;
using Points = std::initializer_list<ImVec2>;

constexpr float kStroke = 1.2f;
constexpr float kThin = 1.f;

// The span points into the initializer list's temporary array, which lives only until the call
// ends, so it must not be kept.
void line(const IconPen& pen, Points p, float width = kStroke) { pen.polyline(std::span(p.begin(), p.size()), width); }

void square(const IconPen& pen, float width) { pen.rect_outline_inside(P(-7, -7), P(7, 7), 0.f, width); }

void levels(const IconPen& pen) {
    // The bars are 3 wide with gaps of 1 and share the base y = 6; their tops give heights of 4,
    // 9, 12 and 6.
    pen.rect_filled(P(-7.5f, 2), P(-4.5f, 6), 0.f);
    pen.rect_filled(P(-3.5f, -3), P(-0.5f, 6), 0.f);
    pen.rect_filled(P(0.5f, -6), P(3.5f, 6), 0.f);
    pen.rect_filled(P(4.5f, 0), P(7.5f, 6), 0.f);
}

void curves(const IconPen& pen) {
    square(pen, kThin);
    pen.polyline(s_curve_points(P(0, 0), 0, 12), kStroke);
}

void half_filled_circle(const IconPen& pen, bool left) {
    pen.fill_polygon(half_circle_points(P(0, 0), left, 0, 16));
    pen.circle(P(0, 0), 6.f, kStroke);
}

void invert(const IconPen& pen) { half_filled_circle(pen, true); }
void black_white(const IconPen& pen) { half_filled_circle(pen, false); }

void exposure(const IconPen& pen) {
    square(pen, kStroke);
    pen.segment(P(-7, 7), P(7, -7), kStroke);
    pen.segment(P(-5, -3.5f), P(-1, -3.5f), kStroke);
    pen.segment(P(-3, -5.5f), P(-3, -1.5f), kStroke);
    pen.segment(P(1, 3.5f), P(5, 3.5f), kStroke);
}

void triangle(const IconPen& pen, Points p) { pen.closed_polyline(std::span(p.begin(), p.size()), kStroke); }

void vibrance(const IconPen& pen) { triangle(pen, {P(0, -7), P(7, 6), P(-7, 6)}); }

void posterize(const IconPen& pen) {
    square(pen, kStroke);
    const std::array<ImVec2, 3> half = {P(-7, 7), P(7, -7), P(7, 7)};
    pen.fill_polygon(half);
}

void threshold(const IconPen& pen) {
    pen.rect_outline_inside(P(-7, -6), P(7, 6), 0.f, kStroke);
    pen.rect_filled(P(0, -6), P(7, 6), 0.f);
}

void photo_filter(const IconPen& pen) {
    pen.circle(P(-2, 0), 5.f, kStroke);
    pen.circle(P(2, 0), 5.f, kStroke);
}

void color_lookup(const IconPen& pen) {
    square(pen, kThin);
    // Inner lines at the thirds of the 14-point square, about -2.33 and 2.33, used both across and
    // down.
    for (float t : {-7.f + 14.f / 3.f, -7.f + 28.f / 3.f}) {
        pen.segment(P(t, -7), P(t, 7), kThin);
        pen.segment(P(-7, t), P(7, t), kThin);
    }
}

// Six cells rising in opacity, the given colour's own alpha replaced.
void gradient_map(const IconPen& pen) {
    const ImU32 rgb = pen.colour() & ~IM_COL32_A_MASK;
    // The cells replace the alpha, so a fully transparent colour has to skip them or they would
    // still show.
    if ((pen.colour() & IM_COL32_A_MASK) != 0)
        for (int i = 0; i < 6; ++i) {
            // Integer steps from 40 to 206: i = 1 gives 40 + 200 / 6 = 73, i = 5 gives 40 + 166.
            const int alpha = std::min(40 + 200 * i / 6, 255);
            const float x = -7.5f + 2.5f * float(i);
            pen.in(rgb | ImU32(alpha) << IM_COL32_A_SHIFT).rect_filled(P(x, -5), P(x + 2.5f, 5), 0.f);
        }
    pen.rect_outline_inside(P(-7.5f, -5), P(7.5f, 5), 0.f, kThin);
}

void color_balance(const IconPen& pen) {
    pen.segment(P(-7, -3), P(7, -3), kStroke);
    pen.segment(P(0, -6), P(0, 7), kStroke);
    pen.segment(P(-4, 7), P(4, 7), kStroke);
    triangle(pen, {P(-7.5f, 2), P(-5, -3), P(-2.5f, 2)});
    triangle(pen, {P(2.5f, 2), P(5, -3), P(7.5f, 2)});
}

void channel_mixer(const IconPen& pen) {
    for (P c : {P(0, -3.5f), P(-3.5f, 2.5f), P(3.5f, 2.5f)}) pen.circle(c, 3.8f, kThin);
}

void hue_saturation(const IconPen& pen) {
    pen.rect_outline_inside(P(-7, -5.75f), P(7, -2.25f), 1.f, kThin);
    pen.rect_outline_inside(P(-7, -1.75f), P(7, 1.75f), 1.f, kThin);
    pen.rect_filled(P(-7, 2.25f), P(7, 5.75f), 1.f);
}

void selective_color(const IconPen& pen) {
    pen.circle(P(0, 0), 7.f, kStroke);
    for (P d : {P(-3, -2.5f), P(2.5f, -3.5f), P(3.5f, 2)}) pen.dot(d, 1.4f);
}

void brightness_contrast(const IconPen& pen) {
    pen.circle(P(0, 0), 3.5f, kStroke);
    for (int k = 0; k < 8; ++k) {
        // Eight rays 45 degrees apart, from radius 5.5 to 7.5, which keeps them clear of the
        // circle of radius 3.5.
        const float a = float(k) * std::numbers::pi_v<float> / 4.f, c = std::cos(a), s = std::sin(a);
        pen.segment(P(5.5f * c, 5.5f * s), P(7.5f * c, 7.5f * s), kStroke);
    }
}

void fallback(const IconPen& pen) {
    pen.polyline(ring_points(P(0, 0), 0, 20), kStroke);
    line(pen, {P(-4.3f, -0.5f), P(0, -8), P(4.3f, -0.5f)});
    pen.rect_filled(P(-4.5f, 2), P(4.5f, 6.5f), 1.f);
}

struct AdjustmentPicture {
    std::string_view id;
    void (*paint)(const IconPen&);
};

// A new picture needs only its function and a row here: lookup and id list both follow. With a
// duplicate id the first row would win.
constexpr AdjustmentPicture kPictures[] = {
    {"levels", levels}, {"curves", curves}, {"invert", invert}, {"black_white", black_white},
    {"exposure", exposure}, {"vibrance", vibrance}, {"posterize", posterize}, {"threshold", threshold},
    {"photo_filter", photo_filter}, {"color_lookup", color_lookup}, {"gradient_map", gradient_map},
    {"color_balance", color_balance}, {"channel_mixer", channel_mixer}, {"hue_saturation", hue_saturation},
    {"selective_color", selective_color}, {"brightness_contrast", brightness_contrast},
};

// Built at compile time into static storage, so the span handed out by adjustment_icon_ids stays
// valid for the whole run.
constexpr auto kIds = [] {
    std::array<std::string_view, std::size(kPictures)> ids{};
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = kPictures[i].id;
    return ids;
}();

}  // namespace

void draw_adjustment_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view adjustment_id, ImU32 colour) {
    const IconPen pen(painter, rect_centre(min, max), colour);
    for (const AdjustmentPicture& p : kPictures)
        if (p.id == adjustment_id) return p.paint(pen);
    fallback(pen);
}

std::span<const std::string_view> adjustment_icon_ids() { return kIds; }

}  // namespace orvane::ui
