// The JPEG Options dialog's file size in a window: the frame that opens the dialog, and
// each frame that sees a new quality or format, only asks for the estimate, which is
// worked out beside the frames (the text keeps the last estimate meanwhile) and then
// shows the same text a windowless run shows in that frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/jpeg_options_dialog.h"
#include "dialogs/jpeg_size_text.h"
#include "io/flat/export_prepare.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

// Busy enough that every quality and format gives another size.
Document patterned_document() {
    Document doc = make_new_document("photo", 320, 200, {1, 1, 1, 1}, 72.f);
    TileMap& tiles = *doc.layers.front().tiles();
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
            tiles.write_pixel(x, y, Rgba{float(h % 256) / 255.f, float(x % 256) / 255.f, float((h >> 9) % 256) / 255.f, 1.f});
        }
    return doc;
}

struct Choice {
    int32_t quality, format, scans;
};

std::string windowless_text(const Document& doc, const Choice& c) {
    const Result<uint64_t> bytes =
        estimate_jpeg_size(prepare_jpeg_export(doc), uint8_t(c.quality), uint8_t(c.format), uint8_t(c.scans));
    return bytes ? jpeg_size_text(*bytes) : std::string();
}

class JpegEstimateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        set_ui_language(UiLanguage::English);
        test::add_core_doc(app, patterned_document());
    }
    JpegOptionsDialog& opened() {
        app.begin_save_with_options(0, SaveKind::Export, 0, "/nonexistent/out.jpg");
        auto* dialog = dynamic_cast<JpegOptionsDialog*>(app.dialogs.find("jpeg_options"));
        EXPECT_TRUE(dialog);
        return *dialog;
    }
    void frame(JpegOptionsDialog& dialog) {
        test::HostFrame host(ImVec2(700, 400));
        (void)dialog.draw(app);
    }
    // Frames until the text changes from `before` (the estimate worked out beside them).
    std::string frames_until_changed(JpegOptionsDialog& dialog, const std::string& before) {
        for (int i = 0; i < 2000 && dialog.size_text() == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            app.ending_threads.join_ended();
            frame(dialog);
        }
        return dialog.size_text();
    }
    test::GuiContext gui{ImVec2(1200, 800)};
    App app = test::windowed_app();
};

TEST_F(JpegEstimateWindow, EachEstimateIsWorkedOutBesideTheFrameThatAsksForIt) {
    const Document doc = patterned_document();
    JpegOptionsDialog& dialog = opened();
    dialog.choices() = JpegChoices{10, 1, 3};
    frame(dialog);
    EXPECT_EQ(dialog.size_text(), "") << "the opening frame prepares nothing";
    std::string shown = frames_until_changed(dialog, "");
    EXPECT_EQ(shown, windowless_text(doc, {10, 1, 3}));
    for (const Choice& c : {Choice{3, 1, 3}, Choice{12, 2, 5}, Choice{6, 0, 3}}) {
        SCOPED_TRACE(c.quality);
        const std::string expected = windowless_text(doc, c);
        ASSERT_NE(expected, shown) << "a fixture whose sizes differ";
        dialog.choices() = JpegChoices{c.quality, c.format, c.scans};
        frame(dialog);
        EXPECT_EQ(dialog.size_text(), shown) << "the last estimate stays while the next is worked out";
        shown = frames_until_changed(dialog, shown);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(JpegEstimateWindow, AWindowlessRunEstimatesInTheFrame) {
    app.run.settings_frozen = true;
    JpegOptionsDialog& dialog = opened();
    dialog.choices() = JpegChoices{4, 2, 4};
    frame(dialog);
    EXPECT_EQ(dialog.size_text(), windowless_text(patterned_document(), {4, 2, 4}));
}

}  // namespace
}  // namespace orvane
