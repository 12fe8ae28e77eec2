// The Paths panel's commands on the active document's current path (the view's
// `active_path`, limited to the last path). The pen tools' Delete key reaches
// "path.delete" too. A failure becomes a message and changes nothing.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/app.h"
#include "handlers/command_registry.h"
#include "selection/path_commands.h"
#include "tools/tool_session.h"

namespace orvane {
namespace {

constexpr const char* kWorkPath = "Work Path";
// The tracing tolerance of Make Work Path, in pixels.
constexpr float kWorkPathTolerance = 2.f;

// "Path n": one more than the paths that are not the work path.
std::string new_path_name(const std::vector<VecPath>& paths) {
    const auto named = std::count_if(paths.begin(), paths.end(), [](const VecPath& p) { return p.name != kWorkPath; });
    return "Path " + std::to_string(named + 1);
}

// "path.new" names the current work path when it is current, else appends an empty path
// that becomes current; "path.delete" removes the current path.
Status edit_path_list(EditSession& session, DocView& view, bool add, size_t row) {
    std::vector<VecPath> paths = session.document.paths;
    if (add) {
        std::string name = new_path_name(paths);
        const bool names_work_path = row < paths.size() && paths[row].name == kWorkPath;
        size_t current = row;
        if (names_work_path) {
            paths[row].name = std::move(name);
        } else {
            paths.push_back(VecPath{std::move(name), {}});
            current = paths.size() - 1;
        }
        ORVANE_TRY(set_document_paths(session, std::move(paths), "New Path"));
        view.active_path = current;
        return {};
    }
    if (row >= paths.size()) return {};
    paths.erase(paths.begin() + std::ptrdiff_t(row));
    ORVANE_TRY(set_document_paths(session, std::move(paths), "Delete Path"));
    view.active_path = row == 0 ? 0 : row - 1;
    return {};
}

// The first path named "Work Path", or 0.
size_t work_path_index(const std::vector<VecPath>& paths) {
    const auto found = std::find_if(paths.begin(), paths.end(), [](const VecPath& p) { return p.name == kWorkPath; });
    return found == paths.end() ? 0 : size_t(found - paths.begin());
}

// Runs the id on the active document; without one, or for another id, nothing happens.
void run_paths_panel_command(App& app, const std::string& id) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const size_t count = session->document.paths.size();
    const size_t row = count == 0 ? 0 : std::min(view->active_path, count - 1);
    Status done;
    if (id == "path.new" || id == "path.delete") {
        done = edit_path_list(*session, *view, id == "path.new", row);
    } else if (id == "path.fill") {
        done = fill_path(*session, row);
    } else if (id == "path.stroke") {
        done = stroke_path(*session, row, std::max(app.tool_options.brush[0], 1.f));
    } else if (id == "path.mask") {
        done = add_vector_mask(*session, "current_path", row);
    } else if (id == "path.selection") {
        done = path_to_selection(*session, row);
    } else if (id == "path.from_selection") {
        done = selection_to_work_path(*session, kWorkPathTolerance);
        view->active_path = work_path_index(session->document.paths);
    } else {
        return;
    }
    if (!done.ok()) {
        app.queue_message(done.error().user_message());
        return;
    }
    view->mark_changed();  // the whole document redrawn, the selection's edges traced again
}

}  // namespace

void add_path_commands(CommandTable& table) {
    table.add_prefix("path.", served_entry([](App& app, platform::ShellHost*, const std::string& id) {
                         run_paths_panel_command(app, id);
                     },
                                           true));
}

}  // namespace orvane
