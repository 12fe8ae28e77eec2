#include "ui/frame_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "base/parallel.h"
#include "platform/mip_halving.h"
#include "ui/frame_raster_sampler.h"
#include "ui/frame_span_rows.h"

namespace orvane {
namespace {

// Rebuilds the texels of `below` that sample the rectangle [x0, x1) × [y0, y1) of
// `above`, and returns that rectangle of `below` through the arguments.
void shrink_region(const TextureLevel& above, TextureLevel& below, uint32_t& x0, uint32_t& y0, uint32_t& x1,
                   uint32_t& y1) {
    x0 = std::min(x0 / 2, below.width);
    y0 = std::min(y0 / 2, below.height);
    x1 = std::min((x1 + 1) / 2, below.width);
    y1 = std::min((y1 + 1) / 2, below.height);
    platform::halve_texel_rect(above.rgba.data(), above.width, above.height, below.rgba.data(), below.width, x0, y0, x1,
                               y1);
}

// Brings the mip chain of `t` up to date under the written rectangle of level 0; a
// texture that has none yet gets the whole chain.
void refresh_mips(StoredTexture& t, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    if (!t.options.mipmaps) {
        t.mips.clear();
        return;
    }
    if (t.mips.empty()) {
        uint32_t w = t.width, h = t.height;
        while (w > 1 || h > 1) {
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
            t.mips.push_back(TextureLevel{w, h, std::vector<uint8_t>(size_t(w) * h * 4)});
        }
        x0 = 0, y0 = 0, x1 = t.width, y1 = t.height;
    }
    // Level 0 lives in the texture itself; the loop reads it through a view.
    TextureLevel top{t.width, t.height, {}};
    top.rgba.swap(t.rgba);
    const TextureLevel* above = &top;
    for (TextureLevel& below : t.mips) {
        shrink_region(*above, below, x0, y0, x1, y1);
        above = &below;
    }
    t.rgba.swap(top.rgba);
}

}  // namespace

Status TextureStore::apply_set(ImTextureID id, const TextureImage& image, std::optional<TexelPosition> position,
                               TextureOptions options) {
    const uint64_t texels = uint64_t(image.width) * image.height;
    if (texels > kMaxRasterPixels || image.rgba.size() != texels * 4)
        return CoreError::message("texture bytes do not match its size");
    if (!position) {
        if (texels == 0) return CoreError::message("a texture needs at least one texel");
        StoredTexture& t = textures_[id];
        t.width = image.width;
        t.height = image.height;
        t.rgba.assign(image.rgba.begin(), image.rgba.end());
        t.alpha = {};
        t.options = options;
        t.mips.clear();
        refresh_mips(t, 0, 0, t.width, t.height);
        return {};
    }
    auto it = textures_.find(id);
    if (it == textures_.end()) return {};
    StoredTexture& t = it->second;
    if (!t.alpha.empty()) {
        // Texels that may hold colours: the white texture takes its RGBA form first.
        t.rgba.resize(size_t(t.width) * t.height * 4);
        for (size_t i = 0, n = size_t(t.width) * t.height; i < n; ++i) {
            t.rgba[i * 4] = t.rgba[i * 4 + 1] = t.rgba[i * 4 + 2] = 255;
            t.rgba[i * 4 + 3] = t.alpha[i];
        }
        t.alpha = {};
    }
    const uint64_t x0 = position->x, y0 = position->y;
    if (x0 >= t.width || y0 >= t.height) return {};
    const uint64_t cols = std::min<uint64_t>(image.width, t.width - x0);
    const uint64_t rows = std::min<uint64_t>(image.height, t.height - y0);
    for (uint64_t r = 0; r < rows; ++r) {
        const uint8_t* src = image.rgba.data() + r * image.width * 4;
        std::copy(src, src + cols * 4, t.rgba.begin() + std::ptrdiff_t(((y0 + r) * t.width + x0) * 4));
    }
    refresh_mips(t, uint32_t(x0), uint32_t(y0), uint32_t(x0 + cols), uint32_t(y0 + rows));
    return {};
}

void TextureStore::remove(ImTextureID id) { textures_.erase(id); }

const StoredTexture* TextureStore::find(ImTextureID id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

Status TextureStore::set_font_atlas(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (!atlas.TexPixelsUseColors) {
        // The toolkit's RGBA32 texels are (255, 255, 255, a) of these: the alpha alone is kept.
        atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
        if (!pixels || w <= 0 || h <= 0) return CoreError::message("the font atlas has no texels");
        const size_t texels = size_t(w) * size_t(h);
        if (texels > kMaxRasterPixels) return CoreError::message("texture bytes do not match its size");
        StoredTexture& t = textures_[atlas.TexID];
        t = StoredTexture{};
        t.width = uint32_t(w);
        t.height = uint32_t(h);
        t.alpha.resize(texels + kWhiteTexturePadding);  // exactly: growing after an assign would double it
        std::copy(pixels, pixels + texels, t.alpha.begin());
        atlas.ClearTexData();
        return {};
    }
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!pixels || w <= 0 || h <= 0) return CoreError::message("the font atlas has no texels");
    const size_t bytes = size_t(w) * size_t(h) * 4;
    TextureImage image{uint32_t(w), uint32_t(h), std::span<const uint8_t>(pixels, bytes)};
    Status set = apply_set(atlas.TexID, image, std::nullopt, TextureOptions{});
    // The store holds its own copy: the atlas's two (its alpha and RGBA texels, about 10 MB
    // with the interface's scripts) would only sit beside it. Asking for them again builds
    // them again.
    if (set.ok()) atlas.ClearTexData();
    return set;
}

namespace {

using frame_raster::floor_index;
using frame_raster::blend_span;
using frame_raster::interpolate_span;
using frame_raster::kSpanPadding;
using frame_raster::sample_span;
using frame_raster::SpanPlanes;
using frame_raster::SpanSampling;
using frame_raster::SpanTriangle;
using frame_raster::LevelChoice;
using frame_raster::TriangleSampler;
using frame_raster::unit_values;

struct Point {
    double x = 0, y = 0;
};

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Twice the signed area of (s, e, c), computed from the edge's endpoints in one fixed
// order whichever way the edge runs, so that an edge shared by two triangles gives one
// value and its exact negation: a centre on it is inside exactly one of them. Along a
// row of centres, the part that depends on the row alone is computed once.
struct EdgeWalk {
    Point origin, d;  // the edge's first endpoint in the fixed order, and the edge from it
    bool negate = false;
    double row_part(double cy) const { return d.x * (cy - origin.y); }
    double at(double row, double cx) const {
        const double e = row - d.y * (cx - origin.x);
        return negate ? -e : e;
    }
};

EdgeWalk edge_walk(Point s, Point e) {
    const bool forward = s.x < e.x || (s.x == e.x && s.y < e.y);
    if (forward) return {s, minus(e, s), false};
    return {e, minus(s, e), true};
}

// GL's top-left rule in window coordinates (y up) is, in our rows (y down), ownership
// of the left and bottom edges: with the vertices turning clockwise on screen, an edge
// owns the centres on it when it runs upwards, or leftwards along a row.
bool edge_owns(Point s, Point e) { return e.y < s.y || (e.y == s.y && e.x < s.x); }

struct Vertex {
    Point p;
    double u = 0, v = 0;
    std::array<double, 4> colour{};  // straight RGBA in 0 … 1
};

struct PixelBox {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};


// How one triangle samples its texture, chosen as GL chooses per pixel (the same for a
// whole triangle, whose texture coordinates are affine): λ = log2 ρ, ρ the longer of
// the texel steps along a screen row and a screen column; magnified when λ ≤ c (c is
// 0.5 only for a linear magnify beside a nearest-within-level mipmap minify).
LevelChoice choose_level(const StoredTexture& t, Point p0, Point p1, Point p2, Point uv0, Point uv1, Point uv2,
                         double area) {
    const double w = double(t.width), h = double(t.height);
    const Point e1 = minus(p1, p0), e2 = minus(p2, p0);
    const double du1 = (uv1.x - uv0.x) * w, du2 = (uv2.x - uv0.x) * w;
    const double dv1 = (uv1.y - uv0.y) * h, dv2 = (uv2.y - uv0.y) * h;
    // The texel step of one pixel right and one pixel down: T · P⁻¹.
    const double dudx = (du1 * e2.y - du2 * e1.y) / area, dudy = (du2 * e1.x - du1 * e2.x) / area;
    const double dvdx = (dv1 * e2.y - dv2 * e1.y) / area, dvdy = (dv2 * e1.x - dv1 * e2.x) / area;
    const double rho = std::max(std::hypot(dudx, dvdx), std::hypot(dudy, dvdy));
    const double lambda = rho > 0 ? std::log2(rho) : -std::numeric_limits<double>::infinity();
    const TextureOptions& o = t.options;
    const double c = (o.mipmaps && o.nearest_minify && !o.nearest_magnify) ? 0.5 : 0.0;
    LevelChoice choice;
    // A hair above c is float rounding of an exact 1:1 placement, which GL's fixed-point
    // λ (a few fraction bits) puts at c.
    if (!(lambda > c + 1e-4)) {
        choice.nearest = o.nearest_magnify;
        return choice;
    }
    choice.nearest = o.nearest_minify;
    if (!o.mipmaps || t.mips.empty()) return choice;
    const double top = double(t.mips.size());
    if (lambda >= top) {
        choice.level_a = choice.level_b = t.mips.size();
        return choice;
    }
    const double whole = std::floor(lambda);
    choice.level_a = size_t(whole);
    choice.level_b = choice.level_a + 1;
    choice.blend = lambda - whole;
    return choice;
}

bool edge_inside(const EdgeWalk& edge, double row_part, bool owned, int64_t x) {
    const double e = edge.at(row_part, double(x) + 0.5);
    return e > 0 || (e == 0 && owned);
}

// Narrows [lo, hi) of a row to the centres inside one edge. Each edge function is
// monotone along the row (every step of it rounds monotonically), so those centres are a
// prefix or a suffix of the row, found by bisection with the very values a walk along
// the row would compute.
void narrow_to_inside(const EdgeWalk& edge, double row_part, bool owned, int64_t& lo, int64_t& hi) {
    const bool first = edge_inside(edge, row_part, owned, lo), last = edge_inside(edge, row_part, owned, hi - 1);
    if (first && last) return;
    if (!first && !last) {
        hi = lo;
        return;
    }
    // The first centre whose answer differs from the one at `lo`.
    int64_t a = lo + 1, b = hi - 1;
    while (a < b) {
        const int64_t m = a + (b - a) / 2;
        if (edge_inside(edge, row_part, owned, m) == first) a = m + 1;
        else b = m;
    }
    if (first) hi = a;
    else lo = a;
}

// The last sample a triangle took: its runs of equal texture coordinates (every rectangle
// drawn with the atlas's white texel) sample once.
class SampleMemo {
public:
    const std::array<double, 4>& at(const TriangleSampler& sampler, double u, double v) {
        if (!held_ || u != u_ || v != v_ || std::signbit(u) != std::signbit(u_) || std::signbit(v) != std::signbit(v_)) {
            value_ = sampler.at(u, v);
            u_ = u;
            v_ = v;
            held_ = true;
        }
        return value_;
    }

private:
    bool held_ = false;
    double u_ = 0, v_ = 0;
    std::array<double, 4> value_{};
};

// Rows [y0, y1) of the frame, painted by one task: straight RGB over opaque black.
class BandCanvas {
public:
    BandCanvas(uint32_t width, int64_t y0, int64_t y1)
        : width_(width), y0_(y0), y1_(y1), rgb_(size_t(width) * size_t(y1 - y0) * 3, 0.f),
          span_values_(6 * (size_t(width) + kSpanPadding)), left_(size_t(width) + kSpanPadding) {}

    int64_t y0() const { return y0_; }
    int64_t y1() const { return y1_; }

    // `clip` lies inside the band.
    void fill_triangle(Vertex v0, Vertex v1, Vertex v2, const PixelBox& clip, const StoredTexture* tex) {
        for (const Vertex* v : {&v0, &v1, &v2})
            if (!std::isfinite(v->p.x) || !std::isfinite(v->p.y)) return;
        if (cross(minus(v1.p, v0.p), minus(v2.p, v0.p)) < 0) std::swap(v1, v2);
        const double area = cross(minus(v1.p, v0.p), minus(v2.p, v0.p));
        if (!(area >= 0.000001)) return;

        std::optional<TriangleSampler> sampler;
        if (tex)
            sampler.emplace(*tex, choose_level(*tex, v0.p, v1.p, v2.p, {v0.u, v0.v}, {v1.u, v1.v}, {v2.u, v2.v}, area));
        // Runs of one colour (a rectangle's white texel) keep the memo below; a picture's
        // texels are sampled a vector of centres at a time.
        std::optional<SpanSampling> vector_sampling;
        if (sampler && !(v0.u == v1.u && v1.u == v2.u && v0.v == v1.v && v1.v == v2.v))
            vector_sampling = sampler->span_sampling();

        const double min_x = std::min({v0.p.x, v1.p.x, v2.p.x}), max_x = std::max({v0.p.x, v1.p.x, v2.p.x});
        const double min_y = std::min({v0.p.y, v1.p.y, v2.p.y}), max_y = std::max({v0.p.y, v1.p.y, v2.p.y});
        const int64_t x0 = std::max(clip.x0, floor_index(min_x));
        const int64_t x1 = std::min(clip.x1, saturate_cast<int64_t>(std::ceil(max_x)));
        const int64_t y0 = std::max(clip.y0, floor_index(min_y));
        const int64_t y1 = std::min(clip.y1, saturate_cast<int64_t>(std::ceil(max_y)));

        const bool own0 = edge_owns(v1.p, v2.p), own1 = edge_owns(v2.p, v0.p), own2 = edge_owns(v0.p, v1.p);
        const EdgeWalk edge0 = edge_walk(v1.p, v2.p), edge1 = edge_walk(v2.p, v0.p), edge2 = edge_walk(v0.p, v1.p);
        const std::array<const EdgeWalk*, 3> edges{&edge0, &edge1, &edge2};
        const std::array<bool, 3> owns{own0, own1, own2};
        SampleMemo memo;
        SpanTriangle span;
        span.edge0 = {edge0.origin.x, edge0.d.y, 0, edge0.negate};
        span.edge1 = {edge1.origin.x, edge1.d.y, 0, edge1.negate};
        span.area = area;
        span.colour = {v0.colour, v1.colour, v2.colour};
        span.u = {v0.u, v1.u, v2.u};
        span.v = {v0.v, v1.v, v2.v};
        const size_t stride = size_t(width_) + kSpanPadding;
        SpanPlanes planes;
        for (size_t k = 0; k < 4; ++k) planes.colour[k] = span_values_.data() + k * stride;
        planes.u = span_values_.data() + 4 * stride;
        planes.v = span_values_.data() + 5 * stride;

        for (int64_t y = y0; y < y1; ++y) {
            const std::array<float*, 3> row = row_planes(y);
            const double cy = double(y) + 0.5;
            const std::array<double, 3> parts{edge0.row_part(cy), edge1.row_part(cy), edge2.row_part(cy)};
            int64_t lo = x0, hi = x1;
            for (size_t k = 0; k < 3 && lo < hi; ++k) narrow_to_inside(*edges[k], parts[k], owns[k], lo, hi);
            if (lo >= hi) continue;
            span.edge0.row_part = parts[0];
            span.edge1.row_part = parts[1];
            const size_t count = size_t(hi - lo);
            interpolate_span(span, lo, count, sampler.has_value(), planes);
            // The centres the vector sampler left, or all of them without it.
            const bool left = vector_sampling && sample_span(*vector_sampling, planes, count, left_.data());
            if (sampler && (!vector_sampling || left)) {
                for (size_t i = 0; i < count; ++i) {
                    if (vector_sampling && !left_[i]) continue;
                    const auto& t = memo.at(*sampler, planes.u[i], planes.v[i]);
                    for (size_t k = 0; k < 4; ++k) planes.colour[k][i] *= t[k];
                }
            }
            // glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
            // GL_ONE_MINUS_SRC_ALPHA) over an opaque target: alpha stays 1.
            blend_span(planes, count, {row[0] + lo, row[1] + lo, row[2] + lo});
        }
    }

    // The band's rows as opaque RGBA bytes into the image's rows y0 … y1 - 1.
    void write_to(RgbaImage& img) const {
        for (int64_t y = y0_; y < y1_; ++y) {
            const float* planes = rgb_.data() + size_t(y - y0_) * width_ * 3;
            uint8_t* out = img.rgba.data() + size_t(y) * width_ * 4;
            for (size_t i = 0; i < width_; ++i) {
                for (size_t k = 0; k < 3; ++k) out[i * 4 + k] = preview_byte(planes[k * width_ + i]);
                out[i * 4 + 3] = 255;
            }
        }
    }

private:
    // Row y's red, green and blue planes.
    std::array<float*, 3> row_planes(int64_t y) {
        float* r = rgb_.data() + size_t(y - y0_) * width_ * 3;
        return {r, r + width_, r + 2 * size_t(width_)};
    }

    uint32_t width_;
    int64_t y0_, y1_;
    std::vector<float> rgb_;  // per row: its red, green and blue planes
    std::vector<double> span_values_;  // one run's colour and texture coordinate planes
    std::vector<uint8_t> left_;          // one run's centres the vector sampler left
};

int64_t truncate_index(float v) { return saturate_cast<int64_t>(double(v)); }

// The pixels glScissor lets through for this clip rectangle, as the backend sets it up,
// turned from GL's bottom-up rows into ours; nothing when the backend skips the command.
std::optional<PixelBox> scissor_box(const ImDrawData& dd, const ImVec4& clip, uint32_t width, uint32_t height) {
    const ImVec2 off = dd.DisplayPos, scale = dd.FramebufferScale;
    const ImVec2 cmin((clip.x - off.x) * scale.x, (clip.y - off.y) * scale.y);
    const ImVec2 cmax((clip.z - off.x) * scale.x, (clip.w - off.y) * scale.y);
    if (!(cmax.x > cmin.x) || !(cmax.y > cmin.y)) return std::nullopt;
    const int64_t sx = truncate_index(cmin.x);
    const int64_t sy = truncate_index(float(height) - cmax.y);
    const int64_t sw = truncate_index(cmax.x - cmin.x);
    const int64_t sh = truncate_index(cmax.y - cmin.y);
    PixelBox box;
    box.x0 = std::max<int64_t>(0, sx);
    box.x1 = std::min<int64_t>(width, sx + sw);
    box.y0 = std::max<int64_t>(0, int64_t(height) - sy - sh);
    box.y1 = std::min<int64_t>(height, int64_t(height) - sy);
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return std::nullopt;
    return box;
}

double frame_y(const ImDrawVert& v, const ImDrawData& dd) {
    return double((v.pos.y - dd.DisplayPos.y) * dd.FramebufferScale.y);
}

Vertex to_vertex(const ImDrawVert& v, const ImDrawData& dd) {
    Vertex out;
    out.p = {double((v.pos.x - dd.DisplayPos.x) * dd.FramebufferScale.x), frame_y(v, dd)};
    out.u = v.uv.x;
    out.v = v.uv.y;
    const auto& unit = unit_values();
    out.colour = {unit[(v.col >> IM_COL32_R_SHIFT) & 0xFF], unit[(v.col >> IM_COL32_G_SHIFT) & 0xFF],
                  unit[(v.col >> IM_COL32_B_SHIFT) & 0xFF], unit[(v.col >> IM_COL32_A_SHIFT) & 0xFF]};
    return out;
}

// The command's triangles that reach the canvas's band, painted in order.
void paint_command(BandCanvas& canvas, const ImDrawData& dd, const ImDrawList& list, const ImDrawCmd& cmd,
                   const TextureStore& store, uint32_t width, uint32_t height) {
    if (cmd.UserCallback) return;  // GL work of the window's own; nothing to paint here
    auto clip = scissor_box(dd, cmd.ClipRect, width, height);
    if (!clip) return;
    clip->y0 = std::max(clip->y0, canvas.y0());
    clip->y1 = std::min(clip->y1, canvas.y1());
    if (clip->y0 >= clip->y1) return;
    const StoredTexture* tex = store.find(cmd.GetTexID());
    const uint64_t idx_size = uint64_t(std::max(0, list.IdxBuffer.Size));
    const uint64_t vtx_size = uint64_t(std::max(0, list.VtxBuffer.Size));
    const uint64_t first = cmd.IdxOffset;
    if (first >= idx_size) return;
    const uint64_t count = std::min<uint64_t>(cmd.ElemCount, idx_size - first) / 3 * 3;
    for (uint64_t i = 0; i < count; i += 3) {
        std::array<uint64_t, 3> vi{};
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            vi[k] = uint64_t(cmd.VtxOffset) + uint64_t(list.IdxBuffer.Data[first + i + k]);
            ok = ok && vi[k] < vtx_size;
        }
        if (!ok) continue;
        const ImDrawVert &a = list.VtxBuffer.Data[vi[0]], &b = list.VtxBuffer.Data[vi[1]],
                         &c = list.VtxBuffer.Data[vi[2]];
        // Rows the triangle cannot reach are passed over before any other work.
        const double ya = frame_y(a, dd), yb = frame_y(b, dd), yc = frame_y(c, dd);
        if (!(std::floor(std::min({ya, yb, yc})) < double(clip->y1)) ||
            !(std::ceil(std::max({ya, yb, yc})) > double(clip->y0)))
            continue;
        canvas.fill_triangle(to_vertex(a, dd), to_vertex(b, dd), to_vertex(c, dd), *clip, tex);
    }
}

// Rows a band task paints: narrow enough for the pool to share out a frame evenly.
constexpr int32_t kBandRows = 16;

}  // namespace

Result<RgbaImage> render_paint_list(const ImDrawData& draw_data, const TextureStore& store, uint32_t width,
                                    uint32_t height) {
    if (uint64_t(width) * height > kMaxRasterPixels) return CoreError::message("the capture is too large");
    RgbaImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * height * 4);
    if (width == 0 || height == 0) return img;
    // The paint list is only read, so bands paint it at once; each pixel still sees the
    // commands in their order, so the picture is the same on any pool.
    parallel_row_chunks(int32_t(height), kBandRows, [&](int32_t y0, int32_t y1) {
        BandCanvas canvas(width, y0, y1);
        if (draw_data.CmdLists) {
            for (int l = 0; l < draw_data.CmdListsCount; ++l) {
                const ImDrawList* list = draw_data.CmdLists[l];
                if (!list) continue;
                for (int c = 0; c < list->CmdBuffer.Size; ++c)
                    paint_command(canvas, draw_data, *list, list->CmdBuffer.Data[c], store, width, height);
            }
        }
        canvas.write_to(img);
    });
    return img;
}

}  // namespace orvane
