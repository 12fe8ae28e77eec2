// An open menu of the bar in a windowless frame: every shortcut stands apart from its
// label by the interface's spacing, also beside the menu's longest label, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

uint32_t lightness(uint32_t rgb) { return std::min({rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF}); }

// For each text row of [x0, x1) below the bar whose label is lit: the empty columns between
// the label's end and the next ink (its shortcut), when the row has one. Labels are drawn
// brighter than shortcuts.
std::vector<uint32_t> label_shortcut_gaps(const test::FramePixels& p, uint32_t x0, uint32_t x1) {
    constexpr uint32_t kInk = 0x30, kLabel = 0x78, kTop = 52;
    const auto line_inked = [&](uint32_t y) {
        for (uint32_t x = x0; x < x1; ++x)
            if (lightness(p.at(x, y)) > kInk) return true;
        return false;
    };
    std::vector<uint32_t> gaps;
    for (uint32_t y = kTop; y < p.height;) {
        if (!line_inked(y)) {
            ++y;
            continue;
        }
        uint32_t end = y;
        while (end < p.height && line_inked(end)) ++end;
        std::vector<uint32_t> column(x1 - x0, 0);
        for (uint32_t x = x0; x < x1; ++x) {
            for (uint32_t r = y; r < end; ++r) column[x - x0] = std::max(column[x - x0], lightness(p.at(x, r)));
        }
        int64_t label_end = -1;
        for (size_t i = 0; i < column.size(); ++i)
            if (column[i] > kLabel) label_end = int64_t(i);
        if (label_end >= 0) {
            size_t k = size_t(label_end) + 1;
            while (k < column.size() && column[k] > kInk) ++k;
            size_t g = k;
            while (g < column.size() && column[g] <= kInk) ++g;
            if (g < column.size()) gaps.push_back(uint32_t(g - k));
        }
        y = end;
    }
    return gaps;
}

TEST(MenuShortcutGap, ShortcutsStandApartFromTheLongestLabel) {
    const auto dir = test::scratch_folder("menu-shortcut-gap");
    const auto in = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(in, 400, 300, 0x000000));
    const struct {
        const char* lang;
        const char* title;
    } cases[] = {{"vi", "Ảnh"}, {"en", "Select"}};
    for (const auto& c : cases) {
        const std::vector<std::string> base = {in.string(), "--lang", c.lang, "--size", "1024x700"};
        const test::SnapshotShot bar = test::snapshot_run(base);
        const JsonValue* titles = bar.state.find("menu_titles");
        const JsonValue* xs = bar.state.find("menu_title_x");
        ASSERT_TRUE(titles && xs) << bar.run.out;
        int64_t at = -1;
        for (size_t i = 0; i < titles->as_array().size(); ++i)
            if (titles->as_array()[i].as_string() == c.title) at = int64_t(xs->as_array()[i].as_number().as_f64());
        ASSERT_GE(at, 40) << c.title;
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--click", std::to_string(at) + ",10"});
        const test::SnapshotShot menu = test::snapshot_run(args);
        ASSERT_EQ(menu.run.exit_code, 0) << menu.run.err;
        const test::FramePixels p = test::read_frame_pixels(menu.picture);
        // The menu's inside: between its outline's columns, lit on every line of its top rows.
        std::vector<uint32_t> outline;
        for (uint32_t x = uint32_t(at - 40); x < uint32_t(at + 400); ++x) {
            bool lit = true;
            for (uint32_t y = 60; y < 160 && lit; ++y) lit = lightness(p.at(x, y)) > 0x30;
            if (lit) outline.push_back(x);
        }
        ASSERT_GE(outline.size(), 2u) << c.lang << " " << c.title;
        const std::vector<uint32_t> gaps = label_shortcut_gaps(p, outline.front() + 3, outline.back() - 2);
        ASSERT_FALSE(gaps.empty()) << c.lang << " " << c.title;
        EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 6u) << c.lang << " " << c.title << " " << testing::PrintToString(gaps);
    }
}

}  // namespace
}  // namespace orvane
