/*
 * Turns script steps into calls of the retouching tools on the session. The readers at the top
 * fall back to a default when a key is missing or has the wrong type, so most steps can be short;
 * only a malformed list of points is refused here. The tool's own status is handed straight back
 * as the result of the call. Content-aware fill has three forms and chooses between them by the
 * keys it finds.
 */
#include "driver/retouch_calls.h"

#include <limits>
#include <string>
#include <vector>

#include "paint/content_aware_fill.h"
#include "paint/content_aware_move.h"
#include "paint/magic_eraser.h"
#include "paint/patch_tool.h"
#include "paint/red_eye_tool.h"

namespace orvane::driver {
namespace {

double number(const JsonValue& o, std::string_view key, double fallback = 0.0) {
    const JsonValue* v = o.find(key);
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : fallback;
}

// Numbers count as true from 0.5 upwards, so 1 is true and 0.4 is false. Text and other types give
// the fallback.
bool flag(const JsonValue& o, std::string_view key, bool fallback) {
    const JsonValue* v = o.find(key);
    if (!v) return fallback;
    if (v->kind() == JsonValue::Kind::Bool) return v->as_bool();
    if (v->kind() == JsonValue::Kind::Number) return v->as_number().as_f64() >= 0.5;
    return fallback;
}

std::string text(const JsonValue& o, std::string_view key, std::string fallback) {
    const JsonValue* v = o.find(key);
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : fallback;
}

// Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2; a missing key gives 0.
int32_t integer(const JsonValue& o, std::string_view key) { return int32_t(number(o, key)); }

// Each point must have exactly two entries, and one bad point refuses the whole list. An empty
// list passes and gives no points.
Result<std::vector<Point2f>> points_of(const JsonValue& list) {
    std::vector<Point2f> pts;
    if (list.kind() != JsonValue::Kind::Array) return CoreError::message("points must be a list of [x, y]");
    for (const JsonValue& p : list.as_array()) {
        if (p.kind() != JsonValue::Kind::Array || p.as_array().size() != 2)
            return CoreError::message("points must be a list of [x, y]");
        // null stands for a coordinate that is not a number (a break in the stroke).
        auto coordinate = [](const JsonValue& c) {
            return c.kind() == JsonValue::Kind::Number ? c.as_number().as_f32() : std::numeric_limits<float>::quiet_NaN();
        };
        pts.push_back(Point2f{coordinate(p.as_array()[0]), coordinate(p.as_array()[1])});
    }
    return pts;
}

}  // namespace

// The order of the tests decides the form: "points" wins over "mask", and the selection is filled
// when neither applies. A "mask" that is not an object is passed over, whereas "points" of the
// wrong type is an error. The selection form uses neither "label" nor "sampling".
Status content_aware_fill_call(EditSession& s, const JsonValue& step, JsonValue::Object& output) {
    const int32_t sampling = integer(step, "sampling");
    if (const JsonValue* points = step.find("points")) {
        auto pts = points_of(*points);
        ORVANE_TRY(pts);
        const float size = float(number(step, "size", 1.0));
        const Rect doc{0, 0, int32_t(s.document.width), int32_t(s.document.height)};
        // The discs are counted from the same points and size that the fill gets. The count is
        // written before the fill runs, so it is reported even when the fill fails.
        const size_t discs = stroke_disc_centres(*pts, stroke_disc_radius(size), doc).size();
        output.emplace_back("discs", JsonValue::number(JsonNumber::from_u64(discs)));
        return fill_stroke_content_aware(s, *pts, size, text(step, "label", "Remove Tool"), sampling);
    }
    if (const JsonValue* m = step.find("mask"); m && m->kind() == JsonValue::Kind::Object) {
        const Rect r{integer(*m, "x"), integer(*m, "y"), integer(*m, "w"), integer(*m, "h")};
        const float value = float(number(*m, "value", 1.0));
        MaskTiles mask;
        // The far edges are left out, and a width or height of zero writes nothing, which hands an
        // empty mask to the fill.
        for (int32_t y = r.y; y < r.bottom(); ++y)
            for (int32_t x = r.x; x < r.right(); ++x) mask.write_value(x, y, value);
        return content_aware_fill_mask(s, mask, text(step, "label", "Content-Aware Fill"), sampling);
    }
    return fill_selection_content_aware(s);
}

Status magic_eraser_call(EditSession& s, const JsonValue& step, JsonValue::Object&) {
    // The default tolerance is 32 steps of an 8-bit channel on the 0 to 1 scale, about 0.125. A
    // script that thinks in 0 to 255 has to divide first.
    return magic_eraser(s, integer(step, "x"), integer(step, "y"), float(number(step, "tolerance", 32.0 / 255.0)),
                        flag(step, "contiguous", true), flag(step, "antialias", true), flag(step, "sample_all", false),
                        float(number(step, "opacity", 1.0)));
}

Status content_aware_move_call(EditSession& s, const JsonValue& step, JsonValue::Object&) {
    // A missing offset counts as 0, so a step with only "dx" moves along one axis.
    return content_aware_move(s, integer(step, "dx"), integer(step, "dy"));
}

Status patch_call(EditSession& s, const JsonValue& step, JsonValue::Object&) {
    return patch_tool(s, integer(step, "dx"), integer(step, "dy"));
}

Status red_eye_call(EditSession& s, const JsonValue& step, JsonValue::Object&) {
    // Without "x" and "y" the tool is applied at (0, 0), not at the middle of the canvas.
    return red_eye_tool(s, integer(step, "x"), integer(step, "y"), float(number(step, "radius", 10.0)),
                        float(number(step, "darken", 0.5)));
}

}  // namespace orvane::driver
