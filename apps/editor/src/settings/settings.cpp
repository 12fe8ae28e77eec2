#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/json/json_number.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "platform/system.h"

namespace orvane {

namespace {

using Kind = JsonValue::Kind;

bool is_array(const JsonValue& v) { return v.kind() == Kind::Array; }
bool is_object(const JsonValue& v) { return v.kind() == Kind::Object; }
bool is_string(const JsonValue& v) { return v.kind() == Kind::String; }
bool is_number(const JsonValue& v) { return v.kind() == Kind::Number; }
bool is_bool(const JsonValue& v) { return v.kind() == Kind::Bool; }
// A number written without fraction or exponent that fits 64 bits.
bool is_integer(const JsonValue& v) { return is_number(v) && v.as_number().kind != JsonNumber::Kind::Float; }

// Texts are written in their lossy UTF-8 form, so that one bad byte never makes the
// whole file unwritable.
JsonValue j_string(const std::string& s) {
    return JsonValue::string(platform::is_valid_utf8(s) ? s : platform::lossy_utf8(s));
}
JsonValue j_bool(bool b) { return JsonValue::boolean(b); }
JsonValue j_u64(uint64_t n) { return JsonValue::number(JsonNumber::from_u64(n)); }
JsonValue j_i64(int64_t n) { return JsonValue::number(JsonNumber::from_i64(n)); }
// A 32-bit float in its own shortest digits ("160.0", "1.5e-7"); null when not finite.
JsonValue j_f32(float f) {
    if (!std::isfinite(f)) return JsonValue();
    return JsonValue::number(JsonNumber::from_f64(std::strtod(format_json_f32(f).c_str(), nullptr)));
}
void add_member(JsonValue& object, const std::string& key, JsonValue v) {
    object.as_object().emplace_back(platform::is_valid_utf8(key) ? key : platform::lossy_utf8(key), std::move(v));
}
void add_item(JsonValue& array, JsonValue v) { array.as_array().push_back(std::move(v)); }

constexpr std::array<const char*, 37> kKeys = {
    "lang", "recent", "recent_times", "jpeg_quality", "jpeg_format", "tiff_compression", "recent_swatches",
    "custom_swatches", "swatch_libraries", "swatch_collapsed", "imported_styles", "tools_two_columns", "shortcuts",
    "hidden_tool_groups", "character_styles", "paragraph_styles", "layer_style_show_all", "gallery_last", "notes",
    "tool_presets", "brush_presets", "recent_brushes", "brush_picker_hide_recent", "doc_notes", "properties_height",
    "brush_dynamics", "brush_spacing", "brush_smoothing", "custom_workspaces", "task_bar", "task_bar_pin", "actions",
    "quick_export", "check_updates", "custom_shapes", "view", "font_preview"};

constexpr std::array<const char*, 11> kViewKeys = {"show_guides", "lock_guides", "lock_slices", "snap",
                                                   "snap_guides", "snap_bounds", "snap_grid", "snap_layers",
                                                   "new_guide_vertical", "smart_guides", "artboard_names"};
constexpr std::array<const char*, 4> kQuickExportKeys = {"format", "transparency", "quality", "location"};
constexpr std::array<const char*, 2> kActionKeys = {"name", "steps"};
constexpr std::array<const char*, 5> kStepKeys = {"id", "params", "enabled", "dialog", "foreign"};

// --- writing ---------------------------------------------------------------------

JsonValue strings(const std::vector<std::string>& list) {
    JsonValue a = JsonValue::array();
    for (const auto& s : list) add_item(a, j_string(s));
    return a;
}

JsonValue float_map(const std::map<std::string, float>& m) {
    JsonValue o = JsonValue::object();
    for (const auto& [k, v] : m) add_member(o, k, j_f32(v));
    return o;
}

JsonValue opt_f32(const std::optional<float>& f) { return f ? j_f32(*f) : JsonValue(); }

JsonValue step_json(const ActionStep& s) {
    JsonValue o = JsonValue::object();
    add_member(o, "id", j_string(s.id));
    if (s.params) add_member(o, "params", float_map(*s.params));
    add_member(o, "enabled", j_bool(s.enabled));
    add_member(o, "dialog", j_bool(s.dialog));
    if (s.foreign) add_member(o, "foreign", *s.foreign);
    return o;
}

// --- reading ---------------------------------------------------------------------

// The members of a record given as an object or as an array of values in key order;
// none on a repeated key, too many values or a wrong type.
template <size_t N>
std::optional<std::vector<std::pair<std::string, const JsonValue*>>> record_members(
    const JsonValue& v, const std::array<const char*, N>& keys) {
    std::vector<std::pair<std::string, const JsonValue*>> out;
    if (is_object(v)) {
        for (const auto& [k, item] : v.as_object()) {
            for (const auto& [seen, unused] : out)
                if (seen == k) return std::nullopt;
            out.emplace_back(k, &item);
        }
        return out;
    }
    if (is_array(v)) {
        if (v.as_array().size() > N) return std::nullopt;
        for (size_t i = 0; i < v.as_array().size(); ++i) out.emplace_back(keys[i], &v.as_array()[i]);
        return out;
    }
    return std::nullopt;
}

bool read_bool(const JsonValue& v, bool& out) {
    if (!is_bool(v)) return false;
    out = v.as_bool();
    return true;
}

bool read_text(const JsonValue& v, std::string& out) {
    if (!is_string(v)) return false;
    out = v.as_string();
    return true;
}

bool read_i64_range(const JsonValue& v, int64_t lo, int64_t hi, int64_t& out) {
    if (!is_integer(v)) return false;
    const JsonNumber& n = v.as_number();
    int64_t x = 0;
    if (n.kind == JsonNumber::Kind::Unsigned) {
        if (n.u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        x = static_cast<int64_t>(n.u);
    } else {
        x = n.i;
    }
    if (x < lo || x > hi) return false;
    out = x;
    return true;
}

bool read_u64(const JsonValue& v, uint64_t& out) {
    if (!is_integer(v) || v.as_number().kind != JsonNumber::Kind::Unsigned) return false;
    out = v.as_number().u;
    return true;
}

template <class T>
bool read_int(const JsonValue& v, T& out) {
    int64_t n = 0;
    if (!read_i64_range(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n)) return false;
    out = static_cast<T>(n);
    return true;
}

bool read_f32(const JsonValue& v, float& out) {
    if (!is_number(v)) return false;
    out = v.as_number().as_f32();
    return true;
}

bool read_opt_f32(const JsonValue& v, std::optional<float>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    float f = 0.f;
    if (!read_f32(v, f)) return false;
    out = f;
    return true;
}

bool read_strings(const JsonValue& v, std::vector<std::string>& out) {
    if (!is_array(v)) return false;
    out.clear();
    for (const auto& item : v.as_array()) {
        if (!is_string(item)) return false;
        out.push_back(item.as_string());
    }
    return true;
}

// Map-valued keys: a repeated entry keeps its last value.
template <class T, class F>
bool read_map(const JsonValue& v, std::map<std::string, T>& out, F read_item) {
    if (!is_object(v)) return false;
    out.clear();
    for (const auto& [k, item] : v.as_object()) {
        T value{};
        if (!read_item(item, value)) return false;
        out.insert_or_assign(k, std::move(value));
    }
    return true;
}

bool read_array_raw(const JsonValue& v, JsonValue& out) {
    if (!is_array(v)) return false;
    out = v;
    return true;
}

bool read_view(const JsonValue& v, ViewPrefs& out) {
    auto members = record_members(v, kViewKeys);
    if (!members) return false;
    out = ViewPrefs{};
    bool* fields[] = {&out.show_guides, &out.lock_guides, &out.lock_slices, &out.snap,
                      &out.snap_guides, &out.snap_bounds, &out.snap_grid, &out.snap_layers,
                      &out.new_guide_vertical, &out.smart_guides, &out.artboard_names};
    for (const auto& [k, item] : *members)
        for (size_t i = 0; i < kViewKeys.size(); ++i)
            if (k == kViewKeys[i] && !read_bool(*item, *fields[i])) return false;
    return true;
}

bool read_quick_export(const JsonValue& v, QuickExport& out) {
    auto members = record_members(v, kQuickExportKeys);
    if (!members) return false;
    out = QuickExport{};
    for (const auto& [k, item] : *members) {
        bool ok = true;
        if (k == "format") ok = read_u64(*item, out.format);
        else if (k == "transparency") ok = read_bool(*item, out.transparency);
        else if (k == "quality") ok = read_int(*item, out.quality);
        else if (k == "location") ok = read_u64(*item, out.location);
        if (!ok) return false;
    }
    return true;
}

bool read_params(const JsonValue& v, ParamMap& out) {
    return read_map(v, out, [](const JsonValue& item, float& f) { return read_f32(item, f); });
}

bool read_foreign(const JsonValue& v) {
    static constexpr std::array<const char*, 2> keys = {"name", "raw"};
    auto members = record_members(v, keys);
    if (!members) return false;
    bool name = false, raw = false;
    for (const auto& [k, item] : *members) {
        if (k == "name") {
            if (!is_string(*item)) return false;
            name = true;
        } else if (k == "raw") {
            if (!is_array(*item)) return false;
            for (const auto& b : item->as_array()) {
                int64_t n = 0;
                if (!read_i64_range(b, 0, 255, n)) return false;
            }
            raw = true;
        }
    }
    return name && raw;
}

bool read_step(const JsonValue& v, ActionStep& out) {
    auto members = record_members(v, kStepKeys);
    if (!members) return false;
    out = ActionStep{};
    bool have_id = false;
    for (const auto& [k, item] : *members) {
        bool ok = true;
        if (k == "id") {
            ok = read_text(*item, out.id);
            have_id = true;
        } else if (k == "params") {
            if (item->is_null()) {
                out.params.reset();
            } else {
                ParamMap p;
                ok = read_params(*item, p);
                out.params = std::move(p);
            }
        } else if (k == "enabled") {
            ok = read_bool(*item, out.enabled);
        } else if (k == "dialog") {
            ok = read_bool(*item, out.dialog);
        } else if (k == "foreign") {
            if (item->is_null()) out.foreign.reset();
            else if ((ok = read_foreign(*item))) out.foreign = *item;
        }
        if (!ok) return false;
    }
    return have_id;
}

bool read_action(const JsonValue& v, Action& out) {
    auto members = record_members(v, kActionKeys);
    if (!members) return false;
    out = Action{};
    bool name = false, steps = false;
    for (const auto& [k, item] : *members) {
        if (k == "name") {
            if (!read_text(*item, out.name)) return false;
            name = true;
        } else if (k == "steps") {
            if (!is_array(*item)) return false;
            for (const auto& s : item->as_array()) {
                ActionStep step;
                if (!read_step(s, step)) return false;
                out.steps.push_back(std::move(step));
            }
            steps = true;
        }
    }
    return name && steps;
}

bool read_key(Settings& s, const std::string& key, const JsonValue& v) {
    if (key == "lang") return read_text(v, s.lang);
    if (key == "recent") return read_strings(v, s.recent);
    if (key == "recent_times") return read_map(v, s.recent_times, read_u64);
    if (key == "jpeg_quality") return read_int(v, s.jpeg_quality);
    if (key == "jpeg_format") return read_int(v, s.jpeg_format);
    if (key == "tiff_compression") return read_int(v, s.tiff_compression);
    if (key == "recent_swatches") return read_strings(v, s.recent_swatches);
    if (key == "custom_swatches") return read_strings(v, s.custom_swatches);
    if (key == "swatch_libraries") {
        if (!is_array(v)) return false;
        s.swatch_libraries.clear();
        for (const auto& pair : v.as_array()) {
            if (!is_array(pair) || pair.as_array().size() != 2 || !is_string(pair.as_array()[0])) return false;
            std::vector<std::string> colours;
            if (!read_strings(pair.as_array()[1], colours)) return false;
            s.swatch_libraries.emplace_back(pair.as_array()[0].as_string(), std::move(colours));
        }
        return true;
    }
    if (key == "swatch_collapsed") return read_strings(v, s.swatch_collapsed);
    if (key == "imported_styles") {
        if (!is_array(v)) return false;
        s.imported_styles.clear();
        for (const auto& pair : v.as_array()) {
            if (!is_array(pair) || pair.as_array().size() != 2 || !is_string(pair.as_array()[0]) || !is_string(pair.as_array()[1]))
                return false;
            s.imported_styles.emplace_back(pair.as_array()[0].as_string(), pair.as_array()[1].as_string());
        }
        return true;
    }
    if (key == "tools_two_columns") return read_bool(v, s.tools_two_columns);
    if (key == "shortcuts") return read_map(v, s.shortcuts, read_text);
    if (key == "hidden_tool_groups") return read_strings(v, s.hidden_tool_groups);
    if (key == "character_styles") return read_array_raw(v, s.character_styles);
    if (key == "paragraph_styles") return read_array_raw(v, s.paragraph_styles);
    if (key == "layer_style_show_all") return read_bool(v, s.layer_style_show_all);
    if (key == "gallery_last") {
        if (v.is_null()) {
            s.gallery_last.reset();
            return true;
        }
        std::map<std::string, float> m;
        if (!read_params(v, m)) return false;
        s.gallery_last = std::move(m);
        return true;
    }
    if (key == "notes") {
        if (!is_object(v)) return false;
        JsonValue merged = JsonValue::object();
        for (const auto& [k, item] : v.as_object()) {
            if (!is_array(item)) return false;
            bool replaced = false;
            for (auto& [mk, mv] : merged.as_object())
                if (mk == k) {
                    mv = item;
                    replaced = true;
                }
            if (!replaced) add_member(merged, k, item);
        }
        s.notes = std::move(merged);
        return true;
    }
    if (key == "tool_presets") return read_array_raw(v, s.tool_presets);
    if (key == "brush_presets") return read_array_raw(v, s.brush_presets);
    if (key == "recent_brushes") return read_array_raw(v, s.recent_brushes);
    if (key == "brush_picker_hide_recent") return read_bool(v, s.brush_picker_hide_recent);
    if (key == "doc_notes") return read_map(v, s.doc_notes, read_text);
    if (key == "properties_height") return read_opt_f32(v, s.properties_height);
    if (key == "brush_dynamics") {
        if (v.is_null()) s.brush_dynamics.reset();
        else s.brush_dynamics = v;
        return true;
    }
    if (key == "brush_spacing") return read_opt_f32(v, s.brush_spacing);
    if (key == "brush_smoothing") return read_opt_f32(v, s.brush_smoothing);
    if (key == "custom_workspaces") {
        if (!is_array(v)) return false;
        for (const auto& pair : v.as_array())
            if (!is_array(pair) || pair.as_array().size() != 2 || !is_string(pair.as_array()[0])) return false;
        s.custom_workspaces = v;
        return true;
    }
    if (key == "task_bar") {
        if (v.is_null()) {
            s.task_bar.reset();
            return true;
        }
        bool b = false;
        if (!read_bool(v, b)) return false;
        s.task_bar = b;
        return true;
    }
    if (key == "task_bar_pin") {
        if (v.is_null()) {
            s.task_bar_pin.reset();
            return true;
        }
        if (!is_array(v) || v.as_array().size() != 2) return false;
        std::array<float, 2> p{};
        if (!read_f32(v.as_array()[0], p[0]) || !read_f32(v.as_array()[1], p[1])) return false;
        s.task_bar_pin = p;
        return true;
    }
    if (key == "actions") {
        if (!is_array(v)) return false;
        s.actions.clear();
        for (const auto& item : v.as_array()) {
            Action a;
            if (!read_action(item, a)) return false;
            s.actions.push_back(std::move(a));
        }
        return true;
    }
    if (key == "quick_export") return read_quick_export(v, s.quick_export);
    if (key == "check_updates") return read_bool(v, s.check_updates);
    if (key == "custom_shapes") return read_array_raw(v, s.custom_shapes);
    if (key == "view") return read_view(v, s.view);
    if (key == "font_preview") return read_int(v, s.font_preview);
    return true;  // not one of ours: skipped with its value
}

}  // namespace

const std::array<const char*, 37>& settings_keys() { return kKeys; }

Settings default_settings() { return Settings{}; }

bool Settings::same_saved_values(const Settings& other) const {
    auto compact = [](const Settings& s) {
        JsonWriter w(JsonStyle::Compact);
        w.value(settings_to_json(s));
        return std::move(w).finish();
    };
    auto a = compact(*this), b = compact(other);
    return a && b && *a == *b;
}

JsonValue settings_to_json(const Settings& s) {
    JsonValue o = JsonValue::object();
    auto add = [&](const char* k, JsonValue v) { add_member(o, k, std::move(v)); };
    add("lang", j_string(s.lang));
    add("recent", strings(s.recent));
    {
        JsonValue m = JsonValue::object();
        for (const auto& [k, t] : s.recent_times) add_member(m, k, j_u64(t));
        add("recent_times", std::move(m));
    }
    add("jpeg_quality", j_u64(s.jpeg_quality));
    add("jpeg_format", j_i64(s.jpeg_format));
    add("tiff_compression", j_u64(s.tiff_compression));
    add("recent_swatches", strings(s.recent_swatches));
    add("custom_swatches", strings(s.custom_swatches));
    {
        JsonValue a = JsonValue::array();
        for (const auto& [name, colours] : s.swatch_libraries) {
            JsonValue pair = JsonValue::array();
            add_item(pair, j_string(name));
            add_item(pair, strings(colours));
            add_item(a, std::move(pair));
        }
        add("swatch_libraries", std::move(a));
    }
    add("swatch_collapsed", strings(s.swatch_collapsed));
    {
        JsonValue a = JsonValue::array();
        for (const auto& [name, text] : s.imported_styles) {
            JsonValue pair = JsonValue::array();
            add_item(pair, j_string(name));
            add_item(pair, j_string(text));
            add_item(a, std::move(pair));
        }
        add("imported_styles", std::move(a));
    }
    add("tools_two_columns", j_bool(s.tools_two_columns));
    {
        JsonValue m = JsonValue::object();
        for (const auto& [k, v] : s.shortcuts) add_member(m, k, j_string(v));
        add("shortcuts", std::move(m));
    }
    add("hidden_tool_groups", strings(s.hidden_tool_groups));
    add("character_styles", s.character_styles);
    add("paragraph_styles", s.paragraph_styles);
    add("layer_style_show_all", j_bool(s.layer_style_show_all));
    add("gallery_last", s.gallery_last ? float_map(*s.gallery_last) : JsonValue());
    add("notes", s.notes);
    add("tool_presets", s.tool_presets);
    add("brush_presets", s.brush_presets);
    add("recent_brushes", s.recent_brushes);
    add("brush_picker_hide_recent", j_bool(s.brush_picker_hide_recent));
    {
        JsonValue m = JsonValue::object();
        for (const auto& [k, v] : s.doc_notes) add_member(m, k, j_string(v));
        add("doc_notes", std::move(m));
    }
    add("properties_height", opt_f32(s.properties_height));
    add("brush_dynamics", s.brush_dynamics ? *s.brush_dynamics : JsonValue());
    add("brush_spacing", opt_f32(s.brush_spacing));
    add("brush_smoothing", opt_f32(s.brush_smoothing));
    add("custom_workspaces", s.custom_workspaces);
    add("task_bar", s.task_bar ? j_bool(*s.task_bar) : JsonValue());
    if (s.task_bar_pin) {
        JsonValue p = JsonValue::array();
        add_item(p, j_f32((*s.task_bar_pin)[0]));
        add_item(p, j_f32((*s.task_bar_pin)[1]));
        add("task_bar_pin", std::move(p));
    } else {
        add("task_bar_pin", JsonValue());
    }
    {
        JsonValue a = JsonValue::array();
        for (const auto& action : s.actions) {
            JsonValue ao = JsonValue::object();
            add_member(ao, "name", j_string(action.name));
            JsonValue steps = JsonValue::array();
            for (const auto& step : action.steps) add_item(steps, step_json(step));
            add_member(ao, "steps", std::move(steps));
            add_item(a, std::move(ao));
        }
        add("actions", std::move(a));
    }
    {
        JsonValue q = JsonValue::object();
        add_member(q, "format", j_u64(s.quick_export.format));
        add_member(q, "transparency", j_bool(s.quick_export.transparency));
        add_member(q, "quality", j_u64(s.quick_export.quality));
        add_member(q, "location", j_u64(s.quick_export.location));
        add("quick_export", std::move(q));
    }
    add("check_updates", j_bool(s.check_updates));
    add("custom_shapes", s.custom_shapes);
    {
        const ViewPrefs& v = s.view;
        const bool flags[] = {v.show_guides, v.lock_guides, v.lock_slices, v.snap, v.snap_guides, v.snap_bounds,
                              v.snap_grid, v.snap_layers, v.new_guide_vertical, v.smart_guides, v.artboard_names};
        JsonValue vo = JsonValue::object();
        for (size_t i = 0; i < kViewKeys.size(); ++i) add_member(vo, kViewKeys[i], j_bool(flags[i]));
        add("view", std::move(vo));
    }
    add("font_preview", j_u64(s.font_preview));
    return o;
}

std::optional<Settings> settings_from_json(const JsonValue& value) {
    auto members = record_members(value, kKeys);
    if (!members) return std::nullopt;
    Settings s = default_settings();
    for (const auto& [k, item] : *members)
        if (!read_key(s, k, *item)) return std::nullopt;
    return s;
}

std::optional<Settings> parse_settings_text(std::string_view text) {
    JsonTextIn in(text);
    JsonValue value;
    if (!in.read_value(value) || !in.finish()) return std::nullopt;
    return settings_from_json(value);
}

std::string settings_file_text(const Settings& settings) {
    JsonWriter w(JsonStyle::Pretty);
    w.value(settings_to_json(settings));
    auto text = std::move(w).finish();
    return text ? std::move(*text) : std::string();
}

}  // namespace orvane
