/*
 * Paints a tool's vector picture by looking its id up in kPictures, a constant table that pairs
 * ids with small painter functions. Each painter draws through the IconPen it is given, in
 * coordinates of a 20-unit box whose y grows downward, so it knows neither the rectangle nor the
 * colour. An id with no row in the table is drawn as a letter instead. The id list handed to
 * callers is derived from the same table at compile time.
 */
#include "ui/tool_icon.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/utf8.h"
#include "ui/icon_pen.h"
#include "ui/icon_points.h"

namespace orvane::ui {

namespace {

using P = ImVec2;
using Points = std::initializer_list<ImVec2>;

constexpr float kBox = 20.f;
constexpr float kStroke = 1.4f;
constexpr float kThin = 1.f;
constexpr float kDashWidth = 1.2f;
constexpr float kDash = 2.f;
constexpr float kGap = 1.6f;
constexpr float kLetterSize = 13.f;
constexpr float kTypeTextSize = 14.f;

// The span looks into the braced list's temporary array, which lasts only until the calling
// statement ends. A closed outline has to repeat its first point in the list.
void line(const IconPen& pen, Points p, float width = kStroke) { pen.polyline(std::span(p.begin(), p.size()), width); }
// The corner lists given here leave the closing edge out, as a filled polygon closes by itself.
void fill(const IconPen& pen, Points p) { pen.fill_polygon(std::span(p.begin(), p.size())); }
void dashed(const IconPen& pen, std::span<const ImVec2> p) { pen.dashed_polyline(p, kDashWidth, kDash, kGap); }
void rounded(const IconPen& pen, P a, P b) { pen.rect_outline(a, b, 2.f, kStroke); }

void brush_glyph(const IconPen& pen) {
    pen.segment(P(17, 3), P(11, 9), 2.2f);
    line(pen, {P(9.6f, 8.4f), P(11.6f, 10.4f)});
    line(pen, {P(10, 10), P(6.8f, 10.6f), P(4.6f, 13.4f), P(3, 17), P(6.6f, 15.4f), P(9.4f, 13.2f), P(10, 10)});
}

// A capsule across the box from lower left to upper right, (u, v) along and across it.
P on_bandage(float u, float v) {
    // The division keeps lengths unchanged by the turn. With y growing downward, (4.6, 0) lands
    // near (13.25, 6.75), to the upper right, and positive v leads to the lower right.
    constexpr float kRoot2 = 1.41421356f;
    return P(10.f + (u + v) / kRoot2, 10.f + (v - u) / kRoot2);
}

void bandage(const IconPen& pen) {
    constexpr float kDeg = 3.14159265f / 180.f;
    std::vector<ImVec2> outline;
    // Steps of 20 degrees give ten points from (4.6, -3) round to (4.6, 3); the other cap starts
    // at (-4.6, 3), so the polyline's own joins form the long sides.
    for (int t = -90; t <= 90; t += 20) outline.push_back(on_bandage(4.6f + 3.f * std::cos(t * kDeg), 3.f * std::sin(t * kDeg)));
    for (int t = 90; t <= 270; t += 20)
        outline.push_back(on_bandage(-4.6f + 3.f * std::cos(t * kDeg), 3.f * std::sin(t * kDeg)));
    outline.push_back(outline.front());
    pen.polyline(outline, kStroke);
    for (float u : {-2.4f, 2.4f}) pen.segment(on_bandage(u, -3.f), on_bandage(u, 3.f), kThin);
    for (P d : {P(9.1f, 10), P(10.9f, 10), P(10, 9.1f), P(10, 10.9f)}) pen.dot(d, 0.55f);
}

void move_arrows(const IconPen& pen) {
    line(pen, {P(10, 4), P(10, 16)});
    line(pen, {P(4, 10), P(16, 10)});
    fill(pen, {P(10, 1.5f), P(12.6f, 5.2f), P(7.4f, 5.2f)});
    fill(pen, {P(10, 18.5f), P(7.4f, 14.8f), P(12.6f, 14.8f)});
    fill(pen, {P(1.5f, 10), P(5.2f, 7.4f), P(5.2f, 12.6f)});
    fill(pen, {P(18.5f, 10), P(14.8f, 12.6f), P(14.8f, 7.4f)});
}

void marquee_rect(const IconPen& pen) {
    const std::array<ImVec2, 5> box = {P(2.5f, 5), P(17.5f, 5), P(17.5f, 15), P(2.5f, 15), P(2.5f, 5)};
    dashed(pen, box);
}

void marquee_ellipse(const IconPen& pen) { dashed(pen, arc_points(P(10, 10), 7.5f, 6.f, 0.f, 360.f)); }

// The same frame serves row and column; the dashed line pokes 2 units out of it here and 3 units
// in marquee_column, as the frame is wider than tall.
void marquee_row(const IconPen& pen) {
    const std::array<ImVec2, 2> l = {P(2, 10), P(18, 10)};
    dashed(pen, l);
    rounded(pen, P(4, 5), P(16, 15));
}

void marquee_column(const IconPen& pen) {
    const std::array<ImVec2, 2> l = {P(10, 2), P(10, 18)};
    dashed(pen, l);
    rounded(pen, P(4, 5), P(16, 15));
}

void lasso(const IconPen& pen) {
    pen.polyline(arc_points(P(10, 8), 7.f, 4.8f, 0.f, 360.f), kStroke);
    pen.circle(P(11.6f, 12.4f), 1.7f, kThin);
    line(pen, {P(12.6f, 13.8f), P(13, 15.8f), P(11.6f, 18)});
}

// Strokes hide nothing beneath them, so the frame is left open from (14.5, 8.5) round to (7.5,
// 11.5), where the hand is drawn.
void object_select(const IconPen& pen) {
    line(pen, {P(7.5f, 11.5f), P(3.5f, 11.5f), P(2.5f, 10.5f), P(2.5f, 4), P(3.5f, 3), P(13.5f, 3), P(14.5f, 4),
               P(14.5f, 8.5f)});
    line(pen, {P(9.2f, 14), P(9.2f, 7.6f), P(10, 6.8f), P(10.8f, 7.6f), P(10.8f, 11), P(12.6f, 10.8f), P(14.4f, 11.4f),
               P(16.2f, 12.4f), P(16.6f, 14.6f), P(15.8f, 17), P(14.6f, 18.2f), P(10.6f, 18.2f), P(9, 16.6f),
               P(7.2f, 14.4f), P(8, 13.4f), P(9.2f, 14.4f)});
}

void quick_select(const IconPen& pen) {
    brush_glyph(pen);
    // The end angle goes past 360 so that the range keeps rising: 150 to 400 is a sweep of 250
    // degrees, leaving 110 open.
    dashed(pen, arc_points(P(6, 14.5f), 5.f, 4.f, 150.f, 400.f));
}

void magic_wand(const IconPen& pen) {
    pen.segment(P(4, 17), P(12, 9), kStroke);
    pen.segment(P(14, 3), P(14, 6), kStroke);
    pen.segment(P(14, 9), P(14, 12), kStroke);
    pen.segment(P(10, 7.5f), P(13, 7.5f), kStroke);
    pen.segment(P(15.5f, 7.5f), P(18.5f, 7.5f), kStroke);
}

// The two angles cross at (6, 6) and (14, 14), enclosing an 8-unit square with 4-unit arms beyond
// it.
void crop(const IconPen& pen) {
    line(pen, {P(6, 2), P(6, 14), P(18, 14)});
    line(pen, {P(2, 6), P(14, 6), P(14, 18)});
}

void frame(const IconPen& pen) {
    rounded(pen, P(2.5f, 4), P(17.5f, 16));
    pen.rect_outline(P(4.8f, 6.2f), P(15.2f, 13.8f), 0.f, kThin);
    fill(pen, {P(5.4f, 13.4f), P(8.4f, 9.8f), P(11.4f, 13.4f)});
    fill(pen, {P(9.4f, 13.4f), P(12.2f, 10.8f), P(14.6f, 13.4f)});
    pen.dot(P(11.6f, 8.3f), 0.9f);
}

// Tip (3, 17), stem and bulb centre all lie on x + y = 20, and the collar crosses that diagonal at
// a right angle; a part that is moved has to keep the sum to stay in line.
void eyedropper(const IconPen& pen) {
    line(pen, {P(3, 17), P(4, 14.4f), P(10.4f, 8), P(12, 9.6f), P(5.6f, 16), P(3, 17)});
    pen.segment(P(9.4f, 6.4f), P(13.6f, 10.6f), 2.f);
    pen.segment(P(11.8f, 8.2f), P(14, 6), 2.4f);
    pen.dot(P(14.8f, 5.2f), 2.3f);
}

void pencil(const IconPen& pen) {
    line(pen, {P(4, 16), P(5, 12.5f), P(14.5f, 3), P(17, 5.5f), P(7.5f, 15), P(4, 16)});
    line(pen, {P(12.5f, 5), P(15, 7.5f)});
}

void stamp(const IconPen& pen) { pen.polyline(stamp_rosette_points(), kStroke); }

void history(const IconPen& pen) {
    pen.polyline(arc_points(P(10.8f, 10), 6.4f, 6.4f, -168.f, 125.f), kStroke);
    fill(pen, {P(2, 7.6f), P(6.6f, 7.6f), P(4.3f, 11.4f)});
    line(pen, {P(10.8f, 6.2f), P(10.8f, 10), P(13.2f, 12.2f)});
}

void eraser(const IconPen& pen) {
    line(pen, {P(3.2f, 11.2f), P(12.4f, 3.5f), P(16.8f, 8.8f), P(7.6f, 16.5f), P(3.2f, 11.2f)});
    line(pen, {P(5.8f, 9), P(10.3f, 14.3f)});
}

void gradient(const IconPen& pen) {
    pen.rect_outline(P(3.5f, 3.5f), P(16.5f, 16.5f), 2.f, kStroke);
    // A pen of one colour cannot fade, so the left half, 6.5 of 13 units, is filled to stand for
    // the ramp.
    pen.rect_filled(P(3.5f, 3.5f), P(10, 16.5f), 1.f);
}

void paint_bucket(const IconPen& pen) {
    line(pen, {P(3, 9), P(9, 3), P(16, 10), P(10, 16), P(3, 9)});
    line(pen, {P(16, 10), P(17.2f, 13), P(17.2f, 15.6f)});
}

void blur(const IconPen& pen) {
    line(pen, {P(10, 2.5f), P(6.4f, 8.4f), P(5, 11.6f), P(5.4f, 14.2f), P(7.2f, 16.4f), P(10, 17.2f), P(12.8f, 16.4f),
               P(14.6f, 14.2f), P(15, 11.6f), P(13.6f, 8.4f), P(10, 2.5f)});
}

void sharpen(const IconPen& pen) { line(pen, {P(10, 3), P(4, 16), P(16, 16), P(10, 3)}); }

void smudge(const IconPen& pen) {
    line(pen, {P(8, 17), P(8, 8), P(10, 7), P(12, 8), P(12, 13), P(14, 12), P(16, 13), P(14, 17)});
    line(pen, {P(10, 7), P(10, 3), P(12, 3), P(12, 8)});
}

// The half disc's straight side is the polygon's closing edge along the vertical diameter; the
// circle on top outlines the empty right half as well.
void dodge(const IconPen& pen) {
    pen.fill_polygon(arc_points(P(10, 10), 6.8f, 6.8f, 90.f, 270.f));
    pen.circle(P(10, 10), 6.8f, kStroke);
}

void burn(const IconPen& pen) {
    line(pen, {P(10, 2.5f), P(11.5f, 6.5f), P(14.5f, 9.5f), P(15, 13), P(13, 16.5f), P(10, 17.5f), P(7, 16.5f), P(5, 13),
               P(5.8f, 9.5f), P(8, 8), P(10, 2.5f)});
}

void sponge(const IconPen& pen) { dashed(pen, arc_points(P(10, 10), 6.5f, 6.5f, 0.f, 360.f)); }

void pen_nib(const IconPen& pen) {
    line(pen, {P(6.8f, 17), P(7.4f, 11.2f), P(10, 3)});
    line(pen, {P(13.2f, 17), P(12.6f, 11.2f), P(10, 3)});
    line(pen, {P(7.4f, 11.2f), P(10, 9.8f), P(12.6f, 11.2f)});
    fill(pen, {P(10, 2.6f), P(11, 6), P(9, 6)});
}

void type_text(const IconPen& pen) { pen.text(P(10, 9.5f), kTypeTextSize, "Aa"); }

// Seven corners without a repeat of the first: path_select fills them as they are, direct_select
// adds the closing point. The outline turns inward at (9.5, 13.5) and (11.5, 12.5), so the fill
// has to cope with a concave shape.
const std::array<ImVec2, 7> kArrow = {P(6, 3), P(6, 17), P(9.5f, 13.5f), P(12, 18), P(14, 17), P(11.5f, 12.5f),
                                      P(16, 12.5f)};

void path_select(const IconPen& pen) { pen.fill_polygon(kArrow); }

void direct_select(const IconPen& pen) {
    std::vector<ImVec2> outline(kArrow.begin(), kArrow.end());
    outline.push_back(kArrow.front());
    pen.polyline(outline, kStroke);
}

void rectangle(const IconPen& pen) { rounded(pen, P(3, 5), P(17, 15)); }
void ellipse(const IconPen& pen) { pen.circle(P(10, 10), 6.5f, kStroke); }
void triangle(const IconPen& pen) { line(pen, {P(10, 3.5f), P(3.5f, 16), P(16.5f, 16), P(10, 3.5f)}); }
void polygon(const IconPen& pen) { pen.polyline(pentagon_points(), kStroke); }
void line_tool(const IconPen& pen) { line(pen, {P(4, 16), P(16, 4)}); }
void custom_shape(const IconPen& pen) { pen.polyline(star_points(), kStroke); }

// Each stroke starts where the one before ended, at (9, 9) and (12, 9), and the last passes back
// through the first point, (6, 10), so three separate polylines read as one outline.
void hand(const IconPen& pen) {
    line(pen, {P(6, 10), P(6, 5), P(7.5f, 4), P(9, 5), P(9, 9)});
    line(pen, {P(9, 9), P(9, 3.5f), P(10.5f, 2.5f), P(12, 3.5f), P(12, 9)});
    line(pen, {P(12, 9), P(12, 5), P(13.5f, 4), P(15, 5), P(15, 13), P(12.5f, 17), P(8, 17), P(4, 12.5f), P(4.5f, 10.5f),
               P(6, 10), P(7.5f, 12.5f)});
}

void zoom(const IconPen& pen) {
    pen.circle(P(8.5f, 8.5f), 5.f, kStroke);
    pen.segment(P(12.2f, 12.2f), P(17, 17), 1.8f);
}

void artboard(const IconPen& pen) {
    rounded(pen, P(2.5f, 3), P(12.5f, 11));
    // Only the part of the rear board that would show is drawn, beginning and ending 2 units off
    // the front one.
    line(pen, {P(14.5f, 7), P(17.5f, 7), P(17.5f, 16.5f), P(6, 16.5f), P(6, 13)});
}

struct ToolPicture {
    std::string_view id;
    void (*paint)(const IconPen&);
};

// Several ids share a picture; these are every id the painter knows.
constexpr ToolPicture kPictures[] = {
    {"move", move_arrows}, {"marquee_rect", marquee_rect}, {"marquee_ellipse", marquee_ellipse},
    {"marquee_row", marquee_row}, {"marquee_column", marquee_column}, {"lasso", lasso}, {"lasso_polygon", lasso},
    {"lasso_magnetic", lasso}, {"object_select", object_select}, {"quick_select", quick_select},
    {"magic_wand", magic_wand}, {"crop", crop}, {"slice", crop}, {"slice_select", crop}, {"perspective_crop", crop},
    {"frame", frame}, {"eyedropper", eyedropper}, {"color_sampler", eyedropper}, {"ruler", eyedropper},
    {"note", eyedropper}, {"count", eyedropper}, {"heal", bandage}, {"spot_heal", bandage}, {"patch", bandage},
    {"remove", bandage}, {"red_eye", bandage}, {"content_aware_move", bandage}, {"brush", brush_glyph},
    {"mixer_brush", brush_glyph}, {"color_replacement", brush_glyph}, {"pencil", pencil}, {"clone_stamp", stamp},
    {"pattern_stamp", stamp}, {"history_brush", history}, {"art_history", history}, {"eraser", eraser},
    {"magic_eraser", eraser}, {"background_eraser", eraser}, {"gradient", gradient}, {"paint_bucket", paint_bucket},
    {"blur", blur}, {"sharpen", sharpen}, {"smudge", smudge}, {"dodge", dodge}, {"burn", burn}, {"sponge", sponge},
    {"pen", pen_nib}, {"freeform_pen", pen_nib}, {"curvature_pen", pen_nib}, {"add_anchor", pen_nib},
    {"delete_anchor", pen_nib}, {"convert_point", pen_nib}, {"type", type_text}, {"type_vertical", type_text},
    {"type_mask", type_text}, {"type_mask_vertical", type_text}, {"path_select", path_select},
    {"direct_select", direct_select}, {"rectangle", rectangle}, {"ellipse", ellipse}, {"triangle", triangle},
    {"polygon", polygon}, {"line", line_tool}, {"custom_shape", custom_shape}, {"hand", hand}, {"rotate_view", hand},
    {"zoom", zoom}, {"artboard", artboard},
};

// Sized and filled from kPictures, so the list cannot drift from what draw_tool_icon recognises.
constexpr auto kIds = [] {
    std::array<std::string_view, std::size(kPictures)> ids{};
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = kPictures[i].id;
    return ids;
}();

}  // namespace

// "move" gives "M", while a first letter outside a … z, such as "é", stays as it is. The empty id
// returns first, since it has no character to decode.
std::string tool_icon_letter(std::string_view tool_id) {
    if (tool_id.empty()) return "?";
    char32_t c = 0;
    decode_utf8_lossy(tool_id, c);
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    std::string out;
    append_utf8(out, c);
    return out;
}

std::span<const std::string_view> tool_icon_ids() { return kIds; }

void draw_tool_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view tool_id, ImU32 colour) {
    const IconPen pen = IconPen::centred(painter, min, max, kBox, colour);
    // Ids are compared whole and case-sensitively, and a match returns at once, so the letter
    // below is drawn only after the whole table has failed.
    for (const ToolPicture& p : kPictures)
        if (p.id == tool_id) return p.paint(pen);
    pen.text(P(10, 10), kLetterSize, tool_icon_letter(tool_id));
}

}  // namespace orvane::ui
