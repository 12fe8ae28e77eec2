// The pattern and brush stores on disk: what the files hold, what loading keeps and
// drops, and that a save either pairs every name with its image or changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/brush_library_file.h"
#include "io/flat/png_file.h"
#include "io/pattern_library_file.h"
#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "support/peer_required.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// pixels holds four floats per pixel in the order red, green, blue, alpha, row by row.
Pattern pattern_of(std::string name, uint32_t w, uint32_t h, std::vector<float> pixels) {
    return Pattern{std::move(name), w, h, std::move(pixels)};
}

// Both libraries are global state shared by the whole process. They are emptied before and after
// each test, so that no test sees the patterns or brushes of another, even when an assertion ends
// it early.
class LibraryStores : public ::testing::Test {
protected:
    void SetUp() override {
        replace_library_patterns({});
        replace_brush_library({});
    }
    void TearDown() override { SetUp(); }
};

TEST_F(LibraryStores, PatternStoreWritesTheManifestAndRoundedRgbaImages) {
    test::TempDir dir;
    // 0.5 → trunc(128.0) = 128; 0.2 → trunc(51.5) = 51; out of range clamps.
    replace_library_patterns({pattern_of("A", 2, 1, {0.5f, 0.2f, 1.5f, 1.f, -1.f, 0.998f, 0.f, 0.5f}),
                              pattern_of("B", 1, 1, {1.f, 1.f, 1.f, 1.f})});
    ASSERT_TRUE(save_pattern_library(dir.path()).ok());
    EXPECT_EQ(test::read_text(dir.file("patterns.json")), "{\n  \"names\": [\n    \"A\",\n    \"B\"\n  ]\n}");
    auto png = decode_png(test::read_bytes(dir.file("pattern-0.png")));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png->layout, PixelLayout::Rgba8);
    // The bytes come from v · 255 + 0.5 cut to a whole number after clamping. 0.998 gives 254.99
    // and so 254, not 255.
    EXPECT_EQ(png->u8, (std::vector<uint8_t>{128, 51, 255, 255, 0, 254, 0, 128}));
    // Hidden temporary files may exist during a save, but a finished one has to leave none behind.
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());

    // Loading replaces the library; the PNG bytes come back as byte / 255.
    replace_library_patterns({pattern_of("old", 1, 1, {0, 0, 0, 1})});
    auto loaded = load_pattern_library(dir.path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, 2u);
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"A", "B"}));
    // The value is 0.50196 and no longer 0.5: what was in memory before the save is not what a
    // load gives back.
    EXPECT_EQ(find_library_pattern("A")->pixels[0], 128.f / 255.f);
}

TEST_F(LibraryStores, PngcheckReadsThePatternAsEightBitRgba) {
    ORVANE_REQUIRE_PEER(test::tool_present("pngcheck", "pngcheck"));
    test::TempDir dir;
    replace_library_patterns({pattern_of("A", 1, 1, {0.1f, 0.2f, 0.3f, 0.4f})});
    ASSERT_TRUE(save_pattern_library(dir.path()).ok());
    const auto r = test::run_tool({"pngcheck", dir.file("pattern-0.png").string()});
    // The wording is pngcheck's own: four channels of 8 bits make 32 bits per pixel.
    EXPECT_NE(r.out.find("32-bit RGB+alpha"), std::string::npos) << r.out;
}

TEST_F(LibraryStores, PatternLoadingKeepsWhatItCan) {
    test::TempDir dir;
    replace_library_patterns({pattern_of("A", 1, 1, {1, 0, 0, 1}), pattern_of("B", 1, 1, {0, 1, 0, 1}),
                              pattern_of("C", 1, 1, {0, 0, 1, 1})});
    ASSERT_TRUE(save_pattern_library(dir.path()).ok());
    // An image belongs to its name by position in the manifest. With the image of B gone, C must
    // still be read from pattern-2.png and not move up to the free number.
    std::filesystem::remove(dir.file("pattern-1.png"));
    auto loaded = load_pattern_library(dir.path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, 2u);
    EXPECT_EQ(library_pattern_names(), (std::vector<std::string>{"A", "C"}));
    // Blue is the channel that only C has set, so this shows that C came back with its own image.
    EXPECT_EQ(find_library_pattern("C")->pixels[2], 1.f);

    // No manifest: 0 and the library stays; a damaged one is the manifest error.
    test::TempDir empty;
    auto none = load_pattern_library(empty.path());
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, 0u);
    EXPECT_EQ(library_pattern_names().size(), 2u);
    // The text breaks off inside the array, so it is not valid JSON.
    test::write_text(empty.file("patterns.json"), "{\"names\": [\"x\"");
    auto damaged = load_pattern_library(empty.path());
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().kind(), CoreError::Kind::Manifest);
    // A failed load must not have cleared or partly replaced what was in memory: A and C are still
    // there.
    EXPECT_EQ(library_pattern_names().size(), 2u);
}

TEST_F(LibraryStores, APatternIndexThatIsNotOneIsRefusedByItsOwnName) {
    // The messages are compared whole, position included. In the last row the object closes at
    // column 13 and the stray x stands at column 15, which is the column reported.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[]", "manifest error: invalid length 0, expected struct PatternIndex with 1 element at line 1 column 2"},
        {"7", "manifest error: invalid type: integer `7`, expected struct PatternIndex at line 1 column 1"},
        {"{\"names\": []} x", "manifest error: trailing characters at line 1 column 15"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::write_text(dir.file("patterns.json"), c.text);
        auto loaded = load_pattern_library(dir.path());
        ASSERT_FALSE(loaded.ok()) << c.text;
        EXPECT_EQ(loaded.error().fmt(), c.error);
    }
    // An empty index and a key it does not know read as no patterns.
    test::TempDir dir;
    // This differs from a folder without a manifest, although both return 0: here the manifest is
    // there and names nothing.
    test::write_text(dir.file("patterns.json"), "{\"names\": [], \"other\": 1}");
    auto loaded = load_pattern_library(dir.path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, 0u);
}

TEST_F(LibraryStores, BrushStoreWritesInvertedGreyTipsAndSkipsEmptyOnes) {
    test::TempDir dir;
    brush_library_add(SampledBrush{"Soft", {0.f, 1.f, 0.5f, 0.2f}, 2, 2});
    // A brush without pixels keeps its place in the manifest but gets no image file. The numbers
    // of the later tips must not close the gap, so Dot is stored as tip-2.png.
    brush_library_add(SampledBrush{"Empty", {}, 0, 0});
    brush_library_add(SampledBrush{"Dot", {1.f}, 1, 1});
    ASSERT_TRUE(save_brush_library(dir.path()).ok());
    EXPECT_EQ(test::read_text(dir.file("brushes.json")), "[\n  \"Soft\",\n  \"Empty\",\n  \"Dot\"\n]");
    auto png = decode_png(test::read_bytes(dir.file("tip-0.png")));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png->layout, PixelLayout::Grey8);
    // 255 − round(v · 255): 0.5 → 127.5 rounds to 128 → 127; 0.2 → 51 → 204.
    EXPECT_EQ(png->u8, (std::vector<uint8_t>{255, 0, 127, 204}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("tip-1.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("tip-2.png")));

    // The empty brush has no tip: it drops on loading, the others keep their names.
    replace_brush_library({});
    auto loaded = load_brush_library(dir.path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, 2u);
    EXPECT_EQ(brush_library_names(), (std::vector<std::string>{"Soft", "Dot"}));
    // Loading undoes the inversion with 1 − byte / 255. The ends 0 and 1 come back exactly, while
    // 0.5 was stored as 127 and returns as 0.50196.
    EXPECT_EQ(brush_library_get(0)->tip, (std::vector<float>{0.f, 1.f, 1.f - 127.f / 255.f, 1.f - 204.f / 255.f}));

    test::TempDir empty;
    auto none = load_brush_library(empty.path());
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, 0u);
    EXPECT_EQ(brush_library_names().size(), 2u);
    // This is valid JSON, but the second entry is a number and not a name. The whole manifest is
    // refused, and "a" is not kept either.
    test::write_text(empty.file("brushes.json"), "[\"a\", 3]");
    auto damaged = load_brush_library(empty.path());
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().kind(), CoreError::Kind::Manifest);
    EXPECT_EQ(brush_library_names().size(), 2u);
}

// Names and images are tied together only by number, so a new tip-0.png beside the old manifest
// would show the wrong brush under an old name. A save that cannot finish must therefore leave
// both as they were.
TEST_F(LibraryStores, AFailedSaveLeavesTheOldStorePaired) {
    test::TempDir dir;
    brush_library_add(SampledBrush{"A", {1.f}, 1, 1});
    ASSERT_TRUE(save_brush_library(dir.path()).ok());
    const auto old_manifest = test::read_text(dir.file("brushes.json"));
    const auto old_tip = test::read_bytes(dir.file("tip-0.png"));
    // The second tip cannot be written: a folder stands in its place.
    std::filesystem::create_directory(dir.file("tip-1.png"));
    // The tip of C would be stored as 127 where that of A is 0, so the byte comparison below
    // notices if tip-0.png was replaced before the second tip failed.
    replace_brush_library({SampledBrush{"C", {0.5f}, 1, 1}, SampledBrush{"D", {0.25f}, 1, 1}});
    EXPECT_FALSE(save_brush_library(dir.path()).ok());
    EXPECT_EQ(test::read_text(dir.file("brushes.json")), old_manifest);
    EXPECT_EQ(test::read_bytes(dir.file("tip-0.png")), old_tip);
    // The tips and the manifest prepared for the failed save must be cleaned up too.
    EXPECT_TRUE(test::hidden_temporary_files(dir.path()).empty());
}

// This test does not use the fixture, so it sets the library itself at the start and empties it at
// the end.
TEST(BrushLibrary, RemoveAndGetPastTheEndDoNothing) {
    replace_brush_library({SampledBrush{"A", {1.f}, 1, 1}, SampledBrush{"B", {1.f}, 1, 1}});
    // With two brushes, 2 is the first index past the end. Reading there gives no value, and
    // removing there leaves both brushes in place.
    EXPECT_FALSE(brush_library_get(2).has_value());
    brush_library_remove(2);
    EXPECT_EQ(brush_library_names().size(), 2u);
    // Removing the first brush moves the later ones down: B now has index 0.
    brush_library_remove(0);
    EXPECT_EQ(brush_library_names(), std::vector<std::string>{"B"});
    replace_brush_library({});
}

}  // namespace
}  // namespace orvane
