/*
 * Converts between fill-layer blocks and FillSource, in both directions. Reading checks the key
 * and version, parses one descriptor and then branches by key, filling in defaults for optional
 * items and giving none when the essential one is missing. Each encoder starts from begin_block,
 * adds its items and closes the root object before taking the bytes. The gradient's style and
 * method are stored as table indexes in the fill's parameters, so reader and encoder depend on the
 * same table order.
 */
#include "io/asl/fill_layer_descriptor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "io/asl/effects_to_descriptor.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_objects.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/grd/grd_file.h"
#include "model/param_value.h"

namespace orvane {
namespace {

// The "style" parameter is an index into this table, 0 being linear and 4 diamond.
constexpr std::array<std::string_view, 5> kStyles = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
// The "method" parameter indexes this table; the reader's literal values 0, 1, 2 and 3 must match
// its order.
constexpr std::array<std::string_view, 4> kMethods = {"Perc", "Lnr ", "Gcls", "Smoo"};

// An index into a table of n: made non-negative, truncated, at most n − 1.
size_t table_index(float v, size_t n) {
    // Written as a negated test so that NaN also ends up at 0, along with zero and negative
    // values.
    if (!(v > 0.f)) return 0;
    // The cap at one million comes before the cast because converting a float too large for size_t
    // is undefined. With five styles, 2.9 gives index 2 and 40 gives index 4.
    return std::min(size_t(std::min(v, 1e6f)), n - 1);
}

float flag(std::span<const DescItem> items, std::string_view key) {
    return descriptor_bool_at(items, key).value_or(false) ? 1.f : 0.f;
}

// Hands back a writer whose root object is still open; the caller must call end_descriptor.
DescriptorWriter begin_block() {
    DescriptorWriter w;
    w.put_u32(16);
    w.begin_descriptor("null");
    return w;
}

}  // namespace

std::optional<FillSource> read_fill_layer_descriptor(std::string_view key, std::span<const uint8_t> payload) {
    if (key != "SoCo" && key != "GdFl" && key != "PtFl") return std::nullopt;
    // The version is the big-endian 32-bit number 16. The size is tested first, so a short payload
    // is refused before its bytes are touched.
    if (payload.size() < 4 || payload[0] != 0 || payload[1] != 0 || payload[2] != 0 || payload[3] != 16)
        return std::nullopt;
    ByteReader in(payload.subspan(4));
    auto d = read_descriptor(in);
    if (!d) return std::nullopt;
    const std::span<const DescItem> items = d->items;
    FillSource fill;
    fill.color = Rgb{0, 0, 0};
    fill.foreground = Rgb{0, 0, 0};
    fill.background = Rgb{1, 1, 1};
    if (key == "SoCo") {
        auto color = descriptor_color(items, "Clr ");
        if (!color) return std::nullopt;
        fill.kind = "solid";
        fill.color = *color;
        return fill;
    }
    if (key == "PtFl") {
        const Descriptor* pattern = descriptor_object_at(items, "Ptrn");
        const std::string* name = pattern ? descriptor_text_at(pattern->items, "Nm  ") : nullptr;
        if (!name) return std::nullopt;
        fill.kind = "pattern";
        fill.pattern = *name;
        fill.params["scale"] = descriptor_number_at(items, "Scl ").value_or(100.f);
        fill.params["angle"] = descriptor_number_at(items, "Angl").value_or(0.f);
        return fill;
    }
    const Descriptor* grad = descriptor_object_at(items, "Grad");
    if (!grad) return std::nullopt;
    // A gradient with no "GrdF" at all is accepted; only an explicit "ClNs" is refused.
    if (const std::string* form = descriptor_enum_at(grad->items, "GrdF"); form && *form == "ClNs") return std::nullopt;
    fill.kind = "gradient";
    fill.gradient = gradient_from_grd_object(*grad, "");
    // A missing or unknown type stays at 0, linear, which is why the search starts at 1.
    float style = 0.f;
    if (const std::string* type = descriptor_enum_at(items, "Type"))
        for (size_t i = 1; i < kStyles.size(); ++i)
            if (*type == kStyles[i]) style = float(i);
    // "Gcls", a missing item and an unknown name all give 2.
    float method = 2.f;
    if (const std::string* m = descriptor_enum_at(items, "gradientsInterpolationMethod")) {
        if (*m == "Perc") method = 0.f;
        if (*m == "Lnr ") method = 1.f;
        if (*m == "Smoo") method = 3.f;
    }
    fill.params["style"] = style;
    // The fallbacks here equal those in encode_gradient_fill_descriptor, so an absent item and an
    // absent parameter mean the same. A gradient's angle defaults to 90, a pattern's to 0.
    fill.params["angle"] = descriptor_number_at(items, "Angl").value_or(90.f);
    fill.params["scale"] = descriptor_number_at(items, "Scl ").value_or(100.f);
    fill.params["reverse"] = flag(items, "Rvrs");
    fill.params["dither"] = flag(items, "Dthr");
    fill.params["method"] = method;
    return fill;
}

PsdBlock encode_solid_fill_descriptor(const Rgb& color) {
    DescriptorWriter w = begin_block();
    w.write_rgb_color("Clr ", color);
    w.end_descriptor();
    return PsdBlock{"SoCo", w.take_bytes()};
}

PsdBlock encode_pattern_fill_descriptor(const FillSource& fill, std::string_view pattern_name) {
    DescriptorWriter w = begin_block();
    write_pattern_object(w, "Ptrn", "Ptrn", pattern_name);
    w.write_unit_float("Scl ", "#Prc", double(param_or(fill.params, "scale", 100.f)));
    w.write_angle("Angl", param_or(fill.params, "angle", 0.f));
    w.write_bool("Algn", true);
    w.end_descriptor();
    return PsdBlock{"PtFl", w.take_bytes()};
}

std::optional<PsdBlock> encode_gradient_fill_descriptor(const FillSource& fill) {
    if (!fill.gradient) return std::nullopt;
    const Gradient& g = *fill.gradient;
    DescriptorWriter w = begin_block();
    w.write_angle("Angl", param_or(fill.params, "angle", 90.f));
    w.write_enum("Type", "GrdT", kStyles[table_index(param_or(fill.params, "style", 0.f), kStyles.size())]);
    w.write_bool("Rvrs", param_or(fill.params, "reverse", 0.f) >= 0.5f);
    w.write_bool("Dthr", param_or(fill.params, "dither", 0.f) >= 0.5f);
    w.write_bool("Algn", true);
    w.write_unit_float("Scl ", "#Prc", double(param_or(fill.params, "scale", 100.f)));
    w.write_enum("gradientsInterpolationMethod", "gradientInterpolationMethodType",
                 kMethods[table_index(param_or(fill.params, "method", 2.f), kMethods.size())]);
    std::vector<ColorStop> stops;
    for (const GradientStop& s : g.stops) {
        // Kind 1 takes the foreground and kind 2 the background; other stops keep their own
        // colour. The block therefore holds fixed colours that no longer follow the fill.
        const Rgb c = s.kind == 1 ? fill.foreground : s.kind == 2 ? fill.background : s.color;
        stops.push_back(ColorStop{s.pos, s.mid, c});
    }
    // Black and white are used only when the gradient has no colour stops.
    write_effect_gradient(w, Rgb{0, 0, 0}, Rgb{1, 1, 1}, stops, g.alpha_stops, g.smoothness);
    w.end_descriptor();
    return PsdBlock{"GdFl", w.take_bytes()};
}

}  // namespace orvane
