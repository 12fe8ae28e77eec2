#include "composite/thumbnails.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "composite/compositor.h"
#include "composite/flatten_documents.h"
#include "model/format_table.h"
#include "model/smart_object.h"
#include "base/numeric.h"
#include "base/parallel.h"
#include "base/pool_isolation.h"
#include "pixels/cached_tile_reader.h"

namespace orvane {
namespace {

// Where a source column (or row) of a reduction lands: its overlap with output column
// k and with k + 1 (the next one, when the source straddles the boundary).
struct Footprint {
    uint32_t k = 0;
    double w0 = 0.0;
    double w1 = 0.0;
};

std::vector<Footprint> footprints(uint32_t source, uint32_t target) {
    std::vector<Footprint> out(source);
    const double s = double(source) / double(target);  // ≥ 1: each output spans s sources
    for (uint32_t x = 0; x < source; ++x) {
        const uint32_t k = std::min<uint32_t>(uint32_t(std::floor(double(x) / s)), target - 1);
        const double edge = double(k + 1) * s;  // end of output k
        Footprint f{k, 1.0, 0.0};
        if (k + 1 < target && double(x) + 1.0 > edge) {
            f.w0 = edge - double(x);
            f.w1 = double(x) + 1.0 - edge;
        }
        out[x] = f;
    }
    return out;
}

// One output pixel's running sums: the four weighted channels and the weight.
void accumulate(double* sums, uint32_t k, double w, const uint8_t* px) {
    double* s = sums + size_t(k) * 5;
    s[0] += w * px[0];
    s[1] += w * px[1];
    s[2] += w * px[2];
    s[3] += w * px[3];
    s[4] += w;
}

// Source columns [x0, x1) of one row, of weight wy, into the sums of their output columns
// below `k_limit`; a column straddling into k_limit is left to the one who owns it.
template <class PixelBytes>
void add_row_span(double* sums, const std::vector<Footprint>& cols, double wy, uint32_t x0, uint32_t x1,
                  uint32_t k_limit, PixelBytes&& bytes) {
    uint8_t px[4];
    for (uint32_t x = x0; x < x1; ++x) {
        const Footprint& fx = cols[x];
        bytes(x, px);
        accumulate(sums, fx.k, wy * fx.w0, px);
        if (fx.w1 > 0.0 && fx.k + 1 < k_limit) accumulate(sums, fx.k + 1, wy * fx.w1, px);
    }
}

void finish_output_row(const double* sums, uint32_t width, uint8_t* dst) {
    for (uint32_t k = 0; k < width; ++k) {
        const double* s = &sums[size_t(k) * 5];
        for (int c = 0; c < 4; ++c) {
            const double v = s[4] > 0.0 ? s[c] / s[4] : 0.0;
            dst[size_t(k) * 4 + size_t(c)] = uint8_t(std::clamp(std::round(v), 0.0, 255.0));
        }
    }
}

// Area averaging fed a band of source rows at a time; only the output rows that the
// current band can still reach keep running sums. Each output pixel adds its sources in
// row, then column order, whatever the split of the work, so the bytes never depend on it.
class AreaReducer {
public:
    AreaReducer(uint32_t source_w, uint32_t source_h, uint32_t target_w, uint32_t target_h)
        : sw_(source_w), sh_(source_h), tw_(target_w), th_(target_h),
          cols_(footprints(source_w, target_w)), rows_(footprints(source_h, target_h)),
          own_first_(size_t(target_w) + 1, source_w) {
        out_.width = tw_;
        out_.height = th_;
        out_.rgba.assign(size_t(tw_) * size_t(th_) * 4, 0);
        // The first source column of each output column's own (the end for the last + 1).
        for (uint32_t x = sw_; x-- > 0;) own_first_[cols_[x].k] = x;
    }

    // Adds source rows [y0, y1): row(y) points at row y, bytes(row, x, px) writes the 4
    // bytes of its pixel x.
    template <class RowOf, class PixelBytes>
    void add_rows(uint32_t y0, uint32_t y1, RowOf&& row, PixelBytes&& bytes) {
        if (y0 >= y1) return;
        const uint32_t j_first = rows_[y0].k;
        const uint32_t j_last = std::min<uint32_t>(rows_[y1 - 1].k + 1, th_ - 1);
        for (uint32_t j = j_first; j <= j_last; ++j)
            if (!open_.count(j)) open_.emplace(j, std::vector<double>(size_t(tw_) * 5, 0.0));
        std::vector<std::vector<double>*> targets;
        for (uint32_t j = j_first; j <= j_last; ++j) targets.push_back(&open_.at(j));
        // One task per output row and block of output columns [k0, k1): the block's own
        // source columns, after the one straddling into k0 from the left, if any.
        const size_t blocks = (size_t(tw_) + kColumnBlock - 1) / kColumnBlock;
        parallel_for_index(targets.size() * blocks, [&](size_t task) {
            const uint32_t j = j_first + uint32_t(task / blocks);
            const uint32_t k0 = uint32_t(task % blocks) * kColumnBlock;
            const uint32_t k1 = std::min<uint32_t>(k0 + kColumnBlock, tw_);
            const uint32_t own_begin = own_first_[k0];
            const uint32_t own_end = own_first_[k1];
            const bool straddled = own_begin > 0 && cols_[own_begin - 1].w1 > 0.0;
            double* sums = targets[task / blocks]->data();
            uint8_t px[4];
            for (uint32_t y = y0; y < y1; ++y) {
                const Footprint& fy = rows_[y];
                const double wy = fy.k == j ? fy.w0 : (fy.k + 1 == j ? fy.w1 : 0.0);
                if (wy == 0.0) continue;
                const auto* source = row(y);
                if (straddled) {
                    bytes(source, own_begin - 1, px);
                    accumulate(sums, k0, wy * cols_[own_begin - 1].w1, px);
                }
                add_row_span(sums, cols_, wy, own_begin, own_end, k1, [&](uint32_t x, uint8_t* p) { bytes(source, x, p); });
            }
        });
        // Rows no later source row can reach are finished.
        const uint32_t still_open = y1 < sh_ ? rows_[y1].k : th_;
        for (auto it = open_.begin(); it != open_.end();) {
            if (it->first < still_open) {
                finish_row(it->first, it->second);
                it = open_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ThumbnailImage finish() {
        for (auto& [j, sums] : open_) finish_row(j, sums);
        open_.clear();
        return std::move(out_);
    }

private:
    static constexpr uint32_t kColumnBlock = 32;

    void finish_row(uint32_t j, const std::vector<double>& sums) {
        finish_output_row(sums.data(), tw_, &out_.rgba[size_t(j) * size_t(tw_) * 4]);
    }

    uint32_t sw_, sh_, tw_, th_;
    std::vector<Footprint> cols_, rows_;
    std::vector<uint32_t> own_first_;
    std::map<uint32_t, std::vector<double>> open_;
    ThumbnailImage out_;
};

// A thumbnail of the fit size with every pixel the grey of value(x, y) sampled at the
// centre of the output pixel in source coordinates.
template <class Value>
ThumbnailImage grey_thumbnail(uint32_t width, uint32_t height, uint32_t longest, Value&& value) {
    const ThumbnailSize fit = thumbnail_fit_size(width, height, longest);
    ThumbnailImage out{fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height * 4)};
    parallel_for_index(fit.height, [&](size_t j) {
        const int32_t y = saturate_cast<int32_t>((double(j) + 0.5) * double(height) / double(fit.height));
        for (uint32_t k = 0; k < fit.width; ++k) {
            const int32_t x = saturate_cast<int32_t>((double(k) + 0.5) * double(width) / double(fit.width));
            const uint8_t g = preview_byte(value(x, y));
            uint8_t* px = &out.rgba[(j * fit.width + k) * 4];
            px[0] = px[1] = px[2] = g;
            px[3] = 255;
        }
    });
    return out;
}

ThumbnailImage grey_mask_thumbnail(const MaskTiles& mask, uint32_t width, uint32_t height, uint32_t longest) {
    return grey_thumbnail(width, height, longest,
                          [&](int32_t x, int32_t y) { return mask.read_value(x, y); });
}

}  // namespace

ThumbnailSize thumbnail_fit_size(uint32_t width, uint32_t height, uint32_t longest) {
    if (width == 0 || height == 0) return ThumbnailSize{1, 1};
    const float scale = std::min(float(longest) / float(std::max(width, height)), 1.f);
    const auto side = [scale](uint32_t v) {
        return std::max<uint32_t>(1, saturate_cast<uint32_t>(std::round(float(v) * scale)));
    };
    return ThumbnailSize{side(width), side(height)};
}

ThumbnailImage shrink_rgba8_area_average(const ThumbnailImage& image, uint32_t width, uint32_t height) {
    const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
    if (image.width == 0 || image.height == 0 || image.rgba.size() < bytes)
        return ThumbnailImage{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
    width = std::clamp<uint32_t>(width, 1, image.width);
    height = std::clamp<uint32_t>(height, 1, image.height);
    if (width == image.width && height == image.height) return image;
    AreaReducer reducer(image.width, image.height, width, height);
    reducer.add_rows(
        0, image.height, [&](uint32_t y) { return &image.rgba[size_t(y) * image.width * 4]; },
        [](const uint8_t* row, uint32_t x, uint8_t* px) { std::memcpy(px, row + size_t(x) * 4, 4); });
    return reducer.finish();
}

Result<ThumbnailImage> render_document_thumbnail_rgba8(const Document& doc, uint32_t longest) {
    const ThumbnailSize fit = thumbnail_fit_size(doc.width, doc.height, longest);
    const uint32_t w = std::min<uint32_t>(doc.width, uint32_t(INT32_MAX));
    const uint32_t h = std::min<uint32_t>(doc.height, uint32_t(INT32_MAX));
    if (w == 0 || h == 0) return ThumbnailImage{1, 1, std::vector<uint8_t>(4, 0)};
    const std::vector<Footprint> cols = footprints(w, fit.width), rows = footprints(h, fit.height);
    // The source rows reaching output rows [j0, j1): those they own and the one straddling
    // into j0 from above.
    const auto source_rows = [&](uint32_t j0, uint32_t j1) {
        const auto first_owned = [&](uint32_t j) {
            return uint32_t(std::lower_bound(rows.begin(), rows.end(), j,
                                             [](const Footprint& f, uint32_t k) { return f.k < k; }) -
                            rows.begin());
        };
        uint32_t y0 = first_owned(j0);
        if (y0 > 0 && rows[y0 - 1].w1 > 0.0) --y0;
        return std::pair<uint32_t, uint32_t>{y0, first_owned(j1)};
    };
    ThumbnailImage out{fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height * 4, 0)};
    // Groups of output rows are flattened and reduced each on its own, all at once: an
    // output pixel adds its sources in row, then column order as before, so the bytes are
    // those of a whole flatten reduced; a row straddling two groups is flattened twice.
    const uint32_t group_rows = std::max<uint32_t>(1, uint32_t(kFlattenBandRows) * fit.height / h / 4);
    const size_t groups = (size_t(fit.height) + group_rows - 1) / group_rows;
    std::atomic<bool> sized{true};
    parallel_for_index(groups, [&](size_t g) {
        const uint32_t j0 = uint32_t(g) * group_rows, j1 = std::min<uint32_t>(j0 + group_rows, fit.height);
        // Named, not bound: clang 14 cannot capture structured bindings in the lambda below.
        const std::pair<uint32_t, uint32_t> source = source_rows(j0, j1);
        const uint32_t y0 = source.first, y1 = source.second;
        const DenseBuffer flat = run_isolated(
            [&] { return composite_visible_layers(doc, Rect{0, int32_t(y0), int32_t(w), int32_t(y1 - y0)}); });
        if (flat.pixels.size() != size_t(w) * (y1 - y0)) {
            sized.store(false, std::memory_order_relaxed);
            return;
        }
        std::vector<double> sums(size_t(fit.width) * 5);
        for (uint32_t j = j0; j < j1; ++j) {
            std::fill(sums.begin(), sums.end(), 0.0);
            for (uint32_t y = y0; y < y1; ++y) {
                const Footprint& fy = rows[y];
                const double wy = fy.k == j ? fy.w0 : (fy.k + 1 == j ? fy.w1 : 0.0);
                if (wy == 0.0) continue;
                const Rgba* source = &flat.pixels[size_t(y - y0) * w];
                add_row_span(sums.data(), cols, wy, 0, w, fit.width, [&](uint32_t x, uint8_t* px) {
                    const Rgba& p = source[x];
                    px[0] = preview_byte(p.r), px[1] = preview_byte(p.g), px[2] = preview_byte(p.b);
                    px[3] = preview_byte(p.a);
                });
            }
            finish_output_row(sums.data(), fit.width, &out.rgba[size_t(j) * fit.width * 4]);
        }
    });
    if (!sized.load()) return CoreError::message("raster dimensions");
    return out;
}

Result<ThumbnailImage> load_file_thumbnail(const std::filesystem::path& path, uint32_t longest) {
    Result<FormatForOpening> found = format_for_opening(path);
    if (!found) return std::move(found).error();
    const FileFormat& format = *found->format;
    if (format.thumbnail) {
        Result<std::optional<ThumbnailImage>> picture = format.thumbnail(path, found->content);
        if (!picture) return std::move(picture).error();
        if (picture->has_value()) {
            const ThumbnailImage& image = **picture;
            const ThumbnailSize fit = thumbnail_fit_size(image.width, image.height, longest);
            return shrink_rgba8_area_average(image, fit.width, fit.height);
        }
    }
    Result<OpenedFile> opened = format.read(path, found->content);
    if (!opened) return std::move(opened).error();
    return render_document_thumbnail_rgba8(opened->document, longest);
}

ThumbnailImage downsample_tiles_rgba8(const TileMap& tiles, uint32_t width, uint32_t height,
                                      uint32_t longest) {
    const ThumbnailSize fit = thumbnail_fit_size(width, height, longest);
    ThumbnailImage out{fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height * 4, 0)};
    if (tiles.empty()) return out;
    const float sx = float(width) / float(fit.width);
    const float sy = float(height) / float(fit.height);
    parallel_for_index(fit.height, [&](size_t j) {
        // Each of the row's three sample lines walks along tiles of its own.
        std::array<CachedTileReader, 3> read{CachedTileReader(tiles), CachedTileReader(tiles), CachedTileReader(tiles)};
        for (uint32_t k = 0; k < fit.width; ++k) {
            float sa = 0.f, sr = 0.f, sg = 0.f, sb = 0.f;
            for (int i = 0; i < 3; ++i) {
                const int32_t y = saturate_cast<int32_t>(((float(i) + 0.5f) / 3.f + float(j)) * sy);
                for (int l = 0; l < 3; ++l) {
                    const int32_t x = saturate_cast<int32_t>(((float(l) + 0.5f) / 3.f + float(k)) * sx);
                    const Rgba p = read[size_t(i)](x, y);
                    sa += p.a;
                    sr += p.r * p.a;
                    sg += p.g * p.a;
                    sb += p.b * p.a;
                }
            }
            if (!(sa > 0.f)) continue;
            uint8_t* px = &out.rgba[(j * fit.width + k) * 4];
            px[0] = preview_byte(sr / sa);
            px[1] = preview_byte(sg / sa);
            px[2] = preview_byte(sb / sa);
            px[3] = preview_byte(std::min(sa / 9.f, 1.f));
        }
    });
    return out;
}

ThumbnailImage tiles_to_rgba8(const TileMap& tiles, uint32_t width, uint32_t height) {
    ThumbnailImage out{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)};
    if (tiles.empty()) return out;
    parallel_for_index(height, [&](size_t y) {
        CachedTileReader read(tiles);
        uint8_t* px = &out.rgba[y * width * 4];
        for (uint32_t x = 0; x < width; ++x, px += 4) {
            const Rgba p = read(int32_t(x), int32_t(y));
            if (!(p.a > 0.f)) continue;
            px[0] = preview_byte(p.r), px[1] = preview_byte(p.g), px[2] = preview_byte(p.b);
            px[3] = preview_byte(p.a);
        }
    });
    return out;
}

std::optional<ThumbnailImage> render_layer_content_preview(const Document& doc, LayerId id,
                                                           uint32_t longest) {
    const Layer* layer = doc.find_layer(id);
    if (!layer || !layer->tiles()) return std::nullopt;
    ThumbnailImage preview = downsample_tiles_rgba8(*layer->tiles(), doc.width, doc.height, longest);
    const std::optional<LayerId> owner_id = doc.find_mask_owner(id);
    if (!owner_id) return preview;
    float d = 1.f;
    if (const Layer* owner = doc.find_layer(*owner_id); owner && owner->mask) d = owner->mask->default_value;
    for (size_t i = 0; i + 3 < preview.rgba.size(); i += 4) {
        uint8_t* px = &preview.rgba[i];
        const float a = float(px[3]) / 255.f;
        const float l = ((0.299f * float(px[0]) + 0.587f * float(px[1])) + 0.114f * float(px[2])) / 255.f;
        const float v = std::clamp(((1.f - a) * d + l * a) * 255.f + 0.5f, 0.f, 255.f);
        const uint8_t g = uint8_t(v);
        px[0] = px[1] = px[2] = g;
        px[3] = 255;
    }
    return preview;
}

std::optional<ThumbnailImage> render_channel_thumbnail_rgba8(const Document& doc, size_t index,
                                                             uint32_t longest) {
    if (index >= doc.channels.size()) return std::nullopt;
    return grey_mask_thumbnail(doc.channels[index].mask, doc.width, doc.height, longest);
}

std::optional<ThumbnailImage> render_filter_mask_thumbnail_rgba8(const Document& doc, LayerId id,
                                                                 uint32_t longest) {
    const Layer* layer = doc.find_layer(id);
    if (!layer || !layer->smart || !layer->smart->filter_mask) return std::nullopt;
    return grey_mask_thumbnail(*layer->smart->filter_mask, doc.width, doc.height, longest);
}

}  // namespace orvane
