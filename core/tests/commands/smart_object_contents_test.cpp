/*
 * Drives the commands that work on the contents of a smart object: reading linked files again,
 * embedding, saving out, converting to a link, replacing, relinking and resetting the placement.
 * The tests build a two-layer session through the fixture, run a command on it and then read three
 * things back: the contents' width, the link path and the names on the undo list. A width of 10
 * means the built-in contents are still there, while 12 means the "green" package was read.
 * Failing commands are checked for leaving both the layers and the undo list as they were.
 */
#include "commands/smart_object_contents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "commands/core_startup.h"
#include "composite/flatten_documents.h"
#include "io/native/native_package.h"
#include "layers/smart_objects.h"
#include "model/document_open.h"
#include "support/fifo_watchdog.h"
#include "support/peer_required.h"
#include "support/python_peer.h"
#include "support/run_tool.h"
#include "support/layer_commands_fixture.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

const Rgba kBlue{0.f, 0.f, 1.f, 1.f};
const Rgba kGreen{0.f, 1.f, 0.f, 1.f};

// One layer fills the whole canvas, so the size and colour of the result are enough to tell two
// contents apart.
Document contents_of(uint32_t w, uint32_t h, Rgba colour) {
    Document doc = canvas(w, h);
    doc.layers.push_back(solid_layer(doc, "Inside", colour, {0, 0, int32_t(w), int32_t(h)}));
    return doc;
}

// A 40 × 30 canvas with two smart objects, "First" (linked when `link` is given) and
// "Second", the second active.
class SmartContents : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before a test's body. If the folder could not be made, the fatal assertion below
        // ends the test here instead of letting later file errors hide the cause.
        start_core(CoreServices{});
        ASSERT_TRUE(dir.ok());
    }
    // No active layer is set here. The tests rely on the new session having the last layer active,
    // which is why commands without the "all" flag act on index 1.
    EditSession two_smart_objects(std::optional<std::string> first_link, std::optional<std::string> second_link) {
        Document doc = canvas(40, 30);
        for (const auto& [name, link] : {std::pair{"First", first_link}, std::pair{"Second", second_link}}) {
            Layer layer = doc.new_raster_layer(name);
            layer.smart = std::make_unique<SmartObject>(SmartObject::from_document(contents_of(10, 10, kBlue)));
            // The link is only stored, not opened, so a test may pass a path that does not exist.
            // The embedded 10 × 10 contents are present either way.
            layer.smart->link_path = link;
            doc.layers.push_back(std::move(layer));
        }
        return EditSession(std::move(doc));
    }
    // Returns the path as a string because that is the form in which the link path is stored and
    // compared. A failed save is reported but does not stop the test.
    std::string package_of(const std::string& name, Document doc) {
        const auto path = dir.file(name + ".orvane");
        EXPECT_TRUE(save_native_document(doc, path).ok());
        return path.string();
    }
    // The reference points into the session's document, so the tests fetch it again after a
    // command rather than hold on to it. The layer must have a smart object, as the pointer is
    // dereferenced unchecked.
    const SmartObject& smart(const EditSession& s, size_t i) { return *s.document.layers[i].smart; }
    test::TempDir dir{"smart-contents"};
};

TEST_F(SmartContents, UpdateModifiedReadsTheLinkedFilesAgain) {
    const std::string green = package_of("green", contents_of(12, 8, kGreen));
    EditSession s = two_smart_objects(green, green);
    // With false only the active layer is read again: index 1 goes to width 12, while index 0
    // keeps 10 although its link names the same file.
    ASSERT_TRUE(update_modified_content(s, false).ok());
    EXPECT_EQ(undo_names(s), Names{"Update Modified Content"});
    EXPECT_EQ(smart(s, 1).document.width, 12u);
    EXPECT_EQ(smart(s, 0).document.width, 10u);
    // The quad stays: the larger contents fit into the old placement.
    EXPECT_EQ(smart(s, 1).quad, unit_quad(10.f, 10.f));
    EXPECT_EQ(smart(s, 1).link_path, green);
    // With true the first layer follows as well, and the step gets its own name on the undo list.
    ASSERT_TRUE(update_modified_content(s, true).ok());
    EXPECT_EQ(undo_names(s).back(), "Update All Modified Content");
    EXPECT_EQ(smart(s, 0).document.width, 12u);
}

TEST_F(SmartContents, AMissingOrNonRegularFileChangesNothingAtAll) {
    const std::string green = package_of("green", contents_of(12, 8, kGreen));
    const auto fifo = dir.file("pipe.orvane");
    // Opening a FIFO for reading blocks until something opens it for writing, so a command that
    // merely opened the path could hang the test. The final check on the watchdog shows that it
    // did not have to step in.
    const test::FifoWatchdog watchdog({fifo});
    for (const std::string& bad : {dir.file("missing.orvane").string(), fifo.string()}) {
        // The first link is good and the second bad. Updating all must therefore fail as a whole:
        // the first layer keeps width 10 even though its own file could be read.
        EditSession s = two_smart_objects(green, bad);
        const Status failed = update_modified_content(s, true);
        ASSERT_FALSE(failed.ok()) << bad;
        EXPECT_TRUE(undo_names(s).empty());
        EXPECT_EQ(smart(s, 0).document.width, 10u);
        EXPECT_FALSE(relink_or_replace_contents(s, bad, true).ok());
        EXPECT_EQ(smart(s, 1).link_path, bad);
        EXPECT_TRUE(undo_names(s).empty());
    }
    EXPECT_FALSE(watchdog.rescued());
}

TEST_F(SmartContents, EmbeddingDropsTheLinks) {
    EditSession s = two_smart_objects("a.orvane", std::nullopt);
    // The active second layer has no link, so embedding just that one is refused, although the
    // first layer is linked.
    EXPECT_EQ(embed_linked_smart_objects(s, false).error().text(), "no linked smart object");
    // The file "a.orvane" is not created by this test, yet embedding succeeds: the contents
    // already held are kept at width 10 and only the link goes. With no link left, the same call
    // then fails.
    ASSERT_TRUE(embed_linked_smart_objects(s, true).ok());
    EXPECT_EQ(undo_names(s), Names{"Embed All Linked"});
    EXPECT_FALSE(smart(s, 0).link_path);
    EXPECT_EQ(smart(s, 0).document.width, 10u);
    EXPECT_EQ(embed_linked_smart_objects(s, true).error().text(), "no linked smart object");
}

TEST_F(SmartContents, SavingTheContentsChoosesTheWriterByTheExtension) {
    EditSession s = two_smart_objects(std::nullopt, std::nullopt);
    const auto png = dir.file("contents.png");
    ASSERT_TRUE(save_smart_object_contents(s, png).ok());
    // Reading the file back and comparing flattened pixels proves the contents were written, not
    // merely that a file appeared.
    Result<Document> read = open_document_by_extension(png);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_TRUE(testing::same_pixels(flatten_document_to_tile_map(*read), flatten_document_to_tile_map(smart(s, 1).document)));

    // The upper-case extension shows that the choice of writer ignores case.
    const auto psb = dir.file("contents.PSB");
    ASSERT_TRUE(save_smart_object_contents(s, psb).ok());
    std::ifstream in(psb, std::ios::binary);
    // Zero-filled, so that a file that cannot be opened or is too short fails the signature check
    // instead of leaving unset bytes to compare.
    char header[6] = {};
    in.read(header, 6);
    EXPECT_EQ(std::string(header, 4), "8BPS");
    // The version is a big-endian 16-bit number after the four signature bytes: 0 × 256 + 2 = 2.
    EXPECT_EQ(int(header[4]) * 256 + int(header[5]), 2);  // version 2: the large format

    // Saving the contents out is not an edit of the document, so neither export may leave an undo
    // step.
    EXPECT_TRUE(undo_names(s).empty());
}

TEST_F(SmartContents, TheLargeFormatReadsBackInPsdTools) {
    ORVANE_REQUIRE_PEER(test::python_imports("psd_tools", "python3-psd-tools"));
    EditSession s = two_smart_objects(std::nullopt, std::nullopt);
    const auto psb = dir.file("contents.PSB");
    ASSERT_TRUE(save_smart_object_contents(s, psb).ok());
    // With "-c" Python puts the first extra argument in sys.argv[1], which is how the script gets
    // the path.
    const test::ToolRun read = test::run_tool({test::kSystemPython, "-c",
                                               "import sys\n"
                                               "from psd_tools import PSDImage\n"
                                               "p = PSDImage.open(sys.argv[1])\n"
                                               "print(p.version, p.width, p.height, len(list(p)))\n",
                                               psb.string()});
    // Version 2, 10 × 10 pixels and one top-level layer, the "Inside" layer. An independent reader
    // thus confirms the layer structure as well as the header.
    EXPECT_EQ(read.out, "2 10 10 1\n") << read.err;
}

TEST_F(SmartContents, UnknownExtensionsKeepTheExportersError) {
    EditSession s = two_smart_objects(std::nullopt, std::nullopt);
    const Status unknown = save_smart_object_contents(s, dir.file("contents.xyz"));
    ASSERT_FALSE(unknown.ok());
    // The exporter's own error, unchanged: it names the whole path.
    EXPECT_EQ(unknown.error().text(), "unsupported export extension: " + dir.file("contents.xyz").string());
    EXPECT_TRUE(undo_names(s).empty());
}

TEST_F(SmartContents, ConvertToLinkedSavesFirstAndRecordsNothingWhenItCannot) {
    EditSession s = two_smart_objects(std::nullopt, std::nullopt);
    // The folder does not exist, so the save fails. Since the link is set only after a successful
    // save, the layer stays embedded and no step is recorded.
    EXPECT_FALSE(convert_to_linked(s, dir.file("no-folder/contents.orvane")).ok());
    EXPECT_FALSE(smart(s, 1).link_path);
    EXPECT_TRUE(undo_names(s).empty());
    const auto path = dir.file("contents.orvane");
    ASSERT_TRUE(convert_to_linked(s, path).ok());
    EXPECT_EQ(smart(s, 1).link_path, path.string());
    EXPECT_EQ(undo_names(s), Names{"Convert to Linked"});
    EXPECT_TRUE(open_document_by_extension(path).ok());
}

TEST_F(SmartContents, ReplacingKeepsTheOldLinkRelinkingSetsTheNewOne) {
    const std::string green = package_of("green", contents_of(12, 8, kGreen));
    EditSession s = two_smart_objects(std::nullopt, "old.orvane");
    // With false the new contents come in (width 12) but the link still names the old file; with
    // true the link changes too. The flag also decides the name of the undo step.
    ASSERT_TRUE(relink_or_replace_contents(s, green, false).ok());
    EXPECT_EQ(smart(s, 1).link_path, "old.orvane");
    EXPECT_EQ(smart(s, 1).document.width, 12u);
    ASSERT_TRUE(relink_or_replace_contents(s, green, true).ok());
    EXPECT_EQ(smart(s, 1).link_path, green);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(undo_names(s), (Names{"Replace Contents", "Relink to File"}));
    // Id 77 belongs to neither smart object, so the call must report that instead of changing the
    // active layer.
    EXPECT_EQ(replace_smart_object_document(s, LayerId{77}, Document{}, std::nullopt, "Edit Contents").error().text(),
              "the layer is not a smart object");
}

TEST_F(SmartContents, ResetTransformRoundsAHalfPixelCentreAwayFromZero) {
    EditSession s = two_smart_objects(std::nullopt, std::nullopt);
    // A copy, because the change has to go through the commit call below. Its 3 × 3 contents have
    // an odd side, which puts the reset corner on a half pixel.
    SmartObject object = smart(s, 1);
    object.document = contents_of(3, 3, kBlue);
    // Half of 3 is 1.5: centre 2 gives a left edge of 0.5, rounded to 1, and centre −2 gives −3.5,
    // rounded to −4. Rounding half up would give −3 in the second case.
    for (const auto& [centre, left] : std::vector<std::pair<float, float>>{{2.f, 1.f}, {-2.f, -4.f}}) {
        // A rotated, scaled quad around (centre, centre).
        object.quad = Quad{Point2f{centre, centre - 4.f}, Point2f{centre + 4.f, centre}, Point2f{centre, centre + 4.f},
                           Point2f{centre - 4.f, centre}};
        ASSERT_TRUE(commit_smart_object_change(s, s.document.layers[1].id, object, "Set").ok());
        // The reset keeps the centre but drops rotation and scale: a diamond with sides of about
        // 5.7 becomes an upright 3 × 3 square.
        ASSERT_TRUE(reset_smart_object_transform(s).ok());
        EXPECT_EQ(smart(s, 1).quad, (Quad{Point2f{left, left}, Point2f{left + 3.f, left}, Point2f{left + 3.f, left + 3.f},
                                          Point2f{left, left + 3.f}}))
            << centre;
    }
    EXPECT_EQ(undo_names(s).back(), "Reset Transform");
}

}  // namespace
}  // namespace orvane
