/*
 * Draws one small line icon per mode from coordinates written as offsets from the button's centre,
 * with y growing downwards as on the screen. draw_liquify_mode_icon picks the shape, and
 * IconPainter adds the centre and colour when it hands the points to the ImGui draw list. The
 * sizes are fixed, so a larger button does not enlarge the icon.
 */
#include "tools/liquify_mode_icons.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <vector>

#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLineWidth = 1.2f;

class IconPainter {
public:
    IconPainter(ImDrawList& dl, ImVec2 centre, ImU32 colour) : dl_(dl), c_(centre), colour_(colour) {}
    ImVec2 at(float x, float y) const { return ImVec2(c_.x + x, c_.y + y); }
    void polyline(const std::vector<ImVec2>& rel, bool closed) const {
        std::vector<ImVec2> v;
        for (const ImVec2 p : rel) v.push_back(at(p.x, p.y));
        dl_.AddPolyline(v.data(), int(v.size()), colour_, closed ? ImDrawFlags_Closed : ImDrawFlags_None, kLineWidth);
    }
    // Exactly through its points, so a shaft meets its head (AddLine moves it half a point).
    void line(ImVec2 a, ImVec2 b) const { ui::add_exact_line(dl_, at(a.x, a.y), at(b.x, b.y), colour_, kLineWidth); }
    // A line with a filled head at its tip.
    void arrow(ImVec2 from, ImVec2 tip) const {
        line(from, tip);
        ImVec2 u(tip.x - from.x, tip.y - from.y);
        const float len = std::hypot(u.x, u.y);
        // An arrow of no length keeps u at (0, 0), which avoids a division by zero and shrinks the
        // head to a point.
        if (len > 0.f) u = ImVec2(u.x / len, u.y / len);
        // The head's base lies 3.5 behind the tip; `side` is u turned by a right angle and scaled
        // to 2.2, so the base is 4.4 wide.
        const ImVec2 back(tip.x - 3.5f * u.x, tip.y - 3.5f * u.y), side(2.2f * u.y, -2.2f * u.x);
        dl_.AddTriangleFilled(at(tip.x, tip.y), at(back.x + side.x, back.y + side.y), at(back.x - side.x, back.y - side.y),
                              colour_);
    }

private:
    ImDrawList& dl_;
    ImVec2 c_;
    ImU32 colour_;
};

// The order of the two distances sets the direction: from 6.5 to 2 the arrows point at the centre,
// from 2 to 6.5 away from it.
void corner_arrows(const IconPainter& p, float from, float to) {
    for (const float sx : {-1.f, 1.f})
        for (const float sy : {-1.f, 1.f}) p.arrow(ImVec2(sx * from, sy * from), ImVec2(sx * to, sy * to));
}

}  // namespace

void draw_liquify_mode_icon(ImDrawList& dl, ImVec2 min, ImVec2 max, uint32_t mode, uint32_t colour) {
    if (colour == 0) return;
    const IconPainter p(dl, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), colour);
    switch (mode) {
        case 0:
            p.polyline({{-6, 3}, {-3, -1}, {0, 2}, {3, -2}}, false);
            p.arrow(ImVec2(3, -2), ImVec2(6.5f, -5));
            break;
        case 1: {
            std::vector<ImVec2> arc;
            for (int i = 0; i <= 10; ++i) {
                // Eleven points from 27° to 243°, clockwise on the screen.
                const float a = (float(i) * 1.2f / 10.f + 0.15f) * kPi;
                arc.emplace_back(5.5f * std::cos(a), 5.5f * std::sin(a));
            }
            p.polyline(arc, false);
            // The tip is point 9 mirrored through point 10, so the head carries on along the arc's
            // last segment.
            p.arrow(arc[9], ImVec2(2.f * arc[10].x - arc[9].x, 2.f * arc[10].y - arc[9].y));
            break;
        }
        case 2: {
            std::vector<ImVec2> spiral;
            for (int i = 0; i <= 24; ++i) {
                // The line makes 1.2 turns while its radius grows from 1 to 6.5.
                const float t = float(i) / 24.f, a = 2.4f * kPi * t, r = 1.f + 5.5f * t;
                spiral.emplace_back(r * std::cos(a), r * std::sin(a));
            }
            p.polyline(spiral, false);
            break;
        }
        case 3: corner_arrows(p, 6.5f, 2.f); break;
        case 4: corner_arrows(p, 2.f, 6.5f); break;
        case 5:
            p.line(ImVec2(-6.5f, 0), ImVec2(6.5f, 0));
            p.line(ImVec2(-3.25f, -5.63f), ImVec2(3.25f, 5.63f));
            p.line(ImVec2(3.25f, -5.63f), ImVec2(-3.25f, 5.63f));
            break;
        case 6: {
            std::vector<ImVec2> drop{{0, -7}};
            for (int k = 0; k <= 12; ++k) {
                // Thirteen points 15° apart run from the right side through the bottom to the
                // left; closing the outline joins both ends to the tip at (0, -7).
                const float a = (-8.594f + 15.f * float(k)) * kPi / 180.f;
                drop.emplace_back(4.5f * std::cos(a), 2.f + 4.5f * std::sin(a));
            }
            p.polyline(drop, true);
            break;
        }
        default: break;
    }
}

}  // namespace orvane
