#pragma once
// The menu reference as a flat table, and the catalogue walked into the same shape, so
// tests compare the two row by row.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/catalogue.h"

namespace orvane::catalogue_fixture {

enum class Row { Menu, Submenu, Separator, Item };
// How an item ends up: None = available as built; the others are built unavailable and
// then made available through the registry, through the fixed list, or not at all.
enum class Mark { None, Registry, FixedList, Stays };

struct FixtureRow {
    int depth;
    Row kind;
    std::string_view id;
    std::string_view label;
    std::string_view shortcut;
    Mark mark;
};

inline constexpr FixtureRow kRows[] = {
#include "catalogue_fixture.inc"
};

inline std::span<const FixtureRow> rows() { return kRows; }

// One row of a built catalogue.
struct BuiltRow {
    int depth;
    Row kind;
    std::string id;
    std::string label;
    std::string shortcut;
    bool available;
};

inline void walk_entries(const std::vector<MenuEntry>& entries, int depth, std::vector<BuiltRow>& out) {
    for (const MenuEntry& entry : entries) {
        if (const MenuItem* item = entry.item()) {
            out.push_back({depth, Row::Item, item->id, item->label, item->shortcut.value_or(""), item->available});
        } else if (const Submenu* sub = entry.submenu()) {
            out.push_back({depth, Row::Submenu, "", sub->label, "", false});
            walk_entries(sub->entries, depth + 1, out);
        } else {
            out.push_back({depth, Row::Separator, "", "", "", false});
        }
    }
}

inline std::vector<BuiltRow> walk(const std::vector<CommandMenu>& menus) {
    std::vector<BuiltRow> out;
    for (const CommandMenu& menu : menus) {
        out.push_back({0, Row::Menu, "", menu.title, "", false});
        walk_entries(menu.entries, 1, out);
    }
    return out;
}

// A registry that knows the ids the reference marks as made available through it, two
// commands that are built available anyway and ids that name no menu item.
inline bool fixture_registry_has(std::string_view id) {
    static const std::vector<std::string> known = [] {
        std::vector<std::string> ids;
        for (const FixtureRow& row : kRows) {
            if (row.mark == Mark::Registry) ids.emplace_back(row.id);
        }
        ids.emplace_back("filter.blur.gaussian");
        ids.emplace_back("image.adjust.invert");
        ids.emplace_back("layer.content_options.gradient");
        ids.emplace_back("layer.smart_filter.blending");
        return ids;
    }();
    for (const std::string& k : known) {
        if (k == id) return true;
    }
    return false;
}

inline bool empty_registry_has(std::string_view) { return false; }

}  // namespace orvane::catalogue_fixture
