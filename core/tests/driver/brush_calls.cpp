/*
 * Runs brush requests given as JSON against an editing session. The main call reads the samples,
 * settings and pattern, prepares a stroke, feeds it the points, then finishes it and executes the
 * result as a step of the session. Field readers write only when a usable value is present, so
 * what a request leaves out keeps its default. Two smaller calls store a layer's tiles as the
 * source for the history brushes and snap points to edges. The stored tiles live in the session,
 * so that call must come before the stroke that uses them. Results are appended to out, and
 * failures come back as the status.
 */
#include "driver/brush_calls.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/fade_record.h"
#include "paint/brush_stroke.h"
#include "paint/sampling_source.h"
#include "paint/smart_filter_refresh.h"

namespace orvane::driver {
namespace {

using Object = JsonValue::Object;

// A missing key and a value of another kind both give null, so callers treat them alike and keep
// their default.
const JsonValue* number_at(const JsonValue& obj, std::string_view key) {
    const JsonValue* v = obj.find(key);
    return v && v->kind() == JsonValue::Kind::Number ? v : nullptr;
}

void read(const JsonValue& o, std::string_view key, float& out) {
    if (const JsonValue* v = number_at(o, key)) out = v->as_number().as_f32();
}
void read(const JsonValue& o, std::string_view key, bool& out) {
    const JsonValue* v = o.find(key);
    if (!v) return;
    if (v->kind() == JsonValue::Kind::Bool) out = v->as_bool();
    // Numbers are accepted as switches too: 1 and 0.5 turn the field on, 0.4 turns it off. Any
    // other kind leaves it as it was.
    if (v->kind() == JsonValue::Kind::Number) out = v->as_number().as_f64() >= 0.5;
}
template <class Int>
void read_int(const JsonValue& o, std::string_view key, Int& out) {
    // The cast cuts off the fraction, so 2.9 becomes 2. The number must fit the target type.
    if (const JsonValue* v = number_at(o, key)) out = Int(v->as_number().as_f64());
}
void read(const JsonValue& o, std::string_view key, DynamicsControl& out) {
    // The control is given by the number of its enum value, not by name.
    if (const JsonValue* v = number_at(o, key)) out = DynamicsControl(uint8_t(v->as_number().as_f64()));
}
template <size_t N>
void read(const JsonValue& o, std::string_view key, std::array<float, N>& out) {
    // The list must have exactly N entries or it is ignored as a whole. Within a list of the right
    // length, an entry that is not a number keeps its old value: [0.2, null, 0.6] changes the
    // first and third only.
    const JsonValue* v = o.find(key);
    if (!v || v->kind() != JsonValue::Kind::Array || v->as_array().size() != N) return;
    for (size_t i = 0; i < N; ++i)
        if (v->as_array()[i].kind() == JsonValue::Kind::Number) out[i] = v->as_array()[i].as_number().as_f32();
}

// Each key has the name of its field, and the field's type picks the overload of read. Integer
// fields need read_int, because an int cannot bind to the float or bool reference of the other
// readers. A new field must be added here, or requests cannot set it.
BrushDynamics dynamics_of(const JsonValue& o) {
    BrushDynamics d;
    read(o, "angle", d.angle), read(o, "roundness", d.roundness), read(o, "flip_x", d.flip_x);
    read(o, "flip_y", d.flip_y), read(o, "shape", d.shape), read(o, "size_jitter", d.size_jitter);
    read(o, "size_control", d.size_control), read(o, "min_diameter", d.min_diameter);
    read(o, "angle_jitter", d.angle_jitter), read(o, "angle_control", d.angle_control);
    read(o, "roundness_jitter", d.roundness_jitter), read(o, "roundness_control", d.roundness_control);
    read(o, "min_roundness", d.min_roundness), read(o, "flip_x_jitter", d.flip_x_jitter);
    read(o, "flip_y_jitter", d.flip_y_jitter), read(o, "scattering", d.scattering), read(o, "scatter", d.scatter);
    read(o, "both_axes", d.both_axes), read(o, "scatter_control", d.scatter_control);
    read_int(o, "count", d.count), read(o, "count_jitter", d.count_jitter), read(o, "texture", d.texture);
    read_int(o, "texture_index", d.texture_index), read(o, "texture_scale", d.texture_scale);
    read(o, "texture_brightness", d.texture_brightness), read(o, "texture_contrast", d.texture_contrast);
    read(o, "texture_depth", d.texture_depth), read(o, "texture_invert", d.texture_invert);
    read_int(o, "texture_mode", d.texture_mode), read(o, "dual", d.dual), read_int(o, "dual_tip_index", d.dual_tip_index);
    read(o, "dual_size", d.dual_size), read(o, "dual_scatter", d.dual_scatter), read_int(o, "dual_count", d.dual_count);
    read(o, "color", d.color), read(o, "per_tip", d.per_tip), read(o, "fg_bg_jitter", d.fg_bg_jitter);
    read(o, "fg_bg_control", d.fg_bg_control), read(o, "hue_jitter", d.hue_jitter);
    read(o, "saturation_jitter", d.saturation_jitter), read(o, "brightness_jitter", d.brightness_jitter);
    read(o, "purity", d.purity), read(o, "background", d.background), read(o, "transfer", d.transfer);
    read(o, "opacity_jitter", d.opacity_jitter), read(o, "opacity_control", d.opacity_control);
    read(o, "flow_jitter", d.flow_jitter), read(o, "flow_control", d.flow_control), read(o, "noise", d.noise);
    read(o, "wet_edges", d.wet_edges), read(o, "build_up", d.build_up), read_int(o, "fade_steps", d.fade_steps);
    return d;
}

// The order of the last steps matters: the tool id sets the kind, an explicit "kind" number then
// replaces it, and the pencil's fixed values come after all reads.
BrushParams params_of(const JsonValue& st, const std::string& tool) {
    BrushParams p;
    // Without a dynamics object, the dynamics stay as BrushParams sets them.
    if (const JsonValue* dyn = st.find("dynamics"); dyn && dyn->kind() == JsonValue::Kind::Object)
        p.dynamics = dynamics_of(*dyn);
    read(st, "size", p.size), read(st, "hardness", p.hardness), read(st, "opacity", p.opacity);
    read(st, "flow", p.flow), read(st, "spacing", p.spacing), read(st, "smoothing", p.smoothing);
    read(st, "lazy_distance", p.lazy_distance), read(st, "foreground", p.foreground);
    read(st, "background", p.background), read(st, "tolerance", p.tolerance);
    read(st, "source_offset", p.source_offset), read_int(st, "sample_mode", p.sample_mode);
    read(st, "size_pressure", p.size_pressure), read(st, "flow_pressure", p.flow_pressure);
    read(st, "ignore_adjustments", p.ignore_adjustments), read_int(st, "tone_range", p.tone_range);
    read_int(st, "color_sampling", p.color_sampling), read(st, "contiguous", p.contiguous);
    read(st, "paint_behind", p.paint_behind), read(st, "vibrance", p.vibrance);
    read(st, "protect_tones", p.protect_tones), read(st, "protect_foreground", p.protect_foreground);
    if (const JsonValue* v = number_at(st, "blend_mode")) p.blend_mode = BlendMode(uint8_t(v->as_number().as_f64()));
    read(st, "mixer_wet", p.mixer_wet), read(st, "mixer_load", p.mixer_load), read(st, "mixer_mix", p.mixer_mix);
    read(st, "mixer_reload", p.mixer_reload), read(st, "mixer_clean", p.mixer_clean);
    read(st, "finger_painting", p.finger_painting);
    // The field is assigned only when a list is given, so a request without one leaves it at its
    // default. The array starts at 0, 0, 0, 1 and entries that are not numbers keep those values:
    // [0.5, null, 0.2, 1] gives 0.5, 0, 0.2, 1.
    if (const JsonValue* v = st.find("mixer_color"); v && v->kind() == JsonValue::Kind::Array) {
        std::array<float, 4> c{0.f, 0.f, 0.f, 1.f};
        read(st, "mixer_color", c);
        p.mixer_color = c;
    }
    p.kind = brush_tool_kind_for_tool(tool);
    // A kind no tool id selects (the pattern healing brush) is given by its number.
    if (const JsonValue* v = number_at(st, "kind")) p.kind = BrushToolKind(uint32_t(v->as_number().as_f64()));
    // Set last, so a hardness or flow in the request has no effect on the pencil.
    if (tool == "pencil") p.hardness = 1.f, p.flow = 1.f;
    return p;
}

// "pattern": a library pattern's name, or {"width", "height", "pixels" [r, g, b, a, …]}.
Result<std::shared_ptr<const Pattern>> pattern_of(const JsonValue& st) {
    const JsonValue* v = st.find("pattern");
    // No pattern is a valid request: the result is a success that holds a null pointer, and only a
    // malformed or unknown pattern is an error.
    if (!v) return std::shared_ptr<const Pattern>{};
    if (v->kind() == JsonValue::Kind::String) {
        auto found = find_library_pattern(v->as_string());
        // An unknown name is an error here, so a misspelt pattern does not turn into a stroke
        // without one.
        if (!found) return CoreError::message("no pattern named '" + v->as_string() + "'");
        return std::shared_ptr<const Pattern>(std::make_shared<Pattern>(std::move(*found)));
    }
    // All three pointers stay null when the value is not an object, so the single test below
    // rejects every wrong shape.
    const JsonValue* w = v->kind() == JsonValue::Kind::Object ? number_at(*v, "width") : nullptr;
    const JsonValue* h = v->kind() == JsonValue::Kind::Object ? number_at(*v, "height") : nullptr;
    const JsonValue* px = v->kind() == JsonValue::Kind::Object ? v->find("pixels") : nullptr;
    if (!w || !h || !px || px->kind() != JsonValue::Kind::Array)
        return CoreError::message("pattern must be a name or {width, height, pixels}");
    auto pat = std::make_shared<Pattern>();
    pat->width = uint32_t(w->as_number().as_f64());
    pat->height = uint32_t(h->as_number().as_f64());
    // The first factor is widened before multiplying, so the product is computed in size_t. A 2 ×
    // 2 pattern needs exactly 16 numbers.
    if (px->as_array().size() != size_t(pat->width) * pat->height * 4)
        return CoreError::message("pattern pixels must hold width × height × 4 numbers");
    // An entry that is not a number becomes 0 and is not skipped, since a skipped one would shift
    // all later channels.
    for (const JsonValue& c : px->as_array())
        pat->pixels.push_back(c.kind() == JsonValue::Kind::Number ? c.as_number().as_f32() : 0.f);
    return std::shared_ptr<const Pattern>(std::move(pat));
}

// Never succeeds with an empty list, which brush_stroke_call relies on when it takes the first
// sample. One bad point fails the whole request.
Result<std::vector<StrokeSample>> samples_of(const JsonValue& st) {
    const JsonValue* list = st.find("points");
    if (!list || list->kind() != JsonValue::Kind::Array || list->as_array().empty())
        return CoreError::message("points must be a non-empty list of [x, y, pressure]");
    std::vector<StrokeSample> out;
    for (const JsonValue& p : list->as_array()) {
        if (p.kind() != JsonValue::Kind::Array || p.as_array().size() < 2) return CoreError::message("bad point");
        StrokeSample s;
        const auto& a = p.as_array();
        // A pressure written as null stands for NaN.
        auto value = [&](size_t i) {
            // The same rule applies to x and y: a null or a string there also becomes NaN.
            return a[i].kind() == JsonValue::Kind::Number ? a[i].as_number().as_f32()
                                                          : std::numeric_limits<float>::quiet_NaN();
        };
        s.x = value(0), s.y = value(1);
        // With only two entries the sample keeps its default pressure; entries after the third are
        // ignored.
        if (a.size() > 2) s.pressure = value(2);
        out.push_back(s);
    }
    return out;
}

JsonValue num(double v) { return JsonValue::number(JsonNumber::from_f64(v)); }

JsonValue rect_json(const Rect& r) {
    JsonValue::Array v;
    // The order is x, y, width, height, written as integers.
    for (int32_t c : {r.x, r.y, r.width, r.height}) v.push_back(JsonValue::number(JsonNumber::from_i64(c)));
    return JsonValue::array(std::move(v));
}

JsonValue dab_json(const Dab& d) {
    return JsonValue::object({{"x", num(d.x)},
                              {"y", num(d.y)},
                              {"size", num(d.size)},
                              {"angle", num(d.angle)},
                              {"roundness", num(d.roundness)},
                              {"color", JsonValue::array({num(d.color[0]), num(d.color[1]), num(d.color[2])})},
                              {"opacity", num(d.opacity)},
                              {"flow", num(d.flow)},
                              {"flip_x", JsonValue::boolean(d.flip_x)},
                              {"flip_y", JsonValue::boolean(d.flip_y)}});
}

}  // namespace

Status brush_stroke_call(EditSession& session, const JsonValue& st, Object& out) {
    const JsonValue* tool_v = st.find("tool");
    // A missing tool, or one that is not a string, means the ordinary brush.
    const std::string tool = tool_v && tool_v->kind() == JsonValue::Kind::String ? tool_v->as_string() : "brush";
    LayerId layer;
    if (const JsonValue* v = number_at(st, "layer")) {
        layer = LayerId{uint64_t(v->as_number().as_f64())};
    } else {
        // Without a layer number the active layer is used, and having none ends the call with that
        // error.
        auto active = session.active_layer_id();
        ORVANE_TRY(active);
        layer = *active;
    }
    // Points and pattern are checked before the stroke is prepared, so a malformed request returns
    // before anything is painted.
    auto samples = samples_of(st);
    ORVANE_TRY(samples);
    Document& doc = session.document;
    BrushParams params = params_of(st, tool);
    auto pattern = pattern_of(st);
    ORVANE_TRY(pattern);
    params.pattern = std::move(*pattern);
    // The history brushes paint from the layer's remembered history state, when there is one.
    std::shared_ptr<const TileMap> history;
    // Must come before prepare, which takes params by move. If the layer has no stored tiles,
    // history stays null and prepare is still called.
    if (params.kind == BrushToolKind::HistoryBrush || params.kind == BrushToolKind::ArtHistory) {
        const auto it = session.history_state_tiles.find(layer);
        if (it != session.history_state_tiles.end()) history = it->second;
    }
    // The first sample is used here to set up the stroke and is passed again to add_point in the
    // loop below.
    auto stroke = BrushStroke::prepare(doc, layer, std::move(params), (*samples)[0], std::move(history));
    ORVANE_TRY(stroke);
    const JsonValue* log = st.find("log_dabs");
    // Has to be set before the first add_point so that the log covers the whole stroke. Only a
    // real true counts here, not a number as in the settings.
    stroke->log_dabs = log && log->kind() == JsonValue::Kind::Bool && log->as_bool();
    JsonValue::Array rects;
    for (const StrokeSample& s : *samples) {
        // Each point returns its own rectangle. The list of rectangles therefore has one entry for
        // each sample, in the same order.
        auto r = stroke->add_point(doc, s);
        ORVANE_TRY(r);
        // Painting a filter mask shows the smart object's filters at once.
        refresh_smart_filter_rect(session, layer, *r);
        rects.push_back(rect_json(*r));
    }
    // The count, rectangles and dab log are read before finish, which takes the stroke by move.
    out.emplace_back("dabs", JsonValue::number(JsonNumber::from_u64(stroke->dab_count)));
    out.emplace_back("rects", JsonValue::array(std::move(rects)));
    out.emplace_back("dirty", rect_json(stroke->dirty_rect));
    if (stroke->log_dabs) {
        JsonValue::Array dabs;
        for (const Dab& d : stroke->dab_log) dabs.push_back(dab_json(d));
        out.emplace_back("dab_log", JsonValue::array(std::move(dabs)));
    }
    auto step = std::move(*stroke).finish(doc);
    ORVANE_TRY(step);
    // The name and the earlier pixels must be taken from the step now, because execute takes it by
    // move a few lines below.
    std::string label = (*step)->name();
    auto before = (*step)->pixels_before(doc);
    ORVANE_TRY(before);
    ORVANE_TRY(session.execute(std::move(*step)));
    // The pencil and eraser tools can produce a step with another name. Then the label is replaced
    // and passed to the session with a count of one, so it concerns the last step only. This has
    // to follow execute, which puts the step there.
    if ((tool == "pencil" || tool == "eraser") && label != "Pencil" && label != "Eraser") {
        label = tool == "pencil" ? "Pencil" : "Eraser";
        session.merge_last_steps(1, label);
    }
    // Uses the final label, so that the fade source and the reported label agree with the step.
    remember_fade_source(session, layer, std::move(*before), label);
    out.emplace_back("label", JsonValue::string(label));
    return {};
}

Status set_history_source_call(EditSession& session, const JsonValue& st, Object& out) {
    LayerId layer;
    if (const JsonValue* v = number_at(st, "layer")) {
        layer = LayerId{uint64_t(v->as_number().as_f64())};
    } else {
        auto active = session.active_layer_id();
        ORVANE_TRY(active);
        layer = *active;
    }
    // An id whose tiles cannot be had ends the call here, before the session is changed.
    auto tiles = session.document.layer_tiles(layer);
    ORVANE_TRY(tiles);
    // Builds a separate const tile map from the layer's current one and replaces any earlier entry
    // for this layer. A later history brush stroke finds it by the same layer id and shares it
    // without a further copy.
    session.history_state_tiles[layer] = std::make_shared<const TileMap>(**tiles);
    out.emplace_back("layer", JsonValue::number(JsonNumber::from_u64(layer.value)));
    return {};
}

Status snap_points_call(EditSession& session, const JsonValue& st, Object& out) {
    const JsonValue* list = st.find("points");
    // Unlike a stroke, an empty list is accepted here and simply leaves no points to snap.
    if (!list || list->kind() != JsonValue::Kind::Array) return CoreError::message("points must be a list of [x, y]");
    std::vector<Point2f> pts;
    for (const JsonValue& p : list->as_array()) {
        // Exactly two entries are required; a third one, allowed as pressure in a stroke, is an
        // error here.
        if (p.kind() != JsonValue::Kind::Array || p.as_array().size() != 2) return CoreError::message("bad point");
        pts.push_back(Point2f{p.as_array()[0].as_number().as_f32(), p.as_array()[1].as_number().as_f32()});
    }
    const JsonValue* r = number_at(st, "radius");
    // The radius falls back to 10 when it is missing or not a number, and a fraction is cut off:
    // 7.8 becomes 7.
    const int32_t radius = r ? int32_t(r->as_number().as_f64()) : 10;
    JsonValue::Array snapped;
    // The session is passed along because the edges come from its composite, and the results are
    // written in the order in which they are returned.
    for (const Point2f& p : snap_points_to_composite_edges(session, pts, radius))
        snapped.push_back(JsonValue::array({num(p.x), num(p.y)}));
    out.emplace_back("points", JsonValue::array(std::move(snapped)));
    return {};
}

}  // namespace orvane::driver
