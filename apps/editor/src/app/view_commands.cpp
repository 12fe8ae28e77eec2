/*
 * Runs the View menu's commands by id, reports their check marks and registers them in the command
 * table. One table ties each toggle id to a member pointer, which running and checking both read,
 * so a toggle's mark follows the same bool that its command flips. Ids are tried as toggles first,
 * then as proof conditions, then by name. Commands that change guides all pass through one
 * function, which hands the core session a complete new list. Commands that need a view or a core
 * session do nothing without one.
 */
#include "app/view_commands.h"

#include <array>
#include <optional>
#include <string_view>

#include "app/app.h"
#include "canvas/artboards.h"
#include "canvas/content_bounds.h"
#include "canvas/core_session.h"
#include "canvas/view_geometry.h"
#include "base/numeric.h"
#include "base/text/text_lookup.h"
#include "model/document.h"

namespace orvane {
namespace {

// Where a toggle's state lives.
enum class Place { Flags, Prefs, View };

// The member pointer that matches `place` must be set, because the readers pick it by `place` and
// use it without a null test. With `saved`, flipping the switch also asks for the settings to be
// saved.
struct ViewToggle {
    const char* id;
    Place place;
    bool ViewFlags::*flag = nullptr;
    bool ViewPrefs::*pref = nullptr;
    bool DocView::*field = nullptr;
    bool saved = false;
};

// These three builders keep `place`, the member pointer and `saved` in agreement; add table rows
// through them. Only the preference builder turns `saved` on.
constexpr ViewToggle flag(const char* id, bool ViewFlags::*f) { return {id, Place::Flags, f, nullptr, nullptr, false}; }
constexpr ViewToggle pref(const char* id, bool ViewPrefs::*p) { return {id, Place::Prefs, nullptr, p, nullptr, true}; }
constexpr ViewToggle field(const char* id, bool DocView::*f) { return {id, Place::View, nullptr, nullptr, f, false}; }

// The toggles of the View menu, each with its one switch. Two ids may share a switch.
const std::array<ViewToggle, 26> kToggles = {{
    flag("view.extras", &ViewFlags::show_selection_edges),
    flag("view.show.selection_edges", &ViewFlags::show_selection_edges),
    flag("view.show.layer_edges", &ViewFlags::show_layer_edges),
    flag("view.show.target_path", &ViewFlags::show_target_path),
    pref("view.show.smart_guides", &ViewPrefs::smart_guides),
    pref("view.show.artboard_names", &ViewPrefs::artboard_names),
    flag("view.show.brush_preview", &ViewFlags::show_brush_preview),
    flag("view.show.grid", &ViewFlags::show_grid),
    pref("view.show.guides", &ViewPrefs::show_guides),
    pref("view.show.canvas_guides", &ViewPrefs::show_guides),
    flag("view.show.slices", &ViewFlags::show_slices),
    flag("view.show.notes", &ViewFlags::show_notes),
    flag("view.show.pixel_grid", &ViewFlags::show_pixel_grid),
    flag("view.show.count", &ViewFlags::show_count),
    flag("view.rulers", &ViewFlags::show_rulers),
    pref("view.snap", &ViewPrefs::snap),
    pref("view.snap_to.guides", &ViewPrefs::snap_guides),
    pref("view.snap_to.grid", &ViewPrefs::snap_grid),
    pref("view.snap_to.layers", &ViewPrefs::snap_layers),
    pref("view.snap_to.document_bounds", &ViewPrefs::snap_bounds),
    pref("view.lock_guides", &ViewPrefs::lock_guides),
    pref("view.lock_slices", &ViewPrefs::lock_slices),
    field("view.flip_horizontal", &DocView::flip),
    flag("view.pattern_preview", &ViewFlags::show_pattern_preview),
    field("view.proof_colors", &DocView::proof_colors),
    field("view.gamut_warning", &DocView::gamut_warning),
}};

// The proof conditions the menu chooses directly (4, the customised one, is the dialog's).
constexpr std::array<std::pair<const char*, uint8_t>, 6> kProofModes = {{{"view.proof.cmyk", 1},
                                                                         {"view.proof.srgb", 2},
                                                                         {"view.proof.monitor", 3},
                                                                         {"view.proof.custom", 4},
                                                                         {"view.proof.protanopia", 5},
                                                                         {"view.proof.deuteranopia", 6}}};

// The View ids that are neither toggles nor proof conditions.
constexpr std::array<const char*, 12> kOtherIds = {
    "view.show.all",        "view.show.none",     "view.snap_to.all",         "view.snap_to.none",
    "view.clear_guides",    "view.guides.clear_canvas", "view.new_guide",     "view.new_guide_layout",
    "view.guides.from_shape", "view.clear_slices", "view.fit_layers",         "view.fit_artboard"};

// Compares the id's text with each row in turn. The result points into the constant table, so it
// stays valid; null means the id is no toggle.
const ViewToggle* toggle_of(const std::string& id) {
    for (const ViewToggle& t : kToggles)
        if (id == t.id) return &t;
    return nullptr;
}

// The address of the live bool, so the caller can flip it in place. Null when the switch belongs
// to a view and no view is active; flags and preferences need no view.
bool* switch_of(App& app, const ViewToggle& t) {
    switch (t.place) {
        case Place::Flags: return &(app.canvas.flags.*t.flag);
        case Place::Prefs: return &(app.run.settings.view.*t.pref);
        case Place::View: {
            DocView* v = app.active_view();
            return v ? &(v->*t.field) : nullptr;
        }
    }
    return nullptr;
}

// Marks the document's full area, from 0, 0 to its width and height, replacing whatever smaller
// rectangle was waiting.
void redraw_whole(DocView& v) {
    v.dirty_rect = Rect{0, 0, int32_t(v.doc_width()), int32_t(v.doc_height())};
}

std::optional<Rect> active_artboard_of(const DocView& v) {
    // The cast also gives null for a view without a session, so that case and a session of another
    // kind both end as no artboard.
    const auto* core = dynamic_cast<const CoreDocumentSession*>(v.session.get());
    if (!core) return std::nullopt;
    return active_artboard_bounds(core->session().document.layers, core->session().active_layer);
}

// Six guides around the moving content: its edges and centre lines.
void add_guides_from_shape(App& app) {
    DocView* v = app.active_view();
    auto* core = v ? dynamic_cast<CoreDocumentSession*>(v->session.get()) : nullptr;
    if (!core) return;
    const auto b = joint_content_bounds(*v);
    if (!b) return;
    // Starts from a copy of the present guides, because the list handed over below replaces the
    // document's whole list.
    std::vector<Guide> guides = core->session().document.guides;
    const float x = float(b->x), y = float(b->y), w = float(b->width), h = float(b->height);
    // Guides marked true stand at x positions, those marked false at y positions. Centre and far
    // edge are rounded to whole pixels, halves away from zero: x = 10 and width 5 give 10, 13
    // (from 12.5) and 15.
    for (float pos : {x, round_half_away(x + w / 2.f), round_half_away(x + w)}) guides.push_back(Guide{true, pos});
    for (float pos : {y, round_half_away(y + h / 2.f), round_half_away(y + h)}) guides.push_back(Guide{false, pos});
    set_document_guides(app, std::move(guides), "New Guides From Shape");
}

// Fitting the layers or the artboard and guides from the shape measure something; the
// menu offers them only while there is something to measure.
bool has_bounds_to_use(const App& app, const std::string& id) {
    const DocView* v = app.active_view();
    if (!v || !v->session) return false;
    // Only the artboard command measures the active artboard; the other ids that use this test
    // measure the joint content.
    return (id == "view.fit_artboard" ? active_artboard_of(*v) : joint_content_bounds(*v)).has_value();
}

// Assigns only; the caller has to save the settings afterwards.
void set_snap_pair(App& app, bool on) {
    app.run.settings.view.snap_grid = on;
    app.run.settings.view.snap_layers = on;
}

}  // namespace

// Replaces the active document's guides with `guides`, so an empty list removes them all. The view
// is marked changed only when the session accepts the list; a refusal is queued as a message for
// the user.
void set_document_guides(App& app, std::vector<Guide> guides, const char* label) {
    DocView* v = app.active_view();
    auto* core = v ? dynamic_cast<CoreDocumentSession*>(v->session.get()) : nullptr;
    if (!core) return;
    const Status set = core->session().set_guides(std::move(guides), translate(label));
    if (set.ok()) v->mark_changed();
    else app.queue_message(set.error().user_message());
}

void run_view_command(App& app, const std::string& id) {
    DocView* v = app.active_view();
    if (const ViewToggle* t = toggle_of(id)) {
        bool* s = switch_of(app, *t);
        // A view's toggle with no view active: nothing to flip.
        if (!s) return;
        *s = !*s;
        // These two change how the entire picture is shown, so a partial redraw would leave old
        // colours beside new ones.
        if ((id == "view.proof_colors" || id == "view.gamut_warning") && v) redraw_whole(*v);
        if (t->saved) app.save_settings_unless_frozen();
        return;
    }
    for (const auto& [proof_id, mode] : kProofModes) {
        if (id != proof_id) continue;
        // Leaves before anything is written, so the current proof condition stays as it was.
        if (mode == 4) return;  // the dialog's (shell/view_dialog_commands.cpp)
        if (!v) return;
        v->proof_mode = mode;
        // Choosing a condition also switches proofing on, so its effect shows without a second
        // command.
        v->proof_colors = true;
        redraw_whole(*v);
        return;
    }
    ViewFlags& f = app.canvas.flags;
    if (id == "view.show.all" || id == "view.show.none") {
        const bool on = id == "view.show.all";
        f.show_selection_edges = f.show_grid = f.show_pixel_grid = on;
        app.run.settings.view.show_guides = on;
    } else if (id == "view.snap_to.all" || id == "view.snap_to.none") {
        set_snap_pair(app, id == "view.snap_to.all");
        app.save_settings_unless_frozen();
    } else if (id == "view.clear_slices") {
        f.show_slices = false;
        set_document_guides(app, {}, "Clear Slices");
    } else if (id == "view.clear_guides") {
        // This command and the canvas one below do the same work and differ only in the label they
        // pass.
        set_document_guides(app, {}, "Clear Guides");
    } else if (id == "view.guides.clear_canvas") {
        set_document_guides(app, {}, "Clear Canvas Guides");
    } else if (id == "view.guides.from_shape") {
        add_guides_from_shape(app);
    } else if (id == "view.fit_layers" || id == "view.fit_artboard") {
        if (!v) return;
        const auto bounds = id == "view.fit_layers" ? joint_content_bounds(*v) : active_artboard_of(*v);
        // Bounds may be absent or have no area; either way the view keeps its zoom and position.
        if (bounds && bounds->width > 0 && bounds->height > 0)
            fit_rect_in_view(*v, app.layout.canvas_size[0], app.layout.canvas_size[1], *bounds);
    }
    // "view.new_guide" and "view.new_guide_layout" open dialogs (shell/view_dialog_commands.cpp).
}

// Returns 1 for checked, 0 for unchecked and 2 where there is no state to show: an id that is
// neither toggle nor proof condition, or one that needs a view when none is active.
int view_menu_check_state(const App& app, const std::string& id) {
    if (const ViewToggle* t = toggle_of(id)) {
        switch (t->place) {
            case Place::Flags: return app.canvas.flags.*t->flag ? 1 : 0;
            case Place::Prefs: return app.run.settings.view.*t->pref ? 1 : 0;
            case Place::View: {
                const DocView* v = app.active_view();
                return v ? (v->*t->field ? 1 : 0) : 2;
            }
        }
        return 2;
    }
    for (const auto& [proof_id, mode] : kProofModes) {
        if (id != proof_id) continue;
        const DocView* v = app.active_view();
        // Compares the stored condition alone, so its mark remains while "view.proof_colors" is
        // off.
        return v ? (v->proof_mode == mode ? 1 : 0) : 2;
    }
    return 2;
}

// Every id gets the same runner, which passes the id on for `run_view_command` to tell apart. An
// id added to one of the tables is therefore registered here without more work, but one in
// `kOtherIds` also needs its own branch there.
void add_view_commands(CommandTable& table) {
    auto entry = [] {
        CommandEntry e;
        e.run = [](App& app, platform::ShellHost*, const std::string& id) { run_view_command(app, id); };
        return e;
    };
    for (const ViewToggle& t : kToggles) table.add(t.id, entry());
    for (const auto& [id, mode] : kProofModes) table.add(id, entry());
    for (const char* id : kOtherIds) {
        CommandEntry e = entry();
        const std::string_view v(id);
        // Comparing through a string_view compares the text; two `const char*` would compare
        // addresses.
        if (v == "view.fit_layers" || v == "view.fit_artboard" || v == "view.guides.from_shape")
            e.enabled = has_bounds_to_use;
        table.add(id, std::move(e));
    }
    CommandEntry slices;
    // Passes a fixed id instead of its own, since "slices.clear" matches no branch of
    // `run_view_command`.
    slices.run = [](App& app, platform::ShellHost*, const std::string&) { run_view_command(app, "view.clear_slices"); };
    table.add("slices.clear", std::move(slices));
}

}  // namespace orvane
