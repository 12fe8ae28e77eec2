// GSUB substitution on fonts that fontTools' feature compiler builds from feature-file
// text at test time, and on DejaVu Sans beside hb-shape: which rules apply, in which
// order, how deep nested lookups go, and which language system is chosen.
#include "typeset/gsub_substitution.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"
#include "typeset/fea_font_fixture.h"
#include "typeset/run_shaping.h"

namespace orvane {
namespace {

using test::FeaFont;
using test::build_fea_font;

// Compiles feature rules into small fonts, runs glyph sequences through the GSUB code and compares
// the resulting glyph ids with those expected. Most tests go through shaped, which works on a
// whole run and keeps its length by marking removed glyphs; apply_first_lookup works one level
// lower, on a sequence that really shrinks. Tests on hand-written tables need no outside program,
// while the others require fontTools or hb-shape. The font file made here is deleted on return, so
// tests must use the parsed face and never the path.
FeaFont build_font(const std::string& glyph_names, const std::string& fea, const std::string& order = "") {
    test::TempDir dir("orvane-gsub");
    return build_fea_font(dir.file("fixture.ttf"), glyph_names, fea, order);
}

// Turns the glyph names into ids, with "-" as the removed mark, and shapes them in place. A name
// that is not in the font's glyph list makes glyphs() throw std::out_of_range. Without a parsed
// face the ids come back unshaped, so the comparison in the test fails rather than crashing.
std::vector<uint16_t> shaped(const FeaFont& font, const std::vector<std::string>& text,
                             const std::vector<std::string>& features) {
    std::vector<uint32_t> tags;
    for (const std::string& f : features) tags.push_back(opentype_tag(f));
    std::vector<uint16_t> glyphs = font.glyphs(text);
    if (font.face) shape_text_run(*font.face, tags, glyphs);
    return glyphs;
}

// The first lookup of the face's GSUB applied once at `position`.
GsubApplied apply_first_lookup(const FeaFont& font, std::vector<uint16_t>& ids, size_t position) {
    const std::optional<GsubContext> context =
        read_gsub_context(find_sfnt_table(font.face->bytes(), 0, opentype_tag("GSUB")));
    EXPECT_TRUE(context);
    // Lookup 0 is the first in the table's own lookup list, reached without regard to script,
    // language or feature.
    const std::optional<GsubLookup> lookup = context ? read_gsub_lookup(*context, 0) : std::nullopt;
    EXPECT_TRUE(lookup);
    if (!lookup) return {};
    GlyphSequence sequence;
    // Each glyph is paired with its index in the run it came from.
    for (size_t i = 0; i < ids.size(); ++i) sequence.push_back({ids[i], uint32_t(i)});
    const GsubApplied a = apply_gsub_lookups(*context, *lookup, sequence, position, 0);
    // The sequence is copied back as it stands, so a ligature leaves `ids` shorter and no removed
    // mark in it.
    ids.clear();
    for (const SequenceGlyph& g : sequence) ids.push_back(g.glyph);
    return a;
}

// Ids follow this order from 1, so f is 1, i is 2, f_i is 9 and f_f_i is 11. Rules and expected
// runs in this file may only use these names.
const char* const kGlyphs = "f,i,x,a,b,c,d,e,f_i,f_f,f_f_i";

struct SubstitutionCase {
    // Also becomes the test's name in GoogleTest, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* fea;
    const char* order;  // "stored": ligature sets as written
    std::vector<std::string> text;
    std::vector<std::string> features;
    std::vector<std::string> expected;  // "-" for a removed glyph
};

class Substitution : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(Substitution, RewritesTheRunAsTheRulesSay) {
    ORVANE_REQUIRE_PEER(test::fonttools_present());
    const SubstitutionCase& c = GetParam();
    // An empty order leaves the ligature sets sorted by the compiler, longest first; "stored"
    // keeps the order of the rules, which decides whether f f i becomes f_f or f_f_i.
    const FeaFont font = build_font(kGlyphs, c.fea, c.order);
    // Both sides have the length of the input, since each glyph swallowed by a ligature stays as a
    // mark: f i x gives f_i, removed, x.
    EXPECT_EQ(shaped(font, c.text, c.features), font.glyphs(c.expected));
}

// In the two cases on list order, the liga lookup comes first in the font and turns f f i into f
// f_i, after which the clig rule finds no f f, whichever feature is requested first. In the case
// with three scripts, latn is chosen although only cyrl lists liga, so f i stays and just x
// changes. The last case has a nested ligature shrink the matched context from three glyphs to
// one, and the glyphs after it must keep their places.
INSTANTIATE_TEST_SUITE_P(
    Gsub, Substitution,
    ::testing::Values(
        SubstitutionCase{"ligature_keeps_the_first_record", "feature liga { sub f i by f_i; } liga;", "",
                         {"f", "i", "x"}, {"liga"}, {"f_i", "-", "x"}},
        SubstitutionCase{"first_stored_ligature_wins", "feature liga { sub f f by f_f; sub f f i by f_f_i; } liga;",
                         "stored", {"f", "f", "i"}, {"liga"}, {"f_f", "-", "i"}},
        SubstitutionCase{"longest_first_when_stored_so", "feature liga { sub f f by f_f; sub f f i by f_f_i; } liga;",
                         "", {"f", "f", "i"}, {"liga"}, {"f_f_i", "-", "-"}},
        SubstitutionCase{"ligature_past_the_end", "feature liga { sub f f i by f_f_i; } liga;", "", {"x", "f", "f"},
                         {"liga"}, {"x", "f", "f"}},
        SubstitutionCase{"multiple_into_two_not_applied",
                         "lookup N { sub a by b c; sub d by e; } N; feature ccmp { lookup N; } ccmp;", "",
                         {"a", "d"}, {"ccmp"}, {"a", "e"}},
        SubstitutionCase{"alternate_gives_the_first", "feature salt { sub a from [c b d]; } salt;", "", {"a"},
                         {"salt"}, {"c"}},
        SubstitutionCase{"backtrack_never_at_position_0",
                         "lookup L { sub f by i; } L; feature calt { sub x f' lookup L; } calt;", "",
                         {"f", "x", "f"}, {"calt"}, {"f", "x", "i"}},
        SubstitutionCase{"lookahead_must_fit", "lookup L { sub f by i; } L; feature calt { sub f' lookup L x; } calt;",
                         "", {"f", "x", "f"}, {"calt"}, {"i", "x", "f"}},
        SubstitutionCase{"removed_glyphs_take_no_part", "feature liga { sub f i by f_i; } liga;", "",
                         {"f", "-", "i"}, {"liga"}, {"f_i", "-", "-"}},
        SubstitutionCase{"all_removed_is_left", "feature liga { sub f i by f_i; } liga;", "", {"-", "-"},
                         {"liga"}, {"-", "-"}},
        SubstitutionCase{"unrequested_feature_does_nothing", "feature dlig { sub f i by f_i; } dlig;", "",
                         {"f", "i"}, {"liga", "clig"}, {"f", "i"}},
        SubstitutionCase{"lookups_run_in_list_order_whatever_the_request",
                         "feature liga { sub f i by f_i; } liga; feature clig { sub f f by f_f; } clig;", "",
                         {"f", "f", "i"}, {"clig", "liga"}, {"f", "f_i", "-"}},
        SubstitutionCase{"lookups_run_in_list_order_reverse_request",
                         "feature liga { sub f i by f_i; } liga; feature clig { sub f f by f_f; } clig;", "",
                         {"f", "f", "i"}, {"liga", "clig"}, {"f", "f_i", "-"}},
        SubstitutionCase{"dflt_only_font", "languagesystem DFLT dflt; feature liga { sub f i by f_i; } liga;", "",
                         {"f", "i"}, {"liga"}, {"f_i", "-"}},
        SubstitutionCase{"cyrl_only_font", "languagesystem cyrl dflt; feature liga { sub f i by f_i; } liga;", "",
                         {"f", "i"}, {"liga"}, {"f_i", "-"}},
        SubstitutionCase{"latn_chosen_over_a_script_that_lists_the_feature",
                         "languagesystem DFLT dflt; languagesystem latn dflt; languagesystem cyrl dflt;"
                         " feature liga { script cyrl; sub f i by f_i; } liga;"
                         " feature salt { script latn; sub x by a; } salt;",
                         "", {"f", "i", "x"}, {"liga", "salt"}, {"f", "i", "a"}},
        SubstitutionCase{"nested_ligature_shortens_the_match",
                         "lookup L { sub f f i by f_f_i; } L; feature calt { sub f' lookup L f' i' x; } calt;", "",
                         {"f", "f", "i", "x", "f"}, {"calt"}, {"f_f_i", "-", "-", "x", "f"}}),
    [](const ::testing::TestParamInfo<SubstitutionCase>& info) { return std::string(info.param.name); });

TEST(Gsub, LigatureAnswersOneAndKeepsTheFollowingGlyph) {
    ORVANE_REQUIRE_PEER(test::fonttools_present());
    const FeaFont font = build_font(kGlyphs, "feature liga { sub f i by f_i; } liga;");
    ASSERT_TRUE(font.face);
    std::vector<uint16_t> ids = font.glyphs({"f", "i", "x"});
    const GsubApplied a = apply_first_lookup(font, ids, 0);
    EXPECT_TRUE(a.applied);
    // The length is that of the replacement, not of the two glyphs matched, so a caller stepping
    // on by it lands on x.
    EXPECT_EQ(a.length, 1u);
    EXPECT_EQ(ids, font.glyphs({"f_i", "x"}));
    // Outside the sequence nothing applies.
    EXPECT_FALSE(apply_first_lookup(font, ids, 2).applied);
}

TEST(Gsub, NestedLookupsStopBelowDepthSix) {
    ORVANE_REQUIRE_PEER(test::fonttools_present());
    // Contextual lookup k runs contextual lookup k - 1; the first runs the substitution.
    const auto chain = [](int levels) {
        // C0 is the only lookup that changes a glyph. The others match an "a" followed by x and
        // pass it down, which is why the test run needs the x.
        std::string fea = "lookup C0 { sub a by b; } C0;\n";
        for (int k = 1; k <= levels; ++k)
            fea += "lookup C" + std::to_string(k) + " { sub a' lookup C" + std::to_string(k - 1) + " x; } C" +
                   std::to_string(k) + ";\n";
        // Only the top lookup is listed under the feature. Were C0 listed too, it would replace
        // the glyph directly and hide the depth limit.
        return fea + "feature calt { lookup C" + std::to_string(levels) + "; } calt;\n";
    };
    // Six contextual levels run the substitution at depth 6; seven stop one short of it.
    const FeaFont six = build_font(kGlyphs, chain(6)), seven = build_font(kGlyphs, chain(7));
    // The top lookup runs at depth 0, so C0 is reached at depth 6 here and at depth 7 in the
    // longer chain, where it is refused and "a" stays.
    EXPECT_EQ(shaped(six, {"a", "x"}, {"calt"}), six.glyphs({"b", "x"}));
    EXPECT_EQ(shaped(seven, {"a", "x"}, {"calt"}), seven.glyphs({"a", "x"}));
}

// A GSUB table written out by hand: one single substitution, format 1, of `delta` over
// glyph `covered`, under 'liga' of 'DFLT'.
std::vector<uint8_t> single_delta_gsub(uint16_t covered, uint16_t delta) {
    std::vector<uint8_t> b;
    const auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    const auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Offsets count from the start of the table that holds them, and the number in each comment is
    // the position in the whole: the script list at 10 names its script 8 bytes on, at 18. Adding
    // or removing a field means correcting the offsets that reach over it. The whole table is 68
    // bytes.
    u16(1), u16(0), u16(10), u16(30), u16(44);       // header: script, feature, lookup lists
    u16(1), tag("DFLT"), u16(8);                     // 10: script list
    u16(4), u16(0);                                  // 18: script, default language system at 4
    // 0xFFFF in the second field means that no feature is required, so the substitution runs only
    // when liga is requested.
    u16(0), u16(0xFFFF), u16(1), u16(0);             // 22: language system: feature 0
    u16(1), tag("liga"), u16(8);                     // 30: feature list
    u16(0), u16(1), u16(0);                          // 38: feature: lookup 0
    u16(1), u16(4);                                  // 44: lookup list
    u16(1), u16(0), u16(1), u16(8);                  // 48: lookup type 1, one subtable
    u16(1), u16(6), u16(delta);                      // 56: single format 1, coverage at 6
    // The covered glyph is the last field, so a table cut short anywhere no longer holds it whole.
    u16(1), u16(1), u16(covered);                    // 62: coverage format 1
    return b;
}

TEST(Gsub, SingleDeltaWrapsModulo65536) {
    const std::vector<uint8_t> gsub = single_delta_gsub(65535, 2);
    const uint32_t liga[] = {opentype_tag("liga")};
    // 65535 is the removed mark in a run, so the lookup is applied to a sequence directly.
    const std::optional<GsubContext> context = read_gsub_context(gsub);
    ASSERT_TRUE(context);
    const std::optional<GsubLookup> lookup = read_gsub_lookup(*context, 0);
    ASSERT_TRUE(lookup);
    // A sequence has no removed mark, so 65535 is an ordinary glyph here and can be substituted.
    GlyphSequence seq{{65535, 0}};
    EXPECT_TRUE(apply_gsub_lookups(*context, *lookup, seq, 0, 0).applied);
    // 65535 + 2 = 65537, which wraps to 1.
    EXPECT_EQ(seq[0].glyph, 1);
    std::vector<uint16_t> run{7, 20};
    // A delta of 65534 acts as -2: 20 + 65534 = 65554, which wraps to 18. Glyph 7 is not covered
    // and stays.
    shape_glyph_ids(single_delta_gsub(20, 65534), liga, run);
    EXPECT_EQ(run, (std::vector<uint16_t>{7, 18}));
}

TEST(Gsub, EveryTruncationOfATableIsReadSafely) {
    // Each prefix of a valid table (and each single corrupted byte) must neither read
    // outside it nor substitute from a record it does not wholly hold.
    const std::vector<uint8_t> full = single_delta_gsub(20, 1);
    const uint32_t liga[] = {opentype_tag("liga")};
    // Starts with the empty table and ends one byte short of the full one. The full table would
    // turn 20 into 21, so an unchanged 20 shows that nothing was substituted.
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        std::vector<uint16_t> run{20};
        shape_glyph_ids(cut, liga, run);
        EXPECT_EQ(run, std::vector<uint16_t>{20}) << "cut at " << n;
    }
    for (size_t i = 0; i < full.size(); ++i) {
        std::vector<uint8_t> bad = full;
        bad[i] = 0xFF;
        std::vector<uint16_t> run{20, 20};
        // The result is not compared, because some corrupted bytes still leave a valid table: 0xFF
        // in the low byte of the delta makes it 255, and 20 becomes 275. What is exercised is that
        // the call returns.
        shape_glyph_ids(bad, liga, run);
    }
}

TEST(Gsub, DejaVuSansAgreesWithHbShape) {
    ORVANE_REQUIRE_PEER(test::tool_present("hb-shape", "libharfbuzz-bin"));
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::shared_ptr<const ParsedFont> face = ParsedFont::parse(test::read_bytes(path), 0);
    ASSERT_TRUE(face);
    // 2,000 words from a fixed generator over letters rich in f, i, l.
    const std::string letters = "fffiilltaeonsrwy";
    std::vector<std::string> words;
    // A fixed seed gives the same words on each run, so a mismatch can be reproduced. The
    // arithmetic is unsigned and wraps at 32 bits by definition.
    uint32_t state = 12345;
    for (int w = 0; w < 2000; ++w) {
        std::string word;
        state = state * 1103515245u + 12345u;
        // Lengths run from 2 to 9. The upper half of the state is used because the low bits of
        // such a generator repeat after a short cycle.
        const int len = 2 + int(state >> 16) % 8;
        for (int k = 0; k < len; ++k) {
            state = state * 1103515245u + 12345u;
            word += letters[(state >> 16) % letters.size()];
        }
        words.push_back(word);
    }
    // One word to a line: hb-shape shapes each line by itself and answers with one line, so the
    // output can be read in step with the words.
    std::string input;
    for (const std::string& w : words) input += w + "\n";
    for (const bool ligatures : {true, false}) {
        // The switches strip the output to bare glyph ids, such as [5000|76], which is the form
        // built below for our own result.
        std::vector<std::string> argv{"hb-shape", "--no-glyph-names", "--no-positions", "--no-clusters",
                                      "--text-file=-", path};
        // Goes in right after the program name. hb-shape applies liga unless told not to, so the
        // run without ligatures has to switch it off.
        if (!ligatures) argv.insert(argv.begin() + 1, "--features=-liga");
        const test::ToolRun run = test::run_tool(argv, test::with_input(input));
        ASSERT_EQ(run.exit_code, 0) << run.err;
        std::istringstream lines(run.out);
        const std::vector<uint32_t> features =
            ligatures ? std::vector<uint32_t>{opentype_tag("liga"), opentype_tag("clig")} : std::vector<uint32_t>{};
        size_t changed = 0;
        for (const std::string& w : words) {
            std::string line;
            // Running out of lines ends the test here, before a word could be compared with a
            // stale answer.
            ASSERT_TRUE(std::getline(lines, line));
            std::vector<uint16_t> ids;
            for (const char c : w) ids.push_back(face->glyph_id(char32_t(c)));
            // Kept to count the words that shaping altered, which shows whether ligatures took
            // part at all.
            const std::vector<uint16_t> before = ids;
            shape_text_run(*face, features, ids);
            changed += ids != before;
            // Removed marks are left out, as hb-shape prints only the glyphs that remain. The bar
            // is added once the text is longer than its opening bracket, so none comes before the
            // first id.
            std::string ours = "[";
            for (const uint16_t g : ids)
                if (g != kRemovedGlyphId) ours += (ours.size() > 1 ? "|" : "") + std::to_string(g);
            ASSERT_EQ(ours + "]", line) << w << (ligatures ? "" : " with -liga");
        }
        // The words hold ligatures: the comparison is not of untouched runs alone.
        if (ligatures) EXPECT_GT(changed, 200u);
        else EXPECT_EQ(changed, 0u);
    }
}

}  // namespace
}  // namespace orvane
