#include "ui/frame_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/numeric.h"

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
    for (uint32_t j = y0; j < y1; ++j) {
        const uint32_t ra = std::min(2 * j, above.height - 1), rb = std::min(2 * j + 1, above.height - 1);
        const uint8_t* row_a = above.rgba.data() + size_t(ra) * above.width * 4;
        const uint8_t* row_b = above.rgba.data() + size_t(rb) * above.width * 4;
        uint8_t* out = below.rgba.data() + size_t(j) * below.width * 4;
        for (uint32_t i = x0; i < x1; ++i) {
            const size_t ca = size_t(std::min(2 * i, above.width - 1)) * 4;
            const size_t cb = size_t(std::min(2 * i + 1, above.width - 1)) * 4;
            for (size_t k = 0; k < 4; ++k) {
                const unsigned sum = unsigned(row_a[ca + k]) + row_a[cb + k] + row_b[ca + k] + row_b[cb + k];
                out[size_t(i) * 4 + k] = uint8_t((sum + 2) / 4);
            }
        }
    }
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
        t.options = options;
        t.mips.clear();
        refresh_mips(t, 0, 0, t.width, t.height);
        return {};
    }
    auto it = textures_.find(id);
    if (it == textures_.end()) return {};
    StoredTexture& t = it->second;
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
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!pixels || w <= 0 || h <= 0) return CoreError::message("the font atlas has no texels");
    const size_t bytes = size_t(w) * size_t(h) * 4;
    TextureImage image{uint32_t(w), uint32_t(h), std::span<const uint8_t>(pixels, bytes)};
    return apply_set(atlas.TexID, image, std::nullopt, TextureOptions{});
}

namespace {

struct Point {
    double x = 0, y = 0;
};

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Twice the signed area of (s, e, c), computed from the edge's endpoints in one fixed
// order whichever way the edge runs, so that an edge shared by two triangles gives one
// value and its exact negation: a centre on it is inside exactly one of them.
double edge_function(Point s, Point e, Point c) {
    const bool forward = s.x < e.x || (s.x == e.x && s.y < e.y);
    if (forward) return cross(minus(e, s), minus(c, s));
    return -cross(minus(s, e), minus(c, e));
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

const std::array<float, 256>& unit_table() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = float(i) / 255.f;
        return t;
    }();
    return table;
}

int64_t wrap_index(int64_t i, uint32_t size, bool repeat) {
    if (repeat) return floor_mod(i, size);
    return std::clamp<int64_t>(i, 0, int64_t(size) - 1);
}

// One level's texels as the sampler reads them.
struct TexelPlane {
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* rgba = nullptr;
};

TexelPlane plane_of(const StoredTexture& t, size_t level) {
    if (level == 0 || t.mips.empty()) return {t.width, t.height, t.rgba.data()};
    const TextureLevel& m = t.mips[std::min(level, t.mips.size()) - 1];
    return {m.width, m.height, m.rgba.data()};
}

std::array<double, 4> texel(const TexelPlane& t, bool repeat, int64_t x, int64_t y) {
    const size_t at = (size_t(wrap_index(y, t.height, repeat)) * t.width + size_t(wrap_index(x, t.width, repeat))) * 4;
    const auto& unit = unit_table();
    return {unit[t.rgba[at]], unit[t.rgba[at + 1]], unit[t.rgba[at + 2]], unit[t.rgba[at + 3]]};
}

int64_t floor_index(double v) { return saturate_cast<int64_t>(std::floor(v)); }

std::array<double, 4> sample(const TexelPlane& t, bool repeat, double u, double v, bool nearest) {
    const double tu = u * double(t.width), tv = v * double(t.height);
    if (nearest) return texel(t, repeat, floor_index(tu), floor_index(tv));
    const double x = tu - 0.5, y = tv - 0.5;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const double fx = x - fx0, fy = y - fy0;
    const int64_t ix = saturate_cast<int64_t>(fx0), iy = saturate_cast<int64_t>(fy0);
    const auto a = texel(t, repeat, ix, iy), b = texel(t, repeat, ix + 1, iy);
    const auto c = texel(t, repeat, ix, iy + 1), d = texel(t, repeat, ix + 1, iy + 1);
    std::array<double, 4> out{};
    for (size_t k = 0; k < 4; ++k)
        out[k] = a[k] * ((1 - fx) * (1 - fy)) + b[k] * (fx * (1 - fy)) + c[k] * ((1 - fx) * fy) + d[k] * (fx * fy);
    return out;
}

// How one triangle samples its texture, chosen as GL chooses per pixel (the same for a
// whole triangle, whose texture coordinates are affine): λ = log2 ρ, ρ the longer of
// the texel steps along a screen row and a screen column; magnified when λ ≤ c (c is
// 0.5 only for a linear magnify beside a nearest-within-level mipmap minify).
struct LevelChoice {
    bool nearest = false;
    size_t level_a = 0, level_b = 0;  // the mip levels blended, b weighted by `blend`
    double blend = 0;
};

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

std::array<double, 4> sample_choice(const StoredTexture& t, const LevelChoice& choice, double u, double v) {
    const bool repeat = t.options.repeat;
    const auto a = sample(plane_of(t, choice.level_a), repeat, u, v, choice.nearest);
    if (choice.blend == 0) return a;
    const auto b = sample(plane_of(t, choice.level_b), repeat, u, v, choice.nearest);
    std::array<double, 4> out{};
    for (size_t k = 0; k < 4; ++k) out[k] = a[k] * (1 - choice.blend) + b[k] * choice.blend;
    return out;
}

class Canvas {
public:
    Canvas(uint32_t w, uint32_t h) : width_(w), height_(h), rgb_(size_t(w) * h * 3, 0.f) {}

    void fill_triangle(Vertex v0, Vertex v1, Vertex v2, const PixelBox& clip, const StoredTexture* tex) {
        for (const Vertex* v : {&v0, &v1, &v2})
            if (!std::isfinite(v->p.x) || !std::isfinite(v->p.y)) return;
        if (cross(minus(v1.p, v0.p), minus(v2.p, v0.p)) < 0) std::swap(v1, v2);
        const double area = cross(minus(v1.p, v0.p), minus(v2.p, v0.p));
        if (!(area >= 0.000001)) return;

        LevelChoice choice;
        if (tex) choice = choose_level(*tex, v0.p, v1.p, v2.p, {v0.u, v0.v}, {v1.u, v1.v}, {v2.u, v2.v}, area);

        const double min_x = std::min({v0.p.x, v1.p.x, v2.p.x}), max_x = std::max({v0.p.x, v1.p.x, v2.p.x});
        const double min_y = std::min({v0.p.y, v1.p.y, v2.p.y}), max_y = std::max({v0.p.y, v1.p.y, v2.p.y});
        const int64_t x0 = std::max(clip.x0, floor_index(min_x));
        const int64_t x1 = std::min(clip.x1, saturate_cast<int64_t>(std::ceil(max_x)));
        const int64_t y0 = std::max(clip.y0, floor_index(min_y));
        const int64_t y1 = std::min(clip.y1, saturate_cast<int64_t>(std::ceil(max_y)));

        const bool own0 = edge_owns(v1.p, v2.p), own1 = edge_owns(v2.p, v0.p), own2 = edge_owns(v0.p, v1.p);
        auto inside = [](double e, bool owned) { return e > 0 || (e == 0 && owned); };

        for (int64_t y = y0; y < y1; ++y) {
            float* row = rgb_.data() + size_t(y) * width_ * 3;
            for (int64_t x = x0; x < x1; ++x) {
                const Point c{double(x) + 0.5, double(y) + 0.5};
                const double e0 = edge_function(v1.p, v2.p, c);
                const double e1 = edge_function(v2.p, v0.p, c);
                const double e2 = edge_function(v0.p, v1.p, c);
                if (!inside(e0, own0) || !inside(e1, own1) || !inside(e2, own2)) continue;
                const double w0 = e0 / area, w1 = e1 / area, w2 = 1 - w0 - w1;
                std::array<double, 4> src{};
                for (size_t k = 0; k < 4; ++k)
                    src[k] = w0 * v0.colour[k] + w1 * v1.colour[k] + w2 * v2.colour[k];
                if (tex) {
                    const auto t = sample_choice(*tex, choice, w0 * v0.u + w1 * v1.u + w2 * v2.u,
                                                 w0 * v0.v + w1 * v1.v + w2 * v2.v);
                    for (size_t k = 0; k < 4; ++k) src[k] *= t[k];
                }
                // glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                // GL_ONE_MINUS_SRC_ALPHA) over an opaque target: alpha stays 1.
                float* px = row + size_t(x) * 3;
                for (size_t k = 0; k < 3; ++k)
                    px[k] = float(src[k] * src[3] + double(px[k]) * (1 - src[3]));
            }
        }
    }

    RgbaImage to_image() const {
        RgbaImage img;
        img.width = width_;
        img.height = height_;
        const size_t n = size_t(width_) * height_;
        img.rgba.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            for (size_t k = 0; k < 3; ++k) img.rgba[i * 4 + k] = preview_byte(rgb_[i * 3 + k]);
            img.rgba[i * 4 + 3] = 255;
        }
        return img;
    }

private:
    uint32_t width_, height_;
    std::vector<float> rgb_;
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

Vertex to_vertex(const ImDrawVert& v, const ImDrawData& dd) {
    Vertex out;
    out.p = {double((v.pos.x - dd.DisplayPos.x) * dd.FramebufferScale.x),
             double((v.pos.y - dd.DisplayPos.y) * dd.FramebufferScale.y)};
    out.u = v.uv.x;
    out.v = v.uv.y;
    const auto& unit = unit_table();
    out.colour = {unit[(v.col >> IM_COL32_R_SHIFT) & 0xFF], unit[(v.col >> IM_COL32_G_SHIFT) & 0xFF],
                  unit[(v.col >> IM_COL32_B_SHIFT) & 0xFF], unit[(v.col >> IM_COL32_A_SHIFT) & 0xFF]};
    return out;
}

void paint_command(Canvas& canvas, const ImDrawData& dd, const ImDrawList& list, const ImDrawCmd& cmd,
                   const TextureStore& store, uint32_t width, uint32_t height) {
    if (cmd.UserCallback) return;  // GL work of the window's own; nothing to paint here
    const auto clip = scissor_box(dd, cmd.ClipRect, width, height);
    if (!clip) return;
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
        canvas.fill_triangle(to_vertex(list.VtxBuffer.Data[vi[0]], dd), to_vertex(list.VtxBuffer.Data[vi[1]], dd),
                             to_vertex(list.VtxBuffer.Data[vi[2]], dd), *clip, tex);
    }
}

}  // namespace

Result<RgbaImage> render_paint_list(const ImDrawData& draw_data, const TextureStore& store, uint32_t width,
                                    uint32_t height) {
    if (uint64_t(width) * height > kMaxRasterPixels) return CoreError::message("the capture is too large");
    Canvas canvas(width, height);
    if (draw_data.CmdLists) {
        for (int l = 0; l < draw_data.CmdListsCount; ++l) {
            const ImDrawList* list = draw_data.CmdLists[l];
            if (!list) continue;
            for (int c = 0; c < list->CmdBuffer.Size; ++c)
                paint_command(canvas, draw_data, *list, list->CmdBuffer.Data[c], store, width, height);
        }
    }
    return canvas.to_image();
}

}  // namespace orvane
