// "type.field.NAME=VALUE": one field of the current text set from the Character and
// Paragraph panels; "type.field.font=FAMILY" its family; "type.field.color=" its colour
// from the foreground; "type.insert_glyph.TEXT" appends to the text being typed;
// "type.style.KIND.WHAT" the Character and Paragraph Styles panels' entries. The type
// tool's options follow the current text, so the next new text looks like it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/app.h"
#include "app/text_runs.h"
#include "app/type_edit.h"
#include "app/type_options_shown.h"
#include "canvas/core_session.h"
#include "handlers/command_registry.h"
#include "layers/layer_tree_commands.h"
#include "panels/current_text.h"
#include "settings/text_styles.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

struct TextFieldSetter {
    std::string_view name;
    float minimum, maximum;
    void (*set)(TextMeta&, float);
};

constexpr TextFieldSetter kSetters[] = {
    {"size", 1.f, 1296.f, [](TextMeta& m, float v) { m.size = v; }},
    {"leading", 0.f, 5000.f, [](TextMeta& m, float v) { m.leading = v; }},
    {"tracking", -1000.f, 10000.f, [](TextMeta& m, float v) { m.tracking = v; }},
    {"baseline", -1000.f, 1000.f, [](TextMeta& m, float v) { m.baseline = v; }},
    // The scales are shown in per cent.
    {"vscale", 1.f, 1000.f, [](TextMeta& m, float v) { m.vscale = v / 100.f; }},
    {"hscale", 1.f, 1000.f, [](TextMeta& m, float v) { m.hscale = v / 100.f; }},
    {"indent_left", -1296.f, 1296.f, [](TextMeta& m, float v) { m.indent_left = v; }},
    {"indent_right", -1296.f, 1296.f, [](TextMeta& m, float v) { m.indent_right = v; }},
    {"indent_first", -1296.f, 1296.f, [](TextMeta& m, float v) { m.indent_first = v; }},
    {"space_before", -1296.f, 1296.f, [](TextMeta& m, float v) { m.space_before = v; }},
    {"space_after", -1296.f, 1296.f, [](TextMeta& m, float v) { m.space_after = v; }},
    {"align", 0.f, 2.f, [](TextMeta& m, float v) { m.align = uint8_t(v); }},
    // The Paragraph panel's alignment buttons: an alignment picked there ends justification.
    {"paragraph_align", 0.f, 2.f, [](TextMeta& m, float v) {
         m.align = uint8_t(v);
         m.justify = 0;
     }},
    {"justify", 0.f, 4.f, [](TextMeta& m, float v) { m.justify = uint8_t(v); }},
    {"antialias", 0.f, 4.f, [](TextMeta& m, float v) { m.antialias = uint8_t(v); }},
    {"caps", 0.f, 2.f, [](TextMeta& m, float v) { m.caps = uint8_t(v); }},
    {"script", 0.f, 2.f, [](TextMeta& m, float v) { m.script = uint8_t(v); }},
    {"bold", 0.f, 1.f, [](TextMeta& m, float v) { m.bold = v != 0.f; }},
    {"italic", 0.f, 1.f, [](TextMeta& m, float v) { m.italic = v != 0.f; }},
    {"underline", 0.f, 1.f, [](TextMeta& m, float v) { m.underline = v != 0.f; }},
    {"strike", 0.f, 1.f, [](TextMeta& m, float v) { m.strike = v != 0.f; }},
};

// The settings a styled range can hold, for the characters selected in a running edit;
// every other field belongs to the whole text.
std::function<void(TextRun&)> range_setter(std::string_view name, float v) {
    if (name == "size") return [v](TextRun& r) { r.size = v; };
    if (name == "bold") return [v](TextRun& r) { r.bold = v != 0.f; };
    if (name == "italic") return [v](TextRun& r) { r.italic = v != 0.f; };
    if (name == "underline") return [v](TextRun& r) { r.underline = v != 0.f; };
    if (name == "strike") return [v](TextRun& r) { r.strike = v != 0.f; };
    return {};
}

// The options a new text starts from, taken from `text`.
void options_from(App& app, const TextMeta& text) { show_text_options(app.tools, text); }

// The active layer (a mask standing for its owner) when it is a type layer.
std::optional<std::pair<LayerId, TextMeta>> target_type_layer(App& app) {
    DocView* view = app.active_view();
    EditSession* s = view ? edit_session_of(*view) : nullptr;
    if (!s) return std::nullopt;
    const Result<LayerId> id = active_target_layer_id(*s);
    const Layer* layer = id ? s->document.find_layer(*id) : nullptr;
    if (!layer || !layer->text) return std::nullopt;
    return std::pair{*id, *layer->text};
}

// The rule every field follows: the options follow the current text with the change;
// a running edit takes it at once (a character setting only on the characters selected
// in its field, when some are), else the active type layer records one step.
template <class Change>
void change_current_text(App& app, Change&& change, const std::function<void(TextRun&)>& in_range = {}) {
    TextMeta current = current_text_meta(app);
    change(current);
    options_from(app, current);
    if (app.type.open()) {
        TypeEditSession& s = app.type.session;
        const std::optional<std::pair<uint32_t, uint32_t>> selected = selected_units(s);
        if (!in_range || !selected) return change(s.text_meta);
        keep_runs_with_text(s);
        s.text_meta.text = s.text;
        return set_run_settings(s.text_meta, selected->first, selected->second, in_range);
    }
    if (std::optional<std::pair<LayerId, TextMeta>> layer = target_type_layer(app)) {
        change(layer->second);
        (void)apply_text_meta_to_type_layer(app, layer->first, std::move(layer->second));
    }
}

void set_field(App& app, std::string_view id) {
    const std::string_view rest = id.substr(std::string_view("type.field.").size());
    const size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view name = rest.substr(0, eq), value = rest.substr(eq + 1);
    if (name == "font") {
        const std::string family(value);
        if (!family.empty())
            change_current_text(app, [&](TextMeta& m) { m.font = family; }, [&](TextRun& r) { r.font = family; });
        return;
    }
    if (name == "color") {
        const Rgb c{app.tools.foreground[0], app.tools.foreground[1], app.tools.foreground[2]};
        change_current_text(
            app,
            [&](TextMeta& m) {
                m.color = c;
                for (TextRun& r : m.runs) r.color.reset();
            },
            [&](TextRun& r) { r.color = c; });
        return;
    }
    const auto setter = std::find_if(std::begin(kSetters), std::end(kSetters), [&](const TextFieldSetter& s) { return s.name == name; });
    float v = 0.f;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), v);
    if (setter == std::end(kSetters) || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() ||
        !std::isfinite(v))
        return;
    v = std::clamp(v, setter->minimum, setter->maximum);
    change_current_text(app, [&](TextMeta& m) { setter->set(m, v); }, range_setter(name, v));
}

// "type.style.<kind>.<what>": the first entry ("reset"), a saved style by its index, a
// new style from the current text ("new") or the last one removed ("delete").
void run_text_style(App& app, std::string_view id) {
    std::string_view rest = id.substr(std::string_view("type.style.").size());
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return;
    const std::string_view kind_name = rest.substr(0, dot), what = rest.substr(dot + 1);
    if (kind_name != "character" && kind_name != "paragraph") return;
    const TextStyleKind kind = kind_name == "character" ? TextStyleKind::Character : TextStyleKind::Paragraph;
    std::vector<TextStyle>& list =
        kind == TextStyleKind::Character ? app.run.settings.character_styles : app.run.settings.paragraph_styles;
    if (what == "reset") return change_current_text(app, [&](TextMeta& m) { reset_text_style(m, kind); });
    if (what == "new" || what == "delete") {
        if (what == "new") append_text_style(list, kind, current_text_meta(app));
        else remove_last_text_style(list);
        app.save_settings_unless_frozen();
        return;
    }
    size_t index = 0;
    const auto parsed = std::from_chars(what.data(), what.data() + what.size(), index);
    if (parsed.ec != std::errc() || parsed.ptr != what.data() + what.size() || index >= list.size()) return;
    const TextStyle style = list[index];
    change_current_text(app, [&](TextMeta& m) { apply_text_style(m, style, kind); });
}

}  // namespace

void add_text_field_commands(CommandTable& table) {
    table.add_prefix("type.style.", served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        run_text_style(app, id);
    }));
    table.add_prefix("type.field.", served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        set_field(app, id);
    }));
    // A glyph of the palette goes to the end of the text being typed; nothing without an edit.
    table.add_prefix("type.insert_glyph.", served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        if (app.type.open()) app.type.session.text += id.substr(std::string_view("type.insert_glyph.").size());
    }));
}

}  // namespace orvane
