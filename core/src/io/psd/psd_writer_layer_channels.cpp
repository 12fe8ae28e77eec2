/*
 * Builds the file record of one layer from its tiles, properties and mask. psd_channels_from_tiles
 * first settles whether the effects travel as a block or are drawn into the pixels; the tile map
 * chosen there then gives the bounds, the planes and the record's rectangle. psd_mask_channel runs
 * last, so the mask channel follows transparency and colour, and it also serves groups, which have
 * no planes of their own here. Both read the thread's depth flag before handing work to the pool
 * and pass it on as a plain value.
 */
#include "io/psd/psd_writer_layer_channels.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/parallel.h"
#include "composite/layer_effects.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/pat/pattern_record.h"
#include "io/psd/psd_writer_compress.h"
#include "io/psd/psd_keys.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/layer_style/style_visibility.h"

namespace orvane {
namespace {

constexpr uint32_t kFullyLockedProtection = 0x80000007u;
// A mask without pixels whose feather is no larger than this is written as a single default value.
constexpr float kMaskFeatherThreshold = 0.05f;

// NaN is tested first because std::clamp would hand it back unchanged.
float clamp_density(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// How far the style's effects reach beyond the layer's pixels.
int32_t effects_margin(const LayerStyle& style) {
    // The widest single effect decides, not the sum: a shadow at distance 5 and size 10 gives 17,
    // and a stroke of size 20 beside it raises that to 22.
    float m = 0.f;
    const auto grow = [&](float v) { m = std::max(m, v); };
    if (style.drop_shadow) grow(style.drop_shadow->distance + style.drop_shadow->size + 2.f);
    for (const Shadow& s : style.copies.drop_shadow) grow(s.distance + s.size + 2.f);
    if (style.outer_glow) grow(style.outer_glow->size + 2.f);
    if (style.stroke) grow(style.stroke->size + 2.f);
    for (const Stroke& s : style.copies.stroke) grow(s.size + 2.f);
    if (style.bevel) grow(style.bevel->size + style.bevel->soften + 2.f);
    // Only infinity gets this far, since std::max keeps m when compared with NaN. The cap on the
    // next line keeps the conversion to int32_t in range.
    if (!std::isfinite(m)) return 0;
    return int32_t(std::min(std::ceil(m), 1.0e6f));
}

// Works in 64 bits so that growing a rectangle near the int32_t limits clamps and does not
// overflow. With by = 5, x 10 and width 20 become x 5 and width 30.
Rect grown(const Rect& r, int32_t by) {
    const int64_t x = int64_t(r.x) - by, y = int64_t(r.y) - by;
    const int64_t w = int64_t(r.width) + 2 * int64_t(by), h = int64_t(r.height) + 2 * int64_t(by);
    const auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Rect{fit(x), fit(y), fit(w), fit(h)};
}

// The layer drawn with its effects, as tiles of the pixels with alpha above 0.
TileMap effects_drawn_into_pixels(const Layer& layer, const TileMap& tiles, const Rect& doc_rect) {
    // A layer without visible pixels is measured from the whole canvas.
    const Rect base = tiles.alpha_bounds().value_or(doc_rect);
    // Inner shadows, inner glow and satin are drawn from the transparent pixels beyond the
    // layer's edge, so the area reaches that far too.
    const Rect area = grown(base, std::max(effects_margin(*layer.style), interior_effect_reach(*layer.style)));
    const VectorMask* vector_mask = layer.vector_mask ? &*layer.vector_mask : nullptr;
    const DenseBuffer drawn =
        render_layer_effects_buffer(tiles, nullptr, vector_mask, *layer.style, layer.props.fill, area);
    return TileMap::from_pixel_rows(drawn.rect, drawn.pixels);
}

// Row y of the bounds into the four planes (an absent tile reads as transparent zero).
void store_planes_row(const TileMap& tiles, int32_t y, const Rect& bounds, bool sixteen,
                      std::array<std::vector<uint8_t>, 4>& planes) {
    const size_t bps = sixteen ? 2 : 1;
    // The byte offset of the row's first sample, the same in all four planes. The planes must
    // already have their full size; different rows touch different bytes, so rows can be stored in
    // parallel.
    size_t at = size_t(y - bounds.y) * size_t(bounds.width) * bps;
    int32_t x = bounds.x;
    const int64_t right = bounds.right();
    while (x < right) {
        // The row is walked one tile at a time, so the tile is looked up once per stretch and not
        // once per pixel. The 64-bit product keeps the last tile's end from overflowing.
        const int32_t tile_end = int32_t(std::min<int64_t>(right, (int64_t(tile_of(x)) + 1) * kTileSize));
        const float* tile = tiles.tile(tile_of(x), tile_of(y));
        for (; x < tile_end; ++x, at += bps) {
            const float* p = tile ? tile + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4 : nullptr;
            for (size_t c = 0; c < 4; ++c) store_psd_sample(planes[c].data() + at, p ? p[c] : 0.f, sixteen);
        }
    }
}

// Rows handed to one pool task, for the colour planes and the mask plane alike.
constexpr int32_t kPlaneChunkRows = 16;

}  // namespace

uint32_t psd_protection_flags(const LayerProps& p) {
    // A full lock overrides the single ones. Without it, locked transparency and position give 1 |
    // 4 = 5.
    if (p.locked) return kFullyLockedProtection;
    return (p.lock_transparency ? 1u : 0u) | (p.lock_pixels ? 2u : 0u) | (p.lock_position ? 4u : 0u);
}

std::optional<PsdWriterBlendIf> psd_blend_ranges(const LayerProps& p) {
    if (!p.blend_if) return std::nullopt;
    const BlendIf defaults;
    // Only the two ranges are compared; a channel choice with default ranges writes nothing.
    if (p.blend_if->this_range == defaults.this_range && p.blend_if->under == defaults.under) return std::nullopt;
    return PsdWriterBlendIf{p.blend_if->this_range, p.blend_if->under, p.blend_if->channel};
}

// A pattern named twice gives two entries, and a missing one keeps an empty entry, which is how
// the caller notices it.
std::vector<std::optional<Pattern>> collect_style_patterns(const LayerStyle& style) {
    std::vector<std::optional<Pattern>> found;
    const auto look_up = [&](const std::string& name) { found.push_back(find_library_pattern(name)); };
    if (style.pattern_overlay) look_up(style.pattern_overlay->pattern);
    if (style.bevel && style.bevel->texture) look_up(style.bevel->texture->pattern);
    if (style.stroke && style.stroke->pattern) look_up(style.stroke->pattern->pattern);
    for (const Stroke& s : style.copies.stroke)
        if (s.pattern) look_up(s.pattern->pattern);
    return found;
}

PsdWriterRecord psd_channels_from_tiles(const Layer& layer, const TileMap& input, const Rect& doc_rect) {
    PsdWriterRecord r;
    const LayerProps& p = layer.props;
    // Points at the caller's tiles until effects are drawn, then at the local map, which lives
    // until the record is complete.
    const TileMap* tiles = &input;
    TileMap drawn;
    bool effects_drawn = false;
    if (layer.style && !style_is_empty(*layer.style)) {
        const std::vector<std::optional<Pattern>> patterns = collect_style_patterns(*layer.style);
        // Also true for an empty list, so a style that uses no pattern goes out as an effects
        // block. One missing pattern is enough to have all the effects drawn instead.
        const bool all_found = std::all_of(patterns.begin(), patterns.end(), [](const auto& pt) { return pt.has_value(); });
        if (all_found) {
            std::vector<PatternRecord> pairs;
            for (const auto& pt : patterns) pairs.push_back(PatternRecord{*pt, pattern_id_for_name(pt->name, 0)});
            LayerEffectsBlock block = encode_layer_effects_block(*layer.style, pairs);
            r.effects = std::move(block.payload);
            r.effects_multi = block.multiple;
        } else {
            drawn = effects_drawn_into_pixels(layer, input, doc_rect);
            tiles = &drawn;
            effects_drawn = true;
        }
    }
    // Drawing the effects has already used the fill opacity; writing it as well would apply it a
    // second time.
    if (!effects_drawn && p.fill < 1.f) r.fill_opacity = psd_property_byte(p.fill);

    // With nothing visible the rectangle is empty and so are the planes, but the four channels are
    // still written.
    const Rect bounds = tiles->alpha_bounds().value_or(Rect{});
    // Read here, on the saving thread, because the flag is thread_local and the tasks below may
    // run on threads where it has another value.
    const bool sixteen = psd_write_16bit();
    const uint32_t w = uint32_t(std::max(bounds.width, 0)), h = uint32_t(std::max(bounds.height, 0));
    std::array<std::vector<uint8_t>, 4> planes;
    for (auto& plane : planes) plane.resize(size_t(w) * h * (sixteen ? 2 : 1));
    parallel_row_chunks(int32_t(h), kPlaneChunkRows, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) store_planes_row(*tiles, bounds.y + y, bounds, sixteen, planes);
    });
    // Transparency first, then red, green and blue.
    std::vector<PsdChannelData> compressed = parallel_collect(4, [&](size_t i) {
        return compress_psd_plane(planes[i == 0 ? 3 : i - 1], w, h, sixteen);
    });
    r.channels.emplace_back(kPsdTransparencyChannel, std::move(compressed[0]));
    for (int16_t c = 0; c < 3; ++c) r.channels.emplace_back(c, std::move(compressed[size_t(c) + 1]));

    r.name = p.name;
    r.blend_key = std::string(psd_key_for_blend_mode(p.blend_mode));
    r.hidden = !p.visible;
    r.opacity = psd_property_byte(p.opacity);
    r.clipping = p.clipped ? 1 : 0;
    r.protection = psd_protection_flags(p);
    r.rect = bounds;
    r.knockout = p.knockout;
    r.color_label = p.color;
    r.blend_interior = p.blend_interior;
    r.blend_clipped = p.blend_clipped;
    r.transparency_shapes = p.transparency_shapes;
    r.mask_hides_effects = p.mask_hides_effects;
    r.vector_mask_hides_effects = p.vector_mask_hides_effects;
    r.channel_mask = uint8_t(p.channels & 7);
    r.blend_if = psd_blend_ranges(p);
    psd_mask_channel(r, layer, doc_rect);
    return r;
}

void psd_mask_channel(PsdWriterRecord& record, const Layer& layer, const Rect& doc_rect) {
    if (!layer.mask) return;
    const LayerMask& mask = *layer.mask;
    const float density = clamp_density(mask.density);
    // Lower density pulls the value outside the mask's pixels towards 1: a default of 0 at density
    // 0.75 gives 1 - 1 * 0.75 = 0.25.
    const float effective = 1.f - (1.f - mask.default_value) * density;
    PsdWriterMask fields;
    fields.default_color = psd_property_byte(effective);
    fields.disabled = !mask.enabled;
    const TileMap* mask_tiles = mask.layer ? mask.layer->tiles() : nullptr;
    const bool has_pixels = mask_tiles && !mask_tiles->empty();
    // Such a mask has the same value everywhere, so the default colour says it all and the channel
    // stays empty. A larger feather takes the full path even without pixels.
    if (!has_pixels && mask.feather <= kMaskFeatherThreshold) {
        fields.rect = Rect{};
        record.mask = fields;
        record.channels.emplace_back(kPsdUserMaskChannel, compress_psd_channel({}, 0, 0));
        return;
    }
    // The mask is written over the whole canvas, whatever area its own tiles cover.
    fields.rect = doc_rect;
    record.mask = fields;
    // Computed once before the loop and held here, so the raw pointer the tasks use stays valid.
    const std::shared_ptr<const TileMap> coverage = mask.feathered_coverage();
    const bool sixteen = psd_write_16bit();
    const size_t bps = sixteen ? 2 : 1;
    const size_t width = size_t(doc_rect.width);
    std::vector<uint8_t> plane(width * size_t(doc_rect.height) * bps);
    parallel_row_chunks(doc_rect.height, kPlaneChunkRows, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (size_t x = 0; x < width; ++x)
                store_psd_sample(plane.data() + (size_t(y) * width + x) * bps,
                                 mask.sample_with(coverage.get(), doc_rect.x + int32_t(x), doc_rect.y + y), sixteen);
    });
    record.channels.emplace_back(
        kPsdUserMaskChannel, compress_psd_plane(plane, uint32_t(doc_rect.width), uint32_t(doc_rect.height), sixteen));
}

}  // namespace orvane
