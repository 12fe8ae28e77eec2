// Save of a smart object's contents opened by Edit Contents, in windowless runs: the
// contents go back into the smart object, the status line says so and the contents
// document is clean again; with the smart object's document closed an alert says that
// and no file is written, even when a save path is at hand; and when the window Edit
// Contents began in handed its document to another window on it, the smart object is
// updated in that window. Save in the question of closing the changed contents writes
// them back and closes them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/native/native_package.h"
#include "model/document.h"
#include "model/smart_object.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;
using test::key_text;

constexpr Rgba kContents{0.2f, 0.4f, 0.6f, 1.f};
// The contents inverted, as 8-bit samples.
constexpr std::array<int, 3> kInverted = {204, 153, 102};

class SmartObjectWriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        Document contents;
        contents.width = 16;
        contents.height = 12;
        Layer inner = contents.new_raster_layer("Picture");
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 16; ++x) inner.tiles()->write_pixel(x, y, kContents);
        contents.layers.push_back(std::move(inner));
        Document doc;
        doc.width = 16;
        doc.height = 12;
        Layer layer = doc.new_raster_layer("Smart");
        layer.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(contents)));
        doc.layers.push_back(std::move(layer));
        ASSERT_TRUE(save_native_document(doc, package).ok());
    }
    // The package opened in English (or `lang`), then the words as steps
    // (snapshot_shot.h); Save As, should the run ask, answers `save_as`.
    test::SnapshotShot run(const std::vector<std::string>& words, const std::string& lang = "en",
                           const std::filesystem::path& exported = {}) {
        std::vector<std::string> args = {package.string(), "--lang", lang, "--size", "1000x700"};
        test::append_steps(args, words);
        if (!exported.empty()) args.insert(args.end(), {"--export", exported.string()});
        test::SnapshotShot shot = test::snapshot_saving_to(dir, save_as.string(), args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    // The first pixel's colour samples of an exported picture.
    static std::array<int, 3> first_pixel(const std::filesystem::path& picture) {
        auto decoded = decode_image_file(picture);
        if (!decoded || !layout_is_8bit(decoded->layout) || decoded->u8.size() < 3) return {-1, -1, -1};
        return {decoded->u8[0], decoded->u8[1], decoded->u8[2]};
    }

    std::filesystem::path dir = test::scratch_folder("smart-write-back");
    std::filesystem::path package = dir / "parent.orvane";
    std::filesystem::path save_as = dir / "contents-saved-as.orvane";
};

TEST_F(SmartObjectWriteBack, SavingTheContentsUpdatesTheSmartObjectAndSaysSo) {
    const auto exported = dir / "parent.png";
    // The contents inverted and saved, then the parent's tab shown and exported.
    const test::SnapshotShot saved = run({"layer.smart.edit_contents", "image.adjust.invert", "file.save"});
    EXPECT_EQ(test::text_at(saved.state, "status"), "Smart Object updated") << saved.run.out;
    EXPECT_EQ(test::strings_at(saved.state, "alerts"), Names{});
    EXPECT_EQ(key_text(saved.state, "dirty"), "false");
    EXPECT_EQ(key_text(saved.state, "documents"), "2");
    const test::SnapshotShot parent =
        run({"layer.smart.edit_contents", "image.adjust.invert", "file.save", "key:Tab,c"}, "en", exported);
    EXPECT_EQ(test::text_at(parent.state, "document"), "parent") << parent.run.out;
    EXPECT_EQ(test::strings_at(parent.state, "undo"), Names{"Edit Contents"});
    EXPECT_EQ(key_text(parent.state, "dirty"), "true");
    EXPECT_EQ(first_pixel(exported), kInverted);
    EXPECT_FALSE(std::filesystem::exists(save_as)) << "no file is written";
}

TEST_F(SmartObjectWriteBack, WithTheParentClosedSaveAlertsAndWritesNothing) {
    struct Case {
        const char* lang;
        const char* alert;
    };
    for (const Case& c : {Case{"en", "The document of this smart object is closed"},
                          Case{"vi", "Tài liệu của đối tượng thông minh này đã đóng"}}) {
        SCOPED_TRACE(c.lang);
        // The parent's tab (the first) shown and closed, then the contents edited and saved.
        const test::SnapshotShot shot =
            run({"layer.smart.edit_contents", "key:Tab,c", "file.close", "image.adjust.invert", "file.save"}, c.lang);
        EXPECT_EQ(key_text(shot.state, "documents"), "1") << shot.run.out;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{c.alert});
        EXPECT_EQ(key_text(shot.state, "dirty"), "true") << "the edit is still unsaved";
        EXPECT_EQ(test::text_at(shot.state, "status"), "");
        EXPECT_FALSE(std::filesystem::exists(save_as)) << "Save never falls through to Save As";
    }
}

TEST_F(SmartObjectWriteBack, TheWindowHoldingTheParentDocumentIsUpdated) {
    const auto exported = dir / "first-window.png";
    // Edit Contents from a second window on the parent; the first window, shown next,
    // takes the document's record; back on the contents (the last tab), they are saved.
    const test::SnapshotShot shot =
        run({"window.arrange.new_window", "layer.smart.edit_contents", "key:Tab,c", "key:Tab,cs",
             "image.adjust.invert", "file.save", "key:Tab,c"},
            "en", exported);
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << shot.run.out;
    EXPECT_EQ(test::text_at(shot.state, "status"), "Smart Object updated");
    EXPECT_EQ(test::text_at(shot.state, "document"), "parent");
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Edit Contents"});
    EXPECT_EQ(first_pixel(exported), kInverted);
}

TEST_F(SmartObjectWriteBack, SaveInTheQuestionOfClosingTheContentsWritesThemBackAndCloses) {
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    const std::vector<std::string> closing = {"layer.smart.edit_contents", "image.adjust.invert", "file.close"};
    const test::SnapshotShot asked = run(closing);
    ASSERT_EQ(key_text(asked.state, "dialog"), "\"save_changes\"") << asked.run.out;
    const test::Frame question = test::probe_frame(asked.picture);
    ASSERT_EQ(question.pills.size(), 3u) << "Save, Don't Save, Cancel";
    const std::vector<double>& save = question.pills[0];
    std::vector<std::string> answered = closing;
    answered.push_back("click:" + test::step_point(int((save[0] + save[1]) / 2), int((save[2] + save[3]) / 2)));
    const test::SnapshotShot closed = run(answered);
    EXPECT_EQ(key_text(closed.state, "dialog"), "null") << "the question is not asked again";
    EXPECT_EQ(key_text(closed.state, "documents"), "1");
    EXPECT_EQ(test::text_at(closed.state, "document"), "parent");
    EXPECT_EQ(test::strings_at(closed.state, "undo"), Names{"Edit Contents"});
    EXPECT_EQ(test::text_at(closed.state, "status"), "Smart Object updated");
}

}  // namespace
}  // namespace orvane
