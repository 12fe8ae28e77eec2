// File > Open picks several files in the file dialog, through the frames a person sees:
// a click picks one, Ctrl adds one after the others or drops it, Shift picks the listed
// files from the last click; OK opens every pick in a tab of its own, in the order
// picked, the last one active.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "dialogs/file_dialog.h"
#include "small_picture_file.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/test_support.h"
#include "ui/control_rects.h"

namespace orvane {
namespace {

struct Click {
    const char* control;
    const char* modifiers;  // as a click step takes them: ",c" Ctrl, ",s" Shift
};

struct OpenCase {
    const char* name;
    std::vector<Click> clicks;
    std::vector<std::string> tabs;  // the documents opened, in tab order
};

class FileOpenSeveral : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        for (const char* name : {"a", "b", "c"})
            ASSERT_NO_FATAL_FAILURE(test::write_small_picture(dir / (std::string(name) + ".png")));
        app.run.settings.recent = {(dir / "a.png").string()};
    }
    static std::string at(const std::string& control, const char* modifiers) {
        for (const NamedControlRect& c : control_rects())
            if (c.name == control)
                return std::to_string(int((c.rect[0] + c.rect[2]) / 2)) + "," +
                       std::to_string(int((c.rect[1] + c.rect[3]) / 2)) + modifiers;
        ADD_FAILURE() << control << " was not drawn";
        return "0,0";
    }
    void finish_file_jobs() {
        test::frames_until_files_done(app);
    }

    std::filesystem::path dir = test::scratch_folder("file-open-several");
    test::ScopedEnv no_answer{"ORVANE_OPEN_PATH", std::nullopt};
    App app = test::windowed_app();
};

class FileOpenPicks : public FileOpenSeveral, public ::testing::WithParamInterface<OpenCase> {};

// Rows: a.png, b.png, c.png.
TEST_P(FileOpenPicks, TheFilesPickedOpenInTabsInTheOrderPickedTheLastActive) {
    const OpenCase& c = GetParam();
    test::play_frames(app, {{"then-action", "file.open"}});
    ASSERT_NE(dynamic_cast<const FileDialog*>(app.dialogs.top()), nullptr);
    for (const Click& click : c.clicks) test::play_frames(app, {{"click", at(click.control, click.modifiers)}});
    test::play_frames(app, {{"click", at("file.ok", "")}});
    EXPECT_TRUE(app.dialogs.empty());
    finish_file_jobs();
    std::vector<std::string> tabs;
    for (const DocView& view : app.docs.documents) tabs.push_back(view.session->name());
    EXPECT_EQ(tabs, c.tabs);
    EXPECT_EQ(app.docs.active_document + 1, app.docs.documents.size()) << "the last one opened is active";
    EXPECT_TRUE(app.messages.alerts.empty()) << app.messages.alerts.front();
}

INSTANTIATE_TEST_SUITE_P(
    Picks, FileOpenPicks,
    ::testing::Values(OpenCase{"OneClick", {{"file.entry.1", ""}}, {"b"}},
                      OpenCase{"CtrlAddsAfter", {{"file.entry.2", ""}, {"file.entry.0", ",c"}}, {"c", "a"}},
                      OpenCase{"ShiftRanges", {{"file.entry.0", ""}, {"file.entry.2", ",s"}}, {"a", "b", "c"}},
                      OpenCase{"CtrlDrops",
                               {{"file.entry.0", ""}, {"file.entry.2", ",s"}, {"file.entry.1", ",c"}},
                               {"a", "c"}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A double-click on a file opens that file alone.
TEST_F(FileOpenSeveral, ADoubleClickOpensTheFileAtOnce) {
    test::play_frames(app, {{"then-action", "file.open"}});
    test::play_frames(app, {{"click", at("file.entry.0", "")}, {"double-click", at("file.entry.2", "")}});
    EXPECT_TRUE(app.dialogs.empty());
    finish_file_jobs();
    ASSERT_EQ(app.docs.documents.size(), 1u);
    EXPECT_EQ(app.docs.documents[0].session->name(), "c");
}

}  // namespace
}  // namespace orvane
