// Every save-kind file dialog, through the frames a person sees: a name that already
// exists asks "<name> already exists. Do you want to replace it?" over the dialog;
// Cancel (or Escape) keeps the file's bytes and the dialog open, Replace writes; Enter
// asks as OK does and means nothing to the question. A new name writes unasked, and a
// scripted answer replaces without a question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "commands/core_startup.h"
#include "dialogs/small_picture_file.h"
#include "dialogs/file_dialog.h"
#include "files/file_jobs.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "python_peer.h"
#include "scripted/state_snapshot.h"
#include "shell/snapshot_run.h"
#include "support/app_fixture.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::key_text;

constexpr const char* kOldBytes = "the file that was there before";

// The dialog windows in a frame's picture (their title bands); -1 when none was found.
double windows_drawn(const test::Frame& frame) {
    const auto bands = frame.keys.find("bands");
    return bands != frame.keys.end() && bands->second.size() == 1 ? bands->second[0] : -1.0;
}

class SaveReplaceQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        fs::create_directories(pictures);
        fs::create_directories(home);
        ASSERT_NO_FATAL_FAILURE(test::write_small_picture(pictures / "photo.png"));
        app.run.settings.quick_export.location = 0;  // Quick Export asks where
        app.run.settings.actions = {Action{"Tidy", {}}};
        app.files.file_requests.push_back(FileRequest::open((pictures / "photo.png").string()));
        finish_file_work();
        ASSERT_EQ(app.docs.documents.size(), 1u);
    }

    void finish_file_work() {
        test::frames_until_files_done(app);
    }
    // The steps' frames at 1280 × 800; the last frame is kept as the picture `shot`.
    void frames(const std::vector<std::pair<std::string, std::string>>& steps) {
        std::vector<InputStep> parsed;
        for (const auto& [kind, value] : steps) {
            auto step = parse_test_step(kind, value);
            ASSERT_TRUE(step) << kind << " " << value;
            parsed.push_back(*step);
        }
        const auto error = run_windowless(app, {1280.f, 800.f}, parsed, shot);
        ASSERT_FALSE(error) << *error;
    }
    JsonValue state() const {
        auto tree = parse_json<JsonValue>(state_snapshot_text(app));
        return tree ? *tree : JsonValue();
    }
    // The open question's record in the file dialog's values.
    std::string question() const {
        const JsonValue s = state();
        const JsonValue* values = test::state_key(s, "dialog_values");
        const JsonValue* q = values && values->kind() == JsonValue::Kind::Object ? values->find("replace") : nullptr;
        return q ? json_tree_text(*q, JsonStyle::Compact) : "<missing>";
    }
    const FileDialog* asking() const { return dynamic_cast<const FileDialog*>(app.dialogs.top()); }

    fs::path dir = test::scratch_folder("save-replace-question");
    fs::path pictures = dir / "pictures";
    fs::path home = dir / "home";
    fs::path shot = dir / "s.png";
    test::ScopedEnv home_variable{"HOME", home.string()};
    test::ScopedEnv no_open_answer{"ORVANE_OPEN_PATH", std::nullopt};
    test::ScopedEnv no_save_answer{"ORVANE_SAVE_PATH", std::nullopt};
    App app = test::windowed_app();
};

struct SaveKindCase {
    const char* command;
    const char* folder;  // "pictures" or "home"
    const char* name;    // the name the dialog proposes
};

TEST_F(SaveReplaceQuestion, EverySaveDialogAsksBeforeItReplacesAFile) {
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    const std::vector<SaveKindCase> cases = {
        // Save As and the exports start in the folder of the document's file; the
        // dialogs that start in the newest recent file's folder start at home.
        {"file.save_as", "pictures", "photo.orvane"},
        {"file.export.as", "pictures", "photo.png"},
        {"file.save_copy", "pictures", "photo.png"},
        {"layer.export_as", "pictures", "Background.png"},
        {"file.export.quick_png", "home", "photo.png"},
        {"panel.styles.save", "home", "Untitled.asl"},
        {"panel.patterns.export", "home", "Untitled.pat"},
        {"panel.swatches.save", "home", "Untitled.aco"},
        {"actions.save", "home", "Actions.atn"},
    };
    for (const SaveKindCase& c : cases) {
        SCOPED_TRACE(c.command);
        const fs::path target = (std::string(c.folder) == "home" ? home : pictures) / c.name;
        test::write_text(target, kOldBytes);
        app.run.settings.recent = {(home / "earlier.png").string()};  // a save before made its file the newest
        frames({{"then-action", c.command}});
        ASSERT_NE(asking(), nullptr);
        ASSERT_EQ(asking()->state().name, c.name);
        ASSERT_EQ(fs::path(asking()->state().folder), target.parent_path());
        EXPECT_EQ(question(), "null");

        // OK asks, over the dialog: two windows, the question's buttons drawn inside it.
        const std::string expected = std::string("{\"answers\":[\"Replace\",\"Cancel\"],\"question\":\"") + c.name +
                                     " already exists. Do you want to replace it?\"}";
        frames({{"click", test::control_point(state(), "file.ok")}});
        EXPECT_EQ(question(), expected);
        EXPECT_EQ(key_text(state(), "dialog"), "\"file\"");
        const test::Frame asked = test::probe_frame(shot);
        EXPECT_EQ(windows_drawn(asked), 2.0);
        const auto replace = test::control_centre(state(), "file.replace");
        const auto cancel = test::control_centre(state(), "file.replace_cancel");
        ASSERT_TRUE(replace && cancel);
        EXPECT_LT((*replace)[0], (*cancel)[0]);
        EXPECT_TRUE(test::read_text(target) == kOldBytes) << test::read_text(target).size() << " bytes";

        // Cancel: the bytes stay and the file dialog stays open; so for Escape, and Enter
        // asks as OK does and means nothing to the question.
        frames({{"click", test::control_point(state(), "file.replace_cancel")}});
        EXPECT_EQ(question(), "null");
        ASSERT_NE(asking(), nullptr);
        EXPECT_EQ(windows_drawn(test::probe_frame(shot)), 1.0);
        frames({{"key", "Enter"}});
        EXPECT_EQ(question(), expected);
        frames({{"key", "Enter"}});
        EXPECT_EQ(question(), expected);
        frames({{"key", "Escape"}});
        EXPECT_EQ(question(), "null");
        ASSERT_NE(asking(), nullptr);
        finish_file_work();
        EXPECT_TRUE(test::read_text(target) == kOldBytes) << test::read_text(target).size() << " bytes";

        // Replace writes.
        frames({{"click", test::control_point(state(), "file.ok")}});
        ASSERT_EQ(question(), expected);
        frames({{"click", test::control_point(state(), "file.replace")}});
        finish_file_work();
        EXPECT_EQ(app.dialogs.find("file"), nullptr);
        EXPECT_TRUE(test::read_text(target) != kOldBytes);
        EXPECT_TRUE(app.messages.alerts.empty()) << app.messages.alerts.front();
    }
}

TEST_F(SaveReplaceQuestion, ANewNameIsWrittenUnaskedAndAFolderIsNoFileToReplace) {
    // Export As answered with OK on the proposed poster.png, beside the document's file:
    // the dialog closes at once.
    app.docs.documents[0].session->set_name("poster");
    const auto export_with_ok = [&] {
        frames({{"then-action", "file.export.as"}});
        ASSERT_NE(asking(), nullptr);
        frames({{"click", test::control_point(state(), "file.ok")}});
        EXPECT_EQ(app.dialogs.find("file"), nullptr);
        finish_file_work();
    };
    // A folder of the name is not replaced: the save reports it, unasked.
    fs::create_directories(pictures / "poster.png");
    export_with_ok();
    EXPECT_TRUE(fs::is_directory(pictures / "poster.png"));
    EXPECT_EQ(app.messages.alerts.size(), 1u);
    app.messages.alerts.clear();
    fs::remove(pictures / "poster.png");
    export_with_ok();
    const auto written = decode_image_file(pictures / "poster.png");
    ASSERT_TRUE(written.ok()) << written.error().fmt();
    EXPECT_EQ(written->width, 40u);
}

TEST_F(SaveReplaceQuestion, AScriptedAnswerReplacesUnasked) {
    const fs::path target = home / "scripted.png";
    test::write_text(target, kOldBytes);
    const test::ScopedEnv answer("ORVANE_SAVE_PATH", target.string());
    frames({{"then-action", "file.export.as"}});
    finish_file_work();
    EXPECT_EQ(app.dialogs.find("file"), nullptr);
    const auto written = decode_image_file(target);
    ASSERT_TRUE(written.ok()) << written.error().fmt();
    EXPECT_EQ(written->width, 40u);
}

}  // namespace
}  // namespace orvane
