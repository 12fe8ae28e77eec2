#pragma once
// Match Font's candidates: the families ranked for a text read from the picture, each
// entry the family and its score in whole percent.
#include <cstddef>
#include <string>
#include <vector>

namespace orvane {

struct FontCandidate {
    std::string family;
    double score = 0.0;  // 1.0 shows as 100 %
    friend bool operator==(const FontCandidate&, const FontCandidate&) = default;
};

// A candidate's entry: its name, two spaces and the score in whole percent, truncated
// ("A  (87%)" for 0.876); a score that is not a number shows 0.
std::string font_candidate_label(const FontCandidate& candidate);

// One selectable entry per candidate, `selected` shown selected; a pick stores its
// index there. Ids come from the positions, so any family name draws safely. True when
// an entry was picked.
bool font_match_candidate_list(const std::vector<FontCandidate>& candidates, size_t& selected);

}  // namespace orvane
