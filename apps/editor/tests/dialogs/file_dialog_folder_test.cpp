// Where File > Open, Save As and the exports start, through the frames a person sees:
// Open in the folder of the newest recent file, so a second Open goes back to where the
// first one was; Save As and the exports where the document's file is, else (Save As
// after the recent files) in the folder last answered in a file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/core_startup.h"
#include "dialogs/file_dialog.h"
#include "small_picture_file.h"
#include "support/core_documents.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/test_support.h"
#include "ui/control_rects.h"

namespace orvane {
namespace {

class FileDialogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        std::filesystem::create_directories(photos);
        ASSERT_NO_FATAL_FAILURE(test::write_small_picture(photos / "beach.png"));
        app.run.settings.recent = {(photos / "earlier.png").string()};
    }
    // A document over the core with one active layer, named `name`.
    DocView& add_picture(const std::string& name) {
        Document doc;
        doc.name = name;
        doc.width = 8;
        doc.height = 6;
        Layer layer = doc.new_raster_layer("Layer 1");
        const LayerId id = layer.id;
        doc.layers.push_back(std::move(layer));
        DocView& view = test::add_core_doc(app, std::move(doc));
        test::session_of(view).active_layer = id;
        return view;
    }
    void finish_file_jobs() {
        test::frames_until_files_done(app);
    }
    const FileDialog* asking() const { return dynamic_cast<const FileDialog*>(app.dialogs.top()); }
    // The centre of a control the last frame drew, as a click step's value.
    static std::string at(const std::string& control) {
        for (const NamedControlRect& c : control_rects())
            if (c.name == control)
                return std::to_string(int((c.rect[0] + c.rect[2]) / 2)) + "," +
                       std::to_string(int((c.rect[1] + c.rect[3]) / 2));
        ADD_FAILURE() << control << " was not drawn";
        return "0,0";
    }

    std::filesystem::path photos = test::scratch_folder("file-dialog-folder") / "photos";
    test::ScopedEnv no_open_answer{"ORVANE_OPEN_PATH", std::nullopt};
    test::ScopedEnv no_save_answer{"ORVANE_SAVE_PATH", std::nullopt};
    App app = test::windowed_app();
};

TEST_F(FileDialogFolder, OpenListsTheNewestRecentFilesFolderAndOpensTheFileClickedThere) {
    test::play_frames(app, {{"then-action", "file.open"}});
    ASSERT_NE(asking(), nullptr);
    EXPECT_EQ(asking()->state().folder, photos.string());
    test::play_frames(app, {{"click", at("file.entry.0")}});
    test::play_frames(app, {{"click", at("file.ok")}});
    test::frames_until_files_done(app);
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "beach");
}

TEST_F(FileDialogFolder, SaveAsOfANewDocumentStartsThereToo) {
    test::add_doc(app, "Untitled-1");
    test::play_frames(app, {{"then-action", "file.save_as"}});
    ASSERT_NE(asking(), nullptr);
    EXPECT_EQ(asking()->state().folder, photos.string());
    EXPECT_EQ(asking()->state().name, "Untitled-1.orvane");
}

TEST_F(FileDialogFolder, WithoutRecentFilesOpenStartsAtHome) {
    app.run.settings.recent.clear();
    const std::filesystem::path home = test::scratch_folder("file-dialog-home");
    test::ScopedEnv home_variable{"HOME", home.string()};
    test::play_frames(app, {{"then-action", "file.open"}});
    ASSERT_NE(asking(), nullptr);
    EXPECT_EQ(asking()->state().folder, home.string());
}

TEST_F(FileDialogFolder, SaveAsAndTheExportsStartInTheFolderOfTheDocumentsFile) {
    const std::filesystem::path elsewhere = photos.parent_path() / "elsewhere";
    for (const char* id : {"file.save_as", "file.save_copy", "file.export.as", "layer.export_as", "layer.quick_export_png"}) {
        SCOPED_TRACE(id);
        add_picture("beach").source_path = (elsewhere / "beach.jpg").string();
        test::play_frames(app, {{"then-action", id}});
        ASSERT_NE(asking(), nullptr);
        EXPECT_EQ(asking()->state().folder, elsewhere.string());
        app.dialogs.cancel_top(app);
    }
}

// An export answered in a folder the person went into: Save As and the exports of a
// document without a file start there next, when no recent file says otherwise.
TEST_F(FileDialogFolder, WithoutAFileTheyStartInTheFolderLastAnswered) {
    app.run.settings.recent.clear();
    const std::filesystem::path home = test::scratch_folder("file-dialog-last-home");
    std::filesystem::create_directories(home / "exports");
    test::ScopedEnv home_variable{"HOME", home.string()};
    add_picture("first");
    test::play_frames(app, {{"then-action", "file.export.as"}});
    ASSERT_NE(asking(), nullptr);
    EXPECT_EQ(asking()->state().folder, home.string());
    test::play_frames(app, {{"click", at("file.entry.0")}});  // into "[exports]"
    test::play_frames(app, {{"click", at("file.ok")}});
    finish_file_jobs();
    ASSERT_TRUE(std::filesystem::exists(home / "exports" / "first.png")) << app.messages.status;
    EXPECT_TRUE(app.run.settings.recent.empty()) << "an export is no recent file";
    add_picture("second");
    for (const char* id : {"file.save_as", "file.export.as", "layer.quick_export_png"}) {
        SCOPED_TRACE(id);
        test::play_frames(app, {{"then-action", id}});
        ASSERT_NE(asking(), nullptr);
        EXPECT_EQ(asking()->state().folder, (home / "exports").string());
        app.dialogs.cancel_top(app);
    }
}

}  // namespace
}  // namespace orvane
