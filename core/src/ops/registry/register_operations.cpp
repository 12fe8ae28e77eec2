// The registry's order, written once: every family's rows are placed here by id.
#include "ops/registry/register_operations.h"

#include <cassert>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "ops/layer_style/layer_style_ops.h"
#include "ops/op_table.h"
#include "ops/registry/color_lookup_spec.h"
#include "ops/registry/family_rows.h"
#include "ops/registry/gallery_specs.h"

namespace orvane {
namespace {

// The registry's own 92 entries: the classic adjustments and filters, then further
// ones, then those with large dialogs.
constexpr std::string_view kOwnOrder[] = {
    "image.adjust.brightness_contrast", "image.adjust.levels", "image.adjust.curves", "image.adjust.exposure",
    "image.adjust.vibrance", "image.adjust.hue_saturation", "image.adjust.color_balance", "image.adjust.black_white",
    "image.adjust.photo_filter", "image.adjust.channel_mixer", "image.adjust.posterize", "image.adjust.threshold",
    "image.adjust.gradient_map", "image.adjust.shadows_highlights", "image.adjust.equalize", "image.auto_tone",
    "image.auto_contrast", "image.auto_color", "filter.blur.average", "filter.blur.blur", "filter.blur.blur_more",
    "filter.blur.gaussian", "filter.blur.box", "filter.blur.motion", "filter.noise.add", "filter.noise.despeckle",
    "filter.video.ntsc_colors", "filter.noise.dust", "filter.noise.median", "filter.pixelate.mosaic",
    "filter.render.clouds", "filter.render.difference_clouds", "filter.sharpen.sharpen", "filter.sharpen.more",
    "filter.sharpen.edges", "filter.sharpen.smart", "filter.sharpen.unsharp_mask", "filter.stylize.emboss",
    "filter.stylize.find_edges", "filter.stylize.solarize", "filter.other.high_pass", "filter.other.maximum",
    "filter.other.minimum", "filter.other.offset", "filter.distort.twirl", "filter.distort.pinch",
    "filter.distort.spherize", "filter.distort.ripple", "filter.distort.wave", "filter.distort.polar",
    // further adjustments and filters
    "image.adjust.selective_color", "image.adjust.replace_color", "filter.camera_raw", "filter.blur.radial",
    "filter.blur.surface", "filter.blur.smart", "filter.distort.zigzag", "filter.noise.reduce",
    "filter.pixelate.color_halftone", "filter.pixelate.crystallize", "filter.pixelate.facet",
    "filter.pixelate.fragment", "filter.pixelate.mezzotint", "filter.pixelate.pointillize", "filter.render.fibers",
    "filter.render.lens_flare", "filter.stylize.diffuse", "filter.stylize.oil_paint", "filter.stylize.tiles",
    "filter.stylize.trace_contour", "filter.stylize.wind", "filter.other.hsb_hsl",
    // the filters with large dialogs
    "filter.lens_correction", "filter.adaptive_wide_angle", "filter.blur_gallery.field", "filter.blur_gallery.iris",
    "filter.blur_gallery.tilt_shift", "filter.blur_gallery.path", "filter.blur_gallery.spin", "filter.blur.lens",
    "filter.blur.shape", "filter.distort.displace", "filter.distort.shear", "filter.render.flame",
    "filter.render.picture_frame", "filter.render.tree", "filter.render.lighting", "filter.sharpen.shake_reduction",
    "filter.stylize.extrude", "filter.other.custom", "filter.gallery", "image.adjust.hdr_toning",
};
// Adding or removing an id without changing this number stops the build. Only the count is checked
// here; whether ids and rows match is checked at run time below.
static_assert(std::size(kOwnOrder) == 92);

// Indexes the rows of the nine families by id. The map holds pointers, not copies, so it relies on
// the family lists staying alive and unmoved, as function-local statics do.
std::unordered_map<std::string_view, const OpRow*> own_rows_by_id() {
    std::unordered_map<std::string_view, const OpRow*> by_id;
    for (const std::vector<OpRow>* family :
         {&adjustment_rows(), &blur_rows(), &sharpen_rows(), &noise_rows(), &pixelate_rows(), &distort_rows(),
          &render_rows(), &stylize_rows(), &other_filter_rows()}) {
        for (const OpRow& row : *family) {
            // emplace() keeps the first row when an id comes twice and reports false. The
            // attribute is needed because the variable has no other use once NDEBUG removes the
            // assert.
            [[maybe_unused]] const bool fresh = by_id.emplace(row.id, &row).second;
            assert(fresh);
        }
    }
    // Catches a row that was added to a family but given no place in kOwnOrder: 93 rows against 92
    // ids would fail here. The opposite case, an id without a row, shows up in the lookup of
    // register_operation_descriptions().
    assert(by_id.size() == std::size(kOwnOrder));
    return by_id;
}

// A kernel attached before the description is registered (again) stays attached.
void describe(const OpRow& row) {
    // A fresh entry is made from the row each time, so a kernel attached earlier has to be carried
    // over by hand.
    OpEntry entry = described_op_entry(row);
    // The null test comes first, so runs() is called on a found entry only. The kernel is copied
    // before register_op() is called for the same id.
    if (const OpEntry* existing = find_op(row.id); existing && existing->runs()) entry.kernel = existing->kernel;
    register_op(std::move(entry));
}

}  // namespace

// The order of the calls is the order of registration: own entries, gallery filters, Color Lookup,
// layer styles. Moving a call moves its whole group in the registry.
void register_operation_descriptions() {
    const auto own = own_rows_by_id();
    // Walks the id list rather than the map, whose iteration order is unspecified.
    for (std::string_view id : kOwnOrder) {
        const auto it = own.find(id);
        assert(it != own.end());
        // With asserts compiled out, an id without a row is skipped instead of dereferencing
        // end(), and the ids after it are still described.
        if (it != own.end()) describe(*it->second);
    }
    for (const OpRow& row : gallery_rows()) describe(row);
    describe(color_lookup_row());
    register_layer_style_ops();
}

}  // namespace orvane
