/*
 * Redraws the whole start view each frame, keeping the view mode, sort, order and filter between
 * frames in app.home_screen. draw_home_screen polls the thumbnails first, then lays out a fixed
 * left column and gives the recent list the width that remains. The sort and filter controls run
 * before shown_recent_entries rebuilds the list, so a change shows in the same frame. The header
 * buttons do no work themselves but push command ids onto app.input.pending_commands. A clicked
 * recent file leaves the drawing loops through `picked` and is queued for opening once they have
 * ended.
 */
#include "panels/home_screen.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"
#include "platform/system.h"
#include "settings/settings.h"
#include "ui/colours.h"
#include "ui/home_screen_icons.h"
#include "ui/icon_colours.h"
#include "ui/text_utilities.h"

namespace orvane {

namespace {

constexpr ImU32 kText = ui::kIconActive;
constexpr ImU32 kSecondary = ui::kIconIdle;
constexpr ImU32 kDim = ui::kIconDim;
constexpr ImU32 kBox = IM_COL32(0x26, 0x26, 0x26, 0xFF);
constexpr ImU32 kHover = ui::kIconHoverFill;
constexpr ImU32 kSelected = IM_COL32(0x3A, 0x3A, 0x3A, 0xFF);
constexpr ImU32 kTileOutline = IM_COL32(0x78, 0x78, 0x78, 0xFF);
constexpr ImU32 kSeparator = IM_COL32(0x33, 0x33, 0x33, 0xFF);
// Serves as the header column's width, the width of one tile and the least width the recent list
// is given.
constexpr float kColumn = 266.f;
constexpr float kMargin = 32.f;

ImVec2 at(ImVec2 p, float dx, float dy) { return ImVec2(p.x + dx, p.y + dy); }

// Text of a given pixel size at a place, optionally wrapped; its laid-out size.
ImVec2 text_size(float px, const std::string& text, float wrap = 0.f) {
    // A wrap of 0 means one unbroken line, so the width limit becomes FLT_MAX; draw_text must be
    // given the same wrap or the measured height won't match what is drawn.
    return ImGui::GetFont()->CalcTextSizeA(px, wrap > 0.f ? wrap : FLT_MAX, wrap, text.c_str());
}
void draw_text(ImDrawList& dl, ImVec2 pos, float px, ImU32 colour, const std::string& text, float wrap = 0.f) {
    dl.AddText(ImGui::GetFont(), px, pos, colour, text.c_str(), nullptr, wrap);
}

// The filter and the name sort use this same text, so they work on what the user sees, including
// any characters replaced in the conversion.
std::string file_name_text(const std::filesystem::path& path) { return platform::lossy_utf8(path.filename().string()); }

// The header column: back to the documents, New file, Open, and the Home row.
void draw_header(App& app, ImVec2 top_left) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // New file lands at the same height with or without the back row: 40 without documents, or 8 +
    // 24 + 8 = 40 with them.
    float y = top_left.y + (app.docs.documents.empty() ? 40.f : 8.f);
    const float x = top_left.x;
    if (!app.docs.documents.empty()) {
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        const bool back = ImGui::InvisibleButton("##home_back", ImVec2(kColumn, 24.f));
        // IsItemHovered refers to the last submitted item, so it has to follow its InvisibleButton
        // before another item is added. Draw list calls add no items and may come between.
        const ImU32 c = ImGui::IsItemHovered() ? kText : kSecondary;
        const float mid = y + 12.f;
        dl.AddLine(ImVec2(x + 10.5f, mid - 4.5f), ImVec2(x + 6.f, mid), c, 1.4f);
        dl.AddLine(ImVec2(x + 6.f, mid), ImVec2(x + 10.5f, mid + 4.5f), c, 1.4f);
        const std::string label = translate("Back to the document");
        draw_text(dl, ImVec2(x + 20.f, mid - text_size(13.f, label).y * 0.5f), 13.f, c, label);
        if (back) app.input.pending_commands.emplace_back("home.hide");
        y += 24.f + 8.f;
    }
    {
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        const bool pressed = ImGui::InvisibleButton("##home_new", ImVec2(112.f, 38.f));
        dl.AddRectFilled(ImVec2(x, y), ImVec2(x + 112.f, y + 38.f),
                         ImGui::IsItemHovered() ? IM_COL32(0xF2, 0xF2, 0xF2, 0xFF) : IM_COL32(0xE6, 0xE6, 0xE6, 0xFF), 4.f);
        const std::string label = translate("New file");
        // Labels are translated and vary in length, so they are measured and centred in the fixed
        // button size.
        const ImVec2 ts = text_size(15.f, label);
        draw_text(dl, ImVec2(x + (112.f - ts.x) * 0.5f, y + (38.f - ts.y) * 0.5f), 15.f, IM_COL32(0x14, 0x14, 0x14, 0xFF), label);
        if (pressed) app.input.pending_commands.emplace_back("file.new");
        y += 38.f + 6.f;
    }
    {
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        const bool pressed = ImGui::InvisibleButton("##home_open", ImVec2(98.f, 30.f));
        if (ImGui::IsItemHovered()) dl.AddRectFilled(ImVec2(x, y), ImVec2(x + 98.f, y + 30.f), kHover, 4.f);
        const std::string label = translate("Open");
        const ImVec2 ts = text_size(15.f, label);
        draw_text(dl, ImVec2(x + (98.f - ts.x) * 0.5f, y + (30.f - ts.y) * 0.5f), 15.f, kText, label);
        if (pressed) app.input.pending_commands.emplace_back("file.open");
        y += 30.f + 16.f;
    }
    dl.AddRectFilled(ImVec2(x, y), ImVec2(x + kColumn, y + 1.f), kSeparator);
    y += 1.f + 26.f;
    dl.AddRectFilled(ImVec2(x, y), ImVec2(x + 2.f, y + 30.f), kText);
    ui::draw_home_icon(dl, ImVec2(x + 14.f, y + 6.f), ImVec2(x + 32.f, y + 24.f), kText);
    const std::string home = translate("Home");
    draw_text(dl, ImVec2(x + 46.f, y + (30.f - text_size(15.f, home).y) * 0.5f), 15.f, kText, home);
}

// Returns true on the frame of the click and changes no state; the caller switches the view. The
// selected fill wins over the hover fill.
bool view_button(const char* id, ImVec2 pos, bool selected, std::string_view icon, const char* tip) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    ImGui::SetCursorScreenPos(pos);
    const bool pressed = ImGui::InvisibleButton(id, ImVec2(34.f, 34.f));
    const bool hovered = ImGui::IsItemHovered();
    if (selected) dl.AddRectFilled(pos, at(pos, 34.f, 34.f), kSelected, 4.f);
    else if (hovered) dl.AddRectFilled(pos, at(pos, 34.f, 34.f), kHover, 4.f);
    ui::draw_view_mode_icon(dl, at(pos, 9.f, 9.f), at(pos, 25.f, 25.f), icon, kText);
    if (hovered) ImGui::SetTooltip("%s", translate(tip).c_str());
    return pressed;
}

// The picture scaled to fit `fit` × `fit`, centred on `centre`.
void draw_thumbnail(App& app, const RecentEntry& e, ImVec2 centre, float fit) {
    // With no thumbnail to show, nothing is drawn and the caller's grey box stays as the
    // placeholder.
    const RecentThumbnail* t =
        app.home_screen.thumbnails.thumbnail_for_path(app.canvas.textures, e.path, app.run.settings.test_run);
    if (!t) return;
    // The smaller ratio keeps the proportions and fits both sides: 400 × 200 with fit 248 gives
    // min(0.62, 1.24) = 0.62, so 248 × 124. Pictures smaller than the fit are enlarged.
    const float s = std::min(fit / float(t->width), fit / float(t->height));
    const float w = float(t->width) * s, h = float(t->height) * s;
    ImGui::GetWindowDrawList()->AddImage(t->texture.handle(), ImVec2(centre.x - w * 0.5f, centre.y - h * 0.5f),
                                         ImVec2(centre.x + w * 0.5f, centre.y + h * 0.5f));
}

// Places tiles by index on a fixed grid rather than by ImGui's own layout, so a long name can't
// push the tiles after it.
void draw_tiles(App& app, const std::vector<RecentEntry>& entries, uint64_t now, float width,
                std::optional<std::filesystem::path>& picked) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The last column needs no gap after it, hence the extra 32 on the width: 564 gives 596 / 298
    // = 2 tiles, 563 gives 1. A narrow panel still gets one.
    const int per_row = std::max(1, int((width + 32.f) / (kColumn + 32.f)));
    for (size_t i = 0; i < entries.size(); ++i) {
        const RecentEntry& e = entries[i];
        const ImVec2 top(start.x + float(int(i) % per_row) * (kColumn + 32.f), start.y + float(int(i) / per_row) * (340.f + 26.f));
        ImGui::SetCursorScreenPos(top);
        // The index sets apart buttons that share the label "##tile". PopID adds no item, so the
        // hover test below still refers to the tile.
        ImGui::PushID(int(i));
        const bool pressed = ImGui::InvisibleButton("##tile", ImVec2(kColumn, 340.f));
        ImGui::PopID();
        const bool hovered = ImGui::IsItemHovered();
        dl.AddRectFilled(top, at(top, kColumn, kColumn), kBox);
        if (hovered) dl.AddRect(top, at(top, kColumn, kColumn), kTileOutline);
        // The centre of the 266 box is 133, and a fit of 248 leaves a margin of 9 on each side.
        draw_thumbnail(app, e, at(top, 133.f, 133.f), 248.f);
        const std::string name = file_name_text(e.path);
        draw_text(dl, at(top, 0.f, 274.f), 14.f, kText, name, kColumn);
        if (e.time) {
            const float h = text_size(14.f, name, kColumn).y;
            // The age goes 6 pixels under the wrapped name, but the name counts for at most 40, so
            // the age starts no lower than 320 in the 340 tile.
            draw_text(dl, at(top, 0.f, 280.f + std::min(h, 40.f)), 12.f, kDim, ui::format_relative_time(e.time, now));
        }
        if (hovered) ImGui::SetTooltip("%s", platform::lossy_utf8(e.path.string()).c_str());
        if (pressed) picked = e.path;
    }
    // Rounds up so that a part-filled row counts: 7 entries at 3 per row give (7 + 2) / 3 = 3.
    const size_t rows = (entries.size() + size_t(per_row) - 1) / size_t(per_row);
    // 366 is the tile height of 340 plus the gap of 26. Moving the cursor alone doesn't extend the
    // scrollable content; the Dummy after it does.
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + float(rows) * 366.f));
    ImGui::Dummy(ImVec2(1.f, 1.f));
}

// Unlike the tiles, rows follow ImGui's cursor: each InvisibleButton moves it on, so `top` is read
// afresh per row and the style's item spacing makes the gap.
void draw_rows(App& app, const std::vector<RecentEntry>& entries, uint64_t now, float width,
               std::optional<std::filesystem::path>& picked) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (size_t i = 0; i < entries.size(); ++i) {
        const RecentEntry& e = entries[i];
        const ImVec2 top = ImGui::GetCursorScreenPos();
        ImGui::PushID(int(i));
        const bool pressed = ImGui::InvisibleButton("##row", ImVec2(width, 52.f));
        ImGui::PopID();
        const bool hovered = ImGui::IsItemHovered();
        if (hovered) dl.AddRectFilled(top, at(top, width, 52.f), kHover);
        dl.AddRectFilled(at(top, 6.f, 6.f), at(top, 46.f, 46.f), kBox);
        draw_thumbnail(app, e, at(top, 26.f, 26.f), 38.f);
        const std::string name = file_name_text(e.path);
        draw_text(dl, at(top, 60.f, 26.f - text_size(14.f, name).y * 0.5f), 14.f, kText, name);
        if (e.time) {
            const std::string age = ui::format_relative_time(e.time, now);
            // The age is measured first so that it can end 12 pixels short of the row's right
            // edge.
            const ImVec2 as = text_size(12.f, age);
            draw_text(dl, at(top, width - 12.f - as.x, 26.f - as.y * 0.5f), 12.f, kDim, age);
        }
        if (hovered) ImGui::SetTooltip("%s", platform::lossy_utf8(e.path.string()).c_str());
        if (pressed) picked = e.path;
    }
}

// Lays out heading, controls and list from the top down, with `y` carrying the position along.
// Only the list scrolls, in its own child window, so the controls stay in place.
void draw_recent_files(App& app, ImVec2 top_left, float width, float bottom) {
    HomeScreenState& home = app.home_screen;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    float y = top_left.y + 40.f;
    const float x = top_left.x;
    const std::string heading = translate("Recent");
    draw_text(dl, ImVec2(x, y + (34.f - text_size(22.f, heading).y) * 0.5f), 22.f, kText, heading);
    // The two 34 pixel buttons start 72 and 34 pixels from the right edge, which leaves 4 between
    // them.
    if (view_button("##home_grid", ImVec2(x + width - 72.f, y), home.view == 0, "grid", "Grid view")) home.view = 0;
    if (view_button("##home_list", ImVec2(x + width - 34.f, y), home.view == 1, "list", "List view")) home.view = 1;
    y += 34.f + 14.f;

    ImGui::SetCursorScreenPos(ImVec2(x, y));
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kSecondary));
    ImGui::TextUnformatted(translate("Sort").c_str());
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120.f);
    const std::string choices[2] = {translate("Recent"), translate("Name")};
    // The modulo keeps the index inside the two choices whatever value sort_by holds.
    if (ImGui::BeginCombo("##home sort", choices[home.sort_by % 2].c_str())) {
        for (uint8_t k = 0; k < 2; ++k)
            if (ImGui::Selectable((choices[k] + "##sort" + std::to_string(k)).c_str(), home.sort_by == k)) home.sort_by = k;
        ImGui::EndCombo();
    }
    ImGui::SameLine(0.f, 6.f);
    if (ImGui::Button(home.ascending ? "\xE2\x86\x91##home_order" : "\xE2\x86\x93##home_order")) home.ascending = !home.ascending;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Sort order").c_str());
    const std::string filter_label = translate("Filter");
    const float filter_x = x + width - 250.f - ImGui::CalcTextSize(filter_label.c_str()).x - 8.f;
    // SameLine takes an offset within the window while filter_x is a screen position, so the
    // window's left edge is subtracted.
    ImGui::SameLine(filter_x - ImGui::GetWindowPos().x);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(kSecondary));
    ImGui::TextUnformatted(filter_label.c_str());
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(250.f);
    // copy writes no terminator; the zeroed buffer and the byte held back supply it. A filter over
    // 511 bytes is cut in the box, and home.filter itself changes only on an edit.
    char buffer[512] = {};
    home.filter.copy(buffer, sizeof buffer - 1);
    if (ImGui::InputTextWithHint("##home_filter", translate("Filter Recent Files").c_str(), buffer, sizeof buffer))
        home.filter = buffer;
    y = ImGui::GetCursorScreenPos().y + 22.f;

    const std::vector<RecentEntry> entries = shown_recent_entries(app);
    if (entries.empty()) {
        y += 60.f;
        const std::string none = translate("No recent files");
        draw_text(dl, ImVec2(x, y), 15.f, kSecondary, none);
        y += text_size(15.f, none).y + 6.f;
        draw_text(dl, ImVec2(x, y), 12.5f, kDim, translate("Or drop pictures here"));
        return;
    }
    const uint64_t now = platform::unix_time_now();
    std::optional<std::filesystem::path> picked;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.f, 0.f, 0.f, 0.f));
    // ImGui reads a child height of zero or less as relative to the space left, so the height is
    // held to at least 1 when the controls reach past `bottom`.
    ImGui::BeginChild("##home_recent", ImVec2(width, std::max(1.f, bottom - y)), false);
    if (home.view == 0) draw_tiles(app, entries, now, width, picked);
    else draw_rows(app, entries, now, width, picked);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    // Acted on after EndChild, when the loops over `entries` and the child window are finished.
    // transform.commit is queued before the open request is made, and the home screen is then
    // hidden directly, without a command.
    if (picked) {
        app.input.pending_commands.emplace_back("transform.commit");
        app.queue_open_requests({picked->string()});
        app.docs.home = false;
    }
}

}  // namespace

// Queries the file system for every recent path on each call, and draw_recent_files calls it each
// time it draws. Entries that fail the checks are left out of the result but stay in the settings.
std::vector<RecentEntry> shown_recent_entries(const App& app) {
    const HomeScreenState& home = app.home_screen;
    const std::string filter = unicode_lowercase(trim_white_space(home.filter));
    std::vector<RecentEntry> out;
    for (const std::string& path : app.run.settings.recent) {
        std::error_code ec;
        // symlink_status doesn't follow links, so a symbolic link is skipped even when it points
        // to a plain file. The error_code form makes an unreadable path a skipped entry instead of
        // an exception.
        const auto st = std::filesystem::symlink_status(path, ec);
        if (ec || !std::filesystem::is_regular_file(st)) continue;
        const std::string name = unicode_lowercase(file_name_text(path));
        if (!filter.empty() && name.find(filter) == std::string::npos) continue;
        RecentEntry e{path, 0};
        // A path without a recorded time keeps 0, and the tiles and rows then show no age.
        if (auto it = app.run.settings.recent_times.find(recent_time_key(path)); it != app.run.settings.recent_times.end())
            e.time = it->second;
        out.push_back(std::move(e));
    }
    const bool by_name = home.sort_by == 1;
    // The sort is stable, so names that differ only in case keep their order from the recent list
    // until the reversal below.
    if (by_name)
        std::stable_sort(out.begin(), out.end(), [](const RecentEntry& a, const RecentEntry& b) {
            return unicode_lowercase(file_name_text(a.path)) < unicode_lowercase(file_name_text(b.path));
        });
    // Ascending means opposite things for the two sorts. By name, ascending is the sorted order
    // and descending reverses it; by recency, descending is the order stored in the settings and
    // ascending reverses that.
    if (by_name != home.ascending) std::reverse(out.begin(), out.end());
    return out;
}

// Expects to be called inside an ImGui window, as it draws into the current window's draw list.
void draw_home_screen(App& app, ImVec2 origin, ImVec2 size) {
    app.home_screen.thumbnails.poll(app.canvas.textures);
    ImGui::GetWindowDrawList()->AddRectFilled(origin, at(origin, size.x, size.y), IM_COL32(0x0F, 0x0F, 0x0F, 0xFF));
    draw_header(app, at(origin, kMargin, 0.f));
    const float left = origin.x + kMargin + kColumn + 40.f;
    // With origin.x 0 and size.x 1280, left is 32 + 266 + 40 = 338 and the width is 1280 - 32 -
    // 338 = 910. In a narrow area the width stops at 266 and the list runs past the right margin.
    const float width = std::max(kColumn, origin.x + size.x - kMargin - left);
    draw_recent_files(app, ImVec2(left, origin.y), width, origin.y + size.y);
    // Asks for another frame while thumbnails are pending, so that they can appear without any
    // user input.
    if (app.home_screen.thumbnails.pending()) app.want_frame_after(0.1);
}

}  // namespace orvane
