// JPEG Options as a save to a JPEG path opens it from the stored settings: the format
// number last confirmed picks the choice shown, a number past the usual ones its nearest
// choice (none or below Baseline, from 3 on Progressive), a scan count outside 3 … 5
// shows 3, and a quality above 12 shows 12.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "base/json/json_tree.h"
#include "dialogs/jpeg_options_dialog.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(JpegOptionsOpening, TheStoredFormatNumberPicksTheChoiceItOpensOn) {
    struct Case {
        int32_t stored;
        uint8_t quality;
        int32_t format, scans, shown_quality;
    };
    const Case cases[] = {{-1, 10, 0, 3, 10}, {0, 10, 0, 3, 10}, {1, 10, 1, 3, 10}, {2, 10, 1, 3, 10},
                          {4, 10, 2, 4, 10},  {5, 3, 2, 5, 3},    {7, 10, 2, 3, 10}, {1, 200, 1, 3, 12}};
    const auto dir = test::scratch_folder("jpeg-options-opening");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::CoreDocumentApp made = test::core_document_app(64, 48, "en");
        ASSERT_NE(made.session, nullptr);
        App& app = *made.app;
        app.run.settings.jpeg_format = c.stored;
        app.run.settings.jpeg_quality = c.quality;
        app.begin_save_with_options(app.docs.active_document, SaveKind::Save, 0, (dir / "o.jpg").string());
        test::play_frames(app, {});
        auto* dialog = dynamic_cast<JpegOptionsDialog*>(app.dialogs.top());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->choices().format, c.format);
        EXPECT_EQ(dialog->choices().scans, c.scans);
        EXPECT_EQ(dialog->choices().quality, c.shown_quality);
        // The snapshot reports what the dialog shows.
        const std::string values = json_tree_text(dialog->snapshot_values(), JsonStyle::Compact);
        EXPECT_NE(values.find("\"format\":" + std::to_string(c.format)), std::string::npos) << values;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
