/*
 * Draws the ranked candidates as selectable rows and builds each row's text from the family and
 * its score.
 */
#include "ui/font_candidate_list.h"

#include <imgui.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "ui/toolkit_label.h"

namespace orvane {

std::string font_candidate_label(const FontCandidate& candidate) {
    const double percent = candidate.score * 100.0;
    int32_t whole = 0;
    // Converting NaN or an out-of-range double to int32_t is undefined, so those cases are settled
    // first; 0.876 gives 87.6 and the cast drops the fraction, leaving 87.
    if (std::isnan(percent)) whole = 0;
    else if (percent >= double(INT32_MAX)) whole = INT32_MAX;
    else if (percent <= double(INT32_MIN)) whole = INT32_MIN;
    else whole = int32_t(percent);
    return candidate.family + "  (" + std::to_string(whole) + "%)";
}

bool font_match_candidate_list(const std::vector<FontCandidate>& candidates, size_t& selected) {
    bool picked = false;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (ImGui::Selectable(toolkit_label(font_candidate_label(candidates[i]), std::to_string(i)).c_str(),
                              i == selected)) {
            selected = i;
            picked = true;
        }
    return picked;
}

}  // namespace orvane
