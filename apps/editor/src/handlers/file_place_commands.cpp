/*
 * Brings files in as documents, layers or guides' companions to the menu, and routes files dropped
 * on the window. The menu commands ask for a path and hand it to the same functions a drop uses,
 * so both ways place files alike. Placing works on the active document and returns without effect
 * when that is not a core document. A file that cannot be opened or placed queues a message. The
 * layer commands at the end add guides round the layer content and reopen a fill's settings.
 */
#include "handlers/file_place_commands.h"
#include "app/file_type_filters.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/clipboard_commands.h"
#include "commands/frames.h"
#include "image/initial_op_params.h"
#include "image/layer_transform.h"
#include "io/flat/raster_open.h"
#include "model/document_open.h"
#include "platform/file_dialogs.h"
#include "platform/system.h"
#include "settings/settings.h"
#include "handlers/command_registry.h"
#include "tools/free_transform_session.h"
#include "dialogs/file_choice.h"
#include "handlers/plugin_commands.h"

namespace orvane {

namespace {

// Null for a missing view, a view without a session, or a session of another kind, so callers need
// only one test.
CoreDocumentSession* core_of(DocView* view) {
    return view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

void choose_file(App& app, const char* title, FileChosen then) {
    choose_typed_path(app, platform::FileDialogKind::Open, title, "", all_formats_filter(), std::move(then));
}

bool has_target_layer(const App& app, const std::string&) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core && core->session().active_layer.has_value();
}

// Uses the function that also fills the dialog, so the command is offered just when there are
// values to show.
bool offers_content_options(const App& app, const std::string& id) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core && initial_op_params(core->session(), id).has_value();
}

}  // namespace

void open_file_as_smart_object_document(App& app, const std::string& path) {
    Result<Document> opened = open_file_as_smart_object(std::filesystem::path(path));
    if (!opened) {
        app.queue_message(opened.error().user_message());
        return;
    }
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(*opened)), std::nullopt));
    // These two lines take the last document to be the new one, so nothing may add another
    // document between them and the call above.
    app.docs.documents.back().source_path = path;
    app.docs.documents.back().opened_as_smart_object = true;
    // With frozen settings the list of recent files is not changed in memory either.
    if (!app.run.settings_frozen) {
        push_recent_file(app.run.settings, path);
        app.save_settings_unless_frozen();
    }
}

void place_files_as_layers(App& app, const std::vector<std::string>& paths, bool linked) {
    DocView* view = app.active_view();
    CoreDocumentSession* core = core_of(view);
    if (!core) return;
    EditSession& session = core->session();
    // Stays empty when no file could be placed.
    std::optional<bool> last_into_frame;  // of the last file placed
    for (const std::string& path : paths) {
        const std::filesystem::path file(path);
        // The result type needs some value to start with; both branches below replace it.
        Result<LayerId> placed = CoreError::message("nothing placed");
        // Asked again for every file, since placing one may change what the next one finds active.
        // Linked files never go into a frame.
        const bool into_frame = !linked && active_frame_target(session).has_value();
        if (into_frame) {
            Result<Document> opened = open_document_by_extension(file);
            placed = opened ? place_into_frame(session, placed_layer_name(file), std::move(*opened))
                            : Result<LayerId>(std::move(opened).error());
        } else {
            placed = linked ? place_file_linked(session, file, std::nullopt)
                            : place_file_embedded(session, file, std::nullopt);
        }
        if (!placed) {
            // One bad file does not stop the rest.
            app.queue_message(placed.error().user_message());
            continue;
        }
        view->mark_changed();
        last_into_frame = into_frame;
    }
    // A picture placed freely is sized and moved next, in a free transform of the placed
    // layer; one placed into a frame stays put.
    if (last_into_frame == false) {
        // An empty optional does not equal false, so nothing starts when no file was placed. With
        // several files the last one placed decides: one into a frame and then one placed freely
        // starts the transform.
        app.set_active_tool("move");
        begin_free_transform(app, TransformMode::Free);
    }
}

// Every openable format but the native document, which opens in a tab of its own.
bool is_placeable_drop(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // A copy of the first filter in the list, so the removal below affects this test only. That
    // first filter has to be the one that covers every format.
    FileTypeFilter pictures = all_formats_filter().front();
    std::erase(pictures.extensions, "orvane");
    return file_type_takes(pictures, name);
}

// Sorts a drop by file: action files play wherever they land, placeable files over the canvas of
// an open document become layers, and the others are queued as open requests.
void route_dropped_files(App& app, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    bool on_canvas = false;
    if (app.active_view() && app.canvas.canvas_rect) {
        const auto& r = *app.canvas.canvas_rect;
        // The toolkit's state may be read only when a context exists. Without one, or with no
        // valid pointer position, the drop counts as on the canvas; otherwise the left and top
        // edges belong to the canvas and the right and bottom ones do not.
        const ImVec2 pointer = ImGui::GetCurrentContext() ? ImGui::GetIO().MousePos : ImVec2(-FLT_MAX, -FLT_MAX);
        on_canvas = !ImGui::GetCurrentContext() || !ImGui::IsMousePosValid(&pointer) ||
                    (pointer.x >= r[0] && pointer.y >= r[1] && pointer.x < r[2] && pointer.y < r[3]);
    }
    std::vector<std::string> placed;
    for (const std::string& path : paths) {
        std::string ext = std::filesystem::path(path).extension().string();
        // Lower-cased so that ".JSON" matches too. The parameter is unsigned because tolower is
        // undefined for negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".json") run_action_file(app, path);  // an action file plays
        else if (on_canvas && is_placeable_drop(path)) placed.push_back(path);
        else app.files.file_requests.push_back(FileRequest::open(path));
    }
    // Placed in one call after the loop, so that several pictures start at most one free
    // transform.
    if (!placed.empty()) place_files_as_layers(app, placed, false);
}

std::vector<Guide> guides_with_slice_edges(std::vector<Guide> guides, const Rect& bounds) {
    // An edge needs no new guide when one of the same direction lies within half a unit: a guide
    // at 100.4 serves an edge at 100, one at 100.6 does not.
    const auto near_one = [&](bool vertical, float pos) {
        for (const Guide& g : guides)
            if (g.vertical == vertical && std::fabs(g.pos - pos) <= 0.5f) return true;
        return false;
    };
    // The far edges are added in 64 bits, so a large offset plus the size cannot overflow: x = 10
    // and width = 200 give 10 and 210.
    const Guide edges[] = {{true, float(bounds.x)},
                           {true, float(int64_t(bounds.x) + bounds.width)},
                           {false, float(bounds.y)},
                           {false, float(int64_t(bounds.y) + bounds.height)}};
    for (const Guide& edge : edges)
        if (!near_one(edge.vertical, edge.pos)) guides.push_back(edge);
    return guides;
}

void new_layer_based_slice(App& app) {
    CoreDocumentSession* core = core_of(app.active_view());
    if (!core) return;
    const std::optional<Rect> bounds = joint_content_bounds(core->session());
    // Content without any area gives a message instead of guides lying on top of each other.
    if (!bounds || bounds->width <= 0 || bounds->height <= 0) {
        app.messages.status = translate("The layer is empty");
        return;
    }
    // Passes the old guides along with the new edges, as one list.
    set_document_guides(app, guides_with_slice_edges(core->session().document.guides, *bounds),
                        "New Layer Based Slice");
}

void add_file_place_commands(CommandTable& table) {
    table.add("file.open_smart", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        choose_file(app, "Open as Smart Object", open_file_as_smart_object_document);
    }));
    for (const char* id : {"file.place_embedded", "file.place_linked"})
        table.add(id, served_entry([](App& app, platform::ShellHost*, const std::string& id) {
            // Tested before the dialog, so no file is asked for when there is nothing to place it
            // in.
            if (!app.active_view()) return;
            // The callback copies this flag, because the id it comes from is only a reference for
            // the length of this call.
            const bool linked = id == "file.place_linked";
            choose_file(app, linked ? "Place Linked" : "Place Embedded", [linked](App& a, const std::string& path) { place_files_as_layers(a, {path}, linked); });
        }));
    // The entry is built by a lambda called on the spot, so its enabled test is set before the
    // table receives it.
    table.add("layer.new_layer_based_slice", [] {
        CommandEntry e = served_entry([](App& app, platform::ShellHost*, const std::string&) { new_layer_based_slice(app); });
        e.enabled = has_target_layer;
        return e;
    }());
    table.add("layer.content_options", [] {
        CommandEntry e = served_entry([](App& app, platform::ShellHost*, const std::string& id) {
            // The document is looked up again, because the enabled test is a separate call that
            // passes nothing on.
            CoreDocumentSession* core = core_of(app.active_view());
            if (!core) return;
            // The fill's own kind and values: the solid, gradient or pattern dialog.
            if (std::optional<OpSpec> spec = initial_op_params(core->session(), id))
                app.prepare_filter_dialog(*spec, std::nullopt);
        });
        e.needs_document = true;
        e.enabled = offers_content_options;
        return e;
    }());
}

}  // namespace orvane
