#pragma once
// The command search shared by the Search menu and the Search window, and the small
// command menus of the options bar.
#include <optional>
#include <string>
#include <vector>

#include "ui/menu_look.h"

namespace orvane {
class App;
}

namespace orvane::ui {

struct SearchResult {
    std::string path;  // "File › Open…"
    std::string id;
    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};

// The first 12 enabled items, in menu order, whose label (lower-cased) holds the query
// trimmed and lower-cased; nothing for an empty query.
std::vector<SearchResult> search_commands(const App& app, const std::string& query);

// Menu bodies; each hands back the id chosen in this frame.
std::optional<std::string> draw_search_menu(App& app);
std::optional<std::string> draw_search_window(App& app);
std::optional<std::string> draw_workspace_menu(App& app);
std::optional<std::string> draw_tool_reset_menu(App& app);

}  // namespace orvane::ui
