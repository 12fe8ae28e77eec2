#pragma once
// Match Font's ranking: the recognised text rendered in every family that has its letters,
// each rendering fitted onto the target's ink box axis by axis, compared in column bands
// that each find their own small shift (a weighted Jaccard likeness of the ink), lowered
// when the fit stretched one axis more than the other; the 8 best, best first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "typeset/font_registry.h"
#include "typeset/match_font_ink.h"

namespace orvane {

struct FontMatch {
    std::string family;
    double score = 0.0;
};

// The letters and digits of a text (Unicode's sense), in order.
std::string keep_alphanumeric_chars_ocr(std::string_view text);

// The text in the family at the ink height `ink_height` (pixels), cropped around its ink
// with a 3-pixel margin; none below 4 pixels, without a face or ink, or for a degenerate width.
std::optional<CoverageImage> render_candidate_coverage(FontRegistry& registry, const std::string& text,
                                                       const std::string& family, double ink_height, bool kerning);

// The likeness of a rendering to the target; none when either has no ink.
std::optional<double> candidate_variant_score(const CoverageImage& candidate, const InkTarget& target);

std::vector<FontMatch> rank_candidate_fonts(FontRegistry& registry, const std::string& text, const InkTarget& target,
                                            const std::vector<std::string>& families);

}  // namespace orvane
