// Match Font's ranking over the DejaVu families: lettering drawn here in one of them is
// matched first to that family; the variant score's fixed points; the candidate rules.
#include "typeset/match_font_candidates.h"

#include <gtest/gtest.h>

#include "support/dejavu_fonts.h"
#include "typeset/type_render.h"

namespace orvane {
namespace {

using test::dejavu;

// The text drawn black at `size` points over white, as the picture Match Font reads.
std::vector<uint8_t> lettering(const std::string& text, const std::string& family, float size, uint64_t& w, uint64_t& h) {
    TextMeta m;
    m.text = text;
    m.font = family;
    m.size = size;
    m.x = 20.f;
    // The baseline sits 20 pixels plus four thirds of the size below the top edge, leaving room
    // for the letters above it: size 40 gives 20 + 53.3 = 73.3.
    m.y = 20.f + size * 1.3333334f;
    m.antialias = 4;
    Result<TypeBitmap> b = render_text_meta(dejavu(), m);
    EXPECT_TRUE(b.ok());
    // The picture ends 20 pixels past the bitmap's right and bottom edges. The offsets are added
    // as unsigned numbers, so left and top must not be negative.
    w = uint64_t(b->left) + b->width + 20;
    h = uint64_t(b->top) + b->height + 20;
    // Starting from 255 everywhere gives opaque white; the loop below writes only the three
    // colours, so alpha stays 255.
    std::vector<uint8_t> px(w * h * 4, 255);
    for (uint32_t y = 0; y < b->height; ++y)
        for (uint32_t x = 0; x < b->width; ++x) {
            const uint8_t a = b->rgba[(size_t(y) * b->width + x) * 4 + 3];
            uint8_t* p = &px[((uint64_t(b->top) + y) * w + uint64_t(b->left) + x) * 4];
            // Black at alpha a over white leaves 255 - a: full cover gives 0, a = 64 gives 191.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(255 - a);
        }
    return px;
}

// Every family in the registry becomes a candidate, so the right one has to beat the others
// instead of being the only choice.
std::vector<std::string> families() {
    std::vector<std::string> names;
    for (const auto& [name, faces] : dejavu().families) names.push_back(name);
    return names;
}

TEST(CandidateRanking, LetteringInAFamilyIsMatchedToItFirst) {
    for (const char* family : {"DejaVu Serif", "DejaVu Sans Mono"}) {
        uint64_t w = 0, h = 0;
        const std::vector<uint8_t> px = lettering("Hamburg", family, 40.f, w, h);
        const std::optional<InkTarget> target = isolate_text_ink(px, w, h, std::nullopt);
        ASSERT_TRUE(target) << family;
        const std::vector<FontMatch> ranked = rank_candidate_fonts(dejavu(), "Hamburg", *target, families());
        ASSERT_FALSE(ranked.empty()) << family;
        EXPECT_EQ(ranked.front().family, family);
        EXPECT_LE(ranked.size(), 8u);
        // Neighbours may tie but never rise; a list of one passes without a comparison.
        for (size_t i = 1; i < ranked.size(); ++i) EXPECT_GE(ranked[i - 1].score, ranked[i].score);
    }
}

TEST(CandidateRanking, TheVariantScoreIsOneForItselfAndAQuarterWhenStretchedTwice) {
    uint64_t w = 0, h = 0;
    const std::vector<uint8_t> px = lettering("Hx", "DejaVu Sans", 30.f, w, h);
    const std::optional<InkTarget> target = isolate_text_ink(px, w, h, std::nullopt);
    ASSERT_TRUE(target);
    const std::optional<double> same = candidate_variant_score(target->coverage, *target);
    ASSERT_TRUE(same);
    EXPECT_NEAR(*same, 1.0, 1e-9);
    // Only the width doubles and the height is kept, so the shape's proportions change while its
    // ink pattern stays the same.
    const CoverageImage wide = resample_area(target->coverage, target->coverage.width * 2, target->coverage.height);
    const std::optional<double> stretched = candidate_variant_score(wide, *target);
    ASSERT_TRUE(stretched);
    EXPECT_LE(*stretched, 0.25 + 1e-9);
    EXPECT_GT(*stretched, 0.2);
    // Sixteen zero samples hold no ink, so the result is empty rather than a score of 0.
    EXPECT_FALSE(candidate_variant_score(CoverageImage{4, 4, std::vector<float>(16, 0.f)}, *target));
}

TEST(CandidateRanking, CandidateRules) {
    // The hyphen, space and exclamation mark go; the accented letter and the Arabic-Indic digit
    // stay, so the rule reaches beyond ASCII.
    EXPECT_EQ(keep_alphanumeric_chars_ocr("Ab-1 \u00e9!\u0663"), "Ab1\u00e9\u0663");
    uint64_t w = 0, h = 0;
    const std::vector<uint8_t> px = lettering("Hi", "DejaVu Sans", 30.f, w, h);
    const std::optional<InkTarget> target = isolate_text_ink(px, w, h, std::nullopt);
    ASSERT_TRUE(target);
    // A family named twice renders the same: it scores once.
    const auto twice = rank_candidate_fonts(dejavu(), "Hi", *target, {"DejaVu Sans", "DejaVu Sans"});
    EXPECT_EQ(twice.size(), 1u);
    // Punctuation alone leaves every family a candidate.
    EXPECT_FALSE(rank_candidate_fonts(dejavu(), "!?", *target, {"DejaVu Sans"}).empty());
    // Ink lower than 4 pixels gives nothing to compare.
    InkTarget flat = *target;
    // Only the bounds shrink, to 3 pixels; the coverage is untouched, so the height must be read
    // from the bounds.
    flat.bounds.bottom = flat.bounds.top + 3.0;
    EXPECT_TRUE(rank_candidate_fonts(dejavu(), "Hi", flat, families()).empty());
    EXPECT_FALSE(render_candidate_coverage(dejavu(), "Hi", "DejaVu Sans", 3.9, true));
}

}  // namespace
}  // namespace orvane
