// The file dialog picking several files, through the frames a person sees: Photomerge
// asks for its photos so; a click picks one, Ctrl adds one after it or drops it, Shift
// picks the listed files from the last click, and OK hands the picks on in the order
// picked (the first picked ends at the bottom of the panorama).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "dialogs/file_dialog.h"
#include "small_picture_file.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/test_support.h"
#include "ui/control_rects.h"

namespace orvane {
namespace {

class FileDialogPicks : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        for (const char* name : {"a", "b", "c"})
            ASSERT_NO_FATAL_FAILURE(test::write_small_picture(dir / (std::string(name) + ".png")));
        std::filesystem::create_directories(dir / "sub");
        // The dialog starts in the folder of the newest recent file.
        app.run.settings.recent = {(dir / "a.png").string()};
    }
    // The point of a row or button the last frame drew, as a click step's value.
    static std::string at(const std::string& control, const char* modifiers = "") {
        for (const NamedControlRect& c : control_rects())
            if (c.name == control)
                return std::to_string(int((c.rect[0] + c.rect[2]) / 2)) + "," +
                       std::to_string(int((c.rect[1] + c.rect[3]) / 2)) + modifiers;
        ADD_FAILURE() << control << " was not drawn";
        return "0,0";
    }
    std::vector<std::string> picked_names() {
        std::vector<std::string> names;
        const auto* asking = dynamic_cast<const FileDialog*>(app.dialogs.top());
        if (!asking) return {"<no file dialog>"};
        for (const std::string& p : asking->state().picked) names.push_back(std::filesystem::path(p).filename().string());
        return names;
    }
    void click(const std::string& control, const char* modifiers = "") {
        test::play_frames(app, {{"click", at(control, modifiers)}});
    }

    std::filesystem::path dir = test::scratch_folder("file-dialog-picks");
    test::ScopedEnv no_answer{"ORVANE_OPEN_PATH", std::nullopt};
    App app = test::windowed_app();
};

// Rows: the folder "[sub]" first, then a.png, b.png, c.png.
TEST_F(FileDialogPicks, ClicksPickSeveralFilesInTheOrderPicked) {
    test::play_frames(app, {{"then-action", "file.automate.photomerge"}});
    ASSERT_NE(dynamic_cast<const FileDialog*>(app.dialogs.top()), nullptr);
    EXPECT_EQ(app.dialogs.top()->title(), "Choose the photos of the panorama, in order");
    click("file.entry.3");
    EXPECT_EQ(picked_names(), std::vector<std::string>{"c.png"});
    click("file.entry.1", ",c");
    EXPECT_EQ(picked_names(), (std::vector<std::string>{"c.png", "a.png"}));
    click("file.entry.2", ",c");
    click("file.entry.1", ",c");
    EXPECT_EQ(picked_names(), (std::vector<std::string>{"c.png", "b.png"})) << "Ctrl drops a picked file";
    click("file.entry.3");
    click("file.entry.1", ",s");
    EXPECT_EQ(picked_names(), (std::vector<std::string>{"a.png", "b.png", "c.png"})) << "Shift ranges in listing order";
    click("file.entry.2");
    click("file.entry.3", ",c");
    click("file.ok");
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->id(), "photomerge");
    test::play_frames(app, {{"key", "Enter"}});
    ASSERT_EQ(app.docs.documents.size(), 1u);
    const Document& merged =
        dynamic_cast<const CoreDocumentSession&>(*app.docs.documents[0].session).session().document;
    ASSERT_EQ(merged.layers.size(), 2u);
    EXPECT_EQ(merged.layers[0].props.name, "b");
    EXPECT_EQ(merged.layers[1].props.name, "c");
}

TEST_F(FileDialogPicks, OnePickedPhotoOpensNoPanoramaAndAFolderClickPicksNothing) {
    test::play_frames(app, {{"then-action", "file.automate.photomerge"}});
    click("file.entry.0");  // into "sub": nothing listed there
    EXPECT_EQ(picked_names(), std::vector<std::string>{});
    test::play_frames(app, {{"then-action", "file.automate.photomerge"}});
    click("file.entry.1");
    click("file.ok");
    EXPECT_TRUE(app.dialogs.empty()) << "one photo is no panorama";
    EXPECT_TRUE(app.docs.documents.empty());
}

TEST_F(FileDialogPicks, TheScriptedAnswerIsSplitAtEverySemicolon) {
    const std::string answer = (dir / "a.png").string() + ";" + (dir / "b.png").string();
    test::ScopedEnv photos("ORVANE_OPEN_PATH", answer);
    test::play_frames(app, {{"then-action", "file.automate.photomerge"}});
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->id(), "photomerge");
    // Not text: no photos, nothing opens.
    app.dialogs.cancel_top(app);
    test::ScopedEnv bad("ORVANE_OPEN_PATH", std::string("a\xFF.png;b.png"));
    test::play_frames(app, {{"then-action", "file.automate.photomerge"}});
    EXPECT_TRUE(app.dialogs.empty());
}

}  // namespace
}  // namespace orvane
