/*
 * Walks menu trees depth first, either reading items into a flat list or rewriting labels in
 * place.
 */
#include "commands/menu_walks.h"

#include "base/text/text_lookup.h"

namespace orvane {

namespace {

// The language is passed down, so one walk asks for it once and translates the whole tree alike.
void localize_entries(std::vector<MenuEntry>& entries, bool vietnamese) {
    for (MenuEntry& entry : entries) {
        if (MenuItem* item = entry.item()) {
            // The present label is the lookup key, so a second walk would look up text already
            // translated.
            item->label = translate_text(item->label, vietnamese);
        } else if (Submenu* sub = entry.submenu()) {
            sub->label = translate_text(sub->label, vietnamese);
            localize_entries(sub->entries, vietnamese);
        }
    }
}

}  // namespace

void flatten_menu_entries(const std::vector<MenuEntry>& entries, std::vector<std::pair<std::string, bool>>& out) {
    for (const MenuEntry& entry : entries) {
        if (const MenuItem* item = entry.item())
            out.emplace_back(item->id, item->available);
        else if (const Submenu* sub = entry.submenu())
            flatten_menu_entries(sub->entries, out);
    }
}

void localize_menu_entries(std::vector<MenuEntry>& entries) { localize_entries(entries, is_vietnamese_ui()); }

}  // namespace orvane
