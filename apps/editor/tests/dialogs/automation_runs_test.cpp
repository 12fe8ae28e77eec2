// What the automation dialogs run: which files of a folder count as images, the box an
// image is shrunk into, the contact sheet's cells, and the sheet and resized images made
// from real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/automation_dialog.h"
#include "dialogs/automation_runs.h"
#include "dialogs/export_preferences_dialog.h"
#include "base/json/json_tree.h"
#include "io/flat/image_decode.h"
#include "io/raster_export.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The files hold only an "x", so the listing goes by name and not by content. Capital extensions
// count, and ".png" is left out because it is a name without an extension.
TEST(AutomationRuns, ImagesAreTheFilesWithAnImageExtensionInPathOrder) {
    const auto dir = test::scratch_folder("automation-list");
    for (const char* name : {"b.PNG", "a.jpeg", "c.txt", ".png", "..", "d.orvane", "e.TGA", "noext"})
        test::write_text(dir / name, "x");
    std::filesystem::create_directories(dir / "sub.png");  // a folder is no image
    std::vector<std::string> names;
    for (const auto& p : list_automation_images(dir)) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpeg", "b.PNG", "d.orvane", "e.TGA"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(list_automation_images(dir / "missing").empty());
}

TEST(AutomationRuns, ResizeToFitKeepsTheProportionAndLeavesFittingImages) {
    struct Case {
        int32_t w, h, bw, bh, ow, oh;
    };
    // The tighter side sets the scale for both. 1000 × 3000 in a 500 × 2000 box allows 0.5 across
    // and 0.667 down, so 0.5 wins and gives 500 × 1500. 800 × 600 already fits and is not
    // enlarged.
    const Case cases[] = {{3000, 1000, 1920, 1920, 1920, 640}, {800, 600, 1920, 1920, 800, 600},
                          {1000, 3000, 500, 2000, 500, 1500}, {1920, 1920, 1920, 1920, 1920, 1920}};
    for (const Case& c : cases) {
        const auto [w, h] = fitted_image_size(c.w, c.h, c.bw, c.bh);
        EXPECT_EQ(w, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.oh) << c.w << "x" << c.h;
    }
}

TEST(AutomationRuns, ContactSheetCellsAndTheSheetsTooSmallForThem) {
    const std::optional<ContactSheetGeometry> a4 = contact_sheet_geometry(automation_defaults(AutomationKind::ContactSheet));
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->width, 2480u);
    EXPECT_EQ(a4->height, 3508u);
    // Five cells of 472 and six gaps of 20 make the full 2480. Down the page, six cells of 561 and
    // seven gaps make 3506; the two pixels left over from the division go unused.
    EXPECT_EQ(a4->cell_width, 472u);
    EXPECT_EQ(a4->cell_height, 561u);
    AutomationFields narrow = automation_defaults(AutomationKind::ContactSheet);
    // Six gaps of 20 already need 120 of the 100 pixels, so no width is left for a cell and no
    // geometry comes back.
    narrow.sheet_width = 100;
    narrow.columns = 5;
    EXPECT_FALSE(contact_sheet_geometry(narrow));
}

TEST(ExportPreferencesWindow, AStoredFormatPastTheThreeShowsGifAndOkStoresTheCopy) {
    App app = test::windowed_app();
    QuickExport seven;
    seven.format = 7;
    ExportPreferencesDialog dialog(seven);
    EXPECT_EQ(dialog.title(), "Preferences \xE2\x80\x94 Export");
    // Only the name shown falls back to GIF. The dialog's copy keeps the 7, and commit writes that
    // copy into the app's settings.
    EXPECT_EQ(json_tree_text(*dialog.snapshot_values().find("format_name"), JsonStyle::Compact), "\"GIF\"");
    dialog.commit(app);
    EXPECT_EQ(app.run.settings.quick_export.format, 7u);
}

// Gives each test a scratch source and output folder, named to the automation through environment
// variables for as long as the fixture lives. The members are built in the order they stand in,
// before SetUp runs: source and out need dir, and the two variables need source and out, so this
// order must be kept. The folders inside dir are not created here; each test makes its own source
// folder.
class AutomationFiles : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
    void write_png(const std::filesystem::path& p, uint32_t w, uint32_t h) {
        Document doc;
        doc.width = w;
        doc.height = h;
        Layer layer = doc.new_raster_layer("L");
        // One opaque red pixel at the top left, the rest transparent. The alpha bounds of a placed
        // picture therefore start exactly at its top left corner.
        layer.tiles()->write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
        doc.layers.push_back(std::move(layer));
        // ASSERT_TRUE leaves with a bare return, so this helper has to return void.
        ASSERT_TRUE(export_document(doc, p, ExportOptions{}).ok());
    }
    std::filesystem::path dir = test::scratch_folder("automation-files");
    std::filesystem::path source = dir / "source", out = dir / "out";
    test::ScopedEnv source_env{"ORVANE_SOURCE_DIR", source.string()};
    test::ScopedEnv out_env{"ORVANE_EXPORT_DIR", out.string()};
    App app = test::windowed_app();
};

TEST_F(AutomationFiles, TheContactSheetHoldsThirtyOfThirtyOnePictures) {
    std::filesystem::create_directories(source);
    // Numbering from 100 keeps every name at three digits, so path order is also the order of
    // making: p100 to p129 fill the sheet and p130 is the one left out.
    for (int i = 0; i < 31; ++i) write_png(source / ("p" + std::to_string(100 + i) + ".png"), 40, 30);
    run_automation(app, automation_defaults(AutomationKind::ContactSheet));
    ASSERT_EQ(app.docs.documents.size(), 1u);
    // A cast to a reference throws if the session is of another kind, so no null check is needed.
    const auto& core = dynamic_cast<const CoreDocumentSession&>(*app.docs.documents[0].session);
    const Document& sheet = core.session().document;
    EXPECT_EQ(sheet.width, 2480u);
    EXPECT_EQ(sheet.height, 3508u);
    EXPECT_FALSE(core.changed());
    // The white background, then each picture with its caption, the 31st left out.
    std::vector<std::string> pictures, captions;
    // Layer 0 is the background. From there on, a layer with text is a caption and one without is
    // a picture.
    for (size_t i = 1; i < sheet.layers.size(); ++i)
        (sheet.layers[i].text ? captions : pictures).push_back(sheet.layers[i].props.name);
    ASSERT_EQ(pictures.size(), 30u);
    EXPECT_EQ(pictures.front(), "p100");
    EXPECT_EQ(pictures.back(), "p129");
    ASSERT_EQ(captions.size(), 30u);
    EXPECT_EQ(captions.front(), "p100.png");
    // The first picture (40 × 30, never grown; its one red pixel at its top left) is
    // centred in its 472-px cell and stands on the foot of its 537-px area.
    const std::optional<Rect> red = sheet.layers[1].tiles()->alpha_bounds();
    ASSERT_TRUE(red);
    // 20 is the gap at the sheet's edge, and (472 − 40) / 2 = 216 centres the picture, giving x =
    // 236. Its top is at 20 + 537 − 30 = 527.
    EXPECT_EQ(red->x, 20 + (472 - 40) / 2);
    EXPECT_EQ(red->y, 20 + 537 - 30);
}

// A 537-px-wide picture fills its 537-px thumbnail and is shrunk to the 472-px cell by
// the triangle filter: its first column, black beside a white one, takes 0.0689 of the
// white (an area average would take 0.121).
TEST_F(AutomationFiles, ContactSheetPicturesAreShrunkByTheTriangleFilter) {
    std::filesystem::create_directories(source);
    Document doc;
    doc.width = 537;
    doc.height = 100;
    Layer layer = doc.new_raster_layer("L");
    // Even columns are black and odd ones white, so column 0 is black. Any white found in the
    // first column of the shrunk picture must have come from its neighbours, which shows how wide
    // the filter reaches.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 537; ++x) {
            const float v = x % 2 == 0 ? 0.f : 1.f;
            layer.tiles()->write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    doc.layers.push_back(std::move(layer));
    ASSERT_TRUE(export_document(doc, source / "columns.png", ExportOptions{}).ok());
    run_automation(app, automation_defaults(AutomationKind::ContactSheet));
    ASSERT_EQ(app.docs.documents.size(), 1u);
    const Document& sheet = dynamic_cast<const CoreDocumentSession&>(*app.docs.documents[0].session).session().document;
    ASSERT_GE(sheet.layers.size(), 2u);
    // The picture is opaque all over, so its alpha bounds are its whole placed size. The exact
    // height would be 87.88, and the fraction is dropped.
    const std::optional<Rect> picture = sheet.layers[1].tiles()->alpha_bounds();
    ASSERT_TRUE(picture);
    // 537 × 100 scaled by 472 / 537: 472 × 87, on the foot of the 537-px area.
    EXPECT_EQ(*picture, (Rect{20, 20 + 537 - 87, 472, 87}));
    // 0.0689 × 255 = 17.6, stored in 8 bits (the area average: 31).
    EXPECT_FLOAT_EQ(sheet.layers[1].tiles()->read_pixel(20, 20 + 537 - 87).r, 18.f / 255.f);
}

TEST_F(AutomationFiles, AnEmptySourceFolderMakesNoSheet) {
    // The folder exists but holds nothing, so the run ends with a status text and opens no
    // document.
    std::filesystem::create_directories(source);
    run_automation(app, automation_defaults(AutomationKind::ContactSheet));
    EXPECT_TRUE(app.docs.documents.empty());
    EXPECT_EQ(app.messages.status, "No images found");
}

TEST_F(AutomationFiles, ImageProcessorShrinksOnlyWhatDoesNotFit) {
    std::filesystem::create_directories(source);
    write_png(source / "wide.png", 3000, 1000);
    write_png(source / "small.png", 800, 600);
    AutomationFields f = automation_defaults(AutomationKind::ImageProcessor);
    f.file_type = 1;  // PNG
    // Without a box set here, the default one applies: 3000 × 1000 is scaled by 0.64 to 1920 ×
    // 640, while 800 × 600 keeps its size.
    f.resize_to_fit = true;
    run_automation(app, f);
    // The count takes in both files: an image that already fits is still written to the output
    // folder.
    EXPECT_EQ(app.messages.status, "Image Processor: 2 \xE2\x9C\x93");
    const auto wide = decode_image_file(out / "wide.png");
    const auto small = decode_image_file(out / "small.png");
    ASSERT_TRUE(wide.ok() && small.ok());
    EXPECT_EQ(wide->width, 1920u);
    EXPECT_EQ(wide->height, 640u);
    EXPECT_EQ(small->width, 800u);
    EXPECT_EQ(small->height, 600u);
}

TEST_F(AutomationFiles, PhotomergeOpensOneDocumentOfMaskedLayersOrTellsWhyNot) {
    std::filesystem::create_directories(source);
    write_png(source / "a.png", 60, 40);
    write_png(source / "b.png", 60, 40);
    for (bool blend : {true, false}) {
        run_photomerge(app, {(source / "a.png").string(), (source / "b.png").string()}, blend);
        ASSERT_FALSE(app.docs.documents.empty());
        // Each run adds a document, so the second pass finds its own at the back of the list.
        // Layers follow the order of the paths and are named without the extension.
        const auto& core = dynamic_cast<const CoreDocumentSession&>(*app.docs.documents.back().session);
        const Document& merged = core.session().document;
        ASSERT_EQ(merged.layers.size(), 2u);
        EXPECT_EQ(merged.layers[0].props.name, "a");
        EXPECT_EQ(merged.layers[1].props.name, "b");
        // Blending masks the photo laid over the first; plain layers have no masks.
        EXPECT_EQ(merged.layers[1].mask.has_value(), blend);
        if (!blend) {
            EXPECT_FALSE(merged.layers[0].mask.has_value());
        }
    }
    // A photo that does not open: one message, nothing opens.
    const size_t open_before = app.docs.documents.size();
    // The photo that opens comes first, so this also shows that a later failure leaves no
    // half-made document behind.
    run_photomerge(app, {(source / "a.png").string(), (source / "missing.png").string()}, true);
    EXPECT_EQ(app.docs.documents.size(), open_before);
    // Exactly one alert in total also means that the two merges before raised none.
    EXPECT_EQ(app.messages.alerts.size(), 1u);
}

}  // namespace
}  // namespace orvane
