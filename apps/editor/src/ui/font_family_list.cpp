/*
 * Runs the family drop-down: each frame it is open, the popup reads the search field, filters the
 * registry's families by it and draws the matches as rows. Enter or a click on a row fills the
 * same `chosen` value, which closes the popup and makes the combo clear the search. Filtering and
 * Enter's ranking share one trimmed, lower-cased query, so Enter can only pick a family that the
 * filter lets through.
 */
#include "ui/font_family_list.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <tuple>

#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "typeset/font_registry.h"

namespace orvane {

namespace {

// Both the limit on the popup's size and the basis for the height of the scrolling rows inside it,
// so the two stay in step.
constexpr float kPopupHeight = 400.f;

std::string trimmed_query(std::string_view search) {
    const size_t first = search.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    const size_t last = search.find_last_not_of(" \t\r\n\f\v");
    return unicode_lowercase(search.substr(first, last - first + 1));
}

std::vector<std::string> registry_families() {
    std::vector<std::string> names;
    for (const auto& [name, faces] : font_registry_ready().families) names.push_back(name);
    return names;
}

// The drop-down's body: the search field (focused while open), then the matching rows.
void font_family_popup(std::string& search, std::optional<std::string>& chosen, const std::string& current,
                       const char* id, FontPreviews& previews) {
    // Only on the frame the popup appears; asking every frame would keep pulling the focus back to
    // the field.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    char buffer[256] = {};
    // Copies at most 255 bytes and adds no terminator; the zeroed buffer supplies it. A longer
    // search text is cut here and stored back cut.
    search.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(-1.f);
    const bool entered = ImGui::InputTextWithHint("##family_search", translate("Search").c_str(), buffer, sizeof buffer,
                                                  ImGuiInputTextFlags_EnterReturnsTrue);
    search = buffer;
    const std::vector<std::string> names = registry_families();
    if (entered) {
        if (std::optional<std::string> best = best_font_family_match(names, search)) {
            chosen = std::move(best);
            ImGui::CloseCurrentPopup();
            return;
        }
    }
    // Reached as well when Enter found no match, so the popup then stays open.
    const std::vector<std::string> matches = font_family_matches(names, search);
    if (font_preview_points(previews.setting) <= 0.f) {
        draw_font_rows_with_samples(matches, current, chosen, previews);
    } else {
        // The rows with their previews scroll inside the popup's height.
        const float room = kPopupHeight - ImGui::GetFrameHeightWithSpacing() - ImGui::GetStyle().WindowPadding.y * 2.f;
        // As wide as the rows, with room for the scroll bar, so the popup grows to fit them.
        const ImGuiStyle& style = ImGui::GetStyle();
        const FontRowsExtent rows = font_rows_extent(matches, previews);
        const float row = rows.row_height + style.ItemSpacing.y;
        // Counts at least one row, since a child height of 0 would mean all the remaining space.
        // With 3 matches and rows of 24 the child is 72 high, unless `room` is less.
        const float height = std::min(room, row * float(std::max<size_t>(matches.size(), 1)));
        const float width =
            std::max(ImGui::GetContentRegionAvail().x, rows.width + style.ScrollbarSize + style.WindowPadding.x * 2.f);
        ImGui::BeginChild(ImGui::GetID((std::string(id) + "##samples").c_str()), ImVec2(width, height));
        draw_font_rows_with_samples(matches, current, chosen, previews);
        ImGui::EndChild();
    }
    if (chosen) ImGui::CloseCurrentPopup();
}

}  // namespace

std::string& font_family_search_text() {
    static std::string text;
    return text;
}

std::vector<std::string> font_family_matches(const std::vector<std::string>& names, std::string_view search) {
    const std::string query = trimmed_query(search);
    if (query.empty()) return names;
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (unicode_lowercase(n).find(query) != std::string::npos) out.push_back(n);
    return out;
}

std::optional<std::string> best_font_family_match(const std::vector<std::string>& names, std::string_view search) {
    const std::string query = trimmed_query(search);
    std::optional<std::string> best;
    std::tuple<bool, bool, bool, size_t> best_key{};
    for (const std::string& n : font_family_matches(names, search)) {
        const std::string lower = unicode_lowercase(n);
        // Tuples compare from left to right and false sorts before true, so each test is phrased
        // to be false for the better name. For "ari", "Arial" and "Arial Narrow" tie on the exact
        // and prefix tests; if they also tie on the symbol test, the byte lengths 5 and 12 decide
        // for "Arial".
        const std::tuple key{lower != query, is_symbol_font_name(n), !lower.starts_with(query), n.size()};
        // Strictly less, so among equal keys the earlier name stays.
        if (!best || key < best_key) {
            best = n;
            best_key = key;
        }
    }
    return best;
}

std::optional<std::string> font_family_combo(const char* id, float width, const std::string& current,
                                             std::string& search, FontPreviews& previews) {
    std::optional<std::string> chosen;
    ImGui::SetNextItemWidth(width);
    // Applies to the next window begun, so it has to come before BeginCombo: at least as wide as
    // the combo, free to grow wider for the rows.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.f), ImVec2(FLT_MAX, kPopupHeight));
    if (ImGui::BeginCombo(id, current.c_str(), ImGuiComboFlags_HeightLargest)) {
        font_family_popup(search, chosen, current, id, previews);
        ImGui::EndCombo();
    }
    if (!chosen) return std::nullopt;
    search.clear();
    // Picking the current family again still clears the search but reports no change.
    if (*chosen == current) return std::nullopt;
    return chosen;
}

}  // namespace orvane
