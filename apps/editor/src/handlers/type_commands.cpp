// The type commands: starting, committing and cancelling a type edit, the font preview
// size of the Type menu (saved even in windowless runs, unlike every other setting),
// Match Font (type/match_font.cpp), the anti-aliasing and OpenType switches of
// the type tool's options (applied to the text being edited or the active type layer),
// orientation, point and paragraph text, the placeholder text, and the commands on every
// type layer, and Check Spelling.
#include <cmath>
#include <array>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/type_edit.h"
#include "layers/layer_tree_commands.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "platform/system.h"
#include "model/opentype_features.h"
#include "type/match_font.h"
#include "type/type_layer_commands.h"
#include "type/type_options.h"
#include "settings/settings.h"
#include "tools/tool_session.h"
#include "typeset/point_text_box.h"
#include "typeset/type_render.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 6> kPreviewSizes = {"none", "small", "medium", "large", "extra_large", "huge"};
constexpr std::array<std::pair<const char*, uint8_t>, 5> kAntialiasing = {
    {{"none", 0}, {"sharp", 1}, {"crisp", 2}, {"strong", 3}, {"smooth", 4}}};

constexpr const char* kPlaceholderSentence =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
    "dolore magna aliqua.";

// The active layer (a mask standing for its owner) when it is a type layer.
std::optional<std::pair<LayerId, TextMeta>> active_type_layer(App& app) {
    DocView* view = app.active_view();
    EditSession* s = view ? edit_session_of(*view) : nullptr;
    if (!s) return std::nullopt;
    const Result<LayerId> id = active_target_layer_id(*s);
    if (!id) return std::nullopt;
    const Layer* layer = s->document.find_layer(*id);
    if (!layer || !layer->text) return std::nullopt;
    return std::pair{*id, *layer->text};
}

// The document point drawn at the centre of the canvas area.
ViewPoint canvas_centre_point(const App& app, const DocView& v) {
    const float s = v.zoom / v.pixels_per_point;
    float x = app.layout.canvas_size[0] * 0.5f, y = app.layout.canvas_size[1] * 0.5f;
    const float ex = v.pan.x + float(v.doc_width()) * s * 0.5f, ey = v.pan.y + float(v.doc_height()) * s * 0.5f;
    if (v.view_angle != 0.f) {
        const float a = -(v.view_angle * 0.017453292f);
        const float dx = x - ex, dy = y - ey;
        x = std::cos(a) * dx - std::sin(a) * dy + ex;
        y = std::sin(a) * dx + std::cos(a) * dy + ey;
    }
    if (v.flip) x = 2.f * ex - x;
    return {(x - v.pan.x) / s, (y - v.pan.y) / s};
}

}  // namespace

void add_type_commands(CommandTable& table) {
    for (uint8_t size = 0; size < kPreviewSizes.size(); ++size) {
        CommandEntry e;
        e.run = [size](App& app, platform::ShellHost*, const std::string&) {
            app.run.settings.font_preview = size;
            app.save_settings_unless_frozen();
        };
        e.keeps_home = true;
        e.recorded = false;
        table.add(std::string("type.preview.") + kPreviewSizes[size], std::move(e));
    }
    // "type.preview." alone and unknown sizes do nothing.
    CommandEntry other_size;
    other_size.run = [](App&, platform::ShellHost*, const std::string&) {};
    other_size.keeps_home = true;
    other_size.recorded = false;
    table.add_prefix("type.preview.", std::move(other_size));

    CommandEntry match_font;
    match_font.run = [](App& app, platform::ShellHost*, const std::string&) { start_match_font(app); };
    table.add("type.match_font", std::move(match_font));

    // The type tool's options take the switch; a type layer would be drawn anew with it.
    for (const auto& [name, value] : kAntialiasing)
        table.add(std::string("type.aa.") + name, served_entry([value](App& app, platform::ShellHost*, const std::string&) {
            app.tools.type_antialias = value;
            apply_type_options(app);
        }));
    table.add_prefix("type.opentype.", served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        const std::optional<std::string> tag = opentype_feature_tag_for_command(id);
        if (!tag) return;
        const std::optional<std::pair<LayerId, TextMeta>> layer = app.type.open() ? std::nullopt : active_type_layer(app);
        // The options start from the text the switch is aimed at.
        const std::optional<TextMeta> text = app.type.open() ? std::optional(app.type.session.text_meta)
                                             : layer                  ? std::optional(layer->second)
                                                                      : std::nullopt;
        std::vector<std::string> features = text ? text->ot : app.tools.type_features;
        if (text) {
            app.tools.type_family = text->font;
            app.tools.type_size = text->size;
            app.tools.type_antialias = text->antialias;
        }
        toggle_opentype_feature(features, *tag);
        app.tools.type_features = features;
        if (app.type.open()) {
            app.type.session.text_meta.ot = std::move(features);
        } else if (layer) {
            TextMeta changed = layer->second;
            changed.ot = std::move(features);
            apply_text_meta_to_type_layer(app, layer->first, std::move(changed));
        }
    }));

    table.add("type.begin", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        const DocView* v = app.active_view();
        if (!v) return;
        const ViewPoint p = canvas_centre_point(app, *v);
        app.set_active_tool("type");
        begin_new_type_edit(app, p.x, p.y, std::nullopt);
    }));
    table.add("type.commit", served_entry([](App& app, platform::ShellHost*, const std::string&) { commit_type_edit(app); }));
    table.add("type.apply_options", served_entry([](App& app, platform::ShellHost*, const std::string&) { apply_type_options(app); }));
    table.add("type.cancel", served_entry([](App& app, platform::ShellHost*, const std::string&) { cancel_type_edit(app); }));
    table.add("type.lorem_ipsum", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (app.type.open()) app.type.session.text += kPlaceholderSentence;
    }));
    table.add("type.convert_paragraph", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        std::optional<std::pair<LayerId, TextMeta>> layer = active_type_layer(app);
        if (!layer) return;
        TextMeta& text = layer->second;
        if (text.box_width > 0.f) {
            text.box_width = text.box_height = 0.f;
        } else if (Result<TypeBitmap> picture = render_text_meta(text); picture.ok()) {
            // A box of the picture's size alone cuts every line (a line is taller than
            // its ink) and moves centred lines: the box holds the lines as drawn.
            text = point_text_in_box(font_registry_ready(), text, float(picture->width), float(picture->height));
        }
        apply_text_meta_to_type_layer(app, layer->first, std::move(text));
    }));
    for (const char* id : {"type.orientation.horizontal", "type.orientation.vertical"})
        table.add(id, served_entry([](App& app, platform::ShellHost*, const std::string& id) {
            const bool vertical = id.ends_with("vertical");
            if (app.type.open()) {
                app.type.session.text_meta.vertical = vertical;
                return;
            }
            std::optional<std::pair<LayerId, TextMeta>> layer = active_type_layer(app);
            if (!layer) return;
            layer->second.vertical = vertical;
            apply_text_meta_to_type_layer(app, layer->first, std::move(layer->second));
        }));
    table.add("type.update_all", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        DocView* view = app.active_view();
        EditSession* s = view ? edit_session_of(*view) : nullptr;
        if (!s) return;
        std::vector<std::pair<LayerId, TextMeta>> layers;
        for (const LayerAtDepth& at : s->document.collect_layers())
            if (at.layer->text) layers.emplace_back(at.layer->id, *at.layer->text);
        for (auto& [id, text] : layers) apply_text_meta_to_type_layer(app, id, std::move(text));
    }));
    // Type outlines as the work path, or as a shape; offered (and done) with an active type
    // layer only.
    for (const auto& [id, as_shape] : {std::pair{"type.create_work_path", false}, std::pair{"type.convert_to_shape", true}}) {
        CommandEntry e = served_entry([as_shape](App& app, platform::ShellHost*, const std::string&) {
            type_to_work_path_or_shape(app, as_shape);
        });
        e.needs_document = true;
        e.enabled = [](const App& app, const std::string&) { return active_type_layer_text(app).has_value(); };
        table.add(id, std::move(e));
    }
    // Type layers whose font is not installed take the type tool's font; offered while the
    // document has such a layer.
    for (const char* id : {"type.replace_missing", "type.resolve_missing"}) {
        CommandEntry e = served_entry([](App& app, platform::ShellHost*, const std::string&) { replace_missing_fonts(app); });
        e.needs_document = true;
        e.enabled = [](const App& app, const std::string&) { return count_missing_font_layers(app) > 0; };
        table.add(id, std::move(e));
    }
    // The system's font settings, started without waiting; a failure to start is ignored.
    // Windowless runs start no programs.
    CommandEntry add_fonts = served_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (!app.run.settings_frozen) (void)platform::spawn_detached({"explorer", "ms-settings:fonts"});
    });
    add_fonts.needs_document = true;
    table.add("type.add_fonts", std::move(add_fonts));
    CommandEntry spelling = served_entry([](App& app, platform::ShellHost*, const std::string&) { start_spell_check(app); });
    spelling.needs_document = true;
    table.add("edit.check_spelling", std::move(spelling));
    for (const char* id : {"spell.change", "spell.ignore", "spell.done"}) {
        CommandEntry e = served_entry([](App& app, platform::ShellHost*, const std::string& id) {
            spell_dialog_action(app, id.substr(6));
        });
        e.needs_document = true;
        table.add(id, std::move(e));
    }
    CommandEntry pick = served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        const std::string digits = id.substr(std::string_view("spell.pick.").size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return;
        choose_spell_suggestion(app, size_t(std::stoul(digits)));
    });
    pick.needs_document = true;
    table.add_prefix("spell.pick.", std::move(pick));
}

}  // namespace orvane
