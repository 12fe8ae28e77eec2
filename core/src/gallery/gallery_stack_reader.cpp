/*
 * Turns a flat parameter map into an ordered list of gallery effects. read_gallery_stack takes the
 * count and hands the index range to collect_gallery_entries, which calls read_gallery_effect for
 * each index and keeps what it returns. The filter number stored under "e{i}" is a position in
 * gallery_stack_ids, so that list is part of the stored format. upgrade_gallery_stack_params uses
 * the same reader, then writes a Grain effect's "grain" value back into the map.
 */
#include "gallery/gallery_stack_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "gallery/texture/grain_type_upgrade.h"

namespace orvane {
namespace {


// A count or index: the fraction dropped, negative and NaN values 0.
size_t whole_part(float v, size_t cap) {
    // Written as a negated comparison because NaN fails v > 0 and so gives 0 too.
    if (!(v > 0.f)) return 0;
    const double t = std::trunc(double(v));
    // The cap is tested before the cast, since converting a double too large for size_t is
    // undefined. With a cap of 42, 41.9 gives 41 and 1e30 gives 42.
    return t >= double(cap) ? cap : size_t(t);
}

}  // namespace

const std::vector<std::string_view>& gallery_stack_ids() {
    // Stored numbers index this list: 0 is cutout, 41 is texturizer. Inserting or reordering an
    // entry would change the filter that saved stacks name.
    static const std::vector<std::string_view> ids = {
        "filter.artistic.cutout",
        "filter.artistic.dry_brush",
        "filter.artistic.film_grain",
        "filter.artistic.neon_glow",
        "filter.artistic.paint_daubs",
        "filter.artistic.palette_knife",
        "filter.artistic.plastic_wrap",
        "filter.artistic.poster_edges",
        "filter.artistic.rough_pastels",
        "filter.artistic.smudge_stick",
        "filter.artistic.sponge",
        "filter.artistic.underpainting",
        "filter.brush_strokes.accented_edges",
        "filter.brush_strokes.angled_strokes",
        "filter.brush_strokes.crosshatch",
        "filter.brush_strokes.dark_strokes",
        "filter.brush_strokes.ink_outlines",
        "filter.brush_strokes.spatter",
        "filter.brush_strokes.sprayed_strokes",
        "filter.distort.diffuse_glow",
        "filter.distort.glass",
        "filter.distort.ocean_ripple",
        "filter.sketch.bas_relief",
        "filter.sketch.chalk_charcoal",
        "filter.sketch.chrome",
        "filter.sketch.conte_crayon",
        "filter.sketch.graphic_pen",
        "filter.sketch.halftone_pattern",
        "filter.sketch.note_paper",
        "filter.sketch.photocopy",
        "filter.sketch.plaster",
        "filter.sketch.reticulation",
        "filter.sketch.stamp",
        "filter.sketch.torn_edges",
        "filter.sketch.water_paper",
        "filter.stylize.glowing_edges",
        "filter.texture.craquelure",
        "filter.texture.grain",
        "filter.texture.mosaic_tiles",
        "filter.texture.patchwork",
        "filter.texture.stained_glass",
        "filter.texture.texturizer",
    };
    return ids;
}

std::optional<GalleryEffect> read_gallery_effect(const ParamMap& params, size_t i) {
    const std::vector<std::string_view>& ids = gallery_stack_ids();
    const std::string number = std::to_string(i);
    const auto filter = params.find("e" + number);
    if (filter == params.end()) return std::nullopt;
    // The cap equals the list size, so a number that is too large becomes the first invalid index
    // and is refused below.
    const size_t index = whole_part(filter->second, ids.size());
    if (index >= ids.size()) return std::nullopt;
    GalleryEffect effect;
    effect.op_id = std::string(ids[index]);
    const auto on = params.find("on" + number);
    effect.enabled = on == params.end() || on->second >= 0.5f;
    // The dot belongs to the prefix: "1." matches "1.grain" but not "10.grain". Keys sharing a
    // prefix are neighbours in the sorted map, so the loop ends at the first mismatch.
    const std::string prefix = number + ".";
    for (auto it = params.lower_bound(prefix); it != params.end() && it->first.starts_with(prefix); ++it)
        effect.params.emplace(it->first.substr(prefix.size()), it->second);
    // A Grain effect stored with the older "type" keeps its kind.
    upgrade_grain_type_param(effect.op_id, effect.params);
    return effect;
}

void upgrade_gallery_stack_params(ParamMap& params) {
    // Indices are gathered first, so the map is not added to while it is being walked.
    std::vector<size_t> effects;
    for (const auto& entry : params) {
        const std::string& key = entry.first;
        if (key.size() < 2 || key[0] != 'e') continue;
        size_t i = 0;
        const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), i);
        // The digits must reach the end of the key: "e12" gives 12, "e1x" is passed over.
        if (error == std::errc() && end == key.data() + key.size()) effects.push_back(i);
    }
    for (const size_t i : effects) {
        // The effect as read is already up to date; its new keys go back under its prefix.
        const std::optional<GalleryEffect> effect = read_gallery_effect(params, i);
        if (!effect || effect->op_id != "filter.texture.grain") continue;
        // try_emplace leaves a "grain" value that is already stored as it is.
        if (const auto grain = effect->params.find("grain"); grain != effect->params.end())
            params.try_emplace(std::to_string(i) + ".grain", grain->second);
    }
}

GalleryStack collect_gallery_entries(const ParamMap& params, size_t first, size_t end) {
    GalleryStack stack;
    for (size_t i = first; i < end; ++i)
        if (auto effect = read_gallery_effect(params, i)) stack.push_back(std::move(*effect));
    return stack;
}

GalleryStack read_gallery_stack(const ParamMap& params) {
    const auto count = params.find("n");
    // A count of 3.7 reads 3 effects, 100 reads 64, and a missing one reads none.
    const size_t n = count == params.end() ? 0 : whole_part(count->second, kMaxGalleryEffects);
    return collect_gallery_entries(params, 0, n);
}

}  // namespace orvane
