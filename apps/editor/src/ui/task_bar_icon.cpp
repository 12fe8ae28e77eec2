/*
 * Draws a small picture by name, in coordinates whose origin is the centre of the given rectangle
 * and whose y grows downwards. One name is passed on to the tool icons, those in the table go to
 * their own painter, and the rest fall through to the dots.
 */
#include "ui/task_bar_icon.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "ui/icon_pen.h"
#include "ui/tool_icon.h"

namespace orvane::ui {

namespace {

using P = ImVec2;

constexpr float kStroke = 1.3f;
constexpr float kDegree = std::numbers::pi_v<float> / 180.f;

void mask(const IconPen& pen) {
    pen.rect_outline(P(-6.5f, -5.5f), P(6.5f, 5.5f), 2.f, kStroke);
    pen.dot(P(0, 0), 3.2f);
}

// A drop: the tip, then 13 points of the circle round its bottom from the right to the left.
void fill(const IconPen& pen) {
    std::vector<ImVec2> drop = {P(0, -6.5f)};
    // The circle has its centre at (0, 1.8) and radius 4.2. The angles run from about -0.10 to
    // 3.04 radians; as they increase through pi / 2, the arc passes the bottom near (0, 6) and not
    // the side of the tip.
    const float start = std::atan2(1.38f - 1.8f, 4.18f), end = std::atan2(2.22f - 1.8f, -4.18f);
    for (int i = 0; i < 13; ++i) {
        const float a = start + (end - start) * float(i) / 12.f;
        drop.push_back(P(4.2f * std::cos(a), 1.8f + 4.2f * std::sin(a)));
    }
    pen.fill_polygon(drop);
}

// Two arrows with a single barb each, the upper pointing right and the lower left; the lower is
// the upper turned by half a circle, so a change to one needs its negated coordinates in the
// other.
void invert(const IconPen& pen) {
    pen.segment(P(-6, -2.5f), P(6, -2.5f), kStroke);
    pen.segment(P(3, -5), P(6, -2.5f), kStroke);
    pen.segment(P(6, 2.5f), P(-6, 2.5f), kStroke);
    pen.segment(P(-3, 5), P(-6, 2.5f), kStroke);
}

// A circle with its left half filled, from the bottom round the left to the top.
void adjust(const IconPen& pen) {
    pen.circle(P(0, 0), 5.5f, kStroke);
    std::vector<ImVec2> half = {P(0, 0)};
    for (int i = 0; i <= 16; ++i) {
        // Sixteen steps of 11.25 degrees lead from 90 to 270, and the centre lies on the line
        // between those two ends, so the filled edge is straight.
        const float a = (90.f + float(i) * 11.25f) * kDegree;
        half.push_back(P(5.5f * std::cos(a), 5.5f * std::sin(a)));
    }
    pen.fill_polygon(half);
}

void transform(const IconPen& pen) {
    pen.rect_outline(P(-5.5f, -5.5f), P(5.5f, 5.5f), 0.f, kStroke);
    // Handles 3 units wide centred on the corners, so the picture reaches 7 units from its centre,
    // not 5.5.
    for (const P c : {P(-5.5f, -5.5f), P(5.5f, -5.5f), P(-5.5f, 5.5f), P(5.5f, 5.5f)})
        pen.rect_filled(P(c.x - 1.5f, c.y - 1.5f), P(c.x + 1.5f, c.y + 1.5f), 0.f);
}

void dots(const IconPen& pen) {
    for (float x : {-4.5f, 0.f, 4.5f}) pen.dot(P(x, 0), 1.4f);
}

struct TaskBarPicture {
    std::string_view name;
    void (*paint)(const IconPen&);
};

constexpr TaskBarPicture kPictures[] = {
    {"mask", mask}, {"fill", fill}, {"invert", invert}, {"adjust", adjust}, {"transform", transform},
};

}  // namespace

void draw_task_bar_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    if (name == "modify") return draw_tool_icon(painter, min, max, "brush", colour);
    const IconPen pen(painter, rect_centre(min, max), colour);
    for (const TaskBarPicture& p : kPictures)
        if (p.name == name) return p.paint(pen);
    dots(pen);
}

}  // namespace orvane::ui
