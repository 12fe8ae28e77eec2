#pragma once
// Fonts made at test time: fontTools' feature compiler turns feature-file text into the
// GSUB table of a small TrueType font (fixtures/gsub_font.py), so a test states its rules
// as a font designer writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/python_peer.h"
#include "typeset/face_lookup.h"
#include "typeset/run_shaping.h"

namespace orvane::test {

inline ::testing::AssertionResult fonttools_present() { return python_imports("fontTools.feaLib", "python3-fonttools"); }

// A fixture font (family "Gsub Fixture"): its glyphs by name, ids 1, 2, … in list order.
struct FeaFont {
    std::filesystem::path path;
    std::shared_ptr<const ParsedFont> face;
    std::map<std::string, uint16_t> ids;
    // The ids of glyph names; "-" stands for a removed glyph.
    std::vector<uint16_t> glyphs(const std::vector<std::string>& names) const {
        std::vector<uint16_t> out;
        for (const std::string& n : names) out.push_back(n == "-" ? kRemovedGlyphId : ids.at(n));
        return out;
    }
};

// `glyph_names`: "f,i,f_i" or "one@31" for a glyph mapped from a character; `order`
// "stored" keeps ligature sets as written.
inline FeaFont build_fea_font(const std::filesystem::path& out, const std::string& glyph_names, const std::string& fea,
                              const std::string& order = "") {
    std::vector<std::string> argv{kSystemPython, std::string(ORVANE_TYPESET_FIXTURES_DIR) + "/gsub_font.py",
                                  out.string(), glyph_names};
    if (!order.empty()) argv.push_back(order);
    const ToolRun run = run_tool(argv, with_input(fea));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    FeaFont font;
    if (run.exit_code != 0) return font;
    font.path = out;
    font.face = ParsedFont::parse(read_bytes(out), 0);
    EXPECT_TRUE(font.face);
    std::stringstream names(glyph_names);
    uint16_t id = 1;
    for (std::string n; std::getline(names, n, ',');) font.ids[n.substr(0, n.find('@'))] = id++;
    return font;
}

}  // namespace orvane::test
