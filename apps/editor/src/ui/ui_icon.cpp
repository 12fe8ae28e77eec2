/*
 * Paints the interface's small pictures by name, from a constant table of painter functions that
 * each draw through an IconPen. Coordinates are offsets from the rectangle's centre, so (0, 0) is
 * the middle and negative y lies above it. A name without a row gets the house, which is therefore
 * not in the list of names.
 */
#include "ui/ui_icon.h"

#include <array>
#include <cmath>
#include <numbers>

#include "ui/icon_pen.h"

namespace orvane::ui {

namespace {

using P = ImVec2;
using Points = std::initializer_list<ImVec2>;

constexpr float kStroke = 1.2f;

void line(const IconPen& pen, Points p, float width = kStroke) { pen.polyline(std::span(p.begin(), p.size()), width); }
void fill(const IconPen& pen, Points p) { pen.fill_polygon(std::span(p.begin(), p.size())); }

void grip(const IconPen& pen) {
    line(pen, {P(-3.5f, -3.6f), P(-0.5f, 0), P(-3.5f, 3.6f)});
    line(pen, {P(0.5f, -3.6f), P(3.5f, 0), P(0.5f, 3.6f)});
}

// Mirror image of grip with every x negated, so a change to one belongs in both.
void grip_back(const IconPen& pen) {
    line(pen, {P(3.5f, -3.6f), P(0.5f, 0), P(3.5f, 3.6f)});
    line(pen, {P(-0.5f, -3.6f), P(-3.5f, 0), P(-0.5f, 3.6f)});
}

void help(const IconPen& pen) {
    pen.circle(P(0, 0), 7.f, kStroke);
    line(pen, {P(-2.3f, -2), P(-1.5f, -3.6f), P(0, -4), P(1.8f, -3.4f), P(2.4f, -1.8f), P(1.4f, -0.4f), P(0, 0.6f),
               P(0, 1.8f)});
    pen.dot(P(0, 4), 0.9f);
}

void more(const IconPen& pen) {
    for (float x : {-4.6f, 0.f, 4.6f}) pen.dot(P(x, 0), 1.2f);
}

void swap(const IconPen& pen) {
    line(pen, {P(-4.5f, 5), P(-4.5f, 0.5f), P(-2.5f, -1.5f), P(4, -1.5f)});
    line(pen, {P(1.6f, -4.4f), P(4.6f, -1.5f), P(1.6f, 1.4f)});
}

void search(const IconPen& pen) {
    pen.circle(P(-1.5f, -1.5f), 5.f, kStroke);
    // The start is 5.23 units from the lens centre, just past its 5-unit radius, so the handle
    // touches the rim from outside.
    pen.segment(P(2.2f, 2.2f), P(6, 6), 1.6f);
}

void default_colours(const IconPen& pen) {
    pen.rect_outline(P(-5, -5), P(1.5f, 1.5f), 1.f, 1.f);
    pen.rect_outline(P(-1.5f, -1.5f), P(5, 5), 1.f, 1.f);
}

// The window shape the workspace, quick mask and screen mode icons share.
void window_outline(const IconPen& pen) { pen.rect_outline_inside(P(-7.5f, -6), P(7.5f, 6), 2.f, kStroke); }

void workspace(const IconPen& pen) {
    window_outline(pen);
    // Dividers at -2.5 and 2.5 cut the 15-unit window into three columns of 5.
    for (float x : {-7.5f + 5.f, -7.5f + 10.f}) pen.segment(P(x, -6), P(x, 6), kStroke);
}

void quick_mask(const IconPen& pen) {
    window_outline(pen);
    constexpr float kDeg = std::numbers::pi_v<float> / 180.f;
    for (int k = 0; k < 5; ++k) {
        // Each dash covers 36 degrees and the next starts 72 on, so dash and gap are equal: k = 1
        // runs from 72 to 108.
        const float a = float(72 * k) * kDeg, b = float(72 * k + 36) * kDeg;
        pen.segment(P(3.3f * std::cos(a), 3.3f * std::sin(a)), P(3.3f * std::cos(b), 3.3f * std::sin(b)), kStroke);
    }
}

void screen_mode(const IconPen& pen) {
    window_outline(pen);
    pen.rect_filled(P(-4.5f, -3), P(4.5f, 3), 1.f);
}

void house(const IconPen& pen) {
    // The parts overlap to leave no seam: the roof reaches down to -0.6, past the walls' top at
    // -1.6, and the chimney's foot at -3 lies inside the roof.
    fill(pen, {P(0, -8), P(8.6f, -0.6f), P(-8.6f, -0.6f)});
    pen.rect_filled(P(-6, -1.6f), P(6, 7.5f), 1.f);
    pen.rect_filled(P(3.6f, -7), P(5.6f, -3), 0.f);
}

struct UiPicture {
    std::string_view name;
    void (*paint)(const IconPen&);
};

constexpr UiPicture kPictures[] = {
    {"grip", grip}, {"grip_back", grip_back}, {"help", help}, {"more", more}, {"swap", swap}, {"search", search},
    {"default", default_colours}, {"workspace", workspace}, {"quick_mask", quick_mask}, {"screen_mode", screen_mode},
};

constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kPictures)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kPictures[i].name;
    return names;
}();

}  // namespace

void draw_ui_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    const IconPen pen(painter, rect_centre(min, max), colour);
    for (const UiPicture& p : kPictures)
        if (p.name == name) return p.paint(pen);
    house(pen);
}

std::span<const std::string_view> ui_icon_names() { return kNames; }

}  // namespace orvane::ui
