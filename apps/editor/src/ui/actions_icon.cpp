/*
 * Paints one small line picture for a button from strokes and fills, picked by comparing the name
 * in a chain of tests. Coordinates are offsets from the rectangle's centre, with y growing
 * downwards, so the rectangle's size never scales a picture. One pen carries the centre and the
 * colour through the strokes, and a name that matches no test falls to the last branch instead of
 * painting nothing.
 */
#include "ui/actions_icon.h"

#include <array>
#include <string_view>

#include "ui/icon_pen.h"

namespace orvane::ui {

namespace {

constexpr float kLine = 1.3f;

// Kept by hand in step with the tests in draw_actions_icon: a name added here without a branch
// there is listed yet painted as the two rectangles.
constexpr std::array<std::string_view, 7> kNames = {"new", "record", "delete", "stop", "play", "load", "save"};

// Load and save share the tray and the shaft; the head points down into the tray or up
// out of it.
void tray_and_shaft(const IconPen& pen) {
    pen.segment({-5.5f, 2.f}, {-5.5f, 5.5f}, kLine);
    pen.segment({-5.5f, 5.5f}, {5.5f, 5.5f}, kLine);
    pen.segment({5.5f, 5.5f}, {5.5f, 2.f}, kLine);
    pen.segment({0.f, -6.f}, {0.f, 2.5f}, kLine);
}

}  // namespace

std::span<const std::string_view> actions_icon_names() { return kNames; }

void draw_actions_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    const IconPen pen(painter, rect_centre(min, max), colour);
    if (name == "new") {
        pen.rect_outline_inside({-5.5f, -5.5f}, {5.5f, 5.5f}, 2.f, kLine);
        pen.segment({-3.f, 0.f}, {3.f, 0.f}, kLine);
        pen.segment({0.f, -3.f}, {0.f, 3.f}, kLine);
    } else if (name == "record") {
        pen.circle({0.f, 0.f}, 5.5f, kLine);
        pen.dot({0.f, 0.f}, 3.f);
    } else if (name == "delete") {
        pen.segment({-5.f, -3.5f}, {5.f, -3.5f}, kLine);
        pen.rect_outline_inside({-3.5f, -3.f}, {3.5f, 5.5f}, 1.f, kLine);
        pen.segment({-1.5f, -5.5f}, {1.5f, -5.5f}, kLine);
    } else if (name == "stop") {
        pen.rect_filled({-4.f, -4.f}, {4.f, 4.f}, 1.f);
    } else if (name == "play") {
        const ImVec2 triangle[] = {{-3.5f, -5.f}, {5.f, 0.f}, {-3.5f, 5.f}};
        pen.fill_polygon(triangle);
    } else if (name == "load") {
        tray_and_shaft(pen);
        // The head meets the shaft's lower end at y = 2.5, 3 points above the tray's floor at 5.5.
        pen.segment({0.f, 2.5f}, {-3.f, -0.5f}, kLine);
        pen.segment({0.f, 2.5f}, {3.f, -0.5f}, kLine);
    } else if (name == "save") {
        tray_and_shaft(pen);
        pen.segment({0.f, -6.f}, {-3.f, -3.f}, kLine);
        pen.segment({0.f, -6.f}, {3.f, -3.f}, kLine);
    } else {
        pen.rect_outline_inside({-2.5f, -2.f}, {5.5f, 5.f}, 1.f, kLine);
        pen.rect_outline_inside({-5.5f, -5.f}, {2.5f, 2.f}, 1.f, kLine);
    }
}

}  // namespace orvane::ui
