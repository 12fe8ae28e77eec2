/*
 * Turns one step of a driver script, a JSON object, into work on an EditSession: run_call finds
 * the step's "call" in a table of functions, runs it and hands back its Status. Small readers pull
 * the arguments out of the step, and the simplest of them give a default when a key is absent or
 * holds another type. Rows that build a plain mask end in select_built, which feathers it and
 * merges it with the selection, while rows that read something append to the output object. The
 * session is what carries over between steps, so the selection, active layer and history left by
 * one call are what the next one works on.
 */
#include "driver/driver_calls.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/document_commands.h"
#include "driver/brush_calls.h"
#include "driver/gallery_calls.h"
#include "image/initial_op_params.h"
#include "io/cube_look_file.h"
#include "driver/warp_frame_calls.h"
#include "driver/retouch_calls.h"
#include "driver/panorama_calls.h"
#include "driver/lens_calls.h"
#include "io/displacement_map_file.h"
#include "composite/compositor.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_layers.h"
#include "selection/color_region.h"
#include "ops/dialog_command_runner.h"
#include "selection/custom_shapes.h"
#include "selection/decontaminate.h"
#include "selection/feather.h"
#include "selection/feather_selection.h"
#include "selection/mask_combine.h"
#include "selection/mask_shapes.h"
#include "selection/select_and_mask.h"
#include "selection/path_commands.h"
#include "selection/path_geometry.h"
#include "selection/polygon_mask.h"
#include "selection/select_sky_focus.h"
#include "selection/selection_outline.h"
#include "selection/select_subject.h"
#include "selection/select_with_mode.h"
#include "selection/transform_selection.h"

namespace orvane::driver {
namespace {

using Object = JsonValue::Object;

// A missing key and a value that is not a number both give the fallback, so the string "5" reads
// as the default and not as 5.
double num(const JsonValue& step, std::string_view key, double fallback = 0.0) {
    const JsonValue* v = step.find(key);
    if (!v || v->kind() != JsonValue::Kind::Number) return fallback;
    return v->as_number().as_f64();
}

// Numbers count as booleans with the cut at 0.5, so 1 means true and 0.4 means false. A string
// gives the fallback, even "true".
bool flag(const JsonValue& step, std::string_view key, bool fallback) {
    const JsonValue* v = step.find(key);
    if (!v) return fallback;
    if (v->kind() == JsonValue::Kind::Bool) return v->as_bool();
    if (v->kind() == JsonValue::Kind::Number) return v->as_number().as_f64() >= 0.5;
    return fallback;
}

// An absent key and a value that is not a string both come back as an empty string. A caller that
// needs to tell absence apart must ask step.find itself, as add_layer does before it picks its
// default name.
std::string text(const JsonValue& step, std::string_view key) {
    const JsonValue* v = step.find(key);
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string();
}

// Unlike the readers above, this one refuses a bad value. Only an absent "mode" means Replace; a
// misspelt one is an error, so it can't quietly replace a selection that the script meant to
// extend.
Result<SelectionMode> mode_of(const JsonValue& step) {
    const JsonValue* v = step.find("mode");
    if (!v) return SelectionMode::Replace;
    if (v->kind() == JsonValue::Kind::Number) {
        const double m = v->as_number().as_f64();
        // The number is cast straight to the enum, so scripts depend on the numbering of
        // SelectionMode. The range is tested before the cast: 4 fails the range and 2.5 the floor
        // test, and both drop to the error at the end.
        if (m >= 0 && m <= 3 && m == std::floor(m)) return SelectionMode(uint8_t(m));
    } else if (v->kind() == JsonValue::Kind::String) {
        // Names match exactly, so "Add" with a capital is unknown.
        static const std::map<std::string, SelectionMode> names{{"replace", SelectionMode::Replace},
                                                                {"add", SelectionMode::Add},
                                                                {"subtract", SelectionMode::Subtract},
                                                                {"intersect", SelectionMode::Intersect}};
        if (auto it = names.find(v->as_string()); it != names.end()) return it->second;
    }
    return CoreError::message("unknown selection mode");
}

// One bad entry fails the whole list, and a pair must hold exactly two numbers: [1, 2, 3] is
// refused and not cut short. An empty list is accepted and gives no points, so a caller that needs
// some must check.
Result<std::vector<Point2f>> points_of(const JsonValue& list) {
    std::vector<Point2f> pts;
    if (list.kind() != JsonValue::Kind::Array) return CoreError::message("points must be a list of [x, y]");
    for (const JsonValue& p : list.as_array()) {
        if (p.kind() != JsonValue::Kind::Array || p.as_array().size() != 2 ||
            p.as_array()[0].kind() != JsonValue::Kind::Number || p.as_array()[1].kind() != JsonValue::Kind::Number)
            return CoreError::message("points must be a list of [x, y]");
        pts.push_back(Point2f{p.as_array()[0].as_number().as_f32(), p.as_array()[1].as_number().as_f32()});
    }
    return pts;
}

Result<std::vector<Point2f>> points_arg(const JsonValue& step, std::string_view key) {
    const JsonValue* v = step.find(key);
    if (!v) return CoreError::message("missing " + std::string(key));
    return points_of(*v);
}

// Absent keys read as 0, so a step without "w" and "h" gives a rectangle of no size. Fractions are
// cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
Rect rect_arg(const JsonValue& step) {
    return Rect{int32_t(num(step, "x")), int32_t(num(step, "y")), int32_t(num(step, "w")), int32_t(num(step, "h"))};
}

// The canvas, with its corner at the origin; the mask builders below take it as their bounds.
Rect document_rect(const EditSession& s) { return Rect{0, 0, int32_t(s.document.width), int32_t(s.document.height)}; }

// Widening to double loses nothing, so the number holds the float's exact value: 0.1f goes out as
// roughly 0.100000001, which a comparison in a script has to allow for.
JsonValue f32(float v) { return JsonValue::number(JsonNumber::from_f64(double(v))); }

JsonValue point_list(const std::vector<Point2f>& pts) {
    JsonValue::Array out;
    for (const Point2f& p : pts) out.push_back(JsonValue::array({f32(p.x), f32(p.y)}));
    return JsonValue::array(std::move(out));
}

// The builders' common end: the tool feather, then the mask meets the selection by mode.
Status select_built(EditSession& s, const JsonValue& step, MaskTiles mask) {
    // The mode is read first, so a bad one fails before any feathering is done and with the
    // selection untouched. An absent "feather" is passed on as 0.
    auto mode = mode_of(step);
    ORVANE_TRY(mode);
    auto feathered = apply_tool_feather(mask, float(num(step, "feather")));
    ORVANE_TRY(feathered);
    return select_with_mode(s, std::move(*feathered), *mode);
}

// A built-in shape (by "name") stretched over the rectangle (x, y, w, h).
Result<VecPath> shape_in_rect(const JsonValue& step) {
    const std::string name = text(step, "name");
    // Taken by value, so moving the points below changes this copy and not the list's own shape.
    for (VecPath shape : builtin_custom_shapes()) {
        if (shape.name != name) continue;
        const float x = float(num(step, "x")), y = float(num(step, "y"));
        const float w = float(num(step, "w")), h = float(num(step, "h"));
        // Scales a point by the rectangle's size, then shifts it to the corner: with x 10 and w
        // 200, a point at 0.5 lands at 110. The handles i and o go through the same mapping as the
        // anchor p, or the curves would lose their form.
        auto place = [&](Point2f& p) { p = Point2f{x + p.x * w, y + p.y * h}; };
        for (SubPath& sp : shape.subpaths)
            for (Anchor& a : sp.anchors) place(a.p), place(a.i), place(a.o);
        return shape;
    }
    return CoreError::message("no built-in shape named " + name);
}

// Shared by "star" and "star_points", so the points a script reads back are the ones the selection
// is filled from. Without arguments for the form it asks for five sides, no star and an inner
// ratio of 0.5.
std::vector<Point2f> star_of(const JsonValue& step) {
    return polygon_star_points(uint32_t(num(step, "sides", 5)), flag(step, "star", false), float(num(step, "inner", 0.5)),
                               float(num(step, "x")), float(num(step, "y")), float(num(step, "w")),
                               float(num(step, "h")));
}

// Builds a path of exactly one subpath, open unless "closed" says otherwise. Callers rely on that
// count when they read subpaths[0] without a check.
Result<VecPath> path_arg(const JsonValue& step) {
    auto pts = points_arg(step, "points");
    ORVANE_TRY(pts);
    SubPath sp;
    sp.closed = flag(step, "closed", false);
    // Both handles sit on the anchor itself, which makes the segments straight lines.
    for (const Point2f& p : *pts) sp.anchors.push_back(Anchor{p, p, p});
    VecPath path;
    path.subpaths.push_back(std::move(sp));
    return path;
}

Status add_layer(EditSession& s, const JsonValue& step) {
    Layer layer = s.document.new_raster_layer(step.find("name") ? text(step, "name") : "Layer");
    // Kept here because the layer is moved into the command before its id is needed again.
    const LayerId id = layer.id;
    // Without an active layer the new one goes at the end of the top-level list. Otherwise it goes
    // into the active layer's parent, one index after it: an active layer at index 1 puts the new
    // one at 2.
    LayerPlace place{std::nullopt, s.document.layers.size()};
    if (s.active_layer)
        if (auto at = s.document.locate_layer(*s.active_layer)) place = LayerPlace{at->parent, at->index + 1};
    ORVANE_TRY(s.execute(std::make_unique<AddLayer>("New Layer", place, std::move(layer))));
    // Reached only when the command succeeded, so a failed add leaves the former layer active.
    s.active_layer = id;
    return {};
}

// An "id" wins over a "name", which is then not read at all. When neither finds a layer, the step
// fails and the active layer stays as it was.
Status set_layer(EditSession& s, const JsonValue& step) {
    if (step.find("id")) {
        const LayerId id{uint64_t(num(step, "id"))};
        if (!s.document.find_layer(id)) return CoreError::layer_not_found(id);
        s.active_layer = id;
        return {};
    }
    const std::string name = text(step, "name");
    // The first match in collect_layers order wins, so of several layers with the same name the
    // later ones can be reached only by id.
    for (const LayerAtDepth& l : s.document.collect_layers())
        if (l.layer->props.name == name) {
            s.active_layer = l.layer->id;
            return {};
        }
    return CoreError::message("no layer named " + name);
}

// Only numeric entries of "params" reach the command; others are dropped without an error, and an
// absent or malformed "params" gives an empty map.
Status command(EditSession& s, const JsonValue& step) {
    ParamMap params;
    if (const JsonValue* p = step.find("params"); p && p->kind() == JsonValue::Kind::Object)
        for (const auto& [k, v] : p->as_object())
            if (v.kind() == JsonValue::Kind::Number) params[k] = v.as_number().as_f32();
    const CommandOutcome out = run_document_command(s, text(step, "id"), params);
    // Everything but Done becomes an error, so a script can't pass over a command that did not
    // run. The default case takes the remaining outcome kinds and reports the id as no core
    // command.
    switch (out.kind) {
        case CommandOutcome::Kind::Done: return {};
        case CommandOutcome::Kind::Error: return CoreError::message(out.error_message);
        case CommandOutcome::Kind::Unavailable: return CoreError::message("the command is unavailable");
        default: return CoreError::message("not a core command: " + text(step, "id"));
    }
}

Status wand(EditSession& s, const JsonValue& step) {
    const Rect doc = document_rect(s);
    const int32_t x = int32_t(num(step, "x")), y = int32_t(num(step, "y"));
    // Tolerance is a fraction and not a level from 0 to 255: a script that sends 32 gets 1, the
    // widest setting.
    const float tol = std::clamp(float(num(step, "tolerance")), 0.f, 1.f);
    const bool contiguous = flag(step, "contiguous", true), aa = flag(step, "antialias", false);
    // A failure here is not an error of the call. Without an active raster layer the wand samples
    // the composite, as if "sample_all" were set.
    const auto layer = active_raster_layer_id(s);
    MaskTiles mask;
    if (flag(step, "sample_all", false) || !layer.ok()) {
        // Flattened once up front, so the sampler only reads from the finished buffer instead of
        // compositing for each pixel. The lambda refers to this local and must not be kept beyond
        // the block.
        const DenseBuffer flat = composite_visible_layers(s.document, doc);
        PixelSampler sample = [&](int32_t px, int32_t py) { return flat.pixel_at(px, py); };
        mask = aa ? color_region_mask_antialiased(sample, doc, x, y, tol, contiguous)
                  : color_region_mask_merged(flat, doc, x, y, tol, contiguous);
    } else {
        // The id can be read here because the branch above has already taken the case where the
        // lookup failed.
        const auto tiles = s.document.layer_tiles(*layer);
        ORVANE_TRY(tiles);
        const TileMap& map = **tiles;
        PixelSampler sample = [&](int32_t px, int32_t py) { return map.read_pixel(px, py); };
        mask = aa ? color_region_mask_antialiased(sample, doc, x, y, tol, contiguous)
                  : color_region_mask_layer(map, doc, x, y, tol, contiguous);
    }
    return select_built(s, step, std::move(mask));
}

// A dialog's parameter map from the step's numbers ("params" object, else the step's own
// keys); "strokes": [[x, y, r], …] becomes the refine-brush keys "strokes", "k<i>_x" ….
ParamMap dialog_params(const JsonValue& step) {
    ParamMap params;
    const JsonValue* p = step.find("params");
    // With a "params" object, numbers that stand beside it in the step are ignored. Without one,
    // all the step's own numeric keys go in, whether or not the dialog knows them.
    const JsonValue& from = p && p->kind() == JsonValue::Kind::Object ? *p : step;
    for (const auto& [k, v] : from.as_object())
        if (v.kind() == JsonValue::Kind::Number) params[k] = v.as_number().as_f32();
    if (const JsonValue* strokes = from.find("strokes"); strokes && strokes->kind() == JsonValue::Kind::Array) {
        const JsonValue::Array& list = strokes->as_array();
        // The count includes malformed entries, so the indices in the keys stay those of the list.
        // The single stroke [[10, 20, 5]] gives strokes 1, k0_x 10, k0_y 20 and k0_r 5; a skipped
        // entry leaves a gap in the numbering.
        params["strokes"] = float(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].kind() != JsonValue::Kind::Array) continue;
            const JsonValue::Array& xyr = list[i].as_array();
            const char* names[] = {"x", "y", "r"};
            // A stroke of fewer than three numbers sets just the keys it has, and values after the
            // third are ignored.
            for (size_t j = 0; j < 3 && j < xyr.size(); ++j)
                if (xyr[j].kind() == JsonValue::Kind::Number)
                    params["k" + std::to_string(i) + "_" + names[j]] = xyr[j].as_number().as_f32();
        }
    }
    return params;
}

using CallFn = std::function<Status(EditSession&, const JsonValue&, Object&)>;

// A call that runs one dialog command with the step's numbers.
CallFn dialog_row(std::string id) {
    // The id is moved into the closure and owned by it, since the closure sits in the static table
    // long after this function has returned.
    return [id = std::move(id)](EditSession& s, const JsonValue& st, Object&) {
        return run_dialog_command(s, id, dialog_params(st));
    };
}

// Auto-Blend on the layers listed by id in "layers" (else the selected and active ones).
Status auto_blend_call(EditSession& s, const JsonValue& st, Object&) {
    if (const JsonValue* list = st.find("layers"); list && list->kind() == JsonValue::Kind::Array) {
        // The list replaces the session's layer selection and is not put back afterwards, so later
        // steps see it too. An empty list clears the selection; entries that are not numbers are
        // skipped.
        s.selected_layers.clear();
        for (const JsonValue& id : list->as_array())
            if (id.kind() == JsonValue::Kind::Number) s.selected_layers.push_back(LayerId{uint64_t(id.as_number().as_f64())});
    }
    return run_dialog_command(s, "edit.auto_blend", dialog_params(st));
}

// Built on the first call and kept for the life of the program. Its keys are the names scripts
// use, so renaming one breaks the scripts that call it; a new call needs only a row with the
// CallFn signature.
const std::map<std::string, CallFn, std::less<>>& call_table() {
    static const std::map<std::string, CallFn, std::less<>> table{
        {"rect", [](EditSession& s, const JsonValue& st, Object&) { return select_built(s, st, mask_from_rect(rect_arg(st))); }},
        {"ellipse", [](EditSession& s, const JsonValue& st, Object&) { return select_built(s, st, ellipse_mask(rect_arg(st))); }},
        {"polygon",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             auto pts = points_arg(st, "points");
             ORVANE_TRY(pts);
             return select_built(s, st, polygon_selection_mask(*pts, document_rect(s)));
         }},
        {"rings",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             const JsonValue* list = st.find("rings");
             if (!list || list->kind() != JsonValue::Kind::Array) return CoreError::message("missing rings");
             std::vector<Ring> rings;
             // The rings are gathered in full before a mask is made, so one malformed ring fails
             // the step with the selection unchanged.
             for (const JsonValue& r : list->as_array()) {
                 auto pts = points_of(r);
                 ORVANE_TRY(pts);
                 rings.push_back(std::move(*pts));
             }
             return select_built(s, st, polygon_rings_mask(rings, document_rect(s)));
         }},
        {"stroke",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             auto path = path_arg(st);
             ORVANE_TRY(path);
             // The width is 1 when the step names none.
             return select_built(s, st, stroke_path_mask(*path, float(num(st, "width", 1)), document_rect(s)));
         }},
        {"shape",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             auto shape = shape_in_rect(st);
             ORVANE_TRY(shape);
             return select_built(s, st, path_fill_mask(*shape, document_rect(s)));
         }},
        {"shape_outline",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             auto shape = shape_in_rect(st);
             ORVANE_TRY(shape);
             // Reports the first subpath only, while "shape" fills the complete path.
             out.emplace_back("points", point_list(flatten_subpath(shape->subpaths[0])));
             return {};
         }},
        {"star",
         [](EditSession& s, const JsonValue& st, Object&) {
             return select_built(s, st, polygon_selection_mask(star_of(st), document_rect(s)));
         }},
        {"star_points",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             out.emplace_back("points", point_list(star_of(st)));
             return {};
         }},
        {"wand", [](EditSession& s, const JsonValue& st, Object&) { return wand(s, st); }},
        {"feather_mask",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             if (!s.document.selection) return CoreError::message("nothing selected");
             auto out = feather_mask(*s.document.selection, float(num(st, "sigma")));
             ORVANE_TRY(out);
             // A mask that feathering has emptied becomes no selection at all and not an empty
             // mask, so the check for "nothing selected" above also holds for the next step.
             return s.set_selection(out->empty() ? std::nullopt : std::optional<MaskTiles>(std::move(*out)));
         }},
        {"feather_selection",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             if (!s.document.selection) return CoreError::message("nothing selected");
             auto out = feather_selection_mask(*s.document.selection, document_rect(s), float(num(st, "radius")),
                                               flag(st, "canvas_bounds", false));
             ORVANE_TRY(out);
             return s.set_selection(out->empty() ? std::nullopt : std::optional<MaskTiles>(std::move(*out)));
         }},
        {"trace",
         [](EditSession& s, const JsonValue&, Object& out) -> Status {
             JsonValue::Array lines;
             // Without a selection the list stays empty and is still written, so a script can tell
             // "no outlines" from a failed call. "outline" below does the same with its segments.
             if (s.document.selection)
                 for (const Polyline& l : trace_mask_outlines(*s.document.selection, document_rect(s)))
                     lines.push_back(point_list(l));
             out.emplace_back("outlines", JsonValue::array(std::move(lines)));
             return {};
         }},
        {"outline",
         [](EditSession& s, const JsonValue& st, Object& out) -> Status {
             JsonValue::Array segs;
             if (s.document.selection)
                 for (const EdgeSegment& e : selection_edge_segments(*s.document.selection, rect_arg(st))) {
                     // One segment is the flat list [x0, y0, x1, y1] in whole pixels.
                     JsonValue::Array v;
                     for (int32_t c : {e.x0, e.y0, e.x1, e.y1}) v.push_back(JsonValue::number(JsonNumber::from_i64(c)));
                     segs.push_back(JsonValue::array(std::move(v)));
                 }
             out.emplace_back("segments", JsonValue::array(std::move(segs)));
             return {};
         }},
        {"simplify",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             auto pts = points_arg(st, "points");
             ORVANE_TRY(pts);
             out.emplace_back("points", point_list(simplify_polyline(*pts, float(num(st, "tolerance")))));
             return {};
         }},
        {"flatten",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             auto path = path_arg(st);
             ORVANE_TRY(path);
             out.emplace_back("points", point_list(flatten_subpath(path->subpaths[0])));
             return {};
         }},
        {"select_subject", [](EditSession& s, const JsonValue&, Object&) { return select_subject(s); }},
        {"brush_stroke", brush_stroke_call},
        {"snap_points", snap_points_call},
        {"set_history_source", set_history_source_call},
        {"liquify", liquify_call},
        {"perspective_crop", perspective_crop_call},
        {"layer_command_enabled", layer_command_enabled_call},
        {"create_frame", create_frame_call},
        {"place_into_frame", place_into_frame_call},
        {"content_aware_fill", content_aware_fill_call},
        {"magic_eraser", magic_eraser_call},
        {"content_aware_move", content_aware_move_call},
        {"patch", patch_call},
        {"red_eye", red_eye_call},
        {"object_select",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             // This row does not go through select_built, so a "feather" in the step has no effect
             // here.
             auto mode = mode_of(st);
             ORVANE_TRY(mode);
             return combine_subject_selection(s, rect_arg(st), *mode);
         }},
        {"select_sky", [](EditSession& s, const JsonValue&, Object&) { return select_sky(s); }},
        {"focus_area",
         [](EditSession& s, const JsonValue& st, Object&) { return select_focus_area(s, float(num(st, "range", 50))); }},
        {"select_and_mask_preview",
         [](EditSession& s, const JsonValue& st, Object&) { return preview_select_and_mask(s, dialog_params(st)); }},
        {"select_and_mask_cancel",
         [](EditSession& s, const JsonValue&, Object&) { return apply_select_and_mask_command(s, false, {}); }},
        {"select_and_mask",
         [](EditSession& s, const JsonValue& st, Object&) {
             // The flag separates applying from cancelling: the cancel row passes false and an
             // empty map to the same function.
             return apply_select_and_mask_command(s, true, dialog_params(st));
         }},
        {"decontaminate",
         [](EditSession& s, const JsonValue& st, Object&) {
             // Scripts give a percentage and the function takes a fraction: 50 becomes 0.5, and an
             // absent amount means 1.
             return decontaminate_colors(s, float(num(st, "amount", 100)) / 100.f);
         }},
        {"transform_selection",
         [](EditSession& s, const JsonValue& st, Object&) {
             // The scales go through undivided, unlike the amount of "decontaminate" above. Absent
             // arguments stand for 100 by 100, no turn and no shift.
             return transform_selection_mask(s, float(num(st, "sx", 100)), float(num(st, "sy", 100)),
                                             float(num(st, "angle")), float(num(st, "dx")), float(num(st, "dy")));
         }},
        {"dialog",
         [](EditSession& s, const JsonValue& st, Object&) {
             return run_dialog_command(s, text(st, "id"), dialog_params(st));
         }},
        {"deselect", [](EditSession& s, const JsonValue&, Object&) { return s.set_selection(std::nullopt); }},
        // The colour operations and finishing passes, each through its dialog row.
        {"apply_image", dialog_row("image.apply_image")},
        {"calculations", dialog_row("image.calculations")},
        {"match_color", dialog_row("image.adjust.match_color")},
        {"sky_replacement", dialog_row("edit.sky_replacement")},
        {"neural_filter", dialog_row("filter.neural")},
        {"auto_blend", auto_blend_call},
        {"panorama", panorama_call},
        // A displacement map loaded from an image file: its option index of Displace's "map".
        {"load_displacement_map",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             // The file is read at this step, and the index written out is what a later step
             // passes on as a number.
             Result<size_t> index = load_displacement_map_file(text(st, "path"));
             ORVANE_TRY(index);
             out.emplace_back("index", JsonValue::number(JsonNumber::from_u64(index.value())));
             return {};
         }},
        {"load_cube_look",
         [](EditSession&, const JsonValue& st, Object& out) -> Status {
             Result<size_t> index = load_cube_look_file(text(st, "path"));
             ORVANE_TRY(index);
             out.emplace_back("index", JsonValue::number(JsonNumber::from_u64(index.value())));
             return {};
         }},
        {"initial_params",
         [](EditSession& s, const JsonValue& st, Object& out) -> Status {
             // Takes the session as well as the id, so the parameters may be read only against the
             // session as it stands at this step.
             const std::optional<OpSpec> spec = initial_op_params(s, text(st, "id"));
             if (!spec) return CoreError::message("no operation or dialog command " + text(st, "id"));
             Object defaults;
             // Defaults that are infinite or NaN are left out, since JSON has no number for them;
             // a script sees such a parameter as a missing key.
             for (const ParamSpec& p : spec->params)
                 if (std::isfinite(p.default_value)) defaults.emplace_back(p.key, f32(p.default_value));
             out.emplace_back("id", JsonValue::string(spec->id));
             out.emplace_back("params", JsonValue::object(std::move(defaults)));
             return {};
         }},
        // A named path appended to the document's paths list (one undo step).
        {"path",
         [](EditSession& s, const JsonValue& st, Object&) -> Status {
             auto path = path_arg(st);
             ORVANE_TRY(path);
             path->name = st.find("name") ? text(st, "name") : "Path 1";
             // The list is copied, extended and handed over whole. Appending to the document's own
             // list directly would bypass set_document_paths and with it the undo step.
             std::vector<VecPath> paths = s.document.paths;
             paths.push_back(std::move(*path));
             return set_document_paths(s, std::move(paths), "New Path");
         }},
        {"add_layer", [](EditSession& s, const JsonValue& st, Object&) { return add_layer(s, st); }},
        {"set_layer", [](EditSession& s, const JsonValue& st, Object&) { return set_layer(s, st); }},
        {"command", [](EditSession& s, const JsonValue& st, Object&) { return command(s, st); }},
        {"filter", filter_call},
        {"preview_begin", preview_begin_call},
        {"preview_update", preview_update_call},
        {"preview_commit", preview_commit_call},
        {"preview_end", preview_end_call},
        {"lens_params_from_exif", lens_params_from_exif_call},
        {"lens_lists", lens_lists_call},
        {"lens_correction", lens_correction_call},
        {"undo",
         [](EditSession& s, const JsonValue&, Object&) -> Status {
             // The result has two layers: an error when undoing failed, and false when there was
             // no step to undo. Both fail the call, so a script that undoes once too often stops
             // there. "redo" works alike.
             auto r = s.undo();
             ORVANE_TRY(r);
             return *r ? Status{} : Status(CoreError::message("nothing to undo"));
         }},
        {"redo",
         [](EditSession& s, const JsonValue&, Object&) -> Status {
             auto r = s.redo();
             ORVANE_TRY(r);
             return *r ? Status{} : Status(CoreError::message("nothing to redo"));
         }},
    };
    return table;
}

}  // namespace

// Results are appended as the call goes along, so a step that fails midway can leave some in the
// output; the Status decides and not the presence of a key.
Status run_call(EditSession& session, const JsonValue& step, JsonValue::Object& output) {
    // Tested first because the readers look up keys and need an object to search.
    if (step.kind() != JsonValue::Kind::Object) return CoreError::message("a step must be an object");
    const std::string name = text(step, "call");
    const auto& table = call_table();
    const auto it = table.find(name);
    if (it == table.end()) return CoreError::message("unknown call: " + name);
    return it->second(session, step, output);
}

}  // namespace orvane::driver
