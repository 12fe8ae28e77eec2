#include "platform/frame_damage.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::platform {
namespace {

constexpr uint64_t kSeed = 0xCBF29CE484222325ull;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    return h ^ (h >> 29);
}

template <class T>
uint64_t mix_bytes(uint64_t h, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); i += 4) {
        uint32_t word = 0;
        std::memcpy(&word, bytes + i, std::min<size_t>(4, sizeof(T) - i));
        h = mix(h, word);
    }
    return h;
}

// A span of framebuffer pixels [lo, hi) covering the real interval [a, b), within 0 … n.
std::pair<int, int> pixel_span(float a, float b, int n) {
    const double lo = std::floor(double(a)), hi = std::ceil(double(b));
    return {int(std::clamp(lo, 0.0, double(n))), int(std::clamp(hi, 0.0, double(n)))};
}

}  // namespace

std::optional<std::vector<PixelRect>> FrameDamage::measure(const ImDrawData& data, int fb_w, int fb_h,
                                                           const std::array<float, 4>& clear) {
    const int tile = std::max(1, limits_.tile);
    const int cols = (fb_w + tile - 1) / tile, rows = (fb_h + tile - 1) / tile;
    uint64_t key = mix_bytes(mix_bytes(kSeed, clear), data.DisplayPos);
    key = mix_bytes(mix_bytes(key, data.DisplaySize), data.FramebufferScale);
    std::vector<uint64_t> tiles(size_t(std::max(cols, 0)) * size_t(std::max(rows, 0)), kSeed);
    bool whole = fb_w <= 0 || fb_h <= 0;

    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount && !whole; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {  // draws what its own state says
                whole = true;
                break;
            }
            const float cx0 = (cmd.ClipRect.x - off.x) * scale.x, cy0 = (cmd.ClipRect.y - off.y) * scale.y;
            const float cx1 = (cmd.ClipRect.z - off.x) * scale.x, cy1 = (cmd.ClipRect.w - off.y) * scale.y;
            if (cx1 <= cx0 || cy1 <= cy0) continue;  // the renderer skips it too
            uint64_t cmd_key = mix_bytes(mix_bytes(kSeed, cmd.ClipRect), cmd.TextureId);
            for (unsigned int e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert* v[3];
                float x0 = cx1, y0 = cy1, x1 = cx0, y1 = cy0;
                for (int k = 0; k < 3; ++k) {
                    const ImDrawIdx idx = list.IdxBuffer[int(cmd.IdxOffset + e) + k];
                    v[k] = &list.VtxBuffer[int(cmd.VtxOffset + idx)];
                    const float px = (v[k]->pos.x - off.x) * scale.x, py = (v[k]->pos.y - off.y) * scale.y;
                    x0 = std::min(x0, px), x1 = std::max(x1, px);
                    y0 = std::min(y0, py), y1 = std::max(y1, py);
                }
                const auto [sx0, sx1] = pixel_span(std::max(x0, cx0), std::min(x1, cx1), fb_w);
                const auto [sy0, sy1] = pixel_span(std::max(y0, cy0), std::min(y1, cy1), fb_h);
                if (sx1 <= sx0 || sy1 <= sy0) continue;
                uint64_t tri = cmd_key;
                for (const ImDrawVert* p : v) tri = mix_bytes(mix_bytes(mix_bytes(tri, p->pos), p->uv), p->col);
                for (int ty = sy0 / tile; ty <= (sy1 - 1) / tile; ++ty)
                    for (int tx = sx0 / tile; tx <= (sx1 - 1) / tile; ++tx) {
                        uint64_t& t = tiles[size_t(ty) * size_t(cols) + size_t(tx)];
                        t = mix(t, tri);
                    }
            }
        }
    }

    const bool comparable = !whole && !tiles_.empty() && fb_w == fb_w_ && fb_h == fb_h_ && key == frame_key_;
    std::vector<uint8_t> changed;
    if (comparable) {
        changed.resize(tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) changed[i] = tiles[i] != tiles_[i];
    }
    fb_w_ = fb_w, fb_h_ = fb_h, cols_ = cols, rows_ = rows, frame_key_ = key;
    if (whole) tiles_.clear();
    else tiles_ = std::move(tiles);
    if (!comparable) return std::nullopt;

    std::vector<PixelRect> rects = merge(changed);
    double area = 0;
    for (const PixelRect& r : rects) area += double(r.w) * double(r.h);
    if (area > limits_.most_share * double(fb_w) * double(fb_h)) return std::nullopt;
    return rects;
}

// Runs of changed tiles along each tile row, then runs of equal extent in successive rows
// joined; more passes than allowed are joined into their bounding box.
std::vector<PixelRect> FrameDamage::merge(const std::vector<uint8_t>& changed) const {
    const int tile = std::max(1, limits_.tile);
    struct Run {
        int x0, x1, y0, y1;  // in tiles, half-open
    };
    std::vector<Run> open, done;
    for (int ty = 0; ty < rows_; ++ty) {
        std::vector<Run> row;
        for (int tx = 0; tx < cols_;) {
            if (!changed[size_t(ty) * size_t(cols_) + size_t(tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols_ && changed[size_t(ty) * size_t(cols_) + size_t(end)]) ++end;
            row.push_back({tx, end, ty, ty + 1});
            tx = end;
        }
        std::vector<Run> next;
        for (Run r : row) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.x0 == r.x0 && o.x1 == r.x1; });
            if (same != open.end()) {
                r.y0 = same->y0;
                open.erase(same);
            }
            next.push_back(r);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    if (int(done.size()) > limits_.most_rects && !done.empty()) {
        Run box = done.front();
        for (const Run& r : done)
            box = {std::min(box.x0, r.x0), std::max(box.x1, r.x1), std::min(box.y0, r.y0), std::max(box.y1, r.y1)};
        done = {box};
    }
    std::sort(done.begin(), done.end(), [](const Run& a, const Run& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<PixelRect> out;
    for (const Run& r : done) {
        const int x = r.x0 * tile, y = r.y0 * tile;
        out.push_back({x, y, std::min(r.x1 * tile, fb_w_) - x, std::min(r.y1 * tile, fb_h_) - y});
    }
    return out;
}

}  // namespace orvane::platform
