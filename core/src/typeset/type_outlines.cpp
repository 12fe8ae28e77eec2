/*
 * Lays the text out with kerning, then walks each glyph's outline in font units and appends its
 * contours, as closed cubic sub-paths, to one shared list. The walk reports curves but not contour
 * ends, so a contour is closed when a curve starts away from the previous end, and the last one by
 * a final finish(). Points are mapped as they are added: font scale, slant, then the record's
 * scale and rotation about its anchor.
 */
#include "typeset/type_outlines.h"

#include <cmath>
#include <optional>

#include "typeset/outline_raster.h"
#include "typeset/text_layout.h"

namespace orvane {

namespace {

// Builds one glyph's contours from its curves in font units; every point is mapped to
// the document as it is added.
class ContourBuilder {
public:
    ContourBuilder(std::vector<SubPath>& out, std::function<Point2f(float, float)> map)
        : out_(out), map_(std::move(map)) {}

    void line(float x0, float y0, float x1, float y1) {
        start_at(x0, y0);
        const Point2f e = map_(x1, y1);
        append({e, e, e}, x1, y1);
    }
    // Handles can be computed after mapping because the map is affine. With mapped ends (0,0) and
    // (6,0) and control (3,3), the out-handle becomes (2,2) and the in-handle (4,2).
    void quad(float x0, float y0, float cx, float cy, float x1, float y1) {
        start_at(x0, y0);
        const Point2f f = map_(x0, y0), c = map_(cx, cy), e = map_(x1, y1);
        // The quadratic raised to a cubic: handles two thirds of the way to the control.
        anchors_.back().o = {f.x + 2.f / 3.f * (c.x - f.x), f.y + 2.f / 3.f * (c.y - f.y)};
        append({e, {e.x + 2.f / 3.f * (c.x - e.x), e.y + 2.f / 3.f * (c.y - e.y)}, e}, x1, y1);
    }
    void cubic(float x0, float y0, float c1x, float c1y, float c2x, float c2y, float x1, float y1) {
        start_at(x0, y0);
        const Point2f e = map_(x1, y1);
        anchors_.back().o = map_(c1x, c1y);
        append({e, map_(c2x, c2y), e}, x1, y1);
    }
    // The last anchor coincides with the first: its in-handle moves to the first.
    void finish() {
        // Three lines forming a triangle leave four anchors here, and three are kept. With nothing
        // collected, as before the first contour, no sub-path is added.
        if (anchors_.size() >= 2) {
            anchors_.front().i = anchors_.back().i;
            anchors_.pop_back();
            out_.push_back(SubPath{std::move(anchors_), true});
        }
        anchors_.clear();
        end_.reset();
    }

private:
    void start_at(float x, float y) {
        // The comparison is in font units, so the tolerance does not depend on the text size or
        // the record's scale.
        if (end_ && std::fabs(x - end_->x) <= 0.001f && std::fabs(y - end_->y) <= 0.001f) return;
        finish();
        const Point2f p = map_(x, y);
        anchors_.push_back({p, p, p});
    }
    void append(Anchor a, float x, float y) {
        anchors_.push_back(a);
        end_ = Point2f{x, y};
    }

    std::vector<SubPath>& out_;
    std::function<Point2f(float, float)> map_;
    std::vector<Anchor> anchors_;
    std::optional<Point2f> end_;  // the previous curve's end, font units
};

}  // namespace

std::vector<SubPath> type_glyph_outlines(FontRegistry& registry, const TextMeta& meta) {
    std::vector<SubPath> out;
    const std::optional<TextLayout> layout = layout_text_lines(registry, meta, true);
    if (!layout) return out;
    const float ax = meta.x, ay = meta.y;
    const float theta = meta.angle * 0.017453292f;
    const float cos_t = std::cos(theta), sin_t = std::sin(theta);
    const float hx = meta.hscale, hy = meta.vscale;
    for (const PositionedGlyph& g : layout->glyphs) {
        const GlyphOutline outline = g.face->outline(g.glyph);
        if (outline.empty()) continue;
        const float span = float(int32_t(g.face->ascender()) - int32_t(g.face->descender()));
        // Pixels per font unit, by the same expression as the bitmap renderer's box scale, so
        // paths and pixels agree in size.
        const float s = g.size * kPixelsPerPoint * span / float(g.face->units_per_em()) / span;
        const float lean = g.faux_italic ? 0.2f : 0.f;
        const float pen_x = g.x, pen_y = g.y;
        ContourBuilder contours(out, [&](float px, float py) {
            // Font y points up and document y down, hence the subtraction. The slant needs gy
            // first: a point 10 pixels above the baseline moves 2 to the right, one below it moves
            // left.
            const float gy = pen_y - py * s;
            const float gx = px * s + pen_x + (pen_y - gy) * lean;
            // Scaling comes before rotation, so the scale factors act along the text's own axes.
            const float rx = (gx - ax) * hx, ry = (gy - ay) * hy;
            return Point2f{ax + cos_t * rx - sin_t * ry, ay + sin_t * rx + cos_t * ry};
        });
        OutlineSink sink;
        sink.line = [&](float x0, float y0, float x1, float y1) { contours.line(x0, y0, x1, y1); };
        sink.quad = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
            contours.quad(x0, y0, x1, y1, x2, y2);
        };
        sink.cubic = [&](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
            contours.cubic(x0, y0, x1, y1, x2, y2, x3, y3);
        };
        // Font units as they are: the builder maps each point itself.
        walk_outline(outline, [](float x, float y, float& ox, float& oy) { ox = x; oy = y; }, sink);
        contours.finish();
    }
    return out;
}

std::vector<SubPath> type_glyph_outlines(const TextMeta& meta) { return type_glyph_outlines(font_registry_ready(), meta); }

}  // namespace orvane
