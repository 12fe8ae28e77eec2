// The file dialog's type filter: the listing shows folders and files of the chosen type,
// a save's name follows the type picked, and each command that asks for a file in a
// windowed run offers its own types.
#include "dialogs/file_type_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/file_type_filters.h"
#include "dialogs/file_dialog.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(FileTypeChoice, TheListingShowsFoldersAndFilesOfTheChosenType) {
    FileDialogState d;
    d.filters = open_document_filters();
    d.filter = 3;  // "PNG"
    // The extension is compared without regard to case, so b.PNG passes the PNG filter, while a
    // file without an extension does not. Folders skip the filter whatever their name, which keeps
    // them open to browsing.
    const struct {
        const char* name;
        bool folder;
        bool listed;
    } cases[] = {{"a.png", false, true}, {"b.PNG", false, true}, {"c.jpg", false, false},
                 {"notes", false, false}, {"pictures.png", true, true}, {"folder", true, true}};
    for (const auto& c : cases) EXPECT_EQ(listed_in_file_dialog(d, c.name, c.folder), c.listed) << c.name;
    // The wide filter is still a filter: c.jpg passes, but readme.txt has none of its extensions.
    d.filter = 0;  // "All Formats"
    EXPECT_TRUE(listed_in_file_dialog(d, "c.jpg", false));
    EXPECT_FALSE(listed_in_file_dialog(d, "readme.txt", false));
    d.filter = 99;  // out of range: the first filter stands
    EXPECT_TRUE(listed_in_file_dialog(d, "c.jpg", false));

    // With no filter chosen for it, the state lists the same readme.txt that was refused above.
    // Asking for a folder then hides files even so, and folders stay listed.
    FileDialogState unfiltered;
    EXPECT_TRUE(listed_in_file_dialog(unfiltered, "readme.txt", false));
    unfiltered.choose_folder = true;
    EXPECT_FALSE(listed_in_file_dialog(unfiltered, "readme.txt", false));
    EXPECT_TRUE(listed_in_file_dialog(unfiltered, "folder", true));
}

TEST(FileTypeChoice, PickingATypeRenamesASaveButNotAnOpen) {
    FileDialogState save;
    save.save = true;
    save.name = "Background.psb";
    save.filters = smart_object_save_filters();
    // Only the extension is replaced: Background.psb with type 2 becomes Background.png, the stem
    // kept.
    choose_file_type(save, 2);
    EXPECT_EQ(save.filter, 2u);
    EXPECT_EQ(save.name, "Background.png");
    choose_file_type(save, 7);  // no such type: nothing changes
    EXPECT_EQ(save.filter, 2u);
    EXPECT_EQ(save.name, "Background.png");

    // Without the save flag the name stands for an existing file, so going to type 3 (PNG) must
    // leave picked.jpg alone.
    FileDialogState open;
    open.name = "picked.jpg";
    open.filters = open_document_filters();
    choose_file_type(open, 3);
    EXPECT_EQ(open.name, "picked.jpg");
}

class FileTypesAsked : public ::testing::Test {
protected:
    void SetUp() override {
        made = test::core_document_app(64, 48, "en");
        ASSERT_NE(made.session, nullptr);
        made.app->run.settings_frozen = false;  // a windowed run: it asks
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The types the file dialog that `id` opens offers; empty when none opened.
    std::vector<FileTypeFilter> asked_by(const std::string& id) {
        // The command is queued, not called, so the frames played next run it as they would a menu
        // choice. The cast gives null both for an empty dialog stack and for a dialog of another
        // kind.
        made.app->input.pending_commands.push_back(id);
        test::play_frames(*made.app, {});
        auto* asking = dynamic_cast<FileDialog*>(made.app->dialogs.top());
        if (!asking) return {};
        // The filters are copied before the cancel, since the dialog that owns them may be gone
        // after it. Cancelling also keeps one command's dialog from being on top when the next id
        // is asked.
        std::vector<FileTypeFilter> out = asking->state().filters;
        made.app->dialogs.answer(*made.app, *asking, DialogAnswer::Cancel);
        return out;
    }
    // Order matters here: home reads dir, so dir is declared first. The app comes last, so it is
    // destroyed before the environment guards.
    std::filesystem::path dir = test::scratch_folder("file-types-asked");
    test::ScopedEnv home{"HOME", dir.string()};
    // A path set in these variables would answer the command in place of the dialog, and asked_by
    // would find nothing to read.
    test::ScopedEnv no_open{"ORVANE_OPEN_PATH", std::nullopt};
    test::ScopedEnv no_save{"ORVANE_SAVE_PATH", std::nullopt};
    test::CoreDocumentApp made;
};

TEST_F(FileTypesAsked, EachCommandOffersItsOwnTypes) {
    // The count for file.open is taken from the filter list and follows it, but the 6 for
    // file.save_as is fixed and has to change with the types offered there.
    const struct {
        const char* id;
        const char* first_label;
        std::vector<std::string> first_extensions;
        size_t count;
    } cases[] = {
        {"file.open", "All Formats", openable_file_extensions(), open_document_filters().size()},
        {"file.save_as", "Orvane", {"orvane"}, 6},
        {"file.place_embedded", "All Formats", openable_file_extensions(), 1},
        {"file.open_smart", "All Formats", openable_file_extensions(), 1},
        {"actions.load", "Photoshop Actions", {"atn"}, 1},
        {"file.scripts.browse", "JSON", {"json"}, 1},
        {"file.import.notes", "Text", {"txt", "text", "md"}, 1},
        {"panel.gradients.import", "Gradients", {"grd"}, 1},
        {"panel.styles.import", "Styles", {"asl"}, 1},
        {"panel.patterns.export", "Patterns", {"pat"}, 1},
        {"panel.swatches.load", "Swatches", {"aco", "ase"}, 1},
    };
    for (const auto& c : cases) {
        const std::vector<FileTypeFilter> offered = asked_by(c.id);
        // This must be fatal: when no dialog opened the list is empty, and offered[0] below would
        // read past its end. A failure here also ends the loop, leaving the later commands
        // unchecked.
        ASSERT_EQ(offered.size(), c.count) << c.id;
        EXPECT_EQ(offered[0].label, c.first_label) << c.id;
        EXPECT_EQ(offered[0].extensions, c.first_extensions) << c.id;
    }
}

}  // namespace
}  // namespace orvane
