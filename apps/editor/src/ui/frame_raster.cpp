#include "ui/frame_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"

namespace orvane {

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

std::array<double, 4> texel(const StoredTexture& t, int64_t x, int64_t y) {
    const bool repeat = t.options.repeat;
    const size_t at = (size_t(wrap_index(y, t.height, repeat)) * t.width + size_t(wrap_index(x, t.width, repeat))) * 4;
    const auto& unit = unit_table();
    return {unit[t.rgba[at]], unit[t.rgba[at + 1]], unit[t.rgba[at + 2]], unit[t.rgba[at + 3]]};
}

int64_t floor_index(double v) { return saturate_cast<int64_t>(std::floor(v)); }

std::array<double, 4> sample(const StoredTexture& t, double u, double v, bool nearest) {
    const double tu = u * double(t.width), tv = v * double(t.height);
    if (nearest) return texel(t, floor_index(tu), floor_index(tv));
    const double x = tu - 0.5, y = tv - 0.5;
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const double fx = x - fx0, fy = y - fy0;
    const int64_t ix = saturate_cast<int64_t>(fx0), iy = saturate_cast<int64_t>(fy0);
    const auto a = texel(t, ix, iy), b = texel(t, ix + 1, iy), c = texel(t, ix, iy + 1), d = texel(t, ix + 1, iy + 1);
    std::array<double, 4> out{};
    for (size_t k = 0; k < 4; ++k)
        out[k] = a[k] * ((1 - fx) * (1 - fy)) + b[k] * (fx * (1 - fy)) + c[k] * ((1 - fx) * fy) + d[k] * (fx * fy);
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

        bool nearest = false;
        if (tex) {
            const double uv_area = std::fabs(cross(Point{v1.u - v0.u, v1.v - v0.v}, Point{v2.u - v0.u, v2.v - v0.v}));
            const bool magnified = area > uv_area * double(tex->width) * double(tex->height) * 1.0001;
            nearest = magnified ? tex->options.nearest_magnify : tex->options.nearest_minify;
        }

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
                    const auto t = sample(*tex, w0 * v0.u + w1 * v1.u + w2 * v2.u,
                                          w0 * v0.v + w1 * v1.v + w2 * v2.v, nearest);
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
