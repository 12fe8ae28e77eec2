#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/text_lookup.h"
#include "commands/catalogue.h"
#include "commands/document_commands.h"
#include "ops/registry/dialog_command_specs.h"
#include "platform/gui_shell.h"
#include "platform/system.h"
#include "app/app.h"
#include "ui/list_builders.h"
#include "dialogs/about_dialog.h"
#include "dialogs/export_layers_dialog.h"
#include "dialogs/file_info_dialog.h"
#include "dialogs/new_document_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/type_layer_question.h"
#include "handlers/command_registry.h"
#include "app/view_commands.h"

namespace orvane {

namespace {

constexpr const char* kHelpAddress = "https://orvane.app/help";

// The type commands that act on the active type layer as a whole, not on a running edit.
constexpr std::array<std::string_view, 4> kWholeTypeLayerCommands = {"type.warp", "type.convert_paragraph",
                                                                     "type.create_work_path", "type.convert_to_shape"};

bool acts_on_whole_type_layer(std::string_view id) {
    return std::find(kWholeTypeLayerCommands.begin(), kWholeTypeLayerCommands.end(), id) != kWholeTypeLayerCommands.end();
}

constexpr std::array<const char*, 7> kWhatsNew = {
    "Smart Objects and Smart Filters", "Crop tool with handles and ratios",
    "Blur Gallery, Lens Blur, Lighting Effects, Sky Replacement", "Color Lookup with .cube LUTs",
    "Bitmap, Indexed Color and Duotone modes; color profiles", "Paragraph text, Find and Replace, spelling",
    "Smart Guides, linked layers, Auto-Align"};

// Ids of families this build does not have yet (type, smart objects, view, windows and
// workspaces, print and place, automation): with a document they answer as an id nothing
// serves.
constexpr std::array<const char*, 6> kNotYetPrefixes = {"type.", "layer.smart.", "layer.smart_filter.", "view.",
                                                         "window.arrange.", "window.workspace."};

CommandEntry served(CommandHandler run) { return served_entry(std::move(run)); }
CommandEntry with_document(CommandHandler run) { return served_entry(std::move(run), true); }

void not_available(App& app, platform::ShellHost*, const std::string&) {
    app.messages.status = translate(kNotAvailableText);
}

// Whether the document's runner serves the id: a fixed row, a prefix family, or a listed
// dialog command.
bool document_runner_serves(const std::string& id) {
    const std::vector<std::string> ids = document_command_ids();
    if (std::binary_search(ids.begin(), ids.end(), id)) return true;
    for (const std::string& prefix : document_command_prefixes())
        if (id.starts_with(prefix)) return true;
    const std::vector<OpSpec> dialogs = build_dialog_command_registry();
    return command_is_listed(id) &&
           std::any_of(dialogs.begin(), dialogs.end(), [&](const OpSpec& spec) { return spec.id == id; });
}

// An id of a family not served here yet. The table is built once, at its first use, from
// the runner's rows at that moment; rows registered later (a core started after a command
// already ran) are asked for when the id runs, so the id reaches them all the same.
// Without a document such an id is ignored, as every id the document guard stops.
void not_yet_served(App& app, platform::ShellHost* gui, const std::string& id) {
    if (app.docs.documents.empty()) return;
    if (!document_runner_serves(id)) return not_available(app, gui, id);
    app.run_core_command(id);
}

}  // namespace

void App::quit(platform::ShellHost* gui) {
    save_settings_unless_frozen();
    run.quit_confirmed = true;
    if (gui) gui->request_close();
}

namespace {

void add_file_and_help_commands(CommandTable& table) {
    // Served whether or not a document is open.
    table.add("file.clear_recent", [] {
        CommandEntry e = served([](App& app, platform::ShellHost*, const std::string&) {
            app.run.settings.recent.clear();
            app.run.settings.recent_times.clear();
            app.save_settings_unless_frozen();
        });
        e.enabled = [](const App& app, const std::string&) { return !app.run.settings.recent.empty(); };
        return e;
    }());
    table.add_prefix("file.recent.", served([](App& app, platform::ShellHost*, const std::string& id) {
        std::string_view rest = std::string_view(id).substr(12);
        size_t index = 0;
        auto r = std::from_chars(rest.data(), rest.data() + rest.size(), index);
        if (!rest.empty() && r.ec == std::errc() && r.ptr == rest.data() + rest.size() &&
            index < app.run.settings.recent.size())
            app.files.file_requests.push_back(FileRequest::open(app.run.settings.recent[index]));
    }));
    table.add("file.export.layers_to_files", served([](App& app, platform::ShellHost*, const std::string&) {
        ExportLayersState s;
        if (const DocView* v = app.active_view(); v && v->session) {
            s.view = v->view_id;
            s.prefix = v->session->name();
        }
        app.dialogs.open(std::make_unique<ExportLayersDialog>(std::move(s)));
    }));
    table.add("file.new", served([](App& app, platform::ShellHost*, const std::string&) {
        NewDocumentState s;
        s.name = translate("Untitled-1");
        app.dialogs.open(std::make_unique<NewDocumentDialog>(std::move(s)));
    }));
    table.add("home.show", served([](App& app, platform::ShellHost*, const std::string&) {
        app.docs.home = !app.docs.documents.empty();
        app.docs.home_documents = app.docs.documents.size();
        app.docs.home_active = app.docs.active_document;
    }));
    table.add("home.hide", served([](App& app, platform::ShellHost*, const std::string&) { app.docs.home = false; }));
    table.add("file.open", served([](App& app, platform::ShellHost*, const std::string&) { app.open_file(); }));
    table.add("file.exit", served([](App& app, platform::ShellHost* gui, const std::string&) {
        auto unsaved = app.unsaved_document_indices(0, app.docs.documents.size());
        if (!unsaved.empty()) {
            app.run.quit_pending = true;
            app.docs.close_queue.clear();
            for (size_t i : unsaved) app.docs.close_queue.push_back(app.docs.documents[i].view_id);
        } else {
            app.quit(gui);
        }
    }));
    table.add("file.info", served([](App& app, platform::ShellHost*, const std::string&) {
        const DocView* view = app.active_view();
        if (!view || !view->session) return;
        const Document* doc = view->session->document();
        app.dialogs.open(std::make_unique<FileInfoDialog>(open_file_info_state(
            view->view_id, view->session->name(), doc ? doc->info : std::map<std::string, std::string>{})));
    }));
    table.add("app.hide", served([](App&, platform::ShellHost* gui, const std::string&) {
        if (gui) gui->minimise();
    }));
    // The caption's middle button: Maximize, or Restore Down while maximised.
    table.add("app.maximize", served([](App& app, platform::ShellHost* gui, const std::string&) {
        if (!gui) return;
        gui->set_maximised(!gui->maximised());
        app.run.window_maximised = gui->maximised();
    }));
    for (const char* id : {"app.about", "help.system_info"})
        table.add(id, served([](App& app, platform::ShellHost*, const std::string&) {
            app.dialogs.open(std::make_unique<AboutDialog>());
        }));
    for (const char* id : {"help.help", "help.tutorials"})
        table.add(id, served([](App& app, platform::ShellHost*, const std::string&) {
            if (app.run.settings_frozen) app.messages.status = kHelpAddress;
            else (void)platform::spawn_detached({"xdg-open", kHelpAddress});
        }));
    table.add("help.whats_new", served([](App& app, platform::ShellHost*, const std::string&) {
        std::string text = translate("What's New in Orvane") + "\n\n";
        const std::vector<std::string> lines = ui::bullet_lines(kWhatsNew);
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
        app.queue_message(std::move(text));
    }));
    table.add_prefix("app.language.", served([](App& app, platform::ShellHost*, const std::string& id) {
        std::string code = id.substr(13);
        set_ui_language(code);  // an unknown code leaves the language as it is
        app.run.settings.lang = code;
        app.save_settings_unless_frozen();
        app.rebuild_app_menu();  // the menus hold their texts in the language they were built in
    }));
    table.add("edit.preferences", served([](App& app, platform::ShellHost*, const std::string&) {
        // The language in force, not the stored code, which may name no language.
        app.dialogs.open(std::make_unique<PreferencesDialog>(PreferencesChoices{is_vietnamese_ui() ? "vi" : "en"}));
    }));
    for (const char* prefix : kNotYetPrefixes) table.add_prefix(prefix, served(not_yet_served));
    // The ids of those families that the document's runner already serves go to it.
    const auto not_yet_family = [](std::string_view id) {
        return std::any_of(kNotYetPrefixes.begin(), kNotYetPrefixes.end(),
                           [&](const char* prefix) { return id.starts_with(prefix); });
    };
    const auto to_document = [] {
        return with_document([](App& app, platform::ShellHost*, const std::string& id) { app.run_core_command(id); });
    };
    for (const std::string& id : document_command_ids())
        if (not_yet_family(id)) table.add(id, to_document());
    for (const std::string& prefix : document_command_prefixes())
        if (not_yet_family(prefix)) table.add_prefix(prefix, to_document());
    // So do the menu's dialog commands of those families ("type.warp"): the runner opens their dialog.
    for (const OpSpec& spec : build_dialog_command_registry())
        if (not_yet_family(spec.id) && command_is_listed(spec.id)) table.add(spec.id, to_document());

    // Served only with a document.
    table.add("file.save", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.save_document(app.docs.active_document, false);
    }));
    table.add("file.save_as", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.save_document(app.docs.active_document, true);
    }));
    table.add("file.save_copy", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.save_copy({"png", "jpg", "tif", "webp", "bmp"});
    }));
    table.add("file.export.as", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.save_copy({"png", "jpg", "webp", "tif"});
    }));
    table.add("layer.export_as", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.export_layers({"png", "jpg", "webp", "tif"});
    }));
    table.add("layer.quick_export_png", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.export_layers({"png"});
    }));
    table.add("file.close", with_document([](App& app, platform::ShellHost*, const std::string&) {
        app.close_documents({app.docs.active_document});
    }));
    for (const char* id : {"file.close_all", "file.close_others"})
        table.add(id, with_document([](App& app, platform::ShellHost*, const std::string& id) {
            std::vector<size_t> all;
            for (size_t i = 0; i < app.docs.documents.size(); ++i)
                if (id == "file.close_all" || i != app.docs.active_document) all.push_back(i);
            app.close_documents(all);
        }));
    table.add("file.revert", [] {
        CommandEntry e = with_document([](App& app, platform::ShellHost*, const std::string&) { app.revert_document(); });
        e.enabled = [](const App& app, const std::string&) {
            const DocView* view = app.active_view();
            return view && view->session && (revert_file_of(*view) || view->notes_key) && view->session->changed();
        };
        return e;
    }());
    table.add("image.duplicate", with_document([](App& app, platform::ShellHost*, const std::string&) {
        DocView* v = app.active_view();
        if (!v || !v->session) return;
        std::string name = v->session->name() + " " + translate("copy");
        app.add_document(open_document_view(v->session->duplicate(std::move(name)), std::nullopt));
    }));
}

}  // namespace

const CommandTable& app_commands() {
    static const CommandTable table = [] {
        CommandTable t;
        add_file_and_help_commands(t);
        add_action_commands(t);
        add_workspace_commands(t);
        add_library_commands(t);
        add_swatch_library_commands(t);
        add_resource_library_commands(t);
        add_view_commands(t);
        add_view_dialog_commands(t);
        add_layer_comp_commands(t);
        add_layer_commands(t);
        add_layers_panel_commands(t);
        add_view_window_commands(t);
        add_type_commands(t);
        add_text_field_commands(t);
        add_selection_commands(t);
        add_tool_commands(t);
        add_history_commands(t);
        add_properties_commands(t);
        add_filter_gallery_commands(t);
        add_lens_page_commands(t);
        add_layer_style_dialog_commands(t);
        add_gradient_editor_commands(t);
        add_arrange_commands(t);
        add_smart_object_commands(t);
        add_print_commands(t);
        add_layer_search_commands(t);
        add_define_shape_command(t);
        add_color_settings_command(t);
        add_plugin_commands(t);
        add_web_copy_commands(t);
        add_file_place_commands(t);
        add_variables_commands(t);
        add_transform_commands(t);
        add_crop_commands(t);
        add_path_commands(t);
        add_update_commands(t);
        add_video_import_command(t);
        add_export_commands(t);
        add_automation_commands(t);
        add_shape_layer_commands(t);
        add_style_panel_commands(t);
        return t;
    }();
    return table;
}

void App::dispatch_command(platform::ShellHost* gui, const std::string& id) {
    dispatch_entry(gui, id, app_commands().find(id));
}

void App::dispatch_entry(platform::ShellHost* gui, const std::string& id, const CommandEntry* entry) {
    // A running type edit ends first, except for the type, view and window commands. The
    // type commands on a whole type layer take the typed text with it: run first, they
    // would act on the active layer (the background under a new text, the old text of an
    // edited one, which the commit then puts back).
    if (type.open() && ((!id.starts_with("type.") && !id.starts_with("view.") && !id.starts_with("window.")) ||
                        acts_on_whole_type_layer(id)))
        commit_type_edit(*this);
    // A filter on a type layer waits for the conversion question.
    if (hold_filter_for_type_layer(*this, id)) return;
    if (entry) {
        if (entry->needs_document && docs.documents.empty()) return;
        entry->run(*this, gui, id);
        return;
    }
    // The document guard, then the document's own commands.
    if (docs.documents.empty()) return;
    run_core_command(id);
}

}  // namespace orvane
