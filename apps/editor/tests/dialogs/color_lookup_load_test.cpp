// The Color Lookup dialog's "Load 3D LUT…": the loaded look becomes an option of "look"
// and the dialog's value; a file that does not load says why and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "commands/core_startup.h"
#include "dialogs/color_lookup_load.h"
#include "language_guard.h"
#include "ops/op_registry.h"
#include "support/app_fixture.h"
#include "support/test_support.h"

namespace orvane {
namespace {

std::string flat_cube(float v) {
    std::string text = "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i) text += std::to_string(v) + " " + std::to_string(v) + " " + std::to_string(v) + "\n";
    return text;
}

TEST(ColorLookupLoad, TheLoadedLookIsOfferedAndChosen) {
    start_core(CoreServices{});
    App app = test::windowed_app();
    const auto dir = test::scratch_folder("color-lookup-load");
    // A name of this run's own: a loaded look stays for the process, and the test may run
    // again in it (--gtest_repeat).
    static int runs = 0;
    const std::string look = "Teal Night " + std::to_string(++runs);
    test::write_text(dir / (look + ".cube"), flat_cube(0.3f));
    test::write_text(dir / "short.cube", "LUT_3D_SIZE 2\n0 0 0\n");

    OpDialog dialog = collect_dialog_param_values(*find_op_spec("image.adjust.color_lookup"), {});
    const size_t before = dialog.specs.front().option_count();
    dialog.changed = false;
    load_look_into_dialog(app, dialog, dir / (look + ".cube"));
    ASSERT_EQ(dialog.specs.front().key, "look");
    EXPECT_EQ(dialog.specs.front().option_count(), before + 1);
    EXPECT_EQ(dialog.specs.front().options->back(), look);
    EXPECT_EQ(dialog.specs.front().max, float(before));
    EXPECT_EQ(dialog.values.at("look"), float(before));
    EXPECT_TRUE(dialog.changed);
    EXPECT_TRUE(app.messages.alerts.empty());

    dialog.changed = false;
    load_look_into_dialog(app, dialog, dir / "short.cube");
    EXPECT_EQ(dialog.values.at("look"), float(before));
    EXPECT_FALSE(dialog.changed);
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts.front(), "Not a valid 3D .cube file");
}

TEST(ColorLookupLoad, ATextThatIsNotUtf8SaysSoInTheInterfaceLanguage) {
    start_core(CoreServices{});
    App app = test::windowed_app();  // takes the settings' language
    const LanguageGuard vietnamese(UiLanguage::Vietnamese);
    const auto dir = test::scratch_folder("color-lookup-latin1");
    test::write_text(dir / "latin1.cube", "TITLE \"caf\xE9\"\nLUT_3D_SIZE 2\n");
    OpDialog dialog = collect_dialog_param_values(*find_op_spec("image.adjust.color_lookup"), {});
    load_look_into_dialog(app, dialog, dir / "latin1.cube");
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts.front(), "Không đọc hoặc ghi được tệp: tệp không phải là văn bản UTF-8");
}

}  // namespace
}  // namespace orvane
