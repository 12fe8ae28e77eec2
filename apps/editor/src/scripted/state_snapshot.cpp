#include "scripted/state_snapshot.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "canvas/core_session.h"
#include "commands/tool_catalogue.h"
#include "pixels/blend/blend_mode.h"
#include "ops/layer_style/style_effect_list.h"
#include "io/raw/camera_raw.h"
#include "model/records/gradient_records.h"
#include "model/records/text_records.h"
#include "base/json/json_record.h"
#include "base/json/json_writer.h"
#include "base/numeric.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "model/gradient_record.h"
#include "app/app.h"
#include "platform/build_info.h"
#include "scripted/snapshot_export.h"

namespace orvane {

namespace {

using Obj = std::map<std::string, JsonValue>;

JsonValue null() { return JsonValue(); }
JsonValue b(bool v) { return JsonValue::boolean(v); }
JsonValue u(uint64_t v) { return JsonValue::number(JsonNumber::from_u64(v)); }
JsonValue i(int64_t v) {
    JsonNumber n;
    n.kind = v < 0 ? JsonNumber::Kind::Signed : JsonNumber::Kind::Unsigned;
    n.i = v;
    n.u = v < 0 ? 0 : uint64_t(v);
    return JsonValue::number(n);
}
// A 32-bit float widened to 64 bits; not finite → null.
JsonValue f(float v) { return std::isfinite(v) ? JsonValue::number(JsonNumber::from_f64(double(v))) : null(); }
JsonValue f64(double v) { return std::isfinite(v) ? JsonValue::number(JsonNumber::from_f64(v)) : null(); }
JsonValue s(std::string_view v) { return JsonValue::string(platform::lossy_utf8(v)); }
template <class T>
JsonValue opt_u(const std::optional<T>& v) {
    return v ? u(uint64_t(*v)) : null();
}
JsonValue names(const std::vector<std::string>& list) {
    JsonValue::Array a;
    for (const auto& n : list) a.push_back(s(n));
    return JsonValue::array(std::move(a));
}
JsonValue rgb(const std::array<float, 3>& c) { return JsonValue::array({f(c[0]), f(c[1]), f(c[2])}); }
JsonValue rect(const Rect& r) { return JsonValue::array({i(r.x), i(r.y), i(r.width), i(r.height)}); }
JsonValue obj(Obj o) {
    JsonValue::Object members;
    for (auto& [k, v] : o) members.emplace_back(k, std::move(v));
    return JsonValue::object(std::move(members));
}

// Objects anywhere in the tree with their keys in ascending byte order, a repeated
// key keeping its last value.
JsonValue sorted(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Array: {
            JsonValue::Array a;
            for (const auto& e : v.as_array()) a.push_back(sorted(e));
            return JsonValue::array(std::move(a));
        }
        case JsonValue::Kind::Object: {
            Obj o;
            for (const auto& [k, e] : v.as_object()) o[k] = sorted(e);
            return obj(std::move(o));
        }
        default: return v;
    }
}

// A record in its saved JSON form, as a tree.
template <class T>
JsonValue record_tree(const T& value) {
    auto text = to_json_text(value, JsonStyle::Compact);
    if (!text) return null();
    auto tree = parse_json<JsonValue>(*text);
    return tree ? sorted(*tree) : null();
}

// The "name" of each preset record (an object with a name, or an array led by one).
JsonValue record_names(const JsonValue& list) {
    JsonValue::Array a;
    if (list.kind() != JsonValue::Kind::Array) return JsonValue::array();
    for (const auto& e : list.as_array()) {
        if (const JsonValue* n = e.kind() == JsonValue::Kind::Object ? e.find("name") : nullptr) {
            if (n->kind() == JsonValue::Kind::String) a.push_back(s(n->as_string()));
        } else if (e.kind() == JsonValue::Kind::Array && !e.as_array().empty() &&
                   e.as_array()[0].kind() == JsonValue::Kind::String) {
            a.push_back(s(e.as_array()[0].as_string()));
        }
    }
    return JsonValue::array(std::move(a));
}

uint64_t array_size(const JsonValue& v) { return v.kind() == JsonValue::Kind::Array ? v.as_array().size() : 0; }

std::string_view pick(uint64_t index, std::initializer_list<std::string_view> list) {
    const size_t last = list.size() - 1;
    return *(list.begin() + (index > last ? last : index));
}

constexpr std::array<const char*, 19> kPanelTitles = {
    "History", "Navigator", "Histogram", "Info", "Styles", "Character", "Paragraph", "Glyphs",
    "Character Styles", "Paragraph Styles", "Brushes", "Brush Settings", "Shapes", "Actions", "Tool Presets",
    "Clone Source", "Layer Comps", "Notes", "Measurement Log"};

JsonValue dialog_name(const App& app) {
    if (!app.docs.close_queue.empty()) return s("save_changes");
    if (app.dialogs.name_prompt) return s("action_name");
    if (app.dialogs.preferences) return s("preferences");
    if (app.dialogs.about) return s("about");
    return null();
}

// The bounding rectangle of the non-zero selection values inside the document.
std::optional<Rect> selection_bounds(const MaskTiles& mask, uint32_t width, uint32_t height) {
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const TileCoord& c : mask.sorted_coords()) {
        const float* t = mask.tile(c.tx, c.ty);
        if (!t) continue;
        for (int32_t y = 0; y < kTileSize; ++y) {
            const int64_t dy = int64_t(c.ty) * kTileSize + y;
            if (dy < 0 || dy >= int64_t(height)) continue;
            for (int32_t x = 0; x < kTileSize; ++x) {
                const int64_t dx = int64_t(c.tx) * kTileSize + x;
                if (dx < 0 || dx >= int64_t(width)) continue;
                if (t[size_t(y) * kTileSize + size_t(x)] != 0.f) {
                    x0 = std::min(x0, dx);
                    y0 = std::min(y0, dy);
                    x1 = std::max(x1, dx + 1);
                    y1 = std::max(y1, dy + 1);
                }
            }
        }
    }
    if (x1 < x0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

void count_layers(const std::vector<Layer>& layers, uint64_t& n) {
    for (const Layer& l : layers) {
        ++n;
        if (const auto* c = l.children()) count_layers(*c, n);
    }
}

JsonValue view_toggles(const App& app, const DocView& v) {
    const ViewPrefs& p = app.run.settings.view;
    std::vector<std::string> on;
    auto add = [&](bool cond, const char* id) {
        if (cond) on.emplace_back(id);
    };
    add(p.smart_guides, "show.smart_guides");
    add(p.artboard_names, "show.artboard_names");
    add(p.show_guides, "show.guides");
    add(p.snap, "snap");
    add(p.snap_guides, "snap_to.guides");
    add(p.snap_grid, "snap_to.grid");
    add(p.snap_layers, "snap_to.layers");
    add(p.snap_bounds, "snap_to.document_bounds");
    add(p.lock_guides, "lock_guides");
    add(p.lock_slices, "lock_slices");
    add(v.flip, "flip_horizontal");
    add(v.proof_colors, "proof_colors");
    add(v.gamut_warning, "gamut_warning");
    return names(on);
}

// Keys that describe the application, present with and without a document.
void add_interface_keys(const App& app, Obj& o) {
    const Settings& st = app.run.settings;
    o["about"] = b(app.dialogs.about);
    {
        JsonValue::Array a;
        for (const Action& act : st.actions) a.push_back(JsonValue::array({s(act.name), u(act.steps.size())}));
        o["actions"] = JsonValue::array(std::move(a));
    }
    o["actions_recording"] = b(app.actions.actions_recording);
    o["aligned"] = b(app.tools.aligned);
    o["arch"] = s(kArchitecture);
    o["background"] = rgb(app.tools.background);
    o["background_io"] = u(app.files.background_io);
    o["brush"] = JsonValue::array({f(app.tools.brush[0]), f(app.tools.brush[1])});
    o["brush_picker"] = obj({{"current", null()},
                             {"open", b(false)},
                             {"recent", record_names(st.recent_brushes)},
                             {"saved", record_names(st.brush_presets)}});
    {
        std::vector<std::string> sections;
        if (st.brush_smoothing && *st.brush_smoothing > 0.f) sections.emplace_back("smoothing");
        o["brush_sections"] = names(sections);
    }
    o["brush_tip"] = null();
    o["build"] = s(kBuildNumber);
    o["character_styles"] = u(array_size(st.character_styles));
    o["color_tab"] = u(app.layout.color_tab);
    o["cursor"] = null();
    o["custom_shapes"] = record_names(st.custom_shapes);
    o["custom_swatches"] = names(st.custom_swatches);
    o["dialog"] = dialog_name(app);
    o["dialog_values"] = null();
    o["exiting"] = b(app.run.quit_confirmed);
    o["export_visible_only"] = null();
    o["filter_pane"] = null();
    o["flyout"] = null();
    if (app.layout.flyout && *app.layout.flyout < kPanelTitles.size()) {
        std::string t = kPanelTitles[*app.layout.flyout];
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        o["flyout"] = s(t);
    }
    o["font_preview"] = s(pick(st.font_preview, {"none", "small", "medium", "large", "extra_large", "huge"}));
    o["foreground"] = rgb(app.tools.foreground);
    {
        JsonValue::Array a;
        for (float ms : app.timing.frame_ms) a.push_back(f64(std::round(double(ms))));
        o["frame_ms"] = JsonValue::array(std::move(a));
    }
    o["gallery"] = null();
    o["gradient"] = record_tree(builtin_basic_gradient(0));
    o["gradient_editor"] = null();
    o["gradient_mode"] = u(app.tools.gradient_mode);
    o["gradients"] = u(app.run.settings_frozen ? 0 : 0);
    o["groups_shown"] = JsonValue::array({b(app.layout.groups_shown[0]), b(app.layout.groups_shown[1]), b(app.layout.groups_shown[2])});
    o["hidden_by_tab"] = app.layout.hidden_by_tab ? b(*app.layout.hidden_by_tab) : null();
    o["hidden_tool_groups"] = names(st.hidden_tool_groups);
    o["home"] = b(app.docs.home);
    o["language"] = s(is_vietnamese_ui() ? "vi" : "en");
    o["layer_filter"] = u(app.layout.layer_filter);
    o["layers_tab"] = s(pick(app.layout.layers_tab, {"layers", "channels", "paths"}));
    o["lens_correction"] = null();
    o["liquify"] = null();
    o["liquify_freeze"] = b(false);
    o["match_fonts"] = null();
    o["measurements"] = u(0);
    {
        JsonValue::Array a;
        for (float x : app.menu.menu_title_x) a.push_back(f64(std::round(double(x))));
        o["menu_title_x"] = JsonValue::array(std::move(a));
        std::vector<std::string> titles;
        for (const CommandMenu& m : app.menu.menus) titles.push_back(m.title);
        o["menu_titles"] = names(titles);
    }
    o["note_dialog"] = b(false);
    o["own_shortcuts"] = u(st.shortcuts.size());
    o["paint"] = JsonValue::array({f(app.tools.paint[0]), f(app.tools.paint[1])});
    o["pane_held_middle"] = null();
    o["pane_held_renders"] = null();
    o["panels_collapsed"] = b(app.layout.panels_collapsed);
    o["paragraph_styles"] = u(array_size(st.paragraph_styles));
    o["patterns"] = JsonValue::array();
    o["pen"] = obj({{"selected", null()}, {"sub", null()}});
    o["plugins_menu"] = null();
    o["printed"] = null();
    o["properties_height"] = st.properties_height ? f(*st.properties_height) : null();
    o["props_tab"] = s(pick(app.layout.props_tab, {"properties", "adjustments", "libraries"}));
    o["quick_export"] = s(quick_export_label(st.quick_export.format));
    o["quick_select_mode"] = s(pick(app.tools.quick_select_mode, {"new", "add", "subtract"}));
    o["raw_available"] = b(libraw_available());
    o["recent_filters"] = JsonValue::array();
    o["recent_swatches"] = names(st.recent_swatches);
    o["screen_mode"] = s(pick(app.layout.screen_mode, {"standard", "full_menu", "full"}));
    o["session_end"] = app.run.session_end ? s(*app.run.session_end ? "allowed" : "refused") : null();
    o["spelling"] = null();
    o["style_dialog"] = null();
    o["style_list"] = null();
    {
        std::vector<std::string> styles;
        for (const auto& [name, def] : st.imported_styles) styles.push_back(name);
        o["styles"] = names(styles);
    }
    o["styles_docked"] = b(app.layout.styles_docked);
    {
        std::vector<std::string> libs;
        for (const auto& [name, colours] : st.swatch_libraries) libs.push_back(name);
        o["swatch_libraries"] = names(libs);
    }
    o["system_clipboard"] = app.clipboard.simulated && app.clipboard.own_copy
                                ? JsonValue::array({u((*app.clipboard.own_copy)[0]), u((*app.clipboard.own_copy)[1])})
                                : null();
    o["tool"] = s(app.tools.tool);
    o["tool_flyout"] = app.tools.tool_flyout ? s(*app.tools.tool_flyout) : null();
    o["tool_presets"] = record_names(st.tool_presets);
    o["tools_two_columns"] = b(st.tools_two_columns);
    o["transform_guides"] = b(app.tools.transform_guides);
    o["type_edit"] = null();
    o["type_font"] = s("");
    o["type_ot"] = JsonValue::array();
    o["update"] = obj({{"channel", s("Orvane build channel: release.")},
                       {"check_at_start", b(st.check_updates)},
                       {"last", null()},
                       {"offer", null()},
                       {"release", b(true)}});
    o["workspace"] = s(app.layout.workspace);
}

void add_document_keys(const App& app, const DocView& v, Obj& o) {
    o["documents"] = u(app.docs.documents.size());
    o["document"] = s(v.session ? v.session->name() : "");
    o["width"] = u(v.doc_width());
    o["height"] = u(v.doc_height());
    o["active_path"] = u(v.active_path);
    o["zoom"] = f(v.zoom);
    o["view_angle"] = f(v.view_angle);
    o["view_channel"] = u(v.view_channel);
    o["overlay_channel"] = opt_u(v.overlay_channel);
    o["picked_channel"] = opt_u(v.picked_channel);
    o["isolated"] = null();
    o["count"] = u(v.count.size());
    o["measure"] = null();
    {
        JsonValue::Array a;
        for (const ViewPoint& p : v.samplers)
            a.push_back(JsonValue::array({f(std::floor(p.x)), f(std::floor(p.y)), null()}));
        o["samplers"] = JsonValue::array(std::move(a));
    }
    o["view"] = view_toggles(app, v);
    o["floating"] = JsonValue::array();
    o["arrange"] = s("Tabs");
    o["panes"] = u(app.layout.panes);
    o["pointer"] = null();
    o["pointer_rgb"] = null();
    o["move_preview"] = null();
    o["transform"] = null();
    o["crop"] = null();
    o["pcrop"] = null();
    o["task_bar"] = null();
    o["task_bar_rect"] = null();
    o["renaming"] = null();
    o["notes"] = JsonValue::array();
    {
        auto it = app.run.settings.doc_notes.find(document_display_name(v));
        o["doc_note"] = s(it == app.run.settings.doc_notes.end() ? std::string() : it->second);
    }
    o["dirty"] = b(v.session && v.session->changed());

    auto* core = v.session ? dynamic_cast<const CoreDocumentSession*>(v.session.get()) : nullptr;
    if (!core) {
        // A session without the core's model behind it: the document's own keys.
        o["bit_depth"] = u(8);
        o["layers"] = u(v.session ? v.session->root_layer_count() : 0);
        o["active"] = null();
        for (const char* k : {"selected_layers", "channels", "paths", "path_anchors", "comps", "guide_lines",
                              "undo", "variables"})
            o[k] = JsonValue::array();
        o["selection"] = v.session && v.session->has_selection() ? null() : null();
        o["active_bounds"] = null();
        o["guides"] = u(0);
        o["quick_mask"] = b(false);
        o["file_info"] = obj({});
        for (const char* k : {"smart_filters", "filter_mask_target", "text", "fill", "locks", "layer_style",
                              "style_effects", "style_off"})
            o[k] = null();
        return;
    }
    const EditSession& es = core->session();
    const Document& d = es.document;
    o["bit_depth"] = u(d.bit_depth);
    {
        uint64_t n = 0;
        count_layers(d.layers, n);
        o["layers"] = u(n);
    }
    const std::optional<LayerId> active_id = es.active_layer;
    const Layer* direct = active_id ? d.find_layer(*active_id) : nullptr;
    o["active"] = direct ? s(direct->props.name) : null();
    std::optional<LayerId> resolved_id = active_id;
    std::optional<LayerId> filter_owner;
    if (active_id) {
        if (auto owner = d.find_mask_owner(*active_id)) resolved_id = owner;
        else if (auto side = d.side_layer_owner(*active_id)) resolved_id = filter_owner = side;
    }
    const Layer* resolved = resolved_id ? d.find_layer(*resolved_id) : nullptr;
    {
        std::vector<std::string> selected;
        for (LayerId id : es.target_layer_ids())
            if (const Layer* l = d.find_layer(id)) selected.push_back(l->props.name);
        o["selected_layers"] = names(selected);
    }
    o["selection"] = null();
    if (d.selection)
        if (auto r = selection_bounds(*d.selection, d.width, d.height)) o["selection"] = rect(*r);
    {
        std::optional<Rect> joint;
        for (LayerId id : es.target_layer_ids()) {
            auto r = d.layer_bounds(id);
            if (!r) continue;
            if (!joint) {
                joint = r;
                continue;
            }
            const int64_t x0 = std::min<int64_t>(joint->x, r->x), y0 = std::min<int64_t>(joint->y, r->y);
            const int64_t x1 = std::max<int64_t>(int64_t(joint->x) + joint->width, int64_t(r->x) + r->width);
            const int64_t y1 = std::max<int64_t>(int64_t(joint->y) + joint->height, int64_t(r->y) + r->height);
            joint = Rect{int32_t(x0), int32_t(y0), saturate_cast<int32_t>(double(x1 - x0)),
                         saturate_cast<int32_t>(double(y1 - y0))};
        }
        o["active_bounds"] = joint ? rect(*joint) : null();
    }
    {
        std::vector<std::string> ch;
        for (const auto& c : d.channels) ch.push_back(c.name);
        o["channels"] = names(ch);
        std::vector<std::string> ps;
        JsonValue::Array anchors;
        for (const VecPath& p : d.paths) {
            ps.push_back(p.name);
            JsonValue::Array subs;
            for (const SubPath& sp : p.subpaths) {
                JsonValue::Array pts;
                for (const Anchor& a : sp.anchors) pts.push_back(JsonValue::array({f(a.p.x), f(a.p.y)}));
                subs.push_back(JsonValue::array(std::move(pts)));
            }
            anchors.push_back(JsonValue::array(std::move(subs)));
        }
        o["paths"] = names(ps);
        o["path_anchors"] = JsonValue::array(std::move(anchors));
        std::vector<std::string> comps;
        for (const auto& c : d.comps) comps.push_back(c.name);
        o["comps"] = names(comps);
    }
    o["guides"] = u(d.guides.size());
    {
        JsonValue::Array g;
        for (const Guide& gd : d.guides) g.push_back(JsonValue::array({b(gd.vertical), f(gd.pos)}));
        o["guide_lines"] = JsonValue::array(std::move(g));
    }
    {
        std::vector<std::string> undo;
        for (const UndoEntry& e : es.history.undo_list()) undo.push_back(e.step ? e.step->name() : std::string());
        o["undo"] = names(undo);
    }
    o["quick_mask"] = b(d.quick_mask.has_value());
    {
        std::vector<std::string> vars;
        Obj info;
        for (const auto& [k, val] : d.info) {
            if (k.starts_with("var:")) vars.push_back(k.substr(4));
        }
        for (const char* k : {"title", "author", "description", "keywords", "copyright", "url"}) {
            auto it = d.info.find(k);
            if (it != d.info.end()) info[k] = s(it->second);
        }
        o["variables"] = names(vars);
        o["file_info"] = obj(std::move(info));
    }
    o["smart_filters"] = null();
    if (direct && direct->smart) o["smart_filters"] = JsonValue::array();
    o["filter_mask_target"] = null();
    if (filter_owner)
        if (const Layer* owner = d.find_layer(*filter_owner)) o["filter_mask_target"] = s(owner->props.name);
    o["text"] = resolved && resolved->text ? record_tree(*resolved->text) : null();
    if (resolved) {
        o["layer_opacity"] = f(resolved->props.opacity);
        o["layer_blend"] = s(blend_mode_json_name(resolved->props.blend_mode));
    }
    o["fill"] = direct ? f64(std::round(double(direct->props.fill) * 100.0)) : null();
    o["locks"] = direct ? JsonValue::array({b(direct->props.lock_transparency), b(direct->props.lock_pixels),
                                            b(direct->props.lock_position), b(direct->props.locked)})
                        : null();
    o["layer_style"] = resolved ? b(resolved->style.has_value()) : null();
    o["style_effects"] = null();
    o["style_off"] = null();
    if (resolved && resolved->style) {
        JsonValue::Array fx;
        for (const StyleEffectEntry& e : list_style_effects(*resolved->style)) fx.push_back(s(e.instance_id));
        o["style_effects"] = JsonValue::array(std::move(fx));
        o["style_off"] = JsonValue::array({b(resolved->style->hidden), names(resolved->style->off)});
    }
}

}  // namespace

std::string quick_export_label(uint64_t format) {
    return translate("Quick Export as") + " " + std::string(pick(format, {"PNG", "JPG", "GIF"}));
}

JsonValue state_snapshot_json(const App& app, const std::optional<std::string>& export_path, bool* export_failed) {
    Obj o;
    const DocView* v = app.active_view();
    {
        JsonValue::Array alerts;
        for (const auto& a : app.messages.alerts) alerts.push_back(s(a));
        o["alerts"] = JsonValue::array(std::move(alerts));
        o["status"] = s(app.messages.status);
    }
    if (!v) {
        o["documents"] = u(0);
        return obj(std::move(o));
    }
    if (export_path) {
        auto* core = v->session ? dynamic_cast<const CoreDocumentSession*>(v->session.get()) : nullptr;
        const std::string error =
            core ? export_document_for_snapshot(core->session().document, std::filesystem::path(*export_path))
                 : translate("The file could not be read or written.");
        if (!error.empty()) {
            std::fprintf(stderr, "export: %s\n", error.c_str());
            if (export_failed) *export_failed = true;
        }
    }
    add_interface_keys(app, o);
    add_document_keys(app, *v, o);
    return obj(std::move(o));
}

std::string snapshot_json_text(const JsonValue& value) {
    JsonWriter w(JsonStyle::Compact);
    w.value(value);
    auto text = std::move(w).finish();
    return text ? *text : std::string("{}");
}

std::string state_snapshot_text(const App& app) { return snapshot_json_text(state_snapshot_json(app)); }

bool print_state_snapshot(const App& app, const std::optional<std::string>& export_path) {
    bool export_failed = false;
    std::string text = snapshot_json_text(state_snapshot_json(app, export_path, &export_failed));
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return !export_failed;
}

}  // namespace orvane
