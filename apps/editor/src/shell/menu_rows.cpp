/*
 * Turns a menu's entries into flat rows whose label, enabled and check state are already settled.
 * menu_rows first scans the entries for a check item to choose the indent, then walks them in
 * order and puts the live lists beside the item that anchors them: recent files before
 * file.clear_recent, custom workspaces before window.workspace.essentials, recent filters from
 * filter.last on. A submenu is not expanded; its row only points into the entries passed in, so
 * those must outlive the rows.
 */
#include "shell/menu_rows.h"

#include <filesystem>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/text/text_lookup.h"
#include "image/recent_filters.h"
#include "ops/op_registry.h"
#include "platform/system.h"
#include "scripted/state_snapshot.h"
#include "shell/menu_bar.h"
#include "shell/shortcuts.h"
#include "handlers/window_arrangements.h"

namespace orvane {

namespace {

constexpr size_t kRecentFilesShown = 10;
constexpr const char* kIndent = "      ";

// Whether an item inside a submenu, at any depth, can be chosen now.
bool submenu_enabled(const App& app, const std::vector<MenuEntry>& entries) {
    // The first item that can be chosen settles the answer. Separators are passed over, and an
    // empty submenu gives false.
    for (const MenuEntry& e : entries) {
        if (const MenuItem* item = e.item()) {
            if (item->id.starts_with("app.language.")) return true;
            // With an empty list this does not answer false; the item still goes through the
            // general test below.
            if (item->id == "file.clear_recent" && !app.run.settings.recent.empty()) return true;
            if (is_command_enabled(app, item->id, item->available)) return true;
        } else if (const Submenu* sub = e.submenu()) {
            if (submenu_enabled(app, sub->entries)) return true;
        }
    }
    return false;
}

MenuRow separator_row() {
    MenuRow row;
    row.kind = MenuRow::Kind::Separator;
    return row;
}

MenuRow button(std::string id, std::string label, bool enabled, bool checked = false) {
    MenuRow row;
    row.id = std::move(id);
    row.label = std::move(label);
    row.enabled = enabled;
    row.checked = checked;
    return row;
}

void add_recent_files(const App& app, std::vector<MenuRow>& rows) {
    const auto& recent = app.run.settings.recent;
    // The number in the id is the position in settings.recent, so that list must not be reordered
    // before the id is resolved. Fourteen files give file.recent.0 to file.recent.9.
    for (size_t r = 0; r < recent.size() && r < kRecentFilesShown; ++r) {
        const std::filesystem::path p(recent[r]);
        // A path that ends in a separator has an empty filename; the whole path is shown then, so
        // the row never has a blank label for it.
        const std::string name = p.filename().empty() ? p.string() : p.filename().string();
        rows.push_back(button("file.recent." + std::to_string(r), platform::lossy_utf8(name), true));
    }
    if (!recent.empty()) rows.push_back(separator_row());
}

void add_custom_workspaces(const App& app, const std::string& prefix, std::vector<MenuRow>& rows) {
    const auto& saved = app.run.settings.custom_workspaces;
    for (const auto& [name, snap] : saved)
        rows.push_back(button("window.workspace.custom:" + name, prefix + name, true,
                              app.layout.workspace == "custom:" + name));
    // The separator belongs to the list, so an empty list leaves no stray line at its place.
    if (!saved.empty()) rows.push_back(separator_row());
}

MenuRow item_row(const App& app, const MenuItem& item, const std::string& prefix) {
    std::string label = prefix + item.label;
    if (item.id == "file.export.quick_png") label = prefix + quick_export_label(app.run.settings.quick_export.format);
    // States 0 and 2 both become an unchecked row; what tells them apart is the indent that
    // menu_rows chose.
    MenuRow row = button(item.id, std::move(label), is_command_enabled(app, item.id, item.available),
                         menu_entry_check_state(app, item.id) == 1);
    if (item.shortcut) row.shortcut = format_shortcut_for_display(*item.shortcut);
    return row;
}

}  // namespace

std::string menu_label_for_operation(const std::string& id) {
    const std::optional<OpSpec> spec = find_op_spec(id);
    if (!spec) return id;
    std::string title = translate(spec->title);
    // The ellipsis is several bytes long in UTF-8, so its whole size is cut each time round, and
    // repeated ones go too.
    static const std::string kEllipsis = "…";
    while (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

int menu_entry_check_state(const App& app, const std::string& id) {
    // The first checker that answers anything but 2 wins: a 0 from the view ends the search as
    // surely as a 1.
    if (int view = view_menu_check_state(app, id); view != 2) return view;
    if (int window = is_window_command_checked(app, id); window != 2) return window;
    return ui::menu_check_state(app, id);
}

std::vector<MenuRow> menu_rows(const App& app, const std::vector<MenuEntry>& entries) {
    // One check item at this level indents the whole menu, so that labels line up. Check items
    // inside a submenu do not count.
    bool indent = false;
    for (const MenuEntry& e : entries)
        if (const MenuItem* item = e.item(); item && menu_entry_check_state(app, item->id) != 2) indent = true;
    const std::string prefix = indent ? kIndent : "";

    std::vector<MenuRow> rows;
    for (const MenuEntry& e : entries) {
        if (e.is_separator()) {
            rows.push_back(separator_row());
        } else if (const Submenu* sub = e.submenu()) {
            MenuRow row;
            row.kind = MenuRow::Kind::Submenu;
            row.label = prefix + sub->label;
            row.enabled = submenu_enabled(app, sub->entries);
            row.submenu = sub;
            rows.push_back(std::move(row));
        } else if (const MenuItem* item = e.item()) {
            if (item->id == "file.clear_recent") add_recent_files(app, rows);
            if (item->id == "window.workspace.essentials") add_custom_workspaces(app, prefix, rows);
            MenuRow row = item_row(app, *item, prefix);
            if (item->id != "filter.last") {
                rows.push_back(std::move(row));
                continue;
            }
            const std::vector<std::string> recent = recent_filters_list();
            // The row keeps the id filter.last and only borrows the name of the first recent
            // filter; with none, the catalogue label stays.
            if (!recent.empty()) row.label = prefix + menu_label_for_operation(recent.front());
            const bool enabled = row.enabled;
            rows.push_back(std::move(row));
            // Entry 0 is already the filter.last row. Three recent filters give filter.last,
            // filter.recent.1 and filter.recent.2, all sharing its enabled state.
            for (size_t j = 1; j < recent.size(); ++j)
                rows.push_back(button("filter.recent." + std::to_string(j), prefix + menu_label_for_operation(recent[j]),
                                      enabled));
        }
    }
    return rows;
}

}  // namespace orvane
