// Edit › Define Custom Shape: the active document's current path, fitted into the unit
// square, becomes a custom shape of the shape tools under a name the person confirms.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/text_prompt_dialog.h"
#include "settings/custom_shapes.h"
#include "settings/settings.h"
#include "ui/point_geometry.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// The current path with every control point (anchors and both handles) mapped into the
// unit square along its longer side, the shorter side centred; none without anchors.
std::optional<VecPath> normalize_active_path(const App& app) {
    // Gives none when there is no view, no session, or a session that is not a
    // CoreDocumentSession.
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return std::nullopt;
    const std::vector<VecPath>& paths = core->session().document.paths;
    // Also covers a document without paths, where index 0 is already past the end.
    if (view->active_path >= paths.size()) return std::nullopt;
    // A copy, so the fitting below leaves the document's own path alone.
    VecPath path = paths[view->active_path];
    bool any = false;
    float min_x = 0.f, max_x = 0.f, min_y = 0.f, max_y = 0.f;
    for (const SubPath& sub : path.subpaths)
        for (const Anchor& a : sub.anchors)
            for (const Point2f& q : {a.p, a.i, a.o}) {
                // The first point sets all four bounds; starting from the zeros would stretch the
                // box to the origin.
                if (!any) {
                    min_x = max_x = q.x;
                    min_y = max_y = q.y;
                    any = true;
                }
                min_x = std::min(min_x, q.x);
                max_x = std::max(max_x, q.x);
                min_y = std::min(min_y, q.y);
                max_y = std::max(max_y, q.y);
            }
    if (!any) return std::nullopt;
    // The side is at least 1, so a single point or a very small path is not divided by zero or
    // blown up. A path 40 wide and 20 high at (10, 30) has s = 40, x0 = 10 and y0 = 20, so its y
    // runs from 0.25 to 0.75.
    const float w = max_x - min_x, h = max_y - min_y, s = std::max({w, h, 1.f});
    const float x0 = min_x - (s - w) / 2.f, y0 = min_y - (s - h) / 2.f;
    for (SubPath& sub : path.subpaths) sub.anchors = ui::normalize_anchors(sub.anchors, {x0, y0}, {s, s});
    return path;
}

std::string numbered_shape_name(const App& app) {
    return translate("Shape") + " " + std::to_string(app.run.settings.custom_shapes.size() + 1);
}

void add_custom_shape(App& app, const std::string& text) {
    // The path is taken again when the name is confirmed, not kept from when the prompt opened; if
    // it has no anchors by then, nothing is added.
    std::optional<VecPath> shape = normalize_active_path(app);
    if (!shape) return;
    const size_t first = text.find_first_not_of(" \t");
    std::string name = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Text of only spaces and tabs has been cut to nothing and gets the numbered name as well.
    if (name.empty()) name = numbered_shape_name(app);
    shape->name = name;
    app.run.settings.custom_shapes.push_back(std::move(*shape));
    // Comes after the push because the whole list is handed over, the new shape included.
    publish_custom_shapes(app.run.settings.custom_shapes);
    app.save_settings_unless_frozen();
    app.messages.status = translate("Define Custom Shape") + ": " + name;
}

void begin_define_custom_shape(App& app, platform::ShellHost*, const std::string&) {
    if (!normalize_active_path(app)) {
        app.messages.status = translate("Draw a path with the Pen tool first");
        return;
    }
    // The callback gets the App as an argument and captures nothing, so it holds no reference into
    // this call.
    open_text_prompt(app, TextPromptKind::ShapeName, numbered_shape_name(app),
                     [](App& app, const TextPrompt& prompt) { add_custom_shape(app, prompt.entry); });
}

}  // namespace

void add_define_shape_command(CommandTable& table) {
    CommandEntry e;
    e.run = begin_define_custom_shape;
    // The same test the command makes when run, so it is offered just when there is a path to fit.
    e.enabled = [](const App& app, const std::string&) { return normalize_active_path(app).has_value(); };
    e.needs_document = true;
    table.add("edit.define_shape", std::move(e));
}

}  // namespace orvane
