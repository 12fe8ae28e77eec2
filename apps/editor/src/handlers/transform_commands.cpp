// The commands of the interactive transforms: the skew, distort and perspective modes of
// the free transform, the warps, Vanishing Point (a paste put into perspective),
// Liquify and its commit, cancel and freeze-mask commands, and the ends of a running
// transform; and the rule that other commands first finish those sessions.
#include <array>
#include <string>
#include <string_view>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "handlers/command_registry.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_session.h"
#include "tools/warp_session.h"

namespace orvane {

namespace {

// Gives 0 without an active view or session, so a caller can compare two depths without first
// checking for a document.
size_t undo_depth(const App& app) {
    const DocView* v = app.active_view();
    return v && v->session ? v->session->undo_count() : 0;
}

// The pasted layer comes up in the distort mode, to be dragged onto the plane.
void vanishing_point(App& app, platform::ShellHost* gui, const std::string&) {
    // No result is taken from the paste, so its success is read from the undo depth: going from 4
    // steps to 5 carries on, staying at 4 returns before the distort mode and the status text.
    const size_t before = undo_depth(app);
    app.run_command(gui, "edit.paste");
    if (undo_depth(app) <= before) return;
    app.run_command(gui, "edit.transform.distort");
    app.messages.status = translate("Drag the corners onto the plane, then press Enter");
}

bool starts_with_any(std::string_view id, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes)
        if (id.starts_with(p)) return true;
    return false;
}

}  // namespace

void add_transform_commands(CommandTable& table) {
    for (const char* id : {"edit.free_transform", "edit.transform.scale", "edit.transform.rotate", "edit.transform.skew",
                           "edit.transform.distort", "edit.transform.perspective"})
        table.add(id, served_entry([](App& app, platform::ShellHost*, const std::string& id) {
            // The id the handler is called with picks the mode. The lookup is dereferenced
            // unchecked, so an id added to this list must also be known to
            // transform_mode_for_command.
            begin_free_transform(app, *transform_mode_for_command(id));
        }, true));
    table.add("edit.perspective_warp", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        begin_free_transform(app, TransformMode::Perspective);
    }, false));
    for (const char* id : {"edit.transform.warp", "edit.puppet_warp"})
        table.add(id, served_entry([](App& app, platform::ShellHost*, const std::string&) { begin_warp(app); }, false));
    table.add("transform.commit", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        finish_transforms(app, true);
    }, false));
    table.add("transform.cancel", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        finish_transforms(app, false);
    }, false));
    table.add("filter.vanishing_point", served_entry(vanishing_point, false));

    table.add("filter.liquify", served_entry([](App& app, platform::ShellHost*, const std::string&) { begin_liquify(app); }, false));
    table.add("liquify.commit", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        finish_liquify(app, true);
    }, false));
    table.add("liquify.cancel", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        finish_liquify(app, false);
    }, false));
    const std::array<std::pair<const char*, uint8_t>, 3> masks = {
        {{"liquify.mask.none", 0}, {"liquify.mask.all", 1}, {"liquify.mask.invert", 2}}};
    // The value is captured by copy, because the array ends with this function while the handlers
    // stay in the table.
    for (const auto& [id, what] : masks)
        table.add(id, served_entry([what](App& app, platform::ShellHost*, const std::string&) {
            set_liquify_freeze_mask(app, what);
        }, false));
}

void finish_sessions_before_command(App& app, const std::string& id) {
    // These two end the transform in their own handlers. Without this return the commit below
    // would run first, and a cancel would find its transform already applied.
    if (id == "transform.commit" || id == "transform.cancel") return;
    // Changing the mode, the guides or the view leaves a transform running; "edit.paste", for one,
    // matches nothing here and commits it.
    if (!transform_mode_for_command(id) && id != "edit.transform.toggle_guides" && id != "toolbar.columns" &&
        !starts_with_any(id, {"view.", "window.", "home."}))
        finish_transforms(app, true);
    // Liquify's own commands are spared so that "liquify.cancel" can still discard. The list is
    // shorter than the one above: "home." ids and transform modes commit a Liquify session.
    if (!starts_with_any(id, {"liquify.", "view.", "window."})) finish_liquify(app, true);
}

}  // namespace orvane
