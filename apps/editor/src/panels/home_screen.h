#pragma once
// The home screen in the central area while no document is shown: the header column (back
// to the documents, New file, Open, Home) and the recent files as tiles or rows, sorted and
// filtered; a click opens the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <imgui.h>

namespace orvane {

class App;

struct RecentEntry {
    std::filesystem::path path;
    uint64_t time = 0;  // seconds since 1970 of the last use; 0 unknown
};

// The recent files to show, in their order: existing plain files whose name holds the
// filter (trimmed, any case), sorted by name when asked, reversed as the order says.
std::vector<RecentEntry> shown_recent_entries(const App& app);

void draw_home_screen(App& app, ImVec2 origin, ImVec2 size);

}  // namespace orvane
