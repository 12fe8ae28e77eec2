#include "canvas/display_textures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "base/numeric.h"
#include "base/parallel.h"
#include "base/pool_isolation.h"
#include "composite/compositor.h"
#include "composite/lone_layer_rows.h"
#include "pixels/preview_bytes.h"
#include "canvas/beside_frames.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "canvas/visible_area_job.h"
#include "composite/soft_proof.h"
#include "model/document.h"
#include "pixels/channel_rules.h"
#include "pixels/level_reduce_kernel.h"
#include "platform/system.h"

namespace orvane {
namespace {

constexpr Rgba kOverlayTint{1.f, 0.f, 0.f, 1.f};

float alpha_channel_value(const Document& doc, size_t k, int32_t x, int32_t y) {
    return doc.channels[k].mask.read_value(x, y);
}

// Channel display, channel overlay, quick mask and soft proof, pixel by pixel.
void apply_view_passes(const ViewPasses& view, const Document& doc, DenseBuffer& buffer) {
    const Rect& r = buffer.rect;
    const size_t n = doc.channels.size();
    const size_t count = buffer.pixels.size();
    auto at = [&](size_t i) { return std::pair{r.x + int32_t(i % size_t(r.width)), r.y + int32_t(i / size_t(r.width))}; };
    const uint8_t channel = view.view_channel;
    if (channel >= 1 && channel <= 3) {
        for (Rgba& p : buffer.pixels) {
            const float v = channel == 1 ? p.r : channel == 2 ? p.g : p.b;
            p.r = p.g = p.b = v;
        }
    } else if (channel >= 4 && size_t(channel - 4) < n) {
        for (size_t i = 0; i < count; ++i) {
            const auto [x, y] = at(i);
            const float v = alpha_channel_value(doc, channel - 4, x, y);
            buffer.pixels[i] = Rgba{v, v, v, 1.f};
        }
    } else if (channel == 0 && view.overlay_channel && *view.overlay_channel < n) {
        for (size_t i = 0; i < count; ++i) {
            const auto [x, y] = at(i);
            const float v = alpha_channel_value(doc, *view.overlay_channel, x, y);
            blend_display_pixels(buffer.pixels[i], kOverlayTint, (1.f - clamp01(v)) * 0.5f);
        }
    }
    if (doc.quick_mask) {
        const TileMap* mask = doc.quick_mask->tiles();
        if (mask && mask->tile_count() > 0) {
            for (size_t i = 0; i < count; ++i) {
                const auto [x, y] = at(i);
                const Rgba q = mask->read_pixel(x, y);
                blend_display_pixels(buffer.pixels[i], kOverlayTint,
                                     (1.f - (0.299f * q.r + 0.587f * q.g + 0.114f * q.b) * q.a) * 0.5f);
            }
        }
    }
    if (channel == 0 && (view.proof_colors || view.gamut_warning)) {
        const auto mode = static_cast<ProofMode>(view.proof_colors ? view.proof_mode : 0);
        for (Rgba& p : buffer.pixels) {
            const Rgb c = apply_proof_mode_pixel(mode, view.gamut_warning, Rgb{p.r, p.g, p.b});
            p.r = c.r;
            p.g = c.g;
            p.b = c.b;
        }
    }
}

// Box means of one texel row, each box's colours NaN until its sum is made: a box with no
// alpha keeps that NaN, which gives zero bytes.
std::vector<float>& unset_means(uint32_t ow) {
    thread_local std::vector<float> means;
    means.assign(size_t(ow) * 4, std::numeric_limits<float>::quiet_NaN());
    return means;
}

// One output row at level ≥ 1: colours weighted by coverage, alpha the plain mean; the boxes
// summed by the level reducer's vector kernel (the plain loop's order, so its bits).
void downsample_row_rgba8(const DenseBuffer& src, int32_t w, int32_t h, int32_t step, int32_t oy, uint8_t* out,
                          uint32_t ow) {
    const int32_t y0 = oy * step, y1 = std::min(y0 + step, h);
    std::vector<float>& means = unset_means(ow);
    reduce_rgba_row_kernel(&src.pixels[size_t(y0) * size_t(w)].r, size_t(w) * 4, y1 - y0, w, step, means.data());
    preview_bytes(means.data(), size_t(ow) * 4, out);
}

// Texel row `oy` of a buffer `w` × `h`: its own pixels at level 0, else the means of the
// step × step boxes under it.
void texel_row(const DenseBuffer& buffer, int32_t w, int32_t h, int32_t step, int32_t oy, uint8_t* out,
               uint32_t out_width) {
    if (step == 1) {
        preview_bytes(&buffer.pixels[size_t(oy) * size_t(w)].r, size_t(w) * 4, out);
    } else {
        downsample_row_rgba8(buffer, w, h, step, oy, out, out_width);
    }
}

}  // namespace

DisplayImage display_texels_of(const DenseBuffer& buffer, int32_t w, int32_t h, uint8_t level) {
    const int32_t step = 1 << level;
    DisplayImage image;
    image.width = uint32_t((w + step - 1) / step);
    image.height = uint32_t((h + step - 1) / step);
    image.rgba.assign(size_t(image.width) * image.height * 4, 0);
    if (w <= 0 || h <= 0 || buffer.pixels.size() < size_t(w) * size_t(h)) return image;
    const size_t row_bytes = size_t(image.width) * 4;
    parallel_for_index(image.height, [&](size_t oy) {
        texel_row(buffer, w, h, step, int32_t(oy), image.rgba.data() + oy * row_bytes, image.width);
    });
    return image;
}

platform::TextureSampling display_chunk_sampling() {
    platform::TextureSampling s;
    s.nearest_magnify = true;
    s.mipmaps = true;
    return s;
}

namespace {

// The smallest cell-aligned multiple of `step` from `origin` at or past v.
int32_t snap_up(int32_t v, int32_t origin, int32_t step) {
    const int32_t k = (v - origin + step - 1) / step;
    return origin + k * step;
}

}  // namespace

uint8_t texture_level_for_zoom(float zoom) {
    const float z = std::max(zoom, 0.001f);
    if (!(z < 1.f)) return 0;
    return static_cast<uint8_t>(std::clamp(std::floor(std::log2(1.f / z)), 0.f, 4.f));
}

std::string texture_chunk_name(int32_t x, int32_t y) { return "tile" + std::to_string(x) + "_" + std::to_string(y); }

void blend_display_pixels(Rgba& p, const Rgba& t, float weight) {
    const float as = clamp01(weight * t.a);
    if (as <= 0.f) return;
    const float ab = p.a;
    if (ab <= 0.f) {
        p = Rgba{t.r, t.g, t.b, as};
        return;
    }
    const float ao = as + (1.f - as) * ab;
    const bool colours_on_grid = on_8bit_grid(p.r) && on_8bit_grid(p.g) && on_8bit_grid(p.b) && on_8bit_grid(t.r) &&
                                 on_8bit_grid(t.g) && on_8bit_grid(t.b);
    if (as < 1.f && ab < 1.f && on_8bit_grid(as) && on_8bit_grid(ab) && colours_on_grid) {
        const float a8 = std::round(as * 255.f);
        const float g = std::round(ao * 255.f);
        const float hh = std::round(a8 * 255.f / g);
        auto mix = [&](float tc, float pc) {
            const float t8 = std::round(tc * 255.f), p8 = std::round(pc * 255.f);
            return std::round(hh * (t8 - p8) / 255.f + p8 + 0.001f) / 255.f;
        };
        p = Rgba{mix(t.r, p.r), mix(t.g, p.g), mix(t.b, p.b), g / 255.f};
        return;
    }
    const bool snap_tint = std::min(as, ab) < 1.f && colours_on_grid;
    auto mix = [&](float tc, float pc) {
        const float tq = snap_tint ? std::round(tc * 255.f) / 255.f : tc;
        return (as * ab * tq + as * (1.f - ab) * tc + (1.f - as) * ab * pc) / ao;
    };
    p = Rgba{mix(t.r, p.r), mix(t.g, p.g), mix(t.b, p.b), ao};
}

ViewPasses view_passes_of(const DocView& view) {
    return ViewPasses{view.view_channel, view.overlay_channel, view.proof_colors, view.proof_mode, view.gamut_warning};
}

DisplayImage render_view_rect(const DocView& view, const Document& document, const Rect& rect, uint8_t level) {
    return render_view_rect(view_passes_of(view), document, rect, level);
}

namespace {

// Whether the view's passes leave the composite as it is.
bool passes_change_nothing(const ViewPasses& view, const Document& doc) {
    const size_t n = doc.channels.size();
    const uint8_t channel = view.view_channel;
    if (channel != 0 && (channel <= 3 || size_t(channel - 4) < n)) return false;
    if (channel == 0 && view.overlay_channel && *view.overlay_channel < n) return false;
    if (doc.quick_mask)
        if (const TileMap* mask = doc.quick_mask->tiles(); mask && mask->tile_count() > 0) return false;
    return !(channel == 0 && (view.proof_colors || view.gamut_warning));
}

// Texel row `oy` of lone_layer_texels when every box lies inside one tile (the rectangle
// starts on the level's grid, whose step divides the tile size): each box is reduced
// straight from its tile, placed onto the clear canvas as it is read.
void lone_layer_texel_row_from_tiles(const TileMap& tiles, const Rect& rect, int32_t step, int32_t oy, uint8_t* out,
                                     uint32_t ow) {
    const int32_t y0 = rect.y + oy * step, rows = std::min(step, rect.height - oy * step);
    std::vector<float>& means = unset_means(ow);
    const int32_t end = rect.x + rect.width;
    for (int32_t at = rect.x; at < end;) {
        const int32_t tile_x = tile_of(at) * kTileSize;
        const int32_t n = std::min(end, tile_x + kTileSize) - at;
        float* boxes = means.data() + size_t((at - rect.x) / step) * 4;
        if (const float* tile = tiles.tile(tile_of(at), tile_of(y0))) {
            reduce_placed_rgba_row_kernel(tile + (size_t(in_tile(y0)) * kTileSize + size_t(at - tile_x)) * 4,
                                          size_t(kTileSize) * 4, rows, n, step, boxes);
        } else {
            // Clear pixels: no alpha, so the colours stay unset.
            for (int32_t b = 0; b < (n + step - 1) / step; ++b) boxes[size_t(b) * 4 + 3] = 0.f;
        }
        at += n;
    }
    preview_bytes(means.data(), size_t(ow) * 4, out);
}

// display_texels_of(composite of rect) for a document of one placed layer, each texel row
// made from the 2^L rows under it taken from the tiles, with no composite of the rectangle.
DisplayImage lone_layer_texels(const TileMap& tiles, const Rect& rect, uint8_t level) {
    const int32_t step = 1 << level, w = rect.width, h = rect.height;
    DisplayImage image;
    image.width = uint32_t((w + step - 1) / step);
    image.height = uint32_t((h + step - 1) / step);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    const size_t row_bytes = size_t(image.width) * 4;
    if (step > 1 && kTileSize % step == 0 && rect.x % step == 0 && rect.y % step == 0) {
        parallel_for_index(image.height, [&](size_t oy) {
            lone_layer_texel_row_from_tiles(tiles, rect, step, int32_t(oy), image.rgba.data() + oy * row_bytes,
                                            image.width);
        });
        return image;
    }
    parallel_for_index(image.height, [&](size_t oy) {
        uint8_t* out = image.rgba.data() + oy * row_bytes;
        const int32_t y0 = int32_t(oy) * step, rows = std::min(step, h - y0);
        DenseBuffer under = uninitialised_buffer(Rect{rect.x, rect.y + y0, w, rows});
        for (int32_t r = 0; r < rows; ++r) lone_layer_row(tiles, rect.x, rect.y + y0 + r, w, under.row(r).data());
        texel_row(under, w, rows, step, 0, out, image.width);
    });
    return image;
}

}  // namespace

DisplayImage render_view_rect(const ViewPasses& view, const Document& document, const Rect& rect, uint8_t level) {
    if (rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 && passes_change_nothing(view, document))
        if (const TileMap* tiles = lone_placed_layer_tiles(document)) return lone_layer_texels(*tiles, rect, level);
    DenseBuffer buffer;
    if (rect.width > 0 && rect.height > 0) {
        buffer = composite_visible_layers(document, rect);
        if (buffer.pixels.size() >= size_t(rect.width) * size_t(rect.height)) apply_view_passes(view, document, buffer);
    }
    return display_texels_of(buffer, rect.width, rect.height, level);
}

namespace {

// Windows of one document whose textures are kept beside the drawing window's.
constexpr size_t kKeptTextureSets = 3;

// Every change waiting for the current textures waits for the kept ones too; then, when
// another window than the one they were made for draws, the current textures are kept for
// that window and this window's own (if kept) come back, so that windows at different
// zooms do not make theirs anew in every frame.
void take_textures_of_this_window(DocView& view) {
    if (BesideFrames& beside = beside_frames_of(view); view.textures_view_id != view.view_id) {
        // Textures set aside or made anew take what waits beside the frames as a plain change.
        for (TextureChunk& chunk : view.textures)
            if (const std::optional<Rect> part = beside.part(chunk))
                chunk.stale = chunk.stale ? Rect::bounding(*chunk.stale, *part) : *part;
        beside.parts.clear();
        if (beside.dirty) view.dirty_rect = view.dirty_rect ? Rect::bounding(*view.dirty_rect, *beside.dirty) : *beside.dirty;
        beside.dirty.reset();
    }
    if (const std::optional<Rect>& dirty = beside_frames_of(view).dirty)
        for (DocView::KeptTextures& kept : view.kept_textures)
            kept.dirty = kept.dirty ? Rect::bounding(*kept.dirty, *dirty) : *dirty;
    if (view.dirty_rect)
        for (DocView::KeptTextures& kept : view.kept_textures)
            kept.dirty = kept.dirty ? Rect::bounding(*kept.dirty, *view.dirty_rect) : *view.dirty_rect;
    if (view.textures_view_id == view.view_id) return;
    view.first_picture_area.reset();  // of the textures set aside
    if (!view.textures.empty()) {
        view.kept_textures.push_back({view.textures_view_id, std::move(view.textures), view.texture_size,
                                      view.texture_level, view.dirty_rect});
        if (view.kept_textures.size() > kKeptTextureSets) view.kept_textures.erase(view.kept_textures.begin());
    }
    view.textures.clear();
    view.textures_view_id = view.view_id;
    const auto own = std::find_if(view.kept_textures.begin(), view.kept_textures.end(),
                                  [&](const DocView::KeptTextures& k) { return k.view_id == view.view_id; });
    if (own == view.kept_textures.end()) return;  // made anew below
    view.textures = std::move(own->chunks);
    view.texture_size = own->size;
    view.texture_level = own->level;
    view.dirty_rect = own->dirty;
    view.kept_textures.erase(own);
}

}  // namespace

namespace {

// The texels of a rectangle: from a shown preview's texels when the view has them at this
// level over its cell, else drawn from the document.
DisplayImage view_texels(const DocView& view, const Document& doc, const Rect& rect, uint8_t level) {
    if (const PreviewTexels* texels = shown_preview_texels(view);
        texels && texels->level == level && preview_texels_cover(*texels, rect))
        return preview_texels_of_rect(*texels, rect);
    return render_view_rect(view, doc, rect, level);
}

// The view's dirty rectangle handed to the chunks it meets, each keeping the bounds of
// what is stale in it until it is drawn again.
void mark_stale_chunks(DocView& view) {
    BesideFrames& beside = beside_frames_of(view);
    for (const bool beside_frames : {false, true}) {
        std::optional<Rect>& dirty_of_view = beside_frames ? beside.dirty : view.dirty_rect;
        if (!dirty_of_view) continue;
        const Rect dirty = *dirty_of_view;
        dirty_of_view.reset();
        for (TextureChunk& chunk : view.textures) {
            const Rect c = chunk.cell;
            const int32_t ix0 = std::max(dirty.x, c.x), iy0 = std::max(dirty.y, c.y);
            const int32_t ix1 = int32_t(std::min<int64_t>(int64_t(dirty.x) + dirty.width, int64_t(c.x) + c.width));
            const int32_t iy1 = int32_t(std::min<int64_t>(int64_t(dirty.y) + dirty.height, int64_t(c.y) + c.height));
            if (ix1 <= ix0 || iy1 <= iy0) continue;
            const Rect part{ix0, iy0, ix1 - ix0, iy1 - iy0};
            if (beside_frames) {
                beside.join(chunk, part);
                continue;
            }
            chunk.stale = chunk.stale ? Rect::bounding(*chunk.stale, part) : part;
            // Rows of a texture being filled that the change meets are filled again.
            if (chunk.building)
                chunk.built_rows = std::min(chunk.built_rows, uint32_t((iy0 - c.y) >> view.texture_level));
        }
    }
}

// ⌈cells / 2^level⌉: the texels of a cell's side at the level.
uint32_t texels_at_level(int32_t cells, uint8_t level) {
    const int32_t step = 1 << level;
    return uint32_t((cells + step - 1) / step);
}

// The document pixels a partial update is snapped out to from the cell's corner: the level's
// texels, or as many as the host remakes a chunk's mip chain from without reading texels
// beside them. The texels drawn are the same either way; kPieceRows is a multiple of it.
int32_t update_grid(const platform::TextureHost& host, int32_t step) {
    return step * int32_t(std::max(1u, host.update_alignment(display_chunk_sampling().mipmaps)));
}

// Draws the stale part of one chunk again, snapped out to the level grid, as a partial
// update. A chunk without a texture of this level's size (none yet, or one kept from
// another level until now) gets the whole cell in a new texture.
void refresh_stale_chunk(const DocView& view, const Document& doc, TextureChunk& chunk, uint8_t level,
                         const std::shared_ptr<platform::TextureHost>& host) {
    const int32_t step = 1 << level;
    const Rect c = chunk.cell, stale = *chunk.stale;
    chunk.stale.reset();
    chunk.building.reset();
    chunk.built_rows = 0;
    if (!chunk.texture || chunk.width != texels_at_level(c.width, level) ||
        chunk.height != texels_at_level(c.height, level)) {
        const DisplayImage image = view_texels(view, doc, c, level);
        chunk.width = image.width;
        chunk.height = image.height;
        chunk.texture =
            platform::OwnedTexture(host, host->create(image.width, image.height, image.rgba.data(), display_chunk_sampling()));
        return;
    }
    const int32_t grid = update_grid(*host, step);
    const int32_t x0 = c.x + (stale.x - c.x) / grid * grid, y0 = c.y + (stale.y - c.y) / grid * grid;
    const int32_t x1 = std::min(snap_up(stale.x + stale.width, c.x, grid), c.x + c.width);
    const int32_t y1 = std::min(snap_up(stale.y + stale.height, c.y, grid), c.y + c.height);
    const DisplayImage image = view_texels(view, doc, Rect{x0, y0, x1 - x0, y1 - y0}, level);
    if (chunk.texture)
        host->update(chunk.texture.handle(), uint32_t((x0 - c.x) / step), uint32_t((y0 - c.y) / step), image.width,
                     image.height, image.rgba.data());
}

// A piece drawn within a frame's share: while the frame thread waits for its own pool work
// it takes up no other task (a thumbnail's or a preview's, which can run far longer).
DisplayImage render_piece(const DocView& view, const Document& doc, const Rect& rect, uint8_t level) {
    return run_isolated([&] { return view_texels(view, doc, rect, level); });
}

// Document rows one piece of a chunk covers at most (a multiple of every level's step), so
// that a frame's share of time holds whole pieces rather than a whole 1024² cell.
constexpr int32_t kPieceRows = 128;

// Draws the next piece of a stale chunk. A chunk without a texture of this level's size,
// or stale as a whole, fills a new blank texture from the top, a band of rows at a time,
// and shows it once whole (until then its old texture, or none); else the stale part's top
// band is drawn into the shown texture as a partial update. True when nothing is stale in
// the chunk any more.
bool refresh_chunk_piece(const DocView& view, const Document& doc, TextureChunk& chunk, uint8_t level,
                         const std::shared_ptr<platform::TextureHost>& host) {
    const int32_t step = 1 << level;
    const Rect c = chunk.cell;
    const uint32_t tw = texels_at_level(c.width, level), th = texels_at_level(c.height, level);
    const bool fits = chunk.texture && chunk.width == tw && chunk.height == th;
    if (!fits || chunk.building || *chunk.stale == c) {
        if (!chunk.building) {
            chunk.building = platform::OwnedTexture(host, host->create_blank(tw, th, display_chunk_sampling()));
            chunk.built_rows = 0;
            if (!chunk.building) {  // no blank texture to fill: the whole cell in one go
                refresh_stale_chunk(view, doc, chunk, level, host);
                return true;
            }
        }
        const int32_t y0 = c.y + int32_t(chunk.built_rows) * step;
        const int32_t y1 = std::min(y0 + kPieceRows, c.y + c.height);
        const DisplayImage image = render_piece(view, doc, Rect{c.x, y0, c.width, y1 - y0}, level);
        chunk.built_rows += image.height;
        const bool last = chunk.built_rows >= th;
        host->fill(chunk.building.handle(), 0, uint32_t((y0 - c.y) / step), image.width, image.height,
                   image.rgba.data(), last);
        if (!last) return false;
        chunk.texture = std::move(chunk.building);
        chunk.built_rows = 0;
        chunk.width = tw;
        chunk.height = th;
        chunk.stale.reset();
        return true;
    }
    const Rect stale = *chunk.stale;
    const int32_t grid = update_grid(*host, step);
    const int32_t x0 = c.x + (stale.x - c.x) / grid * grid, y0 = c.y + (stale.y - c.y) / grid * grid;
    const int32_t x1 = std::min(snap_up(stale.x + stale.width, c.x, grid), c.x + c.width);
    const int32_t bottom = std::min(snap_up(stale.y + stale.height, c.y, grid), c.y + c.height);
    const int32_t y1 = std::min(bottom, y0 + kPieceRows);
    const DisplayImage image = render_piece(view, doc, Rect{x0, y0, x1 - x0, y1 - y0}, level);
    host->update(chunk.texture.handle(), uint32_t((x0 - c.x) / step), uint32_t((y0 - c.y) / step), image.width,
                 image.height, image.rgba.data());
    if (y1 >= bottom)
        chunk.stale.reset();
    else
        chunk.stale = Rect{stale.x, y1, stale.width, stale.y + stale.height - y1};
    return !chunk.stale;
}

bool overlaps(const Rect& a, const Rect& b) {
    return int64_t(a.x) < int64_t(b.x) + b.width && int64_t(b.x) < int64_t(a.x) + a.width &&
           int64_t(a.y) < int64_t(b.y) + b.height && int64_t(b.y) < int64_t(a.y) + a.height;
}

// Before a change of the canvas's geometry lays the chunks out anew: the old picture stays
// on screen, carried to where its pixels lie now, while the new one is made (a picture
// kept from an earlier change goes the new way too when the new one was not drawn yet).
// Without a known way (a change of size that records none) it is not kept.
void keep_outgoing_picture(DocView& view, const std::optional<CanvasPixelMap>& moved) {
    if (!moved) {
        view.outgoing_picture.reset();
        return;
    }
    if (view.outgoing_picture) {
        view.outgoing_picture->map = view.outgoing_picture->map.then(*moved);
        return;
    }
    if (view.textures.empty()) return;
    view.outgoing_picture = DocView::OutgoingPicture{std::move(view.textures), *moved};
}

// Every chunk of the view waiting to be made whole: the cells laid out anew after a change
// of size or of the canvas's geometry (or when there are none), or the same cells after a
// change of level, each showing its texture of the old level until it is drawn at the new one.
void lay_out_chunks(DocView& view, const Document& doc, uint8_t level,
                    const std::optional<std::optional<CanvasPixelMap>>& canvas_moved) {
    const bool same_cells = view.texture_size[0] == doc.width && view.texture_size[1] == doc.height &&
                            !view.textures.empty() && !canvas_moved;
    if (!same_cells) {
        keep_outgoing_picture(view, canvas_moved.value_or(std::nullopt));
        view.textures.clear();
        for (int32_t y = 0; y < int32_t(doc.height); y += kTextureCellSize)
            for (int32_t x = 0; x < int32_t(doc.width); x += kTextureCellSize) {
                TextureChunk chunk;
                chunk.cell = Rect{x, y, std::min(kTextureCellSize, int32_t(doc.width) - x),
                                  std::min(kTextureCellSize, int32_t(doc.height) - y)};
                chunk.name = texture_chunk_name(x, y);
                view.textures.push_back(std::move(chunk));
            }
    }
    for (TextureChunk& chunk : view.textures) {
        chunk.stale = chunk.cell;
        chunk.building.reset();  // of another level
        chunk.built_rows = 0;
        chunk.in_flight.reset();  // a job's texels of another level or size are dropped
        chunk.redo.reset();
    }
    view.texture_size = {doc.width, doc.height};
    view.texture_level = level;
    view.dirty_rect.reset();
    BesideFrames& beside = beside_frames_of(view);  // every chunk is drawn anew
    beside.dirty.reset();
    beside.parts.clear();
    view.first_picture_area.reset();  // of another level or size
}

// Readies the view's textures for this frame, marking what is to be drawn: the chunks met
// by the view's dirty rectangle, or every chunk after a change of size or level; nothing
// while they are held (DocView::textures_held_at). False when there is nothing to show.
bool prepare_view_textures(DocView& view, const std::shared_ptr<platform::TextureHost>& host) {
    const Document* doc = view.session ? view.session->document() : nullptr;
    if (!doc || !host) return false;
    const Rect whole{0, 0, int32_t(doc->width), int32_t(doc->height)};
    const size_t n = doc->channels.size();
    if (view.view_channel >= n + 4 || (view.overlay_channel && *view.overlay_channel >= n)) {
        view.view_channel = 0;
        view.overlay_channel.reset();
        view.dirty_rect = whole;
    }
    if (view.picked_channel && *view.picked_channel >= n) view.picked_channel.reset();

    take_textures_of_this_window(view);
    // A change of the canvas's geometry since the textures were laid out, with the way its
    // pixels went when known.
    std::optional<std::optional<CanvasPixelMap>> canvas_moved;
    if (doc->canvas_moves.serial != view.canvas_moves_seen) {
        canvas_moved = doc->canvas_moves.since(view.canvas_moves_seen);
        view.canvas_moves_seen = doc->canvas_moves.serial;
    }
    const bool same_size = view.texture_size[0] == doc->width && view.texture_size[1] == doc->height &&
                           !view.textures.empty() && !canvas_moved;
    if (view.textures_held_at && *view.textures_held_at == view.change_counter && same_size) return true;
    view.textures_held_at.reset();
    // A shown preview's texels are of one level, whatever the zoom.
    const PreviewTexels* texels = shown_preview_texels(view);
    // While the exact pictures after an edit's first picture are still to come, the level
    // stays: textures of another level would show the old picture wherever the first one
    // was not drawn yet; the zoom's own level comes once they are in.
    const uint8_t level = texels                                  ? texels->level
                          : view.first_picture_area && same_size ? view.texture_level
                                                                 : texture_level_for_zoom(view.zoom);
    const bool same = same_size && view.texture_level == level;
    if (same)
        mark_stale_chunks(view);
    else
        lay_out_chunks(view, *doc, level, canvas_moved);
    return true;
}

}  // namespace

// A first picture composited beside the frames, taken from the view's reduced layers, while
// its new textures of whole cells are made, a frame's share at a time, before it is shown
// whole (by the frame thread alone). Gone with the reduced layers it came from.
struct ComposedLanding {
    std::weak_ptr<const ReducedLayers> owner;
    ComposedAhead composed;
    std::vector<platform::OwnedTexture> textures;  // by rectangle, for whole cells
};

namespace {

// A stale part at most this large is drawn in the frame that finds it (a brush's dabs);
// larger ones go to a job beside the frames.
constexpr int64_t kDrawnInFramePixels = 512 * 512;

// The part `band` of a piece's texels `image` into the chunk's texture.
void update_part_of_image(platform::TextureHost& host, platform::TextureHandle texture, const JobPiece& piece,
                          const DisplayImage& image, const Rect& band, int32_t step) {
    const uint32_t tx0 = uint32_t((band.x - piece.rect.x) / step), ty0 = uint32_t((band.y - piece.rect.y) / step);
    const uint32_t tw = std::min(uint32_t((band.x + band.width - piece.rect.x + step - 1) / step), image.width) - tx0;
    const uint32_t th = std::min(uint32_t((band.y + band.height - piece.rect.y + step - 1) / step), image.height) - ty0;
    if (tw == 0 || th == 0 || tx0 >= image.width || ty0 >= image.height) return;
    std::vector<uint8_t> part(size_t(tw) * th * 4);
    for (uint32_t y = 0; y < th; ++y)
        std::copy_n(image.rgba.data() + ((size_t(ty0) + y) * image.width + tx0) * 4, size_t(tw) * 4,
                    part.data() + size_t(y) * tw * 4);
    host.update(texture, uint32_t((band.x - piece.cell.x) / step), uint32_t((band.y - piece.cell.y) / step), tw, th,
                part.data());
}

std::vector<Rect> rect_minus(const Rect& a, const Rect& b);

bool fits_level(const TextureChunk& chunk, uint8_t level) {
    return chunk.texture && chunk.width == texels_at_level(chunk.cell.width, level) &&
           chunk.height == texels_at_level(chunk.cell.height, level);
}

// `part` of the cell snapped out to the host's update grid, inside the cell.
Rect snapped_in_cell(const Rect& part, const Rect& c, int32_t grid) {
    const int32_t x0 = c.x + (part.x - c.x) / grid * grid, y0 = c.y + (part.y - c.y) / grid * grid;
    const int32_t x1 = std::min(snap_up(part.x + part.width, c.x, grid), c.x + c.width);
    const int32_t y1 = std::min(snap_up(part.y + part.height, c.y, grid), c.y + c.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The chunk's part `stale` snapped out to the host's update grid, or its whole cell when it
// needs a new texture.
JobPiece piece_of(const TextureChunk& chunk, const Rect& stale, uint8_t level, const platform::TextureHost& host) {
    const Rect c = chunk.cell;
    if (!fits_level(chunk, level) || stale == c) return JobPiece{c, c, true};
    return JobPiece{c, snapped_in_cell(stale, c, update_grid(host, 1 << level)), false};
}

JobPiece stale_piece(const TextureChunk& chunk, uint8_t level, const platform::TextureHost& host) {
    return piece_of(chunk, *chunk.stale, level, host);
}

// What is to be drawn beside the frames joins what is stale, for a path that draws it all.
void fold_beside_into_stale(const DocView& view, TextureChunk& chunk) {
    BesideFrames& beside = beside_frames_of(view);
    const std::optional<Rect> part = beside.part(chunk);
    if (!part) return;
    chunk.stale = chunk.stale ? Rect::bounding(*chunk.stale, *part) : *part;
    beside.clear(chunk);
}

int64_t pixels_of(const Rect& r) { return int64_t(r.width) * int64_t(r.height); }

// What a job was to draw goes back to being stale (the job was dropped).
void return_in_flight(std::vector<TextureChunk>& chunks) {
    for (TextureChunk& chunk : chunks) {
        for (std::optional<Rect>* part : {&chunk.in_flight, &chunk.redo}) {
            if (!*part) continue;
            chunk.stale = chunk.stale ? Rect::bounding(*chunk.stale, **part) : **part;
            part->reset();
        }
    }
}

// The new textures of whole cells a finished job's pieces get, made in the frames before
// the one that shows them all, by job (the frame thread's alone). A job's go when it is
// shown or dropped; those of a job gone otherwise (its view closed) in a later frame.
struct IncomingTextures {
    std::weak_ptr<const VisibleAreaJob> job;
    std::vector<platform::OwnedTexture> textures;  // by piece
};

std::vector<IncomingTextures>& incoming_textures() {
    static std::vector<IncomingTextures> kept;
    return kept;
}

std::vector<platform::OwnedTexture>& incoming_of(const std::shared_ptr<const VisibleAreaJob>& job) {
    std::vector<IncomingTextures>& kept = incoming_textures();
    std::erase_if(kept, [](const IncomingTextures& k) { return k.job.expired(); });
    for (IncomingTextures& k : kept)
        if (k.job.lock() == job) return k.textures;
    kept.push_back({job, std::vector<platform::OwnedTexture>(job->pieces().size())});
    return kept.back().textures;
}

void forget_incoming(const VisibleAreaJob* job) {
    std::erase_if(incoming_textures(), [&](const IncomingTextures& k) {
        const std::shared_ptr<const VisibleAreaJob> held = k.job.lock();
        return !held || held.get() == job;
    });
}

void drop_texture_job(DocView& view) {
    view.first_picture_area.reset();
    if (!view.texture_job) return;
    forget_incoming(view.texture_job.get());
    let_job_end_beside_frames(std::move(view.texture_job));
    view.texture_job.reset();
    return_in_flight(view.textures);
    for (DocView::KeptTextures& kept : view.kept_textures) return_in_flight(kept.chunks);
}

// The chunk of `cell` in the view's layout (rows top down, cells left to right).
TextureChunk* chunk_of_cell(DocView& view, const Rect& cell) {
    const size_t columns = (size_t(view.texture_size[0]) + kTextureCellSize - 1) / size_t(kTextureCellSize);
    const size_t i = size_t(cell.y / kTextureCellSize) * columns + size_t(cell.x / kTextureCellSize);
    return i < view.textures.size() && view.textures[i].cell == cell ? &view.textures[i] : nullptr;
}

// The chunk whose cell holds `rect`.
TextureChunk* chunk_containing(DocView& view, const Rect& rect) {
    const int32_t x = rect.x / kTextureCellSize * kTextureCellSize, y = rect.y / kTextureCellSize * kTextureCellSize;
    TextureChunk* chunk = chunk_of_cell(view, Rect{x, y, std::min(kTextureCellSize, int32_t(view.texture_size[0]) - x),
                                                   std::min(kTextureCellSize, int32_t(view.texture_size[1]) - y)});
    return chunk && Rect::intersection(chunk->cell, rect) == rect ? chunk : nullptr;
}

ComposedLanding* landing_of(DocView& view) {
    ComposedLanding* landing = view.composed_landing.get();
    if (landing && landing->owner.lock() != view.reduced_layers) {
        view.composed_landing.reset();
        return nullptr;
    }
    return landing;
}

void forget_landing(DocView& view) { view.composed_landing.reset(); }

// A first picture being composited beside the frames, or its textures being made, is let
// go (the textures are drawn otherwise now); the reduction it started is kept.
void drop_composed_first_picture(DocView& view) {
    forget_landing(view);
    if (view.reduced_layers) view.reduced_layers->drop_composed();
}

// A finished job's texels into the chunks it drew, all in one frame; dropped when the
// textures it drew for are no longer the view's (another window's, level or size, or a
// preview's texels shown meanwhile). The new textures of whole cells are made first, as
// many a frame as `budget_seconds` holds (at least one), and not shown until the last is
// made. True while some are still to be made.
bool show_finished_job(DocView& view, const std::shared_ptr<platform::TextureHost>& host, double budget_seconds) {
    const VisibleAreaJob& job = *view.texture_job;
    if (job.textures_view_id() != view.textures_view_id || job.level() != view.texture_level ||
        job.size() != view.texture_size || shown_preview_texels(view)) {
        drop_texture_job(view);
        return false;
    }
    const auto new_texture = [&](const JobPiece& piece, const TextureChunk& chunk) {
        return piece.whole || !fits_level(chunk, job.level());
    };
    std::vector<platform::OwnedTexture>& incoming = incoming_of(view.texture_job);
    const double start = platform::monotonic_seconds();
    bool made = false;
    for (size_t i = 0; i < job.pieces().size(); ++i) {
        const JobPiece& piece = job.pieces()[i];
        TextureChunk* chunk = chunk_of_cell(view, piece.cell);
        if (!chunk || !chunk->in_flight || !new_texture(piece, *chunk) || incoming[i]) continue;
        if (made && platform::monotonic_seconds() - start >= budget_seconds) return true;
        const DisplayImage image = job.texels_of(i);
        incoming[i] = platform::OwnedTexture(
            host, host->create(image.width, image.height, image.rgba.data(), display_chunk_sampling()));
        made = true;
    }
    const int32_t step = 1 << job.level();
    // A job of what the window shows already, or nearly, lands a frame's share at a time.
    const bool quiet = beside_frames_of(view).quiet_job == view.texture_job.get();
    const double landing = platform::monotonic_seconds();
    bool landed = false;
    for (size_t i = 0; i < job.pieces().size(); ++i) {
        const JobPiece& piece = job.pieces()[i];
        TextureChunk* chunk = chunk_of_cell(view, piece.cell);
        if (!chunk || !chunk->in_flight) continue;
        if (quiet && landed && platform::monotonic_seconds() - landing >= budget_seconds) return true;
        landed = true;
        if (new_texture(piece, *chunk)) {
            chunk->texture = std::move(incoming[i]);
            chunk->width = texels_at_level(piece.cell.width, job.level());
            chunk->height = texels_at_level(piece.cell.height, job.level());
            chunk->building.reset();
            chunk->built_rows = 0;
        } else if (chunk->redo) {
            // What the frames drew meanwhile stays on screen rather than the job's older
            // picture there; it is drawn exactly again beside the frames.
            const DisplayImage image = job.texels_of(i);
            const Rect kept =
                Rect::intersection(snapped_in_cell(*chunk->redo, piece.cell, update_grid(*host, step)), piece.rect);
            for (const Rect& band : kept.empty() ? std::vector<Rect>{piece.rect} : rect_minus(piece.rect, kept))
                update_part_of_image(*host, chunk->texture.handle(), piece, image, band, step);
            beside_frames_of(view).join(*chunk, kept);
            chunk->redo.reset();
        } else {
            const DisplayImage image = job.texels_of(i);
            host->update(chunk->texture.handle(), uint32_t((piece.rect.x - piece.cell.x) / step),
                         uint32_t((piece.rect.y - piece.cell.y) / step), image.width, image.height, image.rgba.data());
        }
        chunk->in_flight.reset();
        // What the frames drew meanwhile is newer than the job's picture.
        if (chunk->redo) {
            chunk->stale = chunk->stale ? Rect::bounding(*chunk->stale, *chunk->redo) : *chunk->redo;
            chunk->redo.reset();
        }
    }
    forget_incoming(view.texture_job.get());
    view.texture_job.reset();
    return false;
}

std::atomic<bool> first_pictures{true};

// A large stale part of a chunk on screen that shows a picture of this level: an edit of
// what the window shows, not its first build or a change of level.
bool wants_first_picture(const TextureChunk& chunk, const Rect& visible, uint8_t level,
                         const platform::TextureHost& host) {
    if (!chunk.stale || !overlaps(chunk.cell, visible) || !fits_level(chunk, level)) return false;
    const JobPiece piece = stale_piece(chunk, level, host);
    return piece.whole || pixels_of(piece.rect) > kDrawnInFramePixels;
}

// Whether the view's edits are shown first from reduced layers: not at level 0 or with a
// channel, overlay or proof shown; not while a brush stroke is under way, whose dabs change
// the painted layer every frame: they keep the frames' own path, without re-reducing the
// layer each frame or dropping the running job.
bool first_pictures_apply(const DocView& view) {
    const ViewPasses passes = view_passes_of(view);
    return first_pictures.load(std::memory_order_relaxed) && !view.stroke && view.texture_level != 0 &&
           passes.view_channel == 0 && !passes.overlay_channel && !passes.proof_colors && !passes.gamut_warning;
}

// The part of a chunk's stale piece the window shows, snapped out to the host's update grid
// inside the cell; none when it shows nothing of it.
std::optional<Rect> shown_part(const Rect& piece, const Rect& cell, const Rect& visible, int32_t grid) {
    const int32_t ix0 = std::max(piece.x, visible.x), iy0 = std::max(piece.y, visible.y);
    const int32_t ix1 = int32_t(std::min<int64_t>(int64_t(piece.x) + piece.width, int64_t(visible.x) + visible.width));
    const int32_t iy1 = int32_t(std::min<int64_t>(int64_t(piece.y) + piece.height, int64_t(visible.y) + visible.height));
    if (ix1 <= ix0 || iy1 <= iy0) return std::nullopt;
    const int32_t x0 = cell.x + (ix0 - cell.x) / grid * grid, y0 = cell.y + (iy0 - cell.y) / grid * grid;
    const int32_t x1 = std::min(snap_up(ix1, cell.x, grid), cell.x + cell.width);
    const int32_t y1 = std::min(snap_up(iy1, cell.y, grid), cell.y + cell.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// a − b as at most four bands (above, below, left, right of b).
std::vector<Rect> rect_minus(const Rect& a, const Rect& b) {
    const int64_t ax1 = int64_t(a.x) + a.width, ay1 = int64_t(a.y) + a.height;
    const int64_t bx1 = int64_t(b.x) + b.width, by1 = int64_t(b.y) + b.height;
    if (a.width <= 0 || a.height <= 0) return {};
    if (!overlaps(a, b)) return {a};
    std::vector<Rect> out;
    const int32_t top = std::max(a.y, b.y), bottom = int32_t(std::min(ay1, by1));
    if (b.y > a.y) out.push_back(Rect{a.x, a.y, a.width, b.y - a.y});
    if (by1 < ay1) out.push_back(Rect{a.x, int32_t(by1), a.width, int32_t(ay1 - by1)});
    if (b.x > a.x) out.push_back(Rect{a.x, top, b.x - a.x, bottom - top});
    if (bx1 < ax1) out.push_back(Rect{int32_t(bx1), top, int32_t(ax1 - bx1), bottom - top});
    return out;
}

// One chunk's part to be drawn from the reduced layers.
struct FirstPicturePart {
    TextureChunk* chunk;
    Rect rect;
};

// The parts within `areas` of every chunk still to be drawn exactly (stale, or in a job's
// hands), snapped to the host's update grid, a chunk's part at a time: the bands a pan
// brings on screen are composited without the area between them (one composite of the
// parts' bounds measured no faster at fit zoom).
std::vector<FirstPicturePart> waiting_parts(DocView& view, const std::vector<Rect>& areas,
                                            const platform::TextureHost& host) {
    const uint8_t level = view.texture_level;
    const int32_t grid = update_grid(host, 1 << level);
    std::vector<FirstPicturePart> parts;
    for (const Rect& area : areas) {
        for (TextureChunk& chunk : view.textures) {
            if (!overlaps(chunk.cell, area) || !fits_level(chunk, level)) continue;
            std::optional<Rect> waiting = chunk.in_flight;
            if (chunk.stale) {
                const Rect piece = stale_piece(chunk, level, host).rect;
                waiting = waiting ? Rect::bounding(*waiting, piece) : piece;
            }
            if (!waiting) continue;
            if (const std::optional<Rect> part = shown_part(*waiting, chunk.cell, area, grid))
                parts.push_back({&chunk, *part});
        }
    }
    return parts;
}

void draw_first_picture_parts(const DocView& view, const Document& reduced, const std::vector<FirstPicturePart>& parts,
                              const std::shared_ptr<platform::TextureHost>& host) {
    const uint8_t level = view.texture_level;
    const int32_t step = 1 << level;
    for (const FirstPicturePart& part : parts) {
        TextureChunk& chunk = *part.chunk;
        const DisplayImage image = run_isolated([&] { return reduced_texels_of_rect(reduced, part.rect, level); });
        if (part.rect == chunk.cell)
            chunk.texture = platform::OwnedTexture(
                host, host->create(image.width, image.height, image.rgba.data(), display_chunk_sampling()));
        else
            host->update(chunk.texture.handle(), uint32_t((part.rect.x - chunk.cell.x) / step),
                         uint32_t((part.rect.y - chunk.cell.y) / step), image.width, image.height, image.rgba.data());
    }
}

// An edit's first picture: the part on screen of every stale chunk, drawn from the
// document's layers reduced to the level and shown in this frame, all at once (a job's
// older picture is dropped). The parts off screen keep their old texels, and every chunk
// stays stale, for a job's exact picture to replace whole. False when nothing was drawn.
bool show_first_picture(DocView& view, const Document& doc, const Rect& visible,
                        const std::shared_ptr<platform::TextureHost>& host) {
    const uint8_t level = view.texture_level;
    // The textures show a live preview's stand-in of this change already: the exact
    // picture replaces it, with no first picture of the window's own before it.
    if (!first_pictures_apply(view) || view.stand_in_shown_at == view.change_counter) return false;
    if (std::none_of(view.textures.begin(), view.textures.end(),
                     [&](const TextureChunk& c) { return wants_first_picture(c, visible, level, *host); }))
        return false;
    if (!view.reduced_layers) view.reduced_layers = std::make_shared<ReducedLayers>();
    if (!first_picture_fits_frame(doc, visible, level)) {
        if (!document_reduces_to_levels(doc)) return false;
        drop_texture_job(view);
        std::vector<Rect> rects;
        for (const FirstPicturePart& part : waiting_parts(view, {visible}, *host)) rects.push_back(part.rect);
        ask_map_revisions(doc);
        view.reduced_layers->compose_ahead(doc.clone(), std::move(rects), level,
                                           {view.textures_view_id, view.change_counter});
        view.first_picture_area = visible;
        return true;
    }
    const std::optional<Document> reduced = run_isolated([&] { return view.reduced_layers->document_at(doc, level); });
    if (!reduced) return false;
    drop_texture_job(view);
    draw_first_picture_parts(view, *reduced, waiting_parts(view, {visible}, *host), host);
    view.first_picture_area = visible;
    return true;
}

// A first picture composited beside the frames into the chunks it was made for: the new
// textures of whole cells made first, as many a frame as `budget_seconds` holds (at least
// one), the old picture shown meanwhile; then the whole picture in one frame. Nothing when
// the textures are no longer those it drew for. An edit made while it was made gets a first
// picture of its own next. False while textures are still to be made.
bool land_composed_first_picture(DocView& view, const std::shared_ptr<platform::TextureHost>& host,
                                 double budget_seconds) {
    ComposedLanding* landing = landing_of(view);
    if (!landing) {
        view.composed_landing = std::make_shared<ComposedLanding>(
            ComposedLanding{view.reduced_layers, view.reduced_layers->take_composed(), {}});
        landing = view.composed_landing.get();
        landing->textures.resize(landing->composed.rects.size());
    }
    const ComposedAhead& composed = landing->composed;
    const auto [textures_view_id, change_counter] = composed.tag;
    if (!composed.made || textures_view_id != view.textures_view_id || composed.level != view.texture_level ||
        composed.size != view.texture_size) {
        forget_landing(view);
        view.first_picture_area.reset();
        return true;
    }
    const double start = platform::monotonic_seconds();
    bool made = false;
    for (size_t i = 0; i < composed.rects.size(); ++i) {
        const Rect& rect = composed.rects[i];
        const TextureChunk* chunk = chunk_containing(view, rect);
        if (!chunk || !fits_level(*chunk, composed.level) || rect != chunk->cell || landing->textures[i]) continue;
        if (made && platform::monotonic_seconds() - start >= budget_seconds) return false;
        const DisplayImage& image = composed.texels[i];
        landing->textures[i] = platform::OwnedTexture(
            host, host->create(image.width, image.height, image.rgba.data(), display_chunk_sampling()));
        made = true;
    }
    const int32_t step = 1 << composed.level;
    for (size_t i = 0; i < composed.rects.size(); ++i) {
        const Rect& rect = composed.rects[i];
        TextureChunk* chunk = chunk_containing(view, rect);
        if (!chunk || !fits_level(*chunk, composed.level)) continue;
        const DisplayImage& image = composed.texels[i];
        if (rect == chunk->cell)
            chunk->texture = std::move(landing->textures[i]);
        else
            host->update(chunk->texture.handle(), uint32_t((rect.x - chunk->cell.x) / step),
                         uint32_t((rect.y - chunk->cell.y) / step), image.width, image.height, image.rgba.data());
    }
    if (change_counter != view.change_counter) view.first_picture_area.reset();
    forget_landing(view);
    return true;
}

// What a pan or zoom brings on screen while the exact pictures after a first picture are
// still to come gets the first picture too, in the frame that shows it (the layers are kept
// reduced, so it costs a composite of that part alone); the jobs under way go on.
void extend_first_picture(DocView& view, const Document& doc, const Rect& visible,
                          const std::shared_ptr<platform::TextureHost>& host) {
    if (!view.first_picture_area) return;
    if (!view.reduced_layers || !first_pictures_apply(view)) {
        view.first_picture_area.reset();
        return;
    }
    const std::vector<FirstPicturePart> parts =
        waiting_parts(view, rect_minus(visible, *view.first_picture_area), *host);
    if (!parts.empty()) {
        const std::optional<Document> reduced =
            run_isolated([&] { return view.reduced_layers->document_at(doc, view.texture_level); });
        if (!reduced) {
            view.first_picture_area.reset();
            return;
        }
        draw_first_picture_parts(view, *reduced, parts, host);
    }
    view.first_picture_area = visible;
}

// With nothing in flight, the layers are reduced to the level beside the frames (after the
// textures' first build, a change of level, an edit of pixels), so that the next edit's
// first picture reduces nothing itself; not where no first picture would be shown.
void reduce_layers_ahead(DocView& view, const Document& doc) {
    if (!first_pictures_apply(view)) return;
    if (!view.reduced_layers) view.reduced_layers = std::make_shared<ReducedLayers>();
    view.reduced_layers->reduce_ahead(doc, view.texture_level, view.change_counter);
}

// A job for the large stale parts: of the chunks on screen when any waits, else of the
// others.
void start_texture_job(DocView& view, const Document& doc, const Rect& visible, const platform::TextureHost& host) {
    for (const bool on_screen : {true, false}) {
        std::vector<JobPiece> pieces;
        for (TextureChunk& chunk : view.textures) {
            const std::optional<Rect> beside = beside_frames_of(view).part(chunk);
            if ((!chunk.stale && !beside) || chunk.in_flight || overlaps(chunk.cell, visible) != on_screen) continue;
            if (!beside) {
                const JobPiece piece = stale_piece(chunk, view.texture_level, host);
                if (!piece.whole && pixels_of(piece.rect) <= kDrawnInFramePixels) continue;
                pieces.push_back(piece);
                continue;
            }
            const Rect both = chunk.stale ? Rect::bounding(*chunk.stale, *beside) : *beside;
            pieces.push_back(piece_of(chunk, both, view.texture_level, host));
        }
        if (pieces.empty()) continue;
        const bool quiet = std::all_of(pieces.begin(), pieces.end(), [&](const JobPiece& piece) {
            const TextureChunk* chunk = chunk_of_cell(view, piece.cell);
            return !piece.whole && chunk && !chunk->stale && beside_frames_of(view).part(*chunk);
        });
        for (const JobPiece& piece : pieces) {
            TextureChunk* chunk = chunk_of_cell(view, piece.cell);
            chunk->in_flight = piece.rect;
            chunk->stale.reset();
            beside_frames_of(view).clear(*chunk);
            chunk->building.reset();
            chunk->built_rows = 0;
        }
        view.texture_job = std::make_shared<VisibleAreaJob>(doc.clone(), view_passes_of(view), std::move(pieces),
                                                            view.texture_level, view.textures_view_id);
        beside_frames_of(view).quiet_job = quiet ? view.texture_job.get() : nullptr;
        return;
    }
}

}  // namespace

void update_view_textures(DocView& view, const std::shared_ptr<platform::TextureHost>& host) {
    drop_composed_first_picture(view);
    drop_texture_job(view);
    if (!prepare_view_textures(view, host)) return;
    const Document& doc = *view.session->document();
    for (TextureChunk& chunk : view.textures) {
        fold_beside_into_stale(view, chunk);
        if (chunk.stale) refresh_stale_chunk(view, doc, chunk, view.texture_level, host);
    }
    view.outgoing_picture.reset();  // every chunk is drawn
}

namespace {

bool update_textures_within(DocView& view, const std::shared_ptr<platform::TextureHost>& host, const Rect& visible,
                            double budget_seconds);

// A kept old picture gives way once every chunk on screen of the new size shows this
// level's picture (a preview's texels included) with nothing stale or on its way.
void drop_outgoing_when_drawn(DocView& view, const Rect& visible) {
    if (!view.outgoing_picture) return;
    for (const TextureChunk& chunk : view.textures)
        if (overlaps(chunk.cell, visible) &&
            (!fits_level(chunk, view.texture_level) || chunk.stale || chunk.in_flight || chunk.building))
            return;
    view.outgoing_picture.reset();
}

}  // namespace

bool update_view_textures_within(DocView& view, const std::shared_ptr<platform::TextureHost>& host,
                                 const Rect& visible, double budget_seconds) {
    const bool waiting = update_textures_within(view, host, visible, budget_seconds);
    drop_outgoing_when_drawn(view, visible);
    return waiting;
}

namespace {

bool update_textures_within(DocView& view, const std::shared_ptr<platform::TextureHost>& host, const Rect& visible,
                            double budget_seconds) {
    join_ended_jobs();
    // Whether the document changed since the last frame (here or for another window's textures).
    const bool changed = view.dirty_rect || view.textures_view_id != view.view_id;
    if (!prepare_view_textures(view, host)) return false;
    const Document& doc = *view.session->document();
    const PreviewTexels* texels = shown_preview_texels(view);
    if (view.textures_held_at || (texels && texels->level == view.texture_level)) {
        // Textures held for a preview, or a preview's texels at hand: the chunks on screen
        // first, a piece at a time. Pieces of texels at hand are copies: the chunks on
        // screen take them all in this frame, so the picture changes whole. A first picture
        // still being composited is let go without waiting for its reduction (a 24-megapixel
        // layer's), which would hold the frame.
        if (view.reduced_layers && view.reduced_layers->composing_ahead() && !view.reduced_layers->composed_ahead())
            view.reduced_layers->stop_composed();
        else
            drop_composed_first_picture(view);
        drop_texture_job(view);
        const bool copies = texels && texels->level == view.texture_level;
        const double start = platform::monotonic_seconds();
        bool drew = false, waiting = false;
        for (const bool on_screen : {true, false})
            for (TextureChunk& chunk : view.textures) {
                fold_beside_into_stale(view, chunk);
                if (!chunk.stale || overlaps(chunk.cell, visible) != on_screen) continue;
                // A first picture made of the cells then on screen: the others keep what
                // they show until the exact preview, unless a pan brings them on screen.
                if (copies && !on_screen && !preview_texels_cover(*texels, chunk.cell)) continue;
                while (chunk.stale) {
                    if (drew && !(copies && on_screen) && platform::monotonic_seconds() - start >= budget_seconds) {
                        waiting = true;
                        break;
                    }
                    refresh_chunk_piece(view, doc, chunk, view.texture_level, host);
                    drew = true;
                }
            }
        return waiting;
    }
    const bool job_waiting =
        view.texture_job && view.texture_job->done() && show_finished_job(view, host, budget_seconds);
    // Small changes (a brush's dabs) are drawn now, also into chunks a job works on: those
    // parts are drawn again once the job's older picture is in. What the frame's allowance
    // for them would not hold, by the time such pieces took lately, goes beside the frames.
    const double small_start = platform::monotonic_seconds();
    for (TextureChunk& chunk : view.textures) {
        if (!chunk.stale) continue;
        const JobPiece piece = stale_piece(chunk, view.texture_level, *host);
        if (piece.whole || pixels_of(piece.rect) > kDrawnInFramePixels) continue;
        const double spent = platform::monotonic_seconds() - small_start;
        if (!beside_frames_of(view).piece_fits(pixels_of(piece.rect), spent)) {
            beside_frames_of(view).join(chunk, *chunk.stale);
            chunk.stale.reset();
            continue;
        }
        if (chunk.in_flight) chunk.redo = chunk.redo ? Rect::bounding(*chunk.redo, piece.rect) : piece.rect;
        const double t0 = platform::monotonic_seconds();
        refresh_stale_chunk(view, doc, chunk, view.texture_level, host);
        beside_frames_of(view).note_piece(pixels_of(piece.rect), platform::monotonic_seconds() - t0);
    }
    // A first picture under way keeps the old one on screen, and the exact job waits for it.
    const auto composing = [&] { return view.reduced_layers && view.reduced_layers->composing_ahead(); };
    if (composing() || landing_of(view)) {
        if (composing() && !view.reduced_layers->composed_ahead()) return job_waiting;  // it wakes the loop
        if (!land_composed_first_picture(view, host, budget_seconds)) return true;
    }
    // With no change since the first picture, what is stale is what it already stands for
    // on screen: a pan brings only the rest on screen, and the jobs under way go on.
    const bool first_shown = (changed || !view.first_picture_area) && show_first_picture(view, doc, visible, host);
    if (composing()) return job_waiting;
    if (!first_shown) extend_first_picture(view, doc, visible, host);
    if (!view.texture_job) start_texture_job(view, doc, visible, *host);
    if (!view.texture_job) {  // nothing waits
        const bool level_held = view.first_picture_area.has_value();
        view.first_picture_area.reset();
        // A level held for the first picture gives way to the zoom's in the next frame.
        if (level_held && view.texture_level != texture_level_for_zoom(view.zoom)) return true;
        reduce_layers_ahead(view, doc);
    }
    return job_waiting;
}

}  // namespace

void set_first_pictures(bool on) { first_pictures.store(on, std::memory_order_relaxed); }

}  // namespace orvane
