// Export Layers to Files: the layers it writes, in their order, the names it gives, the
// folder a windowed run asks for and the canvas-sized files it writes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/export_layers_dialog.h"
#include "dialogs/file_dialog.h"
#include "io/flat/image_decode.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Covers Export Layers to Files in three stages: the file name built for a layer, the list of
// layers taken from a document, and the whole export through the app's dialog stack. In the last
// stage the export dialog is committed first; with no scripted folder it hands over to a folder
// dialog, whose own commit does the writing, and cancelling that one ends the export. A small
// document with one known square makes the written pixels easy to check.
TEST(ExportLayers, FileNames) {
    struct Case {
        const char* prefix;
        size_t index;
        const char* layer;
        const char* extension;
        const char* name;
    };
    // The index is padded to four digits but not cut, so 10000 keeps all five. Each character a
    // file name can't hold becomes one underscore: the seven after the h give seven. Spaces stay,
    // and an empty prefix still leaves its underscore in front.
    const Case cases[] = {
        {"Poster", 0, "Background", "png", "Poster_0000_Background.png"},
        {"Poster", 2, "Layer 2", "jpg", "Poster_0002_Layer 2.jpg"},
        {"Poster", 3, "a/b", "png", "Poster_0003_a_b.png"},
        {"Poster", 4, "w:h?*\"<>|\\", "tif", "Poster_0004_w_h_______.tif"},
        {"", 0, "Layer", "webp", "_0000_Layer.webp"},
        {"P", 9999, "L", "png", "P_9999_L.png"},
        {"P", 10000, "L", "png", "P_10000_L.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_layer_file_name(c.prefix, c.index, c.layer, c.extension), c.name) << c.name;
}

// Drops the ids, which the document hands out, so that the expected lists need only names and
// order.
std::vector<std::string> names(const std::vector<std::pair<LayerId, std::string>>& layers) {
    std::vector<std::string> out;
    for (const auto& [id, name] : layers) out.push_back(name);
    return out;
}

TEST(ExportLayers, GroupsAndAdjustmentsWriteNothingAndHiddenLayersUseNoIndex) {
    Document doc;
    doc.layers.push_back(doc.new_raster_layer("Background"));
    Layer hidden = doc.new_raster_layer("Hidden");
    hidden.props.visible = false;
    doc.layers.push_back(std::move(hidden));
    // An adjustment is left out by what it is, not by being hidden: it is visible here and missing
    // from both lists.
    Layer adjustment = doc.new_raster_layer("Levels");
    adjustment.adjustment = Adjustment{};
    doc.layers.push_back(std::move(adjustment));
    doc.layers.push_back(doc.new_raster_layer("Top"));
    EXPECT_EQ(names(collect_export_layers(doc, false)), (std::vector<std::string>{"Background", "Hidden", "Top"}));
    // With hidden layers left out, Top moves from position 2 in the list to position 1, so the
    // numbering has no gap.
    EXPECT_EQ(names(collect_export_layers(doc, true)), (std::vector<std::string>{"Background", "Top"}));
}


// A 20 × 10 document whose one layer "Square" covers x 2 … 5, y 3 … 4.
uint64_t add_square_document(App& app) {
    Document doc;
    doc.name = "Poster";
    doc.width = 20;
    doc.height = 10;
    Layer layer = doc.new_raster_layer("Square");
    for (int32_t y = 3; y < 5; ++y)
        for (int32_t x = 2; x < 6; ++x) layer.tiles()->write_pixel(x, y, Rgba{1.f, 0.f, 0.f, 1.f});
    doc.layers.push_back(std::move(layer));
    app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
    // The new document is the last in the list; its view id is how the export dialog's state
    // refers to it.
    return app.docs.documents.back().view_id;
}

class ExportLayersFolder : public ::testing::Test {
protected:
    // The members below are built before this runs. Among them home has to stay above home_env,
    // which reads it, as members are initialised in the order they are declared.
    void SetUp() override { start_core(CoreServices{}); }
    std::filesystem::path home = test::scratch_folder("export-layers-home");
    // Unsets the variable, so a value from the surrounding environment can't answer the folder
    // question and keep the dialog from appearing.
    test::ScopedEnv no_answer{"ORVANE_EXPORT_DIR", std::nullopt};
    test::ScopedEnv home_env{"HOME", home.string()};
};

TEST_F(ExportLayersFolder, AWindowedRunAsksForTheFolderAndWritesCanvasSizedFilesThere) {
    App app = test::windowed_app();
    const uint64_t view = add_square_document(app);
    app.dialogs.open(std::make_unique<ExportLayersDialog>(ExportLayersState{view, "Poster", 0, false}));
    // Commits the export dialog; the commit further down goes to the folder dialog that has taken
    // its place.
    app.dialogs.commit_top(app);
    // OK asked where to write: a folder choice starting at home, nothing written yet.
    auto* asked = dynamic_cast<FileDialog*>(app.dialogs.top());
    // The cast gives null both for an empty stack and for another kind of dialog, so this one
    // check covers the two.
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->state().choose_folder);
    EXPECT_EQ(asked->state().folder, home.string());
    EXPECT_EQ(app.messages.status, "");
    EXPECT_TRUE(std::filesystem::is_empty(home));

    // Neither folder exists, as home was just found empty, so the export has to create both
    // levels.
    const std::filesystem::path chosen = home / "chosen" / "deeper";
    asked->choose(chosen.string());
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.messages.status, "Exported 1");
    const Result<DecodedImage> file = decode_image_file(chosen / "Poster_0000_Square.png");
    ASSERT_TRUE(file) << file.error().fmt();
    // The canvas's size with the square where it lies, so the files stack back up.
    EXPECT_EQ(file->width, 20u);
    EXPECT_EQ(file->height, 10u);
    // The lookup below reads single bytes and takes the last channel as alpha, so it holds only
    // for an 8-bit layout with alpha.
    ASSERT_TRUE(layout_has_alpha(file->layout) && layout_is_8bit(file->layout));
    const uint32_t channels = layout_channels(file->layout);
    // Rows are 20 pixels long, the width checked above. With four channels, pixel (2, 3) has its
    // alpha at (3 * 20 + 2) * 4 + 3 = 251.
    const auto alpha_at = [&](uint32_t x, uint32_t y) { return file->u8[(size_t(y) * 20 + x) * channels + channels - 1]; };
    // Two opposite corners of the square are opaque, and the pixels just left, right and below are
    // clear, so a shift by one pixel or a file cropped to the layer would show.
    EXPECT_EQ(alpha_at(2, 3), 255);
    EXPECT_EQ(alpha_at(5, 4), 255);
    EXPECT_EQ(alpha_at(1, 3), 0);
    EXPECT_EQ(alpha_at(6, 4), 0);
    EXPECT_EQ(alpha_at(2, 5), 0);
}

TEST_F(ExportLayersFolder, CancellingTheFolderChoiceWritesNothing) {
    App app = test::windowed_app();
    const uint64_t view = add_square_document(app);
    app.dialogs.open(std::make_unique<ExportLayersDialog>(ExportLayersState{view, "Poster", 0, false}));
    app.dialogs.commit_top(app);
    ASSERT_NE(dynamic_cast<FileDialog*>(app.dialogs.top()), nullptr);
    app.dialogs.cancel_top(app);
    // Cancelling the folder choice doesn't bring the export dialog back: the stack is empty.
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.messages.status, "");
    EXPECT_TRUE(std::filesystem::is_empty(home));
}

TEST_F(ExportLayersFolder, TheScriptedFolderNeedsNoDialog) {
    const std::filesystem::path folder = home / "scripted";
    // Set inside the test, over the fixture's unset variable, and before the commit that needs the
    // folder.
    const test::ScopedEnv answer("ORVANE_EXPORT_DIR", folder.string());
    App app = test::windowed_app();
    const uint64_t view = add_square_document(app);
    app.dialogs.open(std::make_unique<ExportLayersDialog>(ExportLayersState{view, "", 0, false}));
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.messages.status, "Exported 1");
    // The prefix is empty in this state, so the name starts with the underscore that would follow
    // it.
    EXPECT_TRUE(std::filesystem::exists(folder / "_0000_Square.png"));
}

}  // namespace
}  // namespace orvane
