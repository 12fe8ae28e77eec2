// The type commands the shell serves before the type engine: the font preview size of
// the Type menu (saved even in windowless runs, unlike every other setting), Match
// Font's check for a selection to read, the anti-aliasing and OpenType switches of the
// type tool's options, and the commands that act on type layers or a type edit when
// there is none to act on. Re-rendering a type layer is the type engine's; until it
// lands, a switch or command aimed at a type layer answers that it is not available.
#include <array>
#include <optional>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "platform/system.h"
#include "model/opentype_features.h"
#include "selection/mask_reads.h"
#include "type/type_options.h"
#include "settings/settings.h"
#include "shell/command_registry.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 6> kPreviewSizes = {"none", "small", "medium", "large", "extra_large", "huge"};
constexpr std::array<std::pair<const char*, uint8_t>, 5> kAntialiasing = {
    {{"none", 0}, {"sharp", 1}, {"crisp", 2}, {"strong", 3}, {"smooth", 4}}};

const EditSession* active_session(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

// Whether the active document's selection covers any pixel.
bool selection_covers_pixels(const App& app) {
    const EditSession* s = active_session(app);
    if (!s) return false;
    const Document& d = s->document;
    if (!d.selection) return false;
    const std::optional<Rect> bounds = mask_nonzero_bounds(*d.selection, Rect{0, 0, int32_t(d.width), int32_t(d.height)});
    return bounds && !bounds->empty();
}

bool has_type_layers(const App& app) {
    const EditSession* s = active_session(app);
    if (!s) return false;
    for (const LayerAtDepth& at : s->document.collect_layers())
        if (at.layer->text) return true;
    return false;
}

CommandEntry type_entry(CommandHandler run) {
    CommandEntry e;
    e.run = std::move(run);
    return e;
}

void not_available(App& app) { app.messages.status = translate(kNotAvailableText); }

}  // namespace

void add_type_commands(CommandTable& table) {
    for (uint8_t size = 0; size < kPreviewSizes.size(); ++size) {
        CommandEntry e;
        e.run = [size](App& app, platform::ShellHost*, const std::string&) {
            app.run.settings.font_preview = size;
            save_settings(app.run.settings);  // writes nothing in a test run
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
    match_font.run = [](App& app, platform::ShellHost*, const std::string&) {
        if (!selection_covers_pixels(app)) {
            app.messages.status = translate("Select an area around some text first");
            return;
        }
        // Reading the text needs the type engine, not built yet.
        not_available(app);
    };
    table.add("type.match_font", std::move(match_font));

    // The type tool's options take the switch; a type layer would be drawn anew with it.
    for (const auto& [name, value] : kAntialiasing)
        table.add(std::string("type.aa.") + name, type_entry([value](App& app, platform::ShellHost*, const std::string&) {
            app.tools.type_antialias = value;
            if (active_type_layer_text(app)) not_available(app);
        }));
    table.add_prefix("type.opentype.", type_entry([](App& app, platform::ShellHost*, const std::string& id) {
        const std::optional<std::string> tag = opentype_feature_tag_for_command(id);
        if (!tag) return;
        const std::optional<TextMeta> text = active_type_layer_text(app);
        // The options start from the text the switch is aimed at.
        std::vector<std::string> features = text ? text->ot : app.tools.type_features;
        if (text) app.tools.type_antialias = text->antialias;
        toggle_opentype_feature(features, *tag);
        app.tools.type_features = std::move(features);
        if (text) not_available(app);
    }));

    // No type edit can be open yet: committing, cancelling and the placeholder text have
    // nothing to act on.
    for (const char* id : {"type.commit", "type.cancel", "type.lorem_ipsum"})
        table.add(id, type_entry([](App&, platform::ShellHost*, const std::string&) {}));
    // Commands on the active type layer: nothing without one.
    for (const char* id : {"type.convert_paragraph", "type.orientation.horizontal", "type.orientation.vertical",
                           "type.create_work_path", "type.convert_to_shape"}) {
        CommandEntry e = type_entry([](App& app, platform::ShellHost*, const std::string&) {
            if (active_type_layer_text(app)) not_available(app);
        });
        const std::string_view name = id;
        e.needs_document = name == "type.create_work_path" || name == "type.convert_to_shape";
        table.add(id, std::move(e));
    }
    // Commands on every type layer of the document: nothing without any.
    for (const char* id : {"type.update_all", "type.replace_missing", "type.resolve_missing"}) {
        CommandEntry e = type_entry([](App& app, platform::ShellHost*, const std::string&) {
            if (has_type_layers(app)) not_available(app);
        });
        e.needs_document = std::string_view(id) != "type.update_all";
        table.add(id, std::move(e));
    }
    // The system's font settings, started without waiting; a failure to start is ignored.
    // Windowless runs start no programs.
    CommandEntry add_fonts = type_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (!app.run.settings_frozen) (void)platform::spawn_detached({"explorer", "ms-settings:fonts"});
    });
    add_fonts.needs_document = true;
    table.add("type.add_fonts", std::move(add_fonts));
    CommandEntry spelling = type_entry([](App& app, platform::ShellHost*, const std::string&) {
        if (!has_type_layers(app)) app.queue_message(translate("There are no text layers"));
        else not_available(app);
    });
    spelling.needs_document = true;
    table.add("edit.check_spelling", std::move(spelling));
}

}  // namespace orvane
