#include <array>
#include <charconv>
#include <string_view>

#include "base/text/text_lookup.h"
#include "platform/gui_shell.h"
#include "platform/system.h"
#include "app/app.h"

namespace orvane {

namespace {

constexpr const char* kHelpAddress = "https://orvane.app/help";

constexpr std::array<const char*, 7> kWhatsNew = {
    "Smart Objects and Smart Filters", "Crop tool with handles and ratios",
    "Blur Gallery, Lens Blur, Lighting Effects, Sky Replacement", "Color Lookup with .cube LUTs",
    "Bitmap, Indexed Color and Duotone modes; color profiles", "Paragraph text, Find and Replace, spelling",
    "Smart Guides, linked layers, Auto-Align"};

bool has_prefix(const std::string& id, std::initializer_list<std::string_view> prefixes) {
    for (auto p : prefixes)
        if (id.starts_with(p)) return true;
    return false;
}

bool one_of(const std::string& id, std::initializer_list<std::string_view> ids) {
    for (auto p : ids)
        if (id == p) return true;
    return false;
}

// Ids taken before the document guard by families this build does not have yet
// (type, smart objects, view, windows and workspaces, print and place, automation,
// the tool and liquify commands): they answer as an id nothing serves.
bool taken_before_guard_elsewhere(const std::string& id) {
    return has_prefix(id, {"type.", "layer.smart.", "layer.smart_filter.", "view.", "window.arrange.",
                           "window.workspace.", "style.fx.", "liquify."}) ||
           one_of(id, {"edit.puppet_warp", "edit.transform.warp", "edit.perspective_warp", "edit.menus",
                       "edit.keyboard_shortcuts", "edit.search", "edit.toolbar", "ruler.clear", "slices.clear",
                       "sampler.clear", "ruler.straighten", "image.apply_data_set", "image.analysis.ruler",
                       "image.analysis.count", "image.variables.define", "file.print", "file.print_one",
                       "file.open_smart", "file.place_linked", "file.place_embedded", "file.export.layers_to_files",
                       "window.contextual_task_bar", "file.automate.batch", "file.automate.photomerge",
                       "file.automate.contact_sheet", "file.scripts.image_processor", "file.import.video_frames",
                       "tool.reset", "tool.reset_all", "count.clear", "plugins.panel", "plugins.browse",
                       "layer.copy_css", "layer.copy_svg", "filter.liquify", "select.find_layers",
                       "edit.color_settings", "select.isolate_layers", "edit.find_replace_text",
                       "filter.vanishing_point", "layer.new_layer_based_slice", "edit.transform.toggle_guides",
                       "toolbar.columns", "help.updates"});
}

}  // namespace

void App::quit(platform::ShellHost* gui) {
    save_settings_unless_frozen();
    run.quit_confirmed = true;
    if (gui) gui->request_close();
}

void App::dispatch_command(platform::ShellHost* gui, const std::string& id) {
    // Served whether or not a document is open.
    if (id == "file.clear_recent") {
        run.settings.recent.clear();
        run.settings.recent_times.clear();
        save_settings_unless_frozen();
        return;
    }
    if (id.starts_with("file.recent.")) {
        std::string_view rest = std::string_view(id).substr(12);
        size_t index = 0;
        auto r = std::from_chars(rest.data(), rest.data() + rest.size(), index);
        if (!rest.empty() && r.ec == std::errc() && r.ptr == rest.data() + rest.size() &&
            index < run.settings.recent.size())
            files.file_requests.push_back(FileRequest::open(run.settings.recent[index]));
        return;
    }
    if (id == "file.new") {
        NewDocumentState s;
        s.name = translate("Untitled-1");
        dialogs.new_document = s;
        return;
    }
    if (id == "home.show") {
        docs.home = !docs.documents.empty();
        docs.home_documents = docs.documents.size();
        docs.home_active = docs.active_document;
        return;
    }
    if (id == "home.hide") {
        docs.home = false;
        return;
    }
    if (id == "file.open") {
        open_file();
        return;
    }
    if (id == "file.exit") {
        auto unsaved = unsaved_document_indices(0, docs.documents.size());
        if (!unsaved.empty()) {
            run.quit_pending = true;
            docs.close_queue.clear();
            for (size_t i : unsaved) docs.close_queue.push_back(docs.documents[i].view_id);
        } else {
            quit(gui);
        }
        return;
    }
    if (id == "file.info") {
        if (!docs.documents.empty()) messages.status = translate(kNotAvailableText);
        return;
    }
    if (id == "app.hide") {
        if (gui) gui->minimise();
        return;
    }
    if (id == "app.dialogs.about" || id == "help.system_info") {
        dialogs.about = true;
        return;
    }
    if (id == "help.help" || id == "help.tutorials") {
        if (run.settings_frozen) messages.status = kHelpAddress;
        else (void)platform::spawn_detached({"xdg-open", kHelpAddress});
        return;
    }
    if (id == "help.whats_new") {
        std::string text = translate("What's New in Orvane") + "\n\n";
        for (size_t i = 0; i < kWhatsNew.size(); ++i) {
            if (i) text += "\n";
            text += "• " + translate(kWhatsNew[i]);
        }
        queue_message(std::move(text));
        return;
    }
    if (id.starts_with("app.language.")) {
        std::string code = id.substr(13);
        set_ui_language(code);  // an unknown code leaves the language as it is
        run.settings.lang = code;
        save_settings_unless_frozen();
        return;
    }
    if (id == "edit.preferences") {
        dialogs.preferences = true;
        return;
    }
    if (taken_before_guard_elsewhere(id)) {
        messages.status = translate(kNotAvailableText);
        return;
    }

    // The document guard.
    if (docs.documents.empty()) return;

    if (id == "file.save") return save_document(docs.active_document, false);
    if (id == "file.save_as") return save_document(docs.active_document, true);
    if (id == "file.close") return close_documents({docs.active_document});
    if (id == "file.close_all" || id == "file.close_others") {
        std::vector<size_t> all;
        for (size_t i = 0; i < docs.documents.size(); ++i)
            if (id == "file.close_all" || i != docs.active_document) all.push_back(i);
        return close_documents(all);
    }
    if (id == "file.revert") return revert_document();
    if (id == "image.duplicate") {
        DocView* v = active_view();
        if (!v || !v->session) return;
        std::string name = v->session->name() + " " + translate("copy");
        add_document(open_document_view(v->session->duplicate(std::move(name)), std::nullopt));
        return;
    }
    run_core_command(id);
}

}  // namespace orvane
