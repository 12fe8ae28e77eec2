// A document tab named in Cyrillic and Greek draws its letters, in windowless snapshot
// runs: its pixels are not those of a tab whose name is the same count of "?" (the
// toolkit's mark for a character the atlas lacks), while a Latin name drawn twice is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct TabPicture {
    std::vector<uint8_t> rgba;  // the first tab's rectangle, row by row
    std::string name;           // the state's document name
};

TabPicture tab_of(const std::string& file_name) {
    const auto dir = test::scratch_folder("tab-scripts");
    const auto png = dir / file_name;
    EXPECT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    const test::SnapshotShot shot = test::snapshot_run_in(dir, {png.string(), "--lang", "en", "--size", "900x600"});
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    const std::vector<test::SnapshotRect> tabs = test::rects_at(shot.state, "document_tab_rects");
    TabPicture out;
    out.name = test::text_at(shot.state, "document");
    if (tabs.size() != 1) return out;
    const test::FramePixels frame = test::read_frame_pixels(shot.picture);
    const auto [x, y, w, h] = tabs[0];
    for (int64_t r = y; r < y + h; ++r)
        for (int64_t c = x; c < x + w; ++c) {
            const uint32_t colour = frame.at(uint32_t(c), uint32_t(r));
            out.rgba.insert(out.rgba.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
        }
    return out;
}

// The name with every character outside ASCII as one "?", as the tab draws a character
// the atlas has no glyph for.
std::string as_marks(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        if (c < 0x80) out += char(c);
        else if ((c & 0xC0) != 0x80) out += '?';
    return out;
}

TEST(DocumentTabScripts, CyrillicGreekAndLatinExtendedNamesDrawTheirLetters) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    for (const char* file : {"Привет Ωμέγα.png", "Ѐё Ѳѳ ΆΏ.png", "Ǆǅ ɐɑ Ḁḁ ﬁ.png"}) {
        SCOPED_TRACE(file);
        const TabPicture named = tab_of(file);
        const TabPicture marks = tab_of(as_marks(file));
        ASSERT_FALSE(marks.rgba.empty());
        EXPECT_EQ(named.name, std::filesystem::path(file).stem().string());
        EXPECT_NE(named.rgba, marks.rgba) << "the letters drew as question marks";
    }
    // Two runs of one name draw the same tab, so a difference above is the letters'.
    EXPECT_EQ(tab_of("?????? ?????.png").rgba, tab_of("?????? ?????.png").rgba);
}

}  // namespace
}  // namespace orvane
