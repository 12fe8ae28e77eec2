// Quick Export by its preferences, the layer comps written as files or one PDF, and
// notes imported from text files: the files each writes and what the person is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "io/atomic_file.h"
#include "io/flat/image_decode.h"
#include "io/raster_export.h"
#include "layers/layer_comps.h"
#include "support/app_fixture.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Every test starts from the same 20 by 10 document, "Poster": Background is blue in columns 0 to
// 9, and Top is red in column 15 alone. Columns 10 to 14 and 16 to 19 stay empty in both layers,
// which the transparency test relies on.
class ExportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        Document doc;
        doc.name = "Poster";
        doc.width = 20;
        doc.height = 10;
        Layer back = doc.new_raster_layer("Background");
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) back.tiles()->write_pixel(x, y, Rgba{0.f, 0.f, 1.f, 1.f});
        doc.layers.push_back(std::move(back));
        Layer top = doc.new_raster_layer("Top");
        for (int32_t y = 0; y < 10; ++y) top.tiles()->write_pixel(15, y, Rgba{1.f, 0.f, 0.f, 1.f});
        doc.layers.push_back(std::move(top));
        app.add_document(open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt));
        // A borrowed pointer into the session the view owns, valid while that document stays open.
        // The cast is to a reference, so another kind of session would throw instead of giving
        // null.
        session = &dynamic_cast<CoreDocumentSession&>(*app.active_view()->session).session();
    }
    void run(const std::string& id) { app.run_command(nullptr, id); }
    // Comps Day (both layers), Night (the top one hidden) and "a/b" (both again).
    void add_comps() {
        ASSERT_TRUE(new_layer_comp(*session, "Day").ok());
        // A comp records visibility as it is when the comp is made, so the layer has to be hidden
        // before "Night" and shown again before "a/b". That also leaves the document with both
        // layers visible.
        session->document.layers[1].props.visible = false;
        ASSERT_TRUE(new_layer_comp(*session, "Night").ok());
        session->document.layers[1].props.visible = true;
        ASSERT_TRUE(new_layer_comp(*session, "a/b").ok());
    }
    Result<DecodedImage> decoded(const std::filesystem::path& p) { return decode_image_file(p); }

    // Members are built in this order: the folder first, then the variable that points to it, then
    // the app. They are destroyed in reverse, so the app is gone before the environment is put
    // back.
    std::filesystem::path dir = test::scratch_folder("export-commands");
    test::ScopedEnv export_dir{"ORVANE_EXPORT_DIR", dir.string()};
    // Clears any value from the surrounding environment; the notes tests set their own for the
    // length of one import.
    test::ScopedEnv no_open{"ORVANE_OPEN_PATH", std::nullopt};
    App app = test::windowed_app();
    EditSession* session = nullptr;
};

TEST_F(ExportCommands, CompsToFilesWritesOneFilePerCompNamedByPrefixNumberAndComp) {
    add_comps();
    // Taken after the comps are made, so undo steps from making them do not count against the
    // export.
    const size_t undo_before = app.active_view()->session->undo_count();
    run("file.export.comps_to_files");
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->id(), "layer_comps_export");
    EXPECT_EQ(app.dialogs.top()->title(), "Layer Comps To Files");
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.messages.status, "Exported 3");
    // Numbers start at 0 and have four digits. The slash in "a/b" becomes an underscore, since it
    // would otherwise separate a folder from a file.
    const char* names[] = {"Poster_0000_Day.png", "Poster_0001_Night.png", "Poster_0002_a_b.png"};
    const bool red_shown[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        auto file = decoded(dir / names[i]);
        ASSERT_TRUE(file.ok()) << names[i];
        EXPECT_EQ(file->width, 20u);
        const uint32_t ch = layout_channels(file->layout);
        // Looks at the first channel of row 5, column 15, which is pixel 115; with four channels
        // that is byte 460. It is 255 where Top is shown.
        EXPECT_EQ(file->u8[(5 * 20 + 15) * ch] == 255, red_shown[i]) << names[i];
    }
    // The document itself is as it was: the comps went to copies.
    EXPECT_EQ(app.active_view()->session->undo_count(), undo_before);
    EXPECT_TRUE(session->document.layers[1].props.visible);
}

TEST_F(ExportCommands, CompsToPdfIsOnePageEachAtTheDocumentsSize) {
    ORVANE_REQUIRE_PEER(test::tool_present("pdfinfo", "poppler-utils"));
    add_comps();
    run("file.export.comps_to_pdf");
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->title(), "Layer Comps To PDF");
    app.dialogs.commit_top(app);
    // All comps share one file named after the document, so the status gives its path and not a
    // count.
    const std::filesystem::path pdf = dir / "Poster.pdf";
    EXPECT_EQ(app.messages.status, "Exported " + pdf.string());
    const test::ToolRun info = test::run_tool({"pdfinfo", pdf.string()});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;
    // 20 × 10 px at 72 ppi.
    EXPECT_NE(info.out.find("Page size:       20 x 10 pts"), std::string::npos) << info.out;
    // Unlike pdfinfo, qpdf is optional here: without it the page count and size are still checked.
    if (test::tool_present("qpdf", "qpdf")) {
        const test::ToolRun check = test::run_tool({"qpdf", "--check", pdf.string()});
        EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    }
}

TEST_F(ExportCommands, WithoutCompsNothingOpensAndTheStatusSaysSo) {
    for (const char* id : {"file.export.comps_to_files", "file.export.comps_to_pdf"}) {
        run(id);
        EXPECT_EQ(app.dialogs.top(), nullptr);
        EXPECT_EQ(app.messages.status, "There are no layer comps to export");
    }
    // The fixture puts nothing into this folder itself, so a single stray file would come from the
    // commands.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(ExportCommands, QuickExportJpegAt90HasTheBytesOfAnExportAtEleven) {
    app.run.settings.quick_export.format = 1;
    // Quick Export has its own quality scale: 90 here must match 11 in ExportOptions. The command
    // keeps the id quick_png although format 1 writes a JPEG.
    app.run.settings.quick_export.quality = 90;
    run("file.export.quick_png");
    const std::filesystem::path out = dir / "Poster.jpg";
    EXPECT_EQ(app.messages.status, "Exported " + out.string());
    ExportOptions eleven;
    eleven.jpeg_quality = 11;
    eleven.omit_metadata = true;
    EditSession copy(session->document.clone());
    // Another name in the same folder, so the reference does not overwrite the file it is compared
    // with.
    const std::filesystem::path peer = dir / "peer.jpg";
    ASSERT_TRUE(export_document(copy.document, peer, eleven).ok());
    auto a = read_whole_file(out);
    auto b = read_whole_file(peer);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.value(), b.value());
    // No EXIF block (APP1 "Exif").
    const std::string text(a->begin(), a->end());
    EXPECT_EQ(text.find("Exif"), std::string::npos);
}

TEST_F(ExportCommands, TransparencyOffFlattensACopyOnly) {
    for (bool transparency : {true, false}) {
        app.run.settings.quick_export.format = 0;
        app.run.settings.quick_export.transparency = transparency;
        // Both rounds write Poster.png, so the second has to replace the first for its check to
        // hold.
        run("file.export.quick_png");
        auto file = decoded(dir / "Poster.png");
        ASSERT_TRUE(file.ok());
        // Column 17 is empty in both layers: transparent unless flattened.
        const uint32_t ch = layout_channels(file->layout);
        // Row 2, column 17 is pixel 57; with four channels its alpha is byte 57 * 4 + 3 = 231. A
        // layout without alpha counts as opaque.
        const bool opaque = !layout_has_alpha(file->layout) || file->u8[(2 * 20 + 17) * ch + ch - 1] == 255;
        EXPECT_EQ(opaque, !transparency);
    }
    EXPECT_EQ(session->document.layers.size(), 2u);
    EXPECT_EQ(app.active_view()->session->undo_count(), 0u);
}

TEST_F(ExportCommands, TheAssetsFolderLiesBesideTheDocumentsFile) {
    // Hides the folder the fixture set, which would otherwise decide the destination in place of
    // the location preference.
    const test::ScopedEnv none("ORVANE_EXPORT_DIR", std::nullopt);
    const std::filesystem::path pics = dir / "pics";
    std::filesystem::create_directories(pics);
    app.active_view()->path = (pics / "my.photo.jpg").string();
    app.active_view()->session->set_name("my.photo");
    app.run.settings.quick_export.location = 1;
    run("file.export.quick_png");
    // The name "my.photo" loses the part from its dot, so folder and file both use "my". The test
    // creates pics but not my-assets, which the export has to make.
    EXPECT_TRUE(std::filesystem::exists(pics / "my-assets" / "my.png")) << app.messages.status;
    EXPECT_EQ(app.dialogs.top(), nullptr);
    // Location 0 asks instead.
    app.run.settings.quick_export.location = 0;
    run("file.export.quick_png");
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->id(), "file");
}

TEST_F(ExportCommands, NotesJoinWithOneLineBreakWithoutTheByteOrderMark) {
    const std::filesystem::path first = dir / "a.txt", second = dir / "b.txt", bad = dir / "c.txt";
    // The three escaped bytes are the UTF-8 byte order mark. A hex escape runs on through any hex
    // digits, so the text after it must not begin with 0 to 9 or a to f; "o" ends it.
    test::write_text(first, "\xEF\xBB\xBFone");
    test::write_text(second, "two");
    // The length is given because a plain literal would end at the zero byte, the very byte that
    // gets this file refused.
    test::write_text(bad, std::string("x\0y", 3));
    for (const auto& p : {first, second, bad}) {
        const test::ScopedEnv open("ORVANE_OPEN_PATH", p.string());
        run("file.import.notes");
    }
    // Notes are kept under the document's name, and each import adds to them. The refused third
    // file leaves the text as it was and accounts for the one alert.
    EXPECT_EQ(app.run.settings.doc_notes["Poster"], "one\ntwo");
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts.front(), "Not a notes file");
}

TEST_F(ExportCommands, ANotesFilePast64MiBIsRefusedUnread) {
    const std::filesystem::path big = dir / "big.txt";
    test::write_text(big, "a");
    // 64 MiB is 67,108,864 bytes, so this is the smallest size above the limit.
    std::filesystem::resize_file(big, (uint64_t(64) << 20) + 1);  // sparse: nothing to read
    const test::ScopedEnv open("ORVANE_OPEN_PATH", big.string());
    run("file.import.notes");
    EXPECT_EQ(app.messages.alerts.size(), 1u);
    // Uses count because operator[] would insert an empty entry while looking.
    EXPECT_EQ(app.run.settings.doc_notes.count("Poster"), 0u);
}

}  // namespace
}  // namespace orvane
