/*
 * Paints the document into an ImGui draw list from back to front: checkerboard, chunks or the
 * outgoing picture, move preview, then pattern copies. Positions start in document pixels and
 * reach the screen through an origin that already holds the pan. An unturned, unflipped view takes
 * short paths with axis-aligned rectangles and clip tests; other views map each corner through
 * document_to_screen_at and write vertices directly. The view is read and not changed, and a null
 * checker handle simply leaves the board out.
 */
#include "canvas/canvas_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "canvas/view_geometry.h"

namespace orvane {
namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
// White with zero alpha rather than transparent black, so a fade towards it lowers the alpha
// without darkening the texture's colours on the way.
constexpr ImU32 kClear = IM_COL32(255, 255, 255, 0);

// A flip alone, even at angle zero, sends the view down the general path.
bool unrotated(const DocView& view) { return view.view_angle == 0.f && !view.flip; }

// Document point → screen, with the document's top-left corner at `origin` before
// rotation and flip.
ViewPoint document_to_screen_at(const DocView& view, ImVec2 origin, ViewPoint p) {
    // The origin passed in includes the pan, while the view helper expects the canvas's own
    // corner, so the pan comes off first. Taking an origin at all is what lets the pattern copies
    // reuse this mapping from a shifted place.
    const ViewPoint canvas_origin{origin.x - view.pan.x, origin.y - view.pan.y};
    return view_document_to_screen(Quad{p, p, p, p}, view, canvas_origin)[0];
}

ImVec2 im(ViewPoint p) { return ImVec2(p.x, p.y); }

// Angle off the quarter turns: only then do border sides get their fringe.
bool off_quarter_turns(float angle) {
    // Whole multiples of 90 such as 270 or -90 leave zero here and get no fringe, while 45 leaves
    // 45 and does.
    float r = std::fmod(angle, 90.f);
    if (r < 0.f) r += 90.f;
    return r != 0.f;
}

// Writes the chunk as two triangles, then one thin strip outside each side that lies on the
// document's border, fading from opaque to clear to smooth the slanted edge. Sides shared with
// another chunk get no strip, since it would be blended over the neighbour's pixels.
void add_chunk_mesh(const DocView& view, ImDrawList& painter, ImVec2 origin, const TextureChunk& chunk) {
    const float x0 = float(chunk.cell.x), y0 = float(chunk.cell.y);
    const float x1 = x0 + float(chunk.cell.width), y1 = y0 + float(chunk.cell.height);
    const float W = float(view.doc_width()), H = float(view.doc_height());
    const ImVec2 corners[4] = {im(document_to_screen_at(view, origin, {x0, y0})),
                               im(document_to_screen_at(view, origin, {x1, y0})),
                               im(document_to_screen_at(view, origin, {x1, y1})),
                               im(document_to_screen_at(view, origin, {x0, y1}))};
    const ImVec2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    // Sides on the document's border, in the order left, top, right, bottom, as pairs of
    // corner indices.
    struct Side {
        int a, b;
    };
    Side sides[4];
    int side_count = 0;
    if (off_quarter_turns(view.view_angle)) {
        // The index pairs refer to `corners`, which run clockwise from the top left before any
        // rotation or flip. One chunk covering the whole document matches all four tests, which is
        // why `sides` has room for four.
        if (chunk.cell.x == 0) sides[side_count++] = {3, 0};
        if (chunk.cell.y == 0) sides[side_count++] = {0, 1};
        if (x1 == W) sides[side_count++] = {1, 2};
        if (y1 == H) sides[side_count++] = {2, 3};
    }
    // The document's centre serves below to tell which way is outward for each side.
    const ImVec2 centre = im(document_to_screen_at(view, origin, {W / 2.f, H / 2.f}));
    // One device pixel expressed in points: 0.5 at two pixels per point. The floor of 0.5 keeps
    // the strip at two points or less and avoids a division by zero.
    const float push = 1.f / std::max(view.pixels_per_point, 0.5f);

    painter.PushTextureID(chunk.texture.handle());
    // ImGui wants exactly as many indices and vertices written as were reserved, so these counts
    // must change together with the loops below: two border sides make 18 indices and 12 vertices.
    painter.PrimReserve(6 + 6 * side_count, 4 + 4 * side_count);
    // Read after PrimReserve, because reserving may start a new vertex offset and reset the
    // current index.
    const ImDrawIdx base = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
    for (int i = 0; i < 4; ++i) painter.PrimWriteVtx(corners[i], uvs[i], kWhite);
    for (int k : {0, 1, 2, 0, 2, 3}) painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
    for (int s = 0; s < side_count; ++s) {
        const ImVec2 p = corners[sides[s].a], q = corners[sides[s].b];
        // The side turned by a quarter gives a perpendicular, scaled to length one below; a side
        // of zero length keeps its zero vector and so yields a strip without area.
        ImVec2 n(-(q.y - p.y), q.x - p.x);
        const float len = std::sqrt(n.x * n.x + n.y * n.y);
        if (len > 0.f) n = ImVec2(n.x / len, n.y / len);
        const ImVec2 mid((p.x + q.x) / 2.f, (p.y + q.y) / 2.f);
        // A flip reverses the order of the corners on screen, so the perpendicular may point
        // inward. A negative dot product with the line from the centre to the side's middle shows
        // that, and the vector is turned round.
        if ((mid.x - centre.x) * n.x + (mid.y - centre.y) * n.y < 0.f) n = ImVec2(-n.x, -n.y);
        const ImVec2 off(n.x * push, n.y * push);
        // Each vertex written advances the current index, so this is the number of the strip's own
        // first vertex: base + 4 for the first strip, base + 8 for the second.
        const ImDrawIdx first = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
        painter.PrimWriteVtx(p, uvs[sides[s].a], kWhite);
        painter.PrimWriteVtx(q, uvs[sides[s].b], kWhite);
        // The outer vertices reuse the texture coordinates of the inner ones, so the strip
        // stretches the border texels outward while the alpha falls to zero.
        painter.PrimWriteVtx(ImVec2(p.x + off.x, p.y + off.y), uvs[sides[s].a], kClear);
        painter.PrimWriteVtx(ImVec2(q.x + off.x, q.y + off.y), uvs[sides[s].b], kClear);
        // Vertices 2 and 3 lie outside 0 and 1 respectively, so the outline runs 0, 1, 3, 2 and
        // the triangles differ from those of the chunk's own quad.
        for (int k : {0, 1, 3, 0, 3, 2}) painter.PrimWriteIdx(static_cast<ImDrawIdx>(first + k));
    }
    painter.PopTextureID();
}

// One textured quad (two triangles) of the given corners and texture coordinates.
void add_quad(ImDrawList& painter, ImTextureID texture, const ImVec2 (&corners)[4], const ImVec2 (&uvs)[4], ImU32 colour) {
    painter.PushTextureID(texture);
    painter.PrimReserve(6, 4);
    const ImDrawIdx base = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
    for (int i = 0; i < 4; ++i) painter.PrimWriteVtx(corners[i], uvs[i], colour);
    for (int k : {0, 1, 2, 0, 2, 3}) painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
    painter.PopTextureID();
}

// The checkerboard without repeat sampling: one texture copy per 16-point cell of the
// document's area (in document pixels 16 / s a side), cut at the document's edge and
// skipped outside the canvas when unrotated.
void draw_checker_copies(const DocView& view, ImDrawList& painter, const CanvasPictureInput& in, ImVec2 d0, float s,
                         float W, float H) {
    // Written as a negated comparison so that a NaN scale is turned away along with zero and
    // negative ones, before it divides.
    if (!(s > 0.f)) return;
    // At s = 2 a copy spans 8 document pixels, so a document 100 wide takes ceil(12.5) = 13
    // columns.
    const float cell = 16.f / s;
    const int64_t columns = int64_t(std::ceil(W / cell)), rows = int64_t(std::ceil(H / cell));
    int64_t i0 = 0, i1 = rows, j0 = 0, j1 = columns;
    if (unrotated(view)) {
        // Each copy is 16 points wide on screen, so the canvas edges convert straight to copy
        // numbers: a canvas starting 40 points into the document begins at floor(2.5) = 2. A
        // turned or flipped view keeps the full range, as its rows and columns don't run along the
        // canvas edges.
        j0 = std::max<int64_t>(0, int64_t(std::floor((in.canvas_min.x - d0.x) / 16.f)));
        j1 = std::min<int64_t>(columns, int64_t(std::ceil((in.canvas_max.x - d0.x) / 16.f)));
        i0 = std::max<int64_t>(0, int64_t(std::floor((in.canvas_min.y - d0.y) / 16.f)));
        i1 = std::min<int64_t>(rows, int64_t(std::ceil((in.canvas_max.y - d0.y) / 16.f)));
    }
    for (int64_t i = i0; i < i1; ++i)
        for (int64_t j = j0; j < j1; ++j) {
            const float x0 = float(j) * cell, y0 = float(i) * cell;
            // The last copy is cut rather than squeezed: with 8-pixel copies and a width of 100 it
            // runs from 96 to 100, and u1 becomes 0.5 so the squares keep their size.
            const float x1 = std::min(W, x0 + cell), y1 = std::min(H, y0 + cell);
            const float u1 = (x1 - x0) / cell, v1 = (y1 - y0) / cell;
            const ImVec2 corners[4] = {im(document_to_screen_at(view, d0, {x0, y0})),
                                       im(document_to_screen_at(view, d0, {x1, y0})),
                                       im(document_to_screen_at(view, d0, {x1, y1})),
                                       im(document_to_screen_at(view, d0, {x0, y1}))};
            const ImVec2 uvs[4] = {{0.f, 0.f}, {u1, 0.f}, {u1, v1}, {0.f, v1}};
            add_quad(painter, in.checker, corners, uvs, kWhite);
        }
}

}  // namespace

std::vector<uint8_t> checker_texels() {
    std::vector<uint8_t> t(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Equal answers for x and y mean the top-left or bottom-right square, which are white;
            // the other two are grey.
            const bool white = (x < 8) == (y < 8);
            const uint8_t v = white ? 255 : 204;
            uint8_t* p = &t[size_t(y * 16 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return t;
}

void ensure_checker_texture(platform::OwnedTexture& checker, const std::shared_ptr<platform::TextureHost>& host) {
    // Does nothing once the texture exists or while there is no host, so it can be called
    // repeatedly and will make the texture when a host appears.
    if (checker || !host) return;
    const std::vector<uint8_t> texels = checker_texels();
    platform::TextureSampling s;
    s.nearest_magnify = s.nearest_minify = true;
    // draw_canvas_picture passes texture coordinates far beyond 1 when the checker repeats, which
    // depends on this setting.
    s.repeat = true;
    checker = platform::OwnedTexture(host, host->create(16, 16, texels.data(), s));
}

namespace {

// An old chunk's corners (top-left, top-right, bottom-right, bottom-left) where its pixels
// lie in the new document.
std::array<std::array<double, 2>, 4> old_chunk_corners(const DocView::OutgoingPicture& old, const TextureChunk& chunk) {
    // The order of the corners has to match the texture coordinates both callers pair them with.
    // Only corners go through the map; the triangles interpolate what lies between.
    const double x0 = chunk.cell.x, y0 = chunk.cell.y;
    const double x1 = x0 + chunk.cell.width, y1 = y0 + chunk.cell.height;
    return {old.map(x0, y0), old.map(x1, y0), old.map(x1, y1), old.map(x0, y1)};
}

// The old picture kept over a change of the canvas's geometry: each chunk carried by the
// change's map to where its pixels lie in the new document (moved, turned, flipped or
// scaled), cut to the new document.
void draw_outgoing_picture(const DocView& view, ImDrawList& painter, ImVec2 origin) {
    // Dereferenced without a test: draw_document_chunks comes here only after
    // shows_outgoing_picture has said yes.
    const DocView::OutgoingPicture& old = *view.outgoing_picture;
    const double s = double(view.zoom) / double(view.pixels_per_point);
    const ImVec2 doc_max(origin.x + float(double(view.doc_width()) * s), origin.y + float(double(view.doc_height()) * s));
    // Intersected with the clip already in force, so the old picture stays inside both the canvas
    // and the new document. The bounds read next are that intersection, which the culling below
    // relies on.
    painter.PushClipRect(origin, doc_max, true);
    const ImVec2 clip_min = painter.GetClipRectMin(), clip_max = painter.GetClipRectMax();
    for (const TextureChunk& chunk : old.chunks) {
        if (!chunk.texture || chunk.cell.width <= 0 || chunk.cell.height <= 0) continue;
        const std::array<std::array<double, 2>, 4> corners = old_chunk_corners(old, chunk);
        std::array<ImVec2, 4> at;
        // Starts as an inverted box, so the first corner sets both ends. The map may turn or
        // mirror a chunk, so no fixed corner can be taken as the minimum.
        ImVec2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), hi(-lo.x, -lo.y);
        for (size_t i = 0; i < 4; ++i) {
            at[i] = ImVec2(origin.x + float(corners[i][0] * s), origin.y + float(corners[i][1] * s));
            lo = ImVec2(std::min(lo.x, at[i].x), std::min(lo.y, at[i].y));
            hi = ImVec2(std::max(hi.x, at[i].x), std::max(hi.y, at[i].y));
        }
        if (hi.x <= clip_min.x || lo.x >= clip_max.x || hi.y <= clip_min.y || lo.y >= clip_max.y) continue;
        painter.AddImageQuad(chunk.texture.handle(), at[0], at[1], at[2], at[3], ImVec2(0.f, 0.f), ImVec2(1.f, 0.f),
                             ImVec2(1.f, 1.f), ImVec2(0.f, 1.f), kWhite);
    }
    painter.PopClipRect();
}

// A point of an old chunk in the new document's pixels, with its place in the chunk's texture.
struct OldPoint {
    double x, y;
    ImVec2 uv;
};

// The part of a convex polygon on the inner side of one edge of the document's area (the
// side where `inside` holds), its texture places interpolated where the edge cuts it.
template <typename Inside, typename Cut>
std::vector<OldPoint> keep_side(const std::vector<OldPoint>& polygon, Inside inside, Cut cut) {
    // Walks the edges from each point to the next, wrapping at the end. Points inside are kept in
    // order, and an edge that crosses the side adds its crossing point, so a convex outline stays
    // convex. An empty polygon skips the loop and stays empty.
    std::vector<OldPoint> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const OldPoint& a = polygon[i];
        const OldPoint& b = polygon[(i + 1) % polygon.size()];
        const bool in_a = inside(a), in_b = inside(b);
        if (in_a) out.push_back(a);
        if (in_a != in_b) {
            // `cut` runs only when the two ends lie on different sides, so their coordinates
            // differ and its divisor isn't zero. For an edge from x = -10 to x = 30 against x = 0,
            // t is -10 / -40 = 0.25, and the texture place moves by the same quarter.
            const double t = cut(a, b);
            out.push_back(OldPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   ImVec2(a.uv.x + float((b.uv.x - a.uv.x) * t), a.uv.y + float((b.uv.y - a.uv.y) * t))});
        }
    }
    return out;
}

// An old chunk's quad cut to the new document's area: on a turned or flipped view no clip
// rectangle follows the document's sides, so the geometry itself is cut.
std::vector<OldPoint> cut_to_document(std::vector<OldPoint> quad, double width, double height) {
    // The four sides are cut one after another, each working on what the last left. A convex
    // outline gains at most one point per cut, so a quad ends with no more than eight.
    quad = keep_side(quad, [](const OldPoint& p) { return p.x >= 0.0; },
                     [](const OldPoint& a, const OldPoint& b) { return a.x / (a.x - b.x); });
    quad = keep_side(quad, [&](const OldPoint& p) { return p.x <= width; },
                     [&](const OldPoint& a, const OldPoint& b) { return (a.x - width) / (a.x - b.x); });
    quad = keep_side(quad, [](const OldPoint& p) { return p.y >= 0.0; },
                     [](const OldPoint& a, const OldPoint& b) { return a.y / (a.y - b.y); });
    quad = keep_side(quad, [&](const OldPoint& p) { return p.y <= height; },
                     [&](const OldPoint& a, const OldPoint& b) { return (a.y - height) / (a.y - b.y); });
    return quad;
}

// The old picture on a turned or flipped view: each chunk cut to the new document's area,
// then mapped through the view as the new chunks are.
void draw_outgoing_picture_turned(const DocView& view, ImDrawList& painter, ImVec2 origin) {
    const DocView::OutgoingPicture& old = *view.outgoing_picture;
    const double W = double(view.doc_width()), H = double(view.doc_height());
    const ImVec2 clip_min = painter.GetClipRectMin(), clip_max = painter.GetClipRectMax();
    for (const TextureChunk& chunk : old.chunks) {
        if (!chunk.texture || chunk.cell.width <= 0 || chunk.cell.height <= 0) continue;
        const std::array<std::array<double, 2>, 4> corners = old_chunk_corners(old, chunk);
        const std::array<ImVec2, 4> uvs{ImVec2(0.f, 0.f), ImVec2(1.f, 0.f), ImVec2(1.f, 1.f), ImVec2(0.f, 1.f)};
        std::vector<OldPoint> quad;
        for (size_t i = 0; i < 4; ++i) quad.push_back(OldPoint{corners[i][0], corners[i][1], uvs[i]});
        const std::vector<OldPoint> kept = cut_to_document(std::move(quad), W, H);
        // Fewer than three points enclose no area, and the index count further down needs n - 2 to
        // be positive.
        if (kept.size() < 3) continue;
        std::vector<ImVec2> at;
        ImVec2 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), hi(-lo.x, -lo.y);
        for (const OldPoint& p : kept) {
            // Mapping comes after cutting, because the document's sides are axis-aligned only in
            // document pixels.
            at.push_back(im(document_to_screen_at(view, origin, {float(p.x), float(p.y)})));
            lo = ImVec2(std::min(lo.x, at.back().x), std::min(lo.y, at.back().y));
            hi = ImVec2(std::max(hi.x, at.back().x), std::max(hi.y, at.back().y));
        }
        if (hi.x <= clip_min.x || lo.x >= clip_max.x || hi.y <= clip_min.y || lo.y >= clip_max.y) continue;
        painter.PushTextureID(chunk.texture.handle());
        const int n = int(kept.size());
        // The remaining outline is drawn as a fan from its first point, which works because it is
        // convex: five points give three triangles and nine indices.
        painter.PrimReserve(3 * (n - 2), n);
        const ImDrawIdx base = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
        for (int i = 0; i < n; ++i) painter.PrimWriteVtx(at[size_t(i)], kept[size_t(i)].uv, kWhite);
        for (int i = 1; i + 1 < n; ++i) {
            painter.PrimWriteIdx(base);
            painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        painter.PopTextureID();
    }
}

}  // namespace

bool shows_outgoing_picture(const DocView& view) { return view.outgoing_picture.has_value(); }

void draw_document_chunks(const DocView& view, ImDrawList& painter, ImVec2 origin) {
    const float s = view.zoom / view.pixels_per_point;
    // The old picture replaces the chunks entirely instead of lying under them. Pattern copies
    // pass through here too, so they switch to it at the same time.
    if (shows_outgoing_picture(view)) {
        if (unrotated(view))
            draw_outgoing_picture(view, painter, origin);
        else
            draw_outgoing_picture_turned(view, painter, origin);
        return;
    }
    if (unrotated(view)) {
        const ImVec2 clip_min = painter.GetClipRectMin(), clip_max = painter.GetClipRectMax();
        for (const TextureChunk& chunk : view.textures) {
            if (!chunk.texture) continue;
            const ImVec2 a(origin.x + float(chunk.cell.x) * s, origin.y + float(chunk.cell.y) * s);
            const ImVec2 b(origin.x + float(chunk.cell.x + chunk.cell.width) * s,
                           origin.y + float(chunk.cell.y + chunk.cell.height) * s);
            // Strict comparisons keep a chunk whose edge merely touches the clip, unlike the tests
            // for the outgoing picture, which drop it.
            if (b.x < clip_min.x || a.x > clip_max.x || b.y < clip_min.y || a.y > clip_max.y) continue;  // touching counts
            painter.AddImage(chunk.texture.handle(), a, b, ImVec2(0.f, 0.f), ImVec2(1.f, 1.f), kWhite);
        }
        return;
    }
    for (const TextureChunk& chunk : view.textures)
        if (chunk.texture) add_chunk_mesh(view, painter, origin, chunk);
}

void draw_move_preview(const DocView& view, ImDrawList& painter, ImVec2 canvas_min, const MovePreview& preview) {
    if (!preview.texture || preview.width <= 0 || preview.height <= 0) return;
    const double W = double(view.doc_width()), H = double(view.doc_height());
    // The moved corner may lie outside the document. The overlap with the document is taken next,
    // and an empty overlap draws nothing.
    const double px = double(preview.x) + double(preview.offset_x), py = double(preview.y) + double(preview.offset_y);
    const double w = double(preview.width), h = double(preview.height);
    const double ax = std::max(px, 0.0), ay = std::max(py, 0.0);
    const double bx = std::min(px + w, W), by = std::min(py + h, H);
    if (bx <= ax || by <= ay) return;
    const ImVec2 d0(canvas_min.x + view.pan.x, canvas_min.y + view.pan.y);
    const ViewPoint a{float(ax), float(ay)}, b{float(bx), float(ay)}, c{float(bx), float(by)}, d{float(ax), float(by)};
    const ImVec2 corners[4] = {im(document_to_screen_at(view, d0, a)), im(document_to_screen_at(view, d0, b)),
                               im(document_to_screen_at(view, d0, c)), im(document_to_screen_at(view, d0, d))};
    // Measured from the uncut corner so the image isn't squeezed into the visible part: a preview
    // 100 wide at px = -30 is drawn from 0 to 70 with u running from 0.3 to 1.
    auto uv = [&](double x, double y) { return ImVec2(float((x - px) / w), float((y - py) / h)); };
    const ImVec2 uvs[4] = {uv(ax, ay), uv(bx, ay), uv(bx, by), uv(ax, by)};
    // The preview's opacity is applied through the vertex colour, so the texels needn't be
    // rewritten when it changes.
    add_quad(painter, preview.texture.handle(), corners, uvs, move_preview_tint(preview.opacity));
}

void draw_canvas_picture(const DocView& view, ImDrawList& painter, const CanvasPictureInput& in) {
    const float s = view.zoom / view.pixels_per_point;
    const float W = float(view.doc_width()), H = float(view.doc_height());
    const ImVec2 O = in.canvas_min;
    const ImVec2 d0(O.x + view.pan.x, O.y + view.pan.y);
    const ImVec2 d1(d0.x + W * s, d0.y + H * s);
    // v0 and v1 bound the part of the unrotated document inside the canvas; they cross over when
    // the two don't meet, which the size test below catches.
    const ImVec2 v0(std::max(d0.x, in.canvas_min.x), std::max(d0.y, in.canvas_min.y));
    const ImVec2 v1(std::min(d1.x, in.canvas_max.x), std::min(d1.y, in.canvas_max.y));

    if (in.checker && in.checker_repeats) {
        if (!unrotated(view)) {
            const ImVec2 corners[4] = {im(document_to_screen_at(view, d0, {0.f, 0.f})),
                                       im(document_to_screen_at(view, d0, {W, 0.f})),
                                       im(document_to_screen_at(view, d0, {W, H})),
                                       im(document_to_screen_at(view, d0, {0.f, H}))};
            // Counted in 16-point repeats of the on-screen size, so the squares stay 8 points wide
            // at any zoom: a document 800 points across repeats the texture 50 times.
            const ImVec2 uvs[4] = {{0.f, 0.f}, {W * s / 16.f, 0.f}, {W * s / 16.f, H * s / 16.f}, {0.f, H * s / 16.f}};
            add_quad(painter, in.checker, corners, uvs, kWhite);
        } else if (v1.x > v0.x && v1.y > v0.y) {
            // Texture coordinates count from the document's corner, not the visible one, so the
            // board moves with the document when panned. With d0.x = -40 and the canvas at 0, u
            // starts at 2.5.
            painter.AddImage(in.checker, v0, v1, ImVec2((v0.x - d0.x) / 16.f, (v0.y - d0.y) / 16.f),
                             ImVec2((v1.x - d0.x) / 16.f, (v1.y - d0.y) / 16.f), kWhite);
        }
    } else if (in.checker) {
        draw_checker_copies(view, painter, in, d0, s, W, H);
    }
    draw_document_chunks(view, painter, d0);
    if (in.move_preview) draw_move_preview(view, painter, O, *in.move_preview);

    if (!in.pattern_preview || view.view_angle != 0.f) return;
    const float tw = W * s, th = H * s;
    // Tiles under two points in either direction are skipped before their size is used as a
    // divisor.
    if (!(tw >= 2.f && th >= 2.f)) return;
    // Tile numbers are relative to the document, which is tile 0, 0. With the document 100 points
    // into a canvas 1000 wide and tiles of 300, j runs from -1 to 3, both ends included.
    const int64_t j0 = int64_t(std::floor((O.x - d0.x) / tw)), j1 = int64_t(std::ceil((in.canvas_max.x - d0.x) / tw));
    const int64_t i0 = int64_t(std::floor((O.y - d0.y) / th)), i1 = int64_t(std::ceil((in.canvas_max.y - d0.y) / th));
    // Each tile draws the whole set of chunks again, so a view zoomed far out gets no copies at
    // all rather than more than 400 tiles.
    if ((j1 - j0 + 1) * (i1 - i0 + 1) > 400) return;
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j)
            if (i != 0 || j != 0) draw_document_chunks(view, painter, ImVec2(d0.x + float(j) * tw, d0.y + float(i) * th));
}

}  // namespace orvane
