// The panels' library commands over real files: swatch sets loaded and replaced, every
// swatch written as Swatch Exchange or .aco, the styles saved and imported again, and
// gradient files with noise gradients; the settings folder is never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "commands/core_startup.h"
#include "io/asl/asl_file.h"
#include "io/atomic_file.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/swatches/swatch_files.h"
#include "model/gradient_library.h"
#include "settings/swatch_sets.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Panel commands run here by id on one windowed app, with real files in a scratch folder. A test
// hands a command its path through ORVANE_OPEN_PATH or ORVANE_SAVE_PATH, set for one scope, and
// then looks at the settings held in memory, the alerts and the status line. Results add up in the
// app, so tests that loop over cases clear what they compare. The members are built in order, the
// environment before the app, and SetUp starts the core after them.
class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
    void run(const std::string& id) { app.run_command(nullptr, id); }
    std::filesystem::path put(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p = dir / name;
        // A failed write is recorded without stopping the test, and the path is returned either
        // way. Writing a name again replaces the file, which the gradient cases rely on with
        // g.grd.
        EXPECT_TRUE(write_file_atomically(p, bytes).ok());
        return p;
    }
    std::vector<uint8_t> bytes_of(const std::filesystem::path& p) {
        auto b = read_whole_file(p);
        // An unreadable file comes back as no bytes, so the caller's size check or parser reports
        // the failure.
        return b.ok() ? b.value() : std::vector<uint8_t>{};
    }
    std::filesystem::path dir = test::scratch_folder("library-files");
    std::filesystem::path settings_dir = test::scratch_folder("library-settings");
    // This stands after the folder it names and before the app, since members are initialised in
    // declaration order: the app is built with the variable already pointing at the scratch
    // folder.
    test::ScopedEnv settings_env{"ORVANE_SETTINGS_DIR", settings_dir.string()};
    // Neither path variable has a value to begin with, so one inherited from the shell cannot
    // answer a command. The last test needs this to see the file dialog.
    test::ScopedEnv no_open{"ORVANE_OPEN_PATH", std::nullopt};
    test::ScopedEnv no_save{"ORVANE_SAVE_PATH", std::nullopt};
    App app = test::windowed_app();
};

TEST_F(LibraryFiles, ExportedSwatchesHoldEveryBuiltInColourInOrder) {
    struct Case {
        const char* id;
        const char* file;
        bool exchange;
    };
    for (const Case c : {Case{"panel.swatches.exchange", "all.ase", true}, Case{"panel.swatches.save", "all.aco", false}}) {
        const std::filesystem::path out = dir / c.file;
        const test::ScopedEnv save("ORVANE_SAVE_PATH", out.string());
        run(c.id);
        const std::vector<uint8_t> bytes = bytes_of(out);
        // This has to stop the test on a short or missing file, because the next line reads four
        // bytes without looking at the size.
        ASSERT_GE(bytes.size(), 4u) << c.file;
        // One check serves both formats: the Swatch Exchange file must begin with ASEF and the
        // .aco file must not.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4) == "ASEF", c.exchange) << c.file;
        auto read = c.exchange ? read_ase_file(bytes) : read_aco_file(bytes);
        ASSERT_TRUE(read.ok()) << read.error().fmt();
        ASSERT_EQ(read->size(), 96u) << c.file;
        EXPECT_EQ(read->front().name, "#FF0000");
        EXPECT_EQ(read->back().name, "#3C2415");
        // The name is only text in the file, so the hex code is also rebuilt from the channels:
        // #3C2415 needs red 60, green 36 and blue 21 out of 255.
        EXPECT_EQ(swatch_hex_name(read->back().r, read->back().g, read->back().b), "#3C2415");
    }
    EXPECT_TRUE(std::filesystem::is_empty(settings_dir));
}

TEST_F(LibraryFiles, ALoadedSetIsNamedByItsStemAndLoadingItAgainMovesItLast) {
    const std::vector<Swatch> reds = {{"a", 1.f, 0.f, 0.f}, {"b", 0.5f, 0.f, 0.f}};
    const auto red = put("red.tones.aco", write_aco_file(reds));
    // Swatch Exchange bytes under an .aco name are read as what they are.
    const auto other = put("x.aco", write_ase_file(std::vector<Swatch>{{"g", 0.f, 1.f, 0.f}}));
    // The sets go from red.tones, to red.tones and x, to x and red.tones. The third load finds its
    // name taken and moves that set to the end instead of adding a third.
    for (const auto& p : {red, other, red}) {
        const test::ScopedEnv open("ORVANE_OPEN_PATH", p.string());
        run("panel.swatches.load");
    }
    EXPECT_TRUE(app.messages.alerts.empty());
    const auto& sets = app.run.settings.swatch_libraries;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].first, "x");
    EXPECT_EQ(sets[0].second, (std::vector<std::string>{"#00FF00"}));
    // Only the last extension is dropped, so the first dot stays in the name.
    EXPECT_EQ(sets[1].first, "red.tones");
    // Half red is 127.5 out of 255 and comes back from the file as 128, which is 80 in hex.
    EXPECT_EQ(sets[1].second, (std::vector<std::string>{"#FF0000", "#800000"}));
    EXPECT_TRUE(std::filesystem::is_empty(settings_dir));
}

TEST_F(LibraryFiles, AFailedReplaceKeepsTheListsAndASuccessfulOneStartsThemAfresh) {
    app.run.settings.custom_swatches = {"#123456"};
    app.run.settings.swatch_libraries = {{"old", {"#000000"}}};
    const auto bad = put("bad.aco", {0, 9, 0, 0});
    {
        // The block ends this value before the good path is set further down.
        const test::ScopedEnv open("ORVANE_OPEN_PATH", bad.string());
        run("panel.swatches.replace");
    }
    EXPECT_EQ(app.messages.alerts.size(), 1u);
    // A refused file must leave both lists alone, so they cannot be emptied before the new file
    // has been read.
    EXPECT_EQ(app.run.settings.custom_swatches, (std::vector<std::string>{"#123456"}));
    ASSERT_EQ(app.run.settings.swatch_libraries.size(), 1u);
    const auto good = put("new.aco", write_aco_file(std::vector<Swatch>{{"w", 1.f, 1.f, 1.f}}));
    const test::ScopedEnv open("ORVANE_OPEN_PATH", good.string());
    run("panel.swatches.replace");
    // Replacing drops the person's own swatches along with the old set; the set from new.aco is
    // all that remains.
    EXPECT_TRUE(app.run.settings.custom_swatches.empty());
    ASSERT_EQ(app.run.settings.swatch_libraries.size(), 1u);
    EXPECT_EQ(app.run.settings.swatch_libraries[0].first, "new");
}

TEST_F(LibraryFiles, NewSwatchKeepsOneEntryPerColourAndCopyHexCopiesTheCode) {
    app.tools.foreground = {1.f, 0.5f, 0.f};
    run("panel.swatches.new");
    run("panel.swatches.new");
    // The channels 1, 0.5 and 0 become 255, 128 and 0, hence FF, 80 and 00. The second run finds
    // the code in the list and adds nothing.
    EXPECT_EQ(app.run.settings.custom_swatches, (std::vector<std::string>{"#FF8000"}));
    run("panel.copy_hex");
    EXPECT_EQ(app.clipboard_text, "#FF8000");
    app.run.settings.recent_swatches = {"#010101"};
    run("panel.swatches.reset");
    EXPECT_TRUE(app.run.settings.custom_swatches.empty());
    EXPECT_TRUE(app.run.settings.recent_swatches.empty());
}

TEST_F(LibraryFiles, SavedStylesAreTheTwentyWithEffectsAndImportAgain) {
    const std::filesystem::path out = dir / "all.asl";
    {
        const test::ScopedEnv save("ORVANE_SAVE_PATH", out.string());
        run("panel.styles.save");
    }
    // The file is read here without the app, so its count and first name can be held against what
    // the import stores.
    auto read = read_asl_file(bytes_of(out));
    ASSERT_TRUE(read.ok()) << read.error().fmt();
    EXPECT_EQ(read->styles.size(), 20u);
    // This value lasts to the end of the test, so both imports below read the same file.
    const test::ScopedEnv open("ORVANE_OPEN_PATH", out.string());
    run("panel.styles.import");
    EXPECT_EQ(app.messages.status, "Imported 20 styles");
    ASSERT_EQ(app.run.settings.imported_styles.size(), 20u);
    EXPECT_EQ(app.run.settings.imported_styles[0].first, read->styles[0].name);
    // Importing the file again replaces the styles of the same names.
    run("panel.styles.import");
    EXPECT_EQ(app.run.settings.imported_styles.size(), 20u);
    EXPECT_TRUE(std::filesystem::is_empty(settings_dir));
}

// A .grd file of `custom` plain gradients and `noise` noise gradients.
std::vector<uint8_t> grd_with(int custom, int noise) {
    DescriptorWriter w;
    w.put_type("8BGR");
    w.put_u8(0);
    w.put_u8(5);
    w.put_u32(16);
    w.begin_descriptor("null");
    // The length goes in ahead of the entries and must equal the number of rounds in the loop. The
    // list has no closing call of its own.
    w.begin_list("GrdL", uint32_t(custom + noise));
    for (int i = 0; i < custom + noise; ++i) {
        w.begin_list_object("Grdn");
        w.begin_object("Grad", "Grdn");
        // Descriptor keys of this kind are four characters long, so the short one is padded with
        // two spaces.
        w.write_text("Nm  ", "G" + std::to_string(i));
        // The plain gradients come first: with 12 and 2, entries 0 to 11 are CstS and entries 12
        // and 13 are ClNs.
        w.write_enum("GrdF", "GrdF", i < custom ? "CstS" : "ClNs");
        // Two objects were opened in this round, so two are closed, the inner Grad first. The call
        // after the loop closes the root.
        w.end_descriptor();
        w.end_descriptor();
    }
    w.end_descriptor();
    return w.take_bytes();
}

TEST_F(LibraryFiles, GradientImportsTellTheNoiseGradientsLeftOut) {
    struct Case {
        int custom, noise;
        const char* status;
    };
    const Case cases[] = {{12, 2, "Imported 12 gradients (2 noise gradients left out)"},
                          {0, 3, "Imported 0 gradients (3 noise gradients left out)"},
                          {1, 0, "Imported 1 gradients"}};
    for (const Case& c : cases) {
        // The gradient library is reached through free functions and not through the app, so it
        // outlives a case and even a test. Each case starts from a reset one, and the reset after
        // the loop keeps these gradients from later tests.
        reset_gradient_library();
        const size_t before = gradient_library_snapshot().size();
        const auto p = put("g.grd", grd_with(c.custom, c.noise));
        const test::ScopedEnv open("ORVANE_OPEN_PATH", p.string());
        run("panel.gradients.import");
        EXPECT_TRUE(app.messages.alerts.empty()) << c.status;
        EXPECT_EQ(app.messages.status, c.status);
        // Only the plain gradients are added: the first case holds 14 entries and the library
        // grows by 12.
        EXPECT_EQ(gradient_library_snapshot().size(), before + size_t(c.custom));
    }
    reset_gradient_library();
    EXPECT_TRUE(std::filesystem::is_empty(settings_dir));
}

TEST_F(LibraryFiles, AFileOfTheWrongKindIsOneMessageAndChangesNothing) {
    const auto junk = put("junk.bin", {'n', 'o', 'p', 'e', 0, 1, 2, 3});
    const test::ScopedEnv open("ORVANE_OPEN_PATH", junk.string());
    for (const char* id : {"panel.styles.import", "panel.patterns.import", "panel.gradients.import"}) {
        // All three commands share one app, so the old messages are cleared to make the count of
        // one belong to this command.
        app.messages.alerts.clear();
        app.messages.status.clear();
        run(id);
        EXPECT_EQ(app.messages.alerts.size(), 1u) << id;
        // A refused file leaves the status empty, unlike a file that reads but yields nothing,
        // which reports a count of 0.
        EXPECT_EQ(app.messages.status, "") << id;
    }
    EXPECT_TRUE(app.run.settings.imported_styles.empty());
}

// A file that reads but yields nothing says so in a message, and a refused file names
// the format the person chose: a Swatch Exchange file with a damaged header is not
// called a broken .aco file.
TEST_F(LibraryFiles, AFileThatYieldsNothingOrIsDamagedSaysSoInAMessage) {
    using Bytes = std::vector<uint8_t>;
    const Bytes asl_head = {0, 2, '8', 'B', 'S', 'L', 0, 3, 0, 0, 0, 0};  // no patterns
    // Both files go on from the same valid head: one lists no styles, the other has a single
    // record that does not read as a style. The reader therefore gets past the header in both.
    Bytes no_styles = asl_head, damaged_style = asl_head;
    no_styles.insert(no_styles.end(), {0, 0, 0, 0});
    damaged_style.insert(damaged_style.end(), {0, 0, 0, 1, 0, 0, 0, 4, 'j', 'u', 'n', 'k'});
    const Bytes no_actions = {0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes broken_ase = write_ase_file(std::vector<Swatch>{{"r", 1.f, 0.f, 0.f}});
    // The signature turns from ASEF into ASEX, so the content no longer tells which format this
    // is.
    broken_ase[3] = 'X';
    struct Case {
        const char* command;
        const char* file;
        Bytes bytes;
        const char* message;
        const char* status;
        bool names_the_file;  // the message's first line is the file's path
    };
    // The last three rows use the same bytes under two extensions. Intact Swatch Exchange bytes
    // are recognised even under an .aco name, but without the signature the extension decides
    // which format the message names.
    const std::vector<Case> cases = {
        {"panel.styles.import", "none.asl", no_styles, "No layer style could be read from this file", "Imported 0 styles",
         false},
        {"panel.styles.import", "damaged.asl", damaged_style, "1 damaged styles were left out", "Imported 0 styles", true},
        {"actions.load", "none.atn", no_actions, "No action could be read from this file", "", false},
        {"panel.swatches.load", "broken.ase", broken_ase, "Not an Adobe Swatch Exchange (.ase) file", "", true},
        {"panel.swatches.replace", "broken.ase", broken_ase, "Not an Adobe Swatch Exchange (.ase) file", "", true},
        {"panel.swatches.load", "broken.aco", broken_ase, "Not a Photoshop swatch (.aco) file", "", true},
    };
    for (const Case& c : cases) {
        app.messages.alerts.clear();
        app.messages.status.clear();
        const std::filesystem::path path = put(c.file, c.bytes);
        const test::ScopedEnv open("ORVANE_OPEN_PATH", path.string());
        run(c.command);
        const std::string message = c.names_the_file ? path.string() + "\n" + c.message : c.message;
        // The whole list is compared, so a second alert fails the case as surely as a wrong one.
        EXPECT_EQ(std::vector<std::string>(app.messages.alerts.begin(), app.messages.alerts.end()),
                  std::vector<std::string>{message})
            << c.command << " " << c.file;
        EXPECT_EQ(app.messages.status, c.status) << c.command << " " << c.file;
    }
    EXPECT_TRUE(app.run.settings.imported_styles.empty());
    EXPECT_TRUE(app.run.settings.actions.empty());
    EXPECT_TRUE(app.run.settings.swatch_libraries.empty());
}

// Library files cut short or holding damaged records: a cut file is refused with its
// path and the reason, and nothing is added; where the records are kept apart, the ones
// that read are kept and the message says how many were left out.
TEST_F(LibraryFiles, ACutOrDamagedLibraryFileIsRefusedOrSaysWhatWasLeftOut) {
    using Bytes = std::vector<uint8_t>;
    const std::vector<Swatch> three = {{"r", 1.f, 0.f, 0.f}, {"g", 0.f, 1.f, 0.f}, {"b", 0.f, 0.f, 1.f}};
    const Bytes ase = write_ase_file(three);
    // The first 12 bytes are the signature, version and entry count, so this file announces three
    // swatches and holds none.
    const Bytes ase_header(ase.begin(), ase.begin() + 12);
    // The second entry's name length claims more units than its block holds.
    Bytes ase_damaged = ase;
    // The three names are one letter each, so the three blocks are equally long and the second
    // starts a third of the way into what follows the header.
    const size_t second = 12 + (ase.size() - 12) / 3;
    // This is the high byte of the name length, behind the block's two-byte type and four-byte
    // size. It lifts the length to at least 16384 units, while the untouched block size still
    // leads to the third swatch, so red and blue are kept.
    ase_damaged[second + 6] = 0x40;
    Bytes aco_cut = write_aco_file(three);
    // The cut falls inside the last record. Unlike a damaged block, this refuses the whole file,
    // the complete swatches before it included.
    aco_cut.resize(aco_cut.size() - 3);
    // Two styles, the type code of the second one's effects damaged.
    const Bytes asl = write_asl_file(std::vector<NamedStyle>{{"One", LayerStyle{}}, {"Two", LayerStyle{}}}, {}).value();
    Bytes asl_damaged = asl;
    const std::string effects = "LefxObjc";
    // Both styles contain this key and type, so the last match is wanted: the first would damage
    // One instead of Two. Four characters on, past the key, the type code begins.
    const auto last = std::find_end(asl_damaged.begin(), asl_damaged.end(), effects.begin(), effects.end());
    ASSERT_NE(last, asl_damaged.end());
    *(last + 4) = 'X';  // no value type is "Xbjc"
    Bytes asl_cut = asl;
    asl_cut.resize(asl_cut.size() - 9);
    struct Case {
        const char* command;
        const char* file;
        Bytes bytes;
        const char* message;  // after the path's line
        std::vector<std::string> kept;  // the set's colours, or the styles imported
    };
    const std::vector<Case> cases = {
        {"panel.swatches.load", "header.ase", ase_header, "Swatch file ends early", {}},
        {"panel.swatches.load", "cut.aco", aco_cut, "Swatch file ends early", {}},
        {"panel.swatches.load", "damaged.ase", ase_damaged, "1 damaged swatches were left out", {"#FF0000", "#0000FF"}},
        {"panel.styles.import", "cut.asl", asl_cut,
         "The file could not be read: not a Photoshop layer style (.asl) file: truncated", {}},
        {"panel.styles.import", "damaged.asl", asl_damaged, "1 damaged styles were left out", {"One"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        app.messages.alerts.clear();
        // Sets and styles from an earlier row would otherwise be counted as this row's.
        app.run.settings.swatch_libraries.clear();
        app.run.settings.imported_styles.clear();
        const std::filesystem::path path = put(c.file, c.bytes);
        const test::ScopedEnv open("ORVANE_OPEN_PATH", path.string());
        run(c.command);
        EXPECT_EQ(std::vector<std::string>(app.messages.alerts.begin(), app.messages.alerts.end()),
                  std::vector<std::string>{path.string() + "\n" + c.message});
        std::vector<std::string> kept;
        if (std::string(c.command) == "panel.swatches.load") {
            const auto& sets = app.run.settings.swatch_libraries;
            // A refused file must not leave an empty set behind, so a row that keeps nothing
            // expects no set at all.
            ASSERT_EQ(sets.size(), c.kept.empty() ? 0u : 1u);
            if (!sets.empty()) kept = sets.front().second;
        } else {
            for (const auto& [name, style] : app.run.settings.imported_styles) kept.push_back(name);
        }
        EXPECT_EQ(kept, c.kept);
    }
    EXPECT_TRUE(std::filesystem::is_empty(settings_dir));
}

TEST_F(LibraryFiles, AnActionFileReplacesThePlaybackOrIsRefusedByTheStatus) {
    ActionStep waiting;
    waiting.id = "image.invert";
    // A step already waiting shows whether a file touched the playback: it stays after a refusal
    // and is gone after a replacement.
    app.actions.playback_steps.push_back(waiting);
    const auto nameless = dir / "nameless.json";
    test::write_text(nameless, R"({"steps": []})");
    {
        const test::ScopedEnv open("ORVANE_OPEN_PATH", nameless.string());
        run("file.scripts.browse");
    }
    // An object without a name is refused. The notice goes to the status line and not to an alert,
    // unlike the refused library files above.
    EXPECT_EQ(app.messages.status, "Not an Orvane action file");
    EXPECT_TRUE(app.messages.alerts.empty());
    ASSERT_EQ(app.actions.playback_steps.size(), 1u);
    // An empty list of actions reads: it ran, and nothing is left to play.
    const auto empty = dir / "empty.json";
    test::write_text(empty, "[]");
    {
        const test::ScopedEnv open("ORVANE_OPEN_PATH", empty.string());
        run("file.scripts.browse");
    }
    EXPECT_EQ(app.messages.status, "Ran empty");
    EXPECT_TRUE(app.actions.playback_steps.empty());
    // The list is empty by now, so a step is put back to prove that the next file replaces it and
    // does not add to it.
    app.actions.playback_steps.push_back(waiting);
    const auto grey = dir / "grey.json";
    test::write_text(grey, R"({"name": "Grey", "steps": [{"id": "image.adjust.desaturate"},
                              {"id": "image.invert", "enabled": false}]})");
    const test::ScopedEnv open("ORVANE_OPEN_PATH", grey.string());
    run("file.scripts.browse");
    // The status takes the file's stem, grey, and not the name Grey written inside.
    EXPECT_EQ(app.messages.status, "Ran grey");
    // Three steps could be here: the waiting one and the two in the file. The first was replaced
    // and the disabled invert is not queued, so only the desaturate step is left to play.
    ASSERT_EQ(app.actions.playback_steps.size(), 1u);
    EXPECT_EQ(app.actions.playback_steps.front().id, "image.adjust.desaturate");
}

TEST_F(LibraryFiles, WithoutAnAnswerAWindowedRunAsksAndNothingIsWrittenYet) {
    run("panel.styles.save");
    ASSERT_NE(app.dialogs.top(), nullptr);
    EXPECT_EQ(app.dialogs.top()->id(), "file");
    // The command has only opened the dialog, and this test puts no file of its own in the folder,
    // so anything found there would be an early write.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace orvane
