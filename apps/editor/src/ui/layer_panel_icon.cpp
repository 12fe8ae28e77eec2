/*
 * Paints small panel icons from coordinates in a 16-unit box. draw_layer_panel_icon() centres a
 * pen on the target rectangle, looks the name up in a table of paint functions and runs the match;
 * any other name falls through to the swatches. The box is not scaled, so a larger rectangle just
 * leaves more room around the icon. A new icon needs a paint function and a table row, from which
 * the list of names follows.
 */
#include "ui/layer_panel_icon.h"

#include <array>

#include "ui/icon_pen.h"
#include "ui/icon_points.h"

namespace orvane::ui {

namespace {

using P = ImVec2;
using Points = std::initializer_list<ImVec2>;

constexpr float kBox = 16.f;
constexpr float kStroke = 1.2f;
constexpr float kThin = 1.f;

// The list's points live until the end of the caller's statement; that is long enough, as the pen
// copies them before it returns.
void line(const IconPen& pen, Points p, float width = kStroke) { pen.polyline(std::span(p.begin(), p.size()), width); }
void fill(const IconPen& pen, Points p) { pen.fill_polygon(std::span(p.begin(), p.size())); }

void fx(const IconPen& pen) { pen.text(P(8, 8), 12.f, "fx"); }

void new_layer(const IconPen& pen) {
    line(pen, {P(3, 2), P(13, 2), P(13, 14), P(3, 14), P(3, 2)});
    line(pen, {P(5, 8), P(11, 8)});
    line(pen, {P(8, 5), P(8, 11)});
}

void doc(const IconPen& pen) {
    line(pen, {P(4, 2), P(10, 2), P(13, 5), P(13, 14), P(4, 14), P(4, 2)});
    line(pen, {P(10, 2), P(10, 5), P(13, 5)});
}

void smart(const IconPen& pen) {
    doc(pen);
    pen.rect_filled(P(6, 9), P(11, 12.5f), 1.f);
}

void link(const IconPen& pen) {
    pen.rect_outline(P(2.5f, 6), P(8.5f, 10), 2.f, kStroke);
    pen.rect_outline(P(7.5f, 6), P(13.5f, 10), 2.f, kStroke);
    line(pen, {P(6, 8), P(10, 8)});
}

void mask(const IconPen& pen) {
    pen.rect_outline(P(2, 3), P(14, 13), 1.f, kStroke);
    pen.dot(P(8, 8), 3.f);
}

void type(const IconPen& pen) {
    line(pen, {P(3.5f, 3.5f), P(12.5f, 3.5f)});
    line(pen, {P(8, 3.5f), P(8, 13)});
}

void swap(const IconPen& pen) {
    line(pen, {P(3, 12), P(3, 4), P(11, 4)});
    line(pen, {P(9, 2), P(11, 4), P(9, 6)});
    line(pen, {P(1, 10), P(3, 12), P(5, 10)});
}

void group(const IconPen& pen) { line(pen, {P(2, 4), P(6, 4), P(7.5f, 5.5f), P(14, 5.5f), P(14, 13), P(2, 13), P(2, 4)}); }

void pixel(const IconPen& pen) {
    pen.rect_outline(P(2, 3.5f), P(14, 12.5f), 1.f, kStroke);
    line(pen, {P(3, 11), P(6.5f, 7.5f), P(9, 10), P(10.5f, 8.5f), P(13, 11)});
    pen.dot(P(10.5f, 6), 1.f);
}

void shape(const IconPen& pen) {
    const std::array<ImVec2, 4> corners = {P(3, 3), P(13, 3), P(13, 13), P(3, 13)};
    for (size_t s = 0; s < 4; ++s) {
        const ImVec2 a = corners[s], b = corners[(s + 1) % 4];
        // Each side is 10 units, so dashes of 2 start at 0, 4 and 8. The third ends on the corner
        // where the next side's first begins, which keeps the corners solid.
        for (float t : {0.f, 0.4f, 0.8f})
            pen.segment(P(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t),
                        P(a.x + (b.x - a.x) * (t + 0.2f), a.y + (b.y - a.y) * (t + 0.2f)), kStroke);
    }
    for (ImVec2 c : corners) pen.rect_filled(P(c.x - 1.5f, c.y - 1.5f), P(c.x + 1.5f, c.y + 1.5f), 0.f);
}

void trash(const IconPen& pen) {
    line(pen, {P(3, 4), P(13, 4)});
    line(pen, {P(6, 4), P(6, 2.5f), P(10, 2.5f), P(10, 4)});
    line(pen, {P(4.5f, 4), P(5.5f, 14), P(10.5f, 14), P(11.5f, 4)});
}

void adjust(const IconPen& pen) {
    // The fill closes along the vertical diameter; the circle shares its centre and radius, so the
    // outline covers the curved edge.
    pen.fill_polygon(half_disc_points());
    pen.circle(P(8, 8), 5.5f, kStroke);
}

void lock_pos(const IconPen& pen) {
    line(pen, {P(8, 1.5f), P(8, 14.5f)});
    line(pen, {P(1.5f, 8), P(14.5f, 8)});
    line(pen, {P(6, 3.5f), P(8, 1.5f), P(10, 3.5f)});
    line(pen, {P(6, 12.5f), P(8, 14.5f), P(10, 12.5f)});
    line(pen, {P(3.5f, 6), P(1.5f, 8), P(3.5f, 10)});
    line(pen, {P(12.5f, 6), P(14.5f, 8), P(12.5f, 10)});
}

void lock_all(const IconPen& pen) {
    pen.rect_filled(P(3.5f, 7), P(12.5f, 14), 1.f);
    line(pen, {P(5.5f, 7), P(5.5f, 4.5f), P(8, 2.5f), P(10.5f, 4.5f), P(10.5f, 7)});
}

void lock_trans(const IconPen& pen) {
    pen.rect_outline_inside(P(2, 2), P(14, 14), 0.f, kThin);
    // Four rows of 3 units fill 2 … 14. Even rows have squares at x 2 and 8, odd rows at 5 and 11,
    // giving a checkerboard.
    for (int row = 0; row < 4; ++row)
        for (float x : row % 2 ? std::array{5.f, 11.f} : std::array{2.f, 8.f}) {
            const float y = 2.f + 3.f * float(row);
            pen.rect_filled(P(x, y), P(x + 3.f, y + 3.f), 0.f);
        }
}

void lock_pixels(const IconPen& pen) {
    line(pen, {P(13, 2), P(6.5f, 9.5f)});
    fill(pen, {P(6.5f, 8), P(8.5f, 10), P(5, 14), P(2.5f, 13.5f)});
}

// The swatch squares are white and black at the caller's opacity.
void swatches(const IconPen& pen) {
    // With the colour bits cleared, alpha alone is black; adding white's bits gives white. A fully
    // transparent colour stays so and draws nothing.
    const ImU32 alpha = pen.colour() & IM_COL32_A_MASK;
    pen.in(alpha | IM_COL32(255, 255, 255, 0)).rect_filled(P(6, 6), P(14, 14), 0.f);
    // Painted after the white square, so black wins where they overlap, 6 … 10.
    pen.in(alpha).rect_filled(P(2, 2), P(10, 10), 0.f);
    pen.rect_outline(P(2, 2), P(10, 10), 0.f, kThin);
}

struct PanelPicture {
    std::string_view name;
    void (*paint)(const IconPen&);
};

constexpr PanelPicture kPictures[] = {
    {"fx", fx}, {"new", new_layer}, {"doc", doc}, {"smart", smart}, {"link", link}, {"mask", mask},
    {"type", type}, {"swap", swap}, {"group", group}, {"pixel", pixel}, {"shape", shape}, {"delete", trash},
    {"adjust", adjust}, {"lock_pos", lock_pos}, {"lock_all", lock_all}, {"lock_trans", lock_trans},
    {"lock_pixels", lock_pixels},
};

// Built at compile time from kPictures and stored for the whole run, so the span handed out stays
// valid. The swatches have no row and therefore no name here.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kPictures)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kPictures[i].name;
    return names;
}();

}  // namespace

void draw_layer_panel_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    const IconPen pen = IconPen::centred(painter, min, max, kBox, colour);
    for (const PanelPicture& p : kPictures)
        if (p.name == name) return p.paint(pen);
    swatches(pen);
}

std::span<const std::string_view> layer_panel_icon_names() { return kNames; }

// Points are in the same 16-unit box and take the same stroke, so a caller's own shape matches the
// built-in ones.
void panel_icon_polyline(ImDrawList& painter, ImVec2 min, ImVec2 max, std::span<const ImVec2> points, ImU32 colour) {
    IconPen::centred(painter, min, max, kBox, colour).polyline(points, kStroke);
}

}  // namespace orvane::ui
