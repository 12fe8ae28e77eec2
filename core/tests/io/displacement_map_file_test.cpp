/*
 * Checks that image files load into the process-wide list of displacement maps and that paths are
 * turned into map names. ImageMagick paints small flat images, the loader returns each map's index
 * in the list, and the cells are then fetched by that index. Loaded maps stay in the list between
 * tests, so sizes are compared with a count taken beforehand and never with a fixed number.
 */
#include "io/displacement_map_file.h"

#include <gtest/gtest.h>

#include <string>

#include "ops/registry/displacement_maps.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::run_tool;
using test::succeeded;
using test::tool_present;

TEST(DisplacementMapFileTest, AFileLoadsUnderItsStemAndAgainInTheSamePlace) {
    ORVANE_REQUIRE_PEER(tool_present("convert", "imagemagick"));
    test::TempDir dir("orvane-map-file");
    // Stems of this run's own: a map loaded once stays for the process, and the test may
    // run again in it (--gtest_repeat).
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    // The two files need different stems as well, since a map is registered under its stem.
    const std::string m = dir.file("m" + run + ".png").string(), n = dir.file("n" + run + ".png").string();
    ASSERT_TRUE(succeeded(run_tool({"convert", "-size", "64x64", "xc:rgb(128,128,0)", m}), "convert"));
    ASSERT_TRUE(succeeded(run_tool({"convert", "-size", "8x4", "xc:rgb(255,0,0)", n}), "convert"));
    const size_t before = displacement_map_names()->size();
    Result<size_t> first = load_displacement_map_file(m);
    Result<size_t> again = load_displacement_map_file(m);
    Result<size_t> other = load_displacement_map_file(n);
    ASSERT_TRUE(first.ok() && again.ok() && other.ok());
    // In a fresh process the first loaded map is option 3, after the three built-in maps.
    EXPECT_EQ(first.value(), before);
    // Loading the same path again gives the index it already had and adds no entry, so three loads
    // grow the list by two.
    EXPECT_EQ(again.value(), first.value());
    EXPECT_EQ(other.value(), first.value() + 1);
    EXPECT_EQ(displacement_map_names()->size(), before + 2);
    const auto flat = loaded_displacement_map(first.value());
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->width, 64u);
    // A cell packs red in the low byte and green in the high byte: 128 and 128 give 0x8080. Cell
    // 100 lies in the second row of the 64-wide map.
    EXPECT_EQ(flat->cells[100], uint16_t(128 | 128 << 8));
    const auto red = loaded_displacement_map(other.value());
    ASSERT_TRUE(red);
    // Red 255 with green 0 leaves the high byte empty, so the cell is 255.
    EXPECT_EQ(red->cells[0], uint16_t(255));
}

TEST(DisplacementMapFileTest, NamesAndFailures) {
    EXPECT_EQ(displacement_map_name("/tmp/maps/ripple.png"), "ripple");
    // Just the last extension is removed, and a name that consists of a leading dot and letters is
    // kept whole.
    EXPECT_EQ(displacement_map_name("/tmp/maps/two.dots.png"), "two.dots");
    EXPECT_EQ(displacement_map_name("/tmp/maps/.png"), ".png");
    // A path with no file name falls back to "Map".
    EXPECT_EQ(displacement_map_name("/tmp/maps/"), "Map");
    EXPECT_EQ(displacement_map_name(""), "Map");
    const size_t before = displacement_map_names()->size();
    EXPECT_FALSE(load_displacement_map_file("/nonexistent/orvane/map.png").ok());
    // A failed load must not leave an entry behind.
    EXPECT_EQ(displacement_map_names()->size(), before);
}

}  // namespace
}  // namespace orvane
