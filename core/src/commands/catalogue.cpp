/*
 * Builds the tree of menu commands and answers questions about it by id or by shortcut. Items are
 * made first, the menus are put together, and then mark_available_items sets the flags; the
 * searches for an item or a shortcut walk the finished tree through one shared visitor. For the
 * default registry, command_is_available and build_localized_menus read the kept index, while for
 * another registry they build a catalogue afresh on each call.
 */
#include "commands/catalogue.h"

#include <string>

#include "commands/availability.h"
#include "commands/catalogue_index.h"
#include "commands/menu_data.h"
#include "commands/menu_walks.h"
#include "base/text/text_lookup.h"

namespace orvane {

namespace {

struct AdjustmentCommand {
    std::string_view name;
    std::string_view label;
    std::string_view shortcut;
};

// The adjustment commands in menu order; an empty name stands for a separator.
constexpr AdjustmentCommand kAdjustmentCommands[] = {
    {"brightness_contrast", "Brightness/Contrast…", ""},
    {"levels", "Levels…", "cmd+L"},
    {"curves", "Curves…", "cmd+M"},
    {"exposure", "Exposure…", ""},
    {"", "", ""},
    {"vibrance", "Vibrance…", ""},
    {"hue_saturation", "Hue/Saturation…", "cmd+U"},
    {"color_balance", "Color Balance…", "cmd+B"},
    {"black_white", "Black & White…", "alt+shift+cmd+B"},
    {"photo_filter", "Photo Filter…", ""},
    {"channel_mixer", "Channel Mixer…", ""},
    {"color_lookup", "Color Lookup…", ""},
    {"", "", ""},
    {"invert", "Invert", "cmd+I"},
    {"posterize", "Posterize…", ""},
    {"threshold", "Threshold…", ""},
    {"gradient_map", "Gradient Map…", ""},
    {"selective_color", "Selective Color…", ""},
};

// Calls visit on every item, depth first; stops, answering true, once visit answers true.
template <class Visit>
bool for_each_item(const std::vector<MenuEntry>& entries, Visit& visit) {
    // A true answer is passed up through each level, which ends the walk in the submenus around it
    // as well; separators match neither test and are skipped.
    for (const MenuEntry& entry : entries) {
        if (const MenuItem* item = entry.item()) {
            if (visit(*item)) return true;
        } else if (const Submenu* sub = entry.submenu()) {
            if (for_each_item(sub->entries, visit)) return true;
        }
    }
    return false;
}

// The same over every menu in menu order.
template <class Visit>
void for_each_catalogue_item(const std::vector<CommandMenu>& menus, Visit visit) {
    for (const CommandMenu& menu : menus) {
        if (for_each_item(menu.entries, visit)) return;
    }
}

}  // namespace

MenuEntry new_menu_item(std::string_view id, std::string_view label, std::string_view shortcut) {
    MenuItem item;
    item.id = std::string(id);
    item.label = std::string(label);
    // An empty text leaves the optional unset, which is how default_shortcuts and
    // command_for_shortcut tell an item without a shortcut.
    if (!shortcut.empty()) item.shortcut = std::string(shortcut);
    item.available = true;
    return MenuEntry{std::move(item)};
}

MenuEntry adjustment_menu_item(std::string_view prefix, std::string_view name, std::string_view label,
                               std::string_view shortcut) {
    std::string id(prefix);
    id += '.';
    id += name;
    // The same command appears under two prefixes and the shortcut goes to one of them: "levels"
    // becomes "image.adjust.levels" with cmd+L, but "layer.adjust.levels" with none.
    MenuEntry entry = new_menu_item(id, label, prefix == "image.adjust" ? shortcut : std::string_view{});
    // new_menu_item sets the flag and mark_available_items does not clear it, so it must be
    // cleared here for the registry check to count.
    entry.item()->available = false;
    return entry;
}

std::vector<MenuEntry> adjustment_menu_entries(std::string_view prefix) {
    std::vector<MenuEntry> entries;
    entries.reserve(std::size(kAdjustmentCommands));
    for (const AdjustmentCommand& command : kAdjustmentCommands) {
        if (command.name.empty())
            entries.push_back(menu_data::separator());
        else
            entries.push_back(adjustment_menu_item(prefix, command.name, command.label, command.shortcut));
    }
    return entries;
}

std::vector<CommandMenu> build_command_catalogue(RegistryQuery registry_has) {
    std::vector<CommandMenu> menus;
    menus.reserve(11);
    menus.push_back(build_file_menu());
    menus.push_back(build_edit_menu());
    menus.push_back(build_image_menu());
    menus.push_back(build_layer_menu());
    menus.push_back(build_type_menu());
    menus.push_back(build_select_menu());
    menus.push_back(build_filter_menu());
    menus.push_back(build_view_menu());
    menus.push_back(build_plugins_menu());
    menus.push_back(build_window_menu());
    menus.push_back(build_help_menu());
    // Runs once all menus are built, since it sets flags on their items in place.
    for (CommandMenu& menu : menus) mark_available_items(menu.entries, registry_has);
    return menus;
}

std::vector<std::pair<std::string, bool>> flatten_catalogue(const std::vector<CommandMenu>& menus) {
    std::vector<std::pair<std::string, bool>> flat;
    for (const CommandMenu& menu : menus) flatten_menu_entries(menu.entries, flat);
    return flat;
}

bool command_is_available(std::string_view id, RegistryQuery registry_has) {
    if (registry_has == operation_registry_has) {
        // The local pointer keeps the index alive while the iterator into its map is in use.
        const std::shared_ptr<const CatalogueIndex> index = catalogue_index();
        const auto found = index->available_by_id.find(id);
        return found != index->available_by_id.end() && found->second;
    }
    // Another registry's answers may change at any time: nothing is kept for it.
    for (const auto& [item_id, available] : flatten_catalogue(build_command_catalogue(registry_has))) {
        // An unavailable item with the id does not end the search; a later one with the same id
        // can still answer true.
        if (available && item_id == id) return true;
    }
    return false;
}

bool command_is_listed(std::string_view id) {
    // Listing does not depend on availability, so any registry's catalogue serves.
    return catalogue_index()->available_by_id.contains(id);
}

std::vector<CommandMenu> build_localized_menus(RegistryQuery registry_has) {
    // Either branch yields menus that this call owns: the kept ones are copied, so translating in
    // place does not touch the index.
    std::vector<CommandMenu> menus =
        registry_has == operation_registry_has ? catalogue_index()->menus : build_command_catalogue(registry_has);
    const bool vietnamese = is_vietnamese_ui();
    for (CommandMenu& menu : menus) {
        menu.title = translate_text(menu.title, vietnamese);
        localize_menu_entries(menu.entries);
    }
    return menus;
}

const MenuItem* find_menu_item(const std::vector<CommandMenu>& menus, std::string_view id) {
    const MenuItem* found = nullptr;
    for_each_catalogue_item(menus, [&](const MenuItem& item) {
        if (item.id != id) return false;
        // The pointer refers into the caller's menus and is valid as long as those are neither
        // changed nor destroyed.
        found = &item;
        return true;
    });
    return found;
}

std::vector<CommandShortcut> default_shortcuts(const std::vector<CommandMenu>& menus) {
    std::vector<CommandShortcut> shortcuts;
    for_each_catalogue_item(menus, [&](const MenuItem& item) {
        if (item.shortcut) shortcuts.push_back(CommandShortcut{item.id, *item.shortcut});
        // Answering false each time keeps the walk going to the last menu.
        return false;
    });
    return shortcuts;
}

std::optional<std::string> command_for_shortcut(const std::vector<CommandMenu>& menus, std::string_view shortcut) {
    std::optional<std::string> found;
    for_each_catalogue_item(menus, [&](const MenuItem& item) {
        // Items without a shortcut are passed over, so an empty text does not match them; the
        // first match in menu order ends the walk.
        if (!item.shortcut || *item.shortcut != shortcut) return false;
        found = item.id;
        return true;
    });
    return found;
}

}  // namespace orvane
