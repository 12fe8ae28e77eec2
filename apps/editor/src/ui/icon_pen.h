#pragma once
// The drawing model the vector icons share: shapes given in design units, offset by one
// origin (never scaled), all in one colour. A stroke whose width is 0 or less, or any
// shape in a fully transparent colour, adds nothing to the painter.
#include <imgui.h>

#include <span>
#include <string_view>

namespace orvane::ui {

// The centre of the rectangle min … max.
ImVec2 rect_centre(ImVec2 min, ImVec2 max);

class IconPen {
public:
    // Design point (x, y) is drawn at origin + (x, y).
    IconPen(ImDrawList& painter, ImVec2 origin, ImU32 colour);
    // A pen whose design box of `box` × `box` units has its centre on the centre of the
    // rectangle min … max.
    static IconPen centred(ImDrawList& painter, ImVec2 min, ImVec2 max, float box, ImU32 colour);

    ImVec2 at(ImVec2 design) const { return ImVec2(origin_.x + design.x, origin_.y + design.y); }
    ImU32 colour() const { return colour_; }
    // The same pen with another colour (for the few parts of fixed colour).
    IconPen in(ImU32 colour) const { return IconPen(*painter_, origin_, colour); }

    // An open path; a shape that returns to its first point repeats that point.
    void polyline(std::span<const ImVec2> points, float width) const;
    // A closed outline: the last point joins the first with a corner like every other.
    void closed_polyline(std::span<const ImVec2> points, float width) const;
    // A closed path filled without outline; a concave outline is split into triangles.
    void fill_polygon(std::span<const ImVec2> points) const;
    // Dashes of `dash` with gaps of `gap`, the pattern running on across corners and
    // starting with a dash at the first point.
    void dashed_polyline(std::span<const ImVec2> points, float width, float dash, float gap) const;
    void segment(ImVec2 a, ImVec2 b, float width) const;
    // Outline of the rectangle a … b centred on its edges.
    void rect_outline(ImVec2 a, ImVec2 b, float rounding, float width) const;
    // Outline lying inside the rectangle a … b.
    void rect_outline_inside(ImVec2 a, ImVec2 b, float rounding, float width) const;
    void rect_filled(ImVec2 a, ImVec2 b, float rounding) const;
    void circle(ImVec2 centre, float radius, float width) const;
    void dot(ImVec2 centre, float radius) const;
    // A short text of `size` centred on `centre` in the current font.
    void text(ImVec2 centre, float size, std::string_view text) const;

private:
    bool visible() const;
    ImDrawList* painter_;
    ImVec2 origin_;
    ImU32 colour_;
};

}  // namespace orvane::ui
