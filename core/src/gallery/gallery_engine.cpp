/*
 * Drives the filters from one table, whose rows give each id its parameter conversions, its margin
 * formula and its extra inputs. A run looks up the row and the installed maker, converts the
 * parameters, adds derived values, and works out the work rectangle, textures and margin. The
 * maker then turns the prepared call into a routine, which the tile driver runs over the target.
 * The margin formulas read converted values, so conversion has to come first. Table and maker
 * registry are function-local statics shared by all calls, and makers must be installed before a
 * filter can run.
 */
#include "gallery/gallery_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "base/numeric.h"
#include "gallery/gallery_params.h"
#include "gallery/gallery_tile_driver.h"
#include "gallery/ocean_ripple_extent.h"
#include "gallery/rough_pastels_kernel.h"
#include "pixels/tile_map_bounds.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();

// How one parameter reaches the filter.
enum class Kind : uint8_t {
    Unsigned,     // rounded, clamped, truncating saturating conversion
    Signed,       // the same to a signed 32-bit integer
    Float,        // rounded, clamped, a 32-bit float
    Double,       // rounded, clamped, widened
    Raw,          // the map's value as it is
    RawAtLeast,   // the map's value raised to at least `lo`, not rounded
    RawOver255,   // the map's value / 255 (a colour channel)
    RawFlag,      // 1 when the map's value is 0.5 or more
    RoundedFlag,  // 1 when the rounded value is 1 or more
};

// One parameter's rule. The rounding number kinds use both bounds, RawAtLeast uses only `lo`, and
// the other raw kinds and the flags ignore both.
struct Conversion {
    const char* key;
    Kind kind;
    double lo = -kNoBound;
    double hi = kNoBound;
    // The value read when the map lacks the key (0 unless the filter says otherwise).
    float absent = 0.f;
};

// Without a lower bound a negative value still ends at 0, through gallery_unsigned.
Conversion U(const char* key, double lo = -kNoBound, double hi = kNoBound) { return {key, Kind::Unsigned, lo, hi}; }
Conversion S(const char* key, double lo = -kNoBound, double hi = kNoBound) { return {key, Kind::Signed, lo, hi}; }
Conversion F(const char* key, double lo = -kNoBound, double hi = kNoBound) { return {key, Kind::Float, lo, hi}; }
Conversion D(const char* key, double lo = -kNoBound, double hi = kNoBound) { return {key, Kind::Double, lo, hi}; }
Conversion Raw(const char* key) { return {key, Kind::Raw}; }

// What besides its values a filter takes.
enum Needs : uint8_t { kNone = 0, kWork = 1, kTexture = 2, kGlassTexture = 4, kTargetIsWork = 8 };

using MarginOf = int64_t (*)(const GalleryValues&);

// One filter's entry. The order of the conversions is the order in which a routine finds the
// values in GalleryValues::entries().
struct GalleryRow {
    std::string_view id;
    std::vector<Conversion> conversions;
    // Called with the converted and derived values, never with the raw map, so it may rely on the
    // bounds of the conversions.
    MarginOf margin;
    // Bits of Needs. kTargetIsWork is looked at only when kWork is set as well.
    uint8_t needs = kNone;
};

// Widening to 64 bits lets a margin formula subtract: smoothness 0 less detail 10 is -10, where
// unsigned arithmetic would wrap to a huge number.
int64_t u(const GalleryValues& v, const char* key) { return int64_t(v.get_unsigned(key)); }

// Reads "kind", which convert_values adds for this filter; it is the internal kind, not the option
// index stored in the map.
int64_t grain_margin(const GalleryValues& v) {
    static constexpr std::array<int64_t, 10> kByKind = {0, 0, 0, 2, 16, 16, 2, 0, 0, 2};
    return kByKind[std::min<uint32_t>(v.get_unsigned("kind"), 9)];
}

// The margin follows the kernel itself: the largest offset of a tap on either axis, plus 1. If the
// furthest tap were at (-7, 3), the margin would be 8.
int64_t rough_pastels_margin(const GalleryValues& v) {
    int64_t reach = 0;
    for (const StrokeTap& tap : rough_pastels_kernel(v.get_float("length"), v.get_float("detail")))
        reach = std::max<int64_t>({reach, std::abs(int64_t(tap.dx)), std::abs(int64_t(tap.dy))});
    return 1 + reach;
}

// Both parameters are already clamped by the row, so the extent is computed for size 1 … 15 and
// magnitude 0 … 20. The sum is rounded up so that a fractional reach still gets a whole pixel.
int64_t ocean_ripple_margin(const GalleryValues& v) {
    const auto [k, e] = ocean_ripple_extent(v.get("size"), v.get("magnitude"));
    return 12 + int64_t(to_i32(std::ceil(2.2 * k + e)));
}

// With brush and coverage both at 40, brush becomes 77 and cover 19, so the margin is 38 + 19 + 6
// = 63. The halving is an integer division and drops the odd pixel.
int64_t underpainting_margin(const GalleryValues& v) {
    const int32_t brush = to_i32(std::trunc(1.6f * v.get_float("brush") + 13.f));
    const int32_t cover = to_i32(std::round(0.475f * v.get_float("coverage")));
    return int64_t(brush / 2) + cover + 6;
}

// Built once, on the first call, and not changed afterwards, so pointers to rows and views of
// their ids stay valid. The row order is also the order gallery_filter_ids reports. A new row
// needs an id whose length passes the test in find_row.
const std::vector<GalleryRow>& gallery_rows_table() {
    static const std::vector<GalleryRow> rows = {
        {"filter.sketch.photocopy", {U("detail", 1), Raw("darkness")},
         [](const GalleryValues& v) { return 2 * u(v, "detail") + 2; }},
        {"filter.stylize.glowing_edges", {U("width", 1), Raw("brightness"), U("smoothness")},
         [](const GalleryValues& v) { return u(v, "width") + u(v, "smoothness") + 2; }},
        {"filter.sketch.stamp", {S("light_dark"), {"smoothness", Kind::RawAtLeast, 1.0}},
         [](const GalleryValues& v) { return int64_t(std::trunc(std::max(v.get("smoothness"), 20.0))) + 15; }},
        {"filter.artistic.poster_edges", {U("thickness", 0), D("intensity", 0), U("posterization", 0)},
         [](const GalleryValues& v) { return u(v, "thickness") / 2 + 5; }},
        {"filter.artistic.cutout", {U("levels", 2, 8), S("simplicity")}, [](const GalleryValues&) { return int64_t(0); },
         kWork | kTargetIsWork},
        {"filter.brush_strokes.accented_edges", {U("width", 1), Raw("brightness"), U("smoothness", 1)},
         [](const GalleryValues& v) { return u(v, "width") + u(v, "smoothness") + 2; }},
        {"filter.artistic.neon_glow",
         {F("size"), Raw("brightness"), {"glow_r", Kind::RawOver255}, {"glow_g", Kind::RawOver255},
          {"glow_b", Kind::RawOver255}},
         [](const GalleryValues& v) { return 4 * int64_t(std::trunc(std::fabs(v.get("size")))) + 2; }},
        {"filter.sketch.graphic_pen", {U("length", 1, 15), D("balance", 0, 100), U("direction", 0, 3)},
         [](const GalleryValues&) { return int64_t(0); }},
        {"filter.sketch.torn_edges", {D("balance", 0, 50), U("smoothness", 1, 15), D("contrast", 1, 25)},
         [](const GalleryValues&) { return int64_t(18); }},
        {"filter.sketch.halftone_pattern", {S("size", 1, 12), F("contrast"), S("pattern")},
         [](const GalleryValues&) { return int64_t(3); }, kWork},
        {"filter.brush_strokes.angled_strokes", {Raw("balance"), U("length", 3, 50), S("sharpness", 0, 10)},
         [](const GalleryValues& v) { return u(v, "length") / 2 + 3; }},
        {"filter.brush_strokes.crosshatch", {U("length", 3, 50), S("sharpness", 0, 20), U("strength", 1, 3)},
         [](const GalleryValues& v) { return (u(v, "length") / 2 + 3) * u(v, "strength") + 1; }},
        {"filter.video.de_interlace", {{"eliminate", Kind::RoundedFlag}, {"create", Kind::RoundedFlag}},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.brush_strokes.sprayed_strokes", {U("length", 0, 20), D("radius", 0, 25), U("direction", 0, 3)},
         [](const GalleryValues&) { return int64_t(160); }},
        {"filter.brush_strokes.spatter", {U("radius", 0, 25), U("smoothness", 1, 15)},
         [](const GalleryValues& v) {
             // "reach" is derived from the radius in convert_values. Radius 10 gives reach 12.7,
             // so with smoothness 5 the margin is 5 + 21 + 2 = 28.
             return u(v, "smoothness") + int64_t(to_i32(std::trunc(1.7 * v.get("reach")))) + 2;
         }},
        {"filter.brush_strokes.dark_strokes", {U("balance", 0, 10), U("black", 0, 10), U("white", 0, 10)},
         [](const GalleryValues&) { return int64_t(9); }, kWork},
        {"filter.brush_strokes.ink_outlines", {U("length", 1, 50), D("dark", 0, 50), D("light", 0, 50)},
         [](const GalleryValues& v) { return u(v, "length") / 2 + 3; }},
        {"filter.sketch.note_paper", {F("balance", 0, 50), F("graininess", 0, 20), U("relief", 0, 25)},
         [](const GalleryValues&) { return int64_t(2); }},
        {"filter.texture.stained_glass", {S("cell_size", 2, 50), S("border", 1, 20), F("light", 0, 10)},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.texture.craquelure", {S("spacing", 2, 100), F("depth", 0, 10), F("brightness", 0, 10)},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.texture.mosaic_tiles", {S("tile_size", 2, 100), S("grout", 1, 15), F("lighten", 0, 10)},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.texture.patchwork", {U("square_size", 0, 10), F("relief", 0, 25)},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.texture.texturizer", {}, [](const GalleryValues&) { return int64_t(0); }, kTexture},
        {"filter.sketch.reticulation",
         {F("density", 0, 50), F("foreground_level", 0, 50), F("background_level", 0, 50)},
         [](const GalleryValues&) { return int64_t(12); }, kWork},
        {"filter.sketch.chrome", {U("detail", 0, 10), U("smoothness", 0, 10)},
         [](const GalleryValues& v) { return 2 * (u(v, "smoothness") - u(v, "detail")) + 42; }, kWork},
        {"filter.sketch.bas_relief", {U("detail", 1, 15), U("smoothness", 1, 15), U("light", -kNoBound, 7)},
         [](const GalleryValues& v) { return u(v, "smoothness") - u(v, "detail") + 18; }, kWork},
        {"filter.sketch.chalk_charcoal", {F("charcoal", 0, 20), F("chalk", 0, 20), F("pressure", 0, 5)},
         [](const GalleryValues&) { return int64_t(0); }},
        {"filter.sketch.conte_crayon", {F("fg_level", 1, 15), F("bg_level", 1, 15)},
         [](const GalleryValues&) { return int64_t(2); }, kTexture},
        {"filter.sketch.plaster", {S("balance"), U("smoothness", 1, 15), U("light", -kNoBound, 7)},
         [](const GalleryValues& v) { return u(v, "smoothness") + 25; }, kWork},
        {"filter.distort.ocean_ripple", {D("size", 1, 15), D("magnitude", 0, 20)}, ocean_ripple_margin},
        {"filter.distort.glass", {U("distortion", 0, 20), U("smoothness", 1, 15), {"invert", Kind::RawFlag}},
         [](const GalleryValues& v) {
             // Blurring and refraction add up: the smoothness counts twice, and the depth is the
             // same number that convert_values stores as "depth".
             return 2 * u(v, "smoothness") + 4 + int64_t(glass_refraction_depth(v.get_unsigned("distortion")));
         },
         kGlassTexture},
        {"filter.distort.diffuse_glow", {F("graininess", 0), S("glow"), S("clear")},
         [](const GalleryValues&) { return int64_t(25); }},
        {"filter.artistic.dry_brush", {U("size", 0, 10), U("detail", 0, 10), {"texture", Kind::Signed, 1, 3, 1.f}},
         [](const GalleryValues& v) { return u(v, "size") / 2 + 10; }},
        {"filter.artistic.rough_pastels", {F("length"), F("detail")}, rough_pastels_margin, kTexture},
        {"filter.artistic.underpainting", {F("brush", 0, 40), F("coverage", 0, 40)}, underpainting_margin, kTexture},
        {"filter.artistic.paint_daubs", {U("size", 1, 50), S("sharpness", 0, 40)},
         [](const GalleryValues& v) { return u(v, "size") / 2 + 2; }},
        {"filter.artistic.film_grain", {D("grain", 0, 20), D("area", 0, 20), D("intensity", 0, 10)},
         [](const GalleryValues&) { return int64_t(0); }},
        {"filter.artistic.sponge", {F("brush_size", 0, 10), F("definition", 0, 25), F("smoothness", 1, 15)},
         [](const GalleryValues&) { return int64_t(0); }, kWork},
        {"filter.artistic.palette_knife", {U("stroke_size", 1, 50), U("stroke_detail", 1, 3), U("softness", 0, 10)},
         [](const GalleryValues& v) { return (4 - u(v, "stroke_detail")) * (u(v, "stroke_size") / 2 + 1) + 2; }},
        {"filter.artistic.smudge_stick", {U("stroke_length", 0, 10), F("area", 0, 20), F("intensity", 0, 10)},
         [](const GalleryValues& v) { return u(v, "stroke_length") + 4; }, kWork},
        {"filter.sketch.water_paper", {F("fiber_length", 3, 50), F("brightness", 0, 100), F("contrast", 0, 100)},
         [](const GalleryValues&) { return int64_t(2); }, kWork},
        {"filter.artistic.plastic_wrap", {D("highlight", 0, 20), U("detail", 1, 15), U("smoothness", 1, 15)},
         [](const GalleryValues& v) { return 2 * (u(v, "smoothness") - u(v, "detail")) + 34; }, kWork},
        {"filter.texture.grain", {D("intensity", 0, 100), {"contrast", Kind::Double, 0, 100, 50.f}}, grain_margin},
    };
    return rows;
}

// Finds a row by comparing ids in turn; null means the id is not a gallery filter. The pointer
// refers into the static table and needs no release.
const GalleryRow* find_row(std::string_view id) {
    // A quick rejection by length. The bounds are those of the table: filter.sketch.stamp has 19
    // characters and filter.brush_strokes.sprayed_strokes has 36. A shorter or longer new id would
    // not be found until they are widened.
    if (id.size() < 19 || id.size() > 36) return nullptr;
    for (const GalleryRow& row : gallery_rows_table())
        if (row.id == id) return &row;
    return nullptr;
}

// The registry is created on first use, so installing a routine during start-up does not depend on
// the order of static initialisation. std::less<> allows lookups by string_view without building a
// string. There is no lock here, so installing must not overlap with running filters.
std::map<std::string, GalleryRoutineMaker, std::less<>>& routine_makers() {
    static std::map<std::string, GalleryRoutineMaker, std::less<>> makers;
    return makers;
}

// Turns one stored parameter into the double the filter will read. The value for a missing key
// takes the same path as a stored one, so a missing "length" with bounds 3 … 50 arrives as 3, not
// 0.
double convert(const Conversion& c, const ParamMap& params) {
    const auto it = params.find(c.key);
    const double raw = it == params.end() ? double(c.absent) : double(it->second);
    // Rounding comes before clamping, so with bounds 3 … 50 a value of 2.6 becomes 3 by rounding
    // and 50.4 becomes 50. NaN fails both comparisons and passes through; the integer kinds then
    // make it 0.
    const auto rounded_clamped = [&] {
        const double r = std::round(raw);
        return r < c.lo ? c.lo : (r > c.hi ? c.hi : r);
    };
    switch (c.kind) {
        case Kind::Unsigned: return double(gallery_unsigned(rounded_clamped()));
        case Kind::Signed: return double(gallery_signed(rounded_clamped()));
        // Narrowing here fixes the precision: a later get_float returns exactly this float, and
        // get returns the same value widened.
        case Kind::Float: return double(float(rounded_clamped()));
        case Kind::Double: return rounded_clamped();
        case Kind::Raw: return raw;
        case Kind::RawAtLeast: return raw < c.lo ? c.lo : raw;
        // The division is done in float and only the result is widened, so doing it in double
        // could change the last bits.
        case Kind::RawOver255: return double(float(raw) / 255.f);
        case Kind::RawFlag: return raw >= 0.5 ? 1.0 : 0.0;
        // Rounding first means a stored 0.5 already counts as set.
        case Kind::RoundedFlag: return std::round(raw) >= 1.0 ? 1.0 : 0.0;
    }
    return 0.0;
}

// Converts the row's parameters, then adds values that are derived from them. The derived ones
// must come second because they read converted values, and before margin_of, because some margins
// read them.
GalleryValues convert_values(const GalleryRow& row, const ParamMap& params) {
    GalleryValues values;
    for (const Conversion& c : row.conversions) values.set(c.key, convert(c, params));
    if (row.id == "filter.texture.grain") {
        // The kind has no conversion in the row, since it may come from either of two keys; it is
        // read from the map directly.
        const uint32_t kind = grain_kind_param(params);
        values.set("kind", kind);
        // The gain depends on both the kind and the clamped contrast. A missing contrast counts as
        // 50, which gives kinds 0, 1, 2 and 7 a gain of 1.
        values.set("gain", grain_contrast_gain(kind, values.get("contrast")));
    } else if (row.id == "filter.brush_strokes.spatter") {
        // The spatter margin reads this; without it get would return 0 and the margin would shrink
        // to smoothness + 2.
        values.set("reach", spatter_reach(values.get_unsigned("radius")));
    } else if (row.id == "filter.distort.glass") {
        values.set("depth", glass_refraction_depth(values.get_unsigned("distortion")));
    } else if (row.id == "filter.artistic.poster_edges") {
        // The same expression as this filter's margin in the table, so a change to one concerns
        // the other. Thickness 4 gives 7 in both.
        values.set("r", values.get_unsigned("thickness") / 2 + 5);
    } else if (row.id == "filter.brush_strokes.ink_outlines") {
        // Also equal to the row's margin: length 9 gives 4 + 3 = 7.
        values.set("r", values.get_unsigned("length") / 2 + 3);
    } else if (row.id == "filter.sketch.halftone_pattern") {
        // Equal to the fixed margin of 3 in this filter's row.
        values.set("inset", 3);
    }
    return values;
}

// The formula's 64-bit result is clamped before narrowing. Photocopy's detail has no upper bound,
// so 2 * detail + 2 can exceed 32 bits; it then stops at the largest uint32_t instead of wrapping.
uint32_t margin_of(const GalleryRow& row, const GalleryValues& values) {
    return uint32_t(std::clamp<int64_t>(row.margin(values), 0, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// Setting an existing key replaces its value but keeps its position, so entries() stays in order
// of first insertion and holds no duplicates.
void GalleryValues::set(std::string key, double value) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = value;
            return;
        }
    entries_.emplace_back(std::move(key), value);
}

// A linear search through the filter's few values. A misspelt key reads as 0 without any error, so
// keys here must match the table and convert_values exactly.
double GalleryValues::get(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return 0.0;
}

int32_t glass_refraction_depth(uint32_t distortion) {
    static constexpr std::array<double, 21> kT = {0.0001, 0.0025, 0.005, 0.0075, 0.01, 0.015, 0.02,
                                                  0.025,  0.03,   0.04,  0.05,   0.06, 0.07,  0.08,
                                                  0.09,   0.1,    0.125, 0.15,   0.175, 0.2,  0.25};
    // Distortions above 20 read the last entry. The entries grow with distortion; a larger t
    // lowers the arcsine, which raises the angle and so the tangent, and the depth never falls.
    const double t = kT[std::min<uint32_t>(distortion, 20)];
    return to_i32(std::ceil(255.0 * std::tan(1.5668747782701367 - std::asin((1.0 - t) * 0.9999923107384381))));
}

double spatter_reach(uint32_t radius) {
    // Linear up to 20, where the reach is 25.4. Larger radii use the table, which jumps to 32 at
    // radius 21.
    if (radius <= 20) return 1.27 * double(radius);
    static constexpr std::array<double, 5> kWide = {32.0, 38.0, 44.3, 50.6, 63.4};
    // The subtraction cannot wrap, because radii up to 20 have already returned. Radii above 25
    // count as 25 and give 63.4.
    return kWide[std::min<uint32_t>(radius, 25) - 21];
}

// Collected once from the table, so the list cannot drift from it. The views refer to string
// literals and stay valid for the whole run.
const std::vector<std::string_view>& gallery_filter_ids() {
    static const std::vector<std::string_view> ids = [] {
        std::vector<std::string_view> out;
        for (const GalleryRow& row : gallery_rows_table()) out.push_back(row.id);
        return out;
    }();
    return ids;
}

// A second maker for the same id replaces the first. An empty maker is accepted and returns true,
// but run_gallery_op then reports the filter as having no implementation.
bool set_gallery_routine(std::string_view id, GalleryRoutineMaker maker) {
    const GalleryRow* row = find_row(id);
    if (!row) return false;
    routine_makers()[std::string(row->id)] = std::move(maker);
    return true;
}

// Prepares a call without needing an installed routine, so a plan can be made for any known id.
// Later steps use earlier ones: the work rectangle may replace the target, and the margin needs
// the finished values.
std::optional<GalleryPlan> plan_gallery_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                                           const ParamMap& params, const OpContext& context) {
    const GalleryRow* row = find_row(id);
    if (!row) return std::nullopt;
    GalleryPlan plan;
    // The id is taken from the row, whose text is a literal, so the plan does not depend on the
    // lifetime of the caller's string.
    plan.call.id = row->id;
    plan.call.values = convert_values(*row, params);
    // Borrowed, not owned: the mask has to outlive the plan and any routine that reads it.
    plan.call.selection = selection;
    plan.call.context = context;
    plan.target = context.rect;
    if (row->needs & kWork) {
        // The content rectangle C, then the selection's box inside it.
        const Rect content = tile_map_bounds_clipped(tiles, context.rect, 0);
        plan.call.work = mask_work_rect(selection, content);
        // The content bounds above are taken from the caller's rectangle; only afterwards are
        // target and context narrowed to the work rectangle.
        if (row->needs & kTargetIsWork) {
            plan.target = plan.call.work;
            plan.call.context.rect = plan.call.work;
        }
    }
    if (row->needs & kTexture)
        plan.call.texture = std::make_shared<const GalleryTextureState>(prepare_gallery_texture(params));
    if (row->needs & kGlassTexture) {
        // A missing "scaling" reads as 0 and is raised to 50, so the texture is then scaled by
        // 0.5; 100 leaves a factor of 1.
        const float scaling = std::clamp(std::round(gallery_param_or_zero(params, "scaling")), 50.f, 200.f);
        plan.call.glass_texture =
            std::make_shared<const GalleryTexture>(scale_gallery_texture(generate_gallery_texture(params), scaling / 100.f));
    }
    plan.margin = margin_of(*row, plan.call.values);
    return plan;
}

// Checks the id and the maker before planning, so textures and bounds are not prepared for a
// filter that cannot run.
ApplyOpResult run_gallery_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                             const ParamMap& params, const OpContext& context) {
    const GalleryRow* row = find_row(id);
    if (!row) return CoreError::message("unknown operation " + std::string(id));
    const auto no_routine = [&] {
        return CoreError::message("operation " + std::string(id) + " has no implementation");
    };
    const auto maker = routine_makers().find(row->id);
    // Covers both an id with no entry and an entry holding an empty function, which would throw if
    // called.
    if (maker == routine_makers().end() || !maker->second) return no_routine();
    // Dereferenced below without a test: planning fails only for an unknown id, and that was ruled
    // out above.
    std::optional<GalleryPlan> plan = plan_gallery_op(id, tiles, selection, params, context);
    // The maker gets a reference into the local plan, which lives until the driver has returned. A
    // maker may still decline here, depending on the values.
    std::optional<GalleryRoutine> routine = maker->second(plan->call);
    if (!routine) return no_routine();
    return gallery_filter_tile_driver(tiles, selection, plan->target, plan->margin, *routine);
}

}  // namespace orvane
