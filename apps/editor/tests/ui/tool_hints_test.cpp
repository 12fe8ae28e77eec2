/*
 * Checks that a tool's id leads to its hint in the current interface language, with the modifier
 * keys named as on a PC keyboard. Each test sets the shared language before it asks, and the
 * Vietnamese one puts English back for the tests after it.
 */
#include "ui/tool_hints.h"

#include <gtest/gtest.h>

#include "base/text/text_lookup.h"

namespace orvane {
namespace {

TEST(ToolHints, KeysAreNamedAsOnThisKeyboard) {
    set_ui_language(UiLanguage::English);
    EXPECT_EQ(ui::tool_hint_text("crop"),
              "Drag the crop handles or the image; press Enter to crop. Use Shift and Alt for additional options.");
    EXPECT_EQ(ui::tool_hint_text("move"),
              "Click and drag to move layer or selection. Use Shift, Alt, and Ctrl for additional options.");
    EXPECT_TRUE(ui::tool_hint_text("clone_stamp").starts_with("Alt-click to set the source"));
    // The healing tools by their catalogue ids.
    EXPECT_EQ(ui::tool_hint_text("heal"), ui::tool_hint_text("clone_stamp"));
    EXPECT_EQ(ui::tool_hint_text("spot_heal"), ui::tool_hint_text("clone_stamp"));
    EXPECT_EQ(ui::tool_hint_text("type_vertical"), ui::tool_hint_text("type"));
    // Ids match exactly, capitals included, and an id without a hint gives an empty text, not an
    // error.
    for (const char* none : {"ruler", "", "healing_brush", "Move"}) EXPECT_EQ(ui::tool_hint_text(none), "") << none;
}

TEST(ToolHints, TheTranslationGetsTheKeyNamesToo) {
    set_ui_language(UiLanguage::Vietnamese);
    const std::string source = ui::tool_hint_text("clone_stamp");
    EXPECT_EQ(source, "Nhấp kèm Alt để đặt nguồn, rồi nhấp và kéo để vẽ.");
    for (const char* tool : {"move", "crop", "zoom", "eyedropper", "marquee_rect"}) {
        const std::string hint = ui::tool_hint_text(tool);
        EXPECT_FALSE(hint.empty()) << tool;
        // These are the Mac names of the keys. One left in a hint would mean that the key names
        // were replaced in the English text but not in the translation.
        for (const char* mac : {"Opt", "Cmd", "Return"}) EXPECT_EQ(hint.find(mac), std::string::npos) << tool << ": " << hint;
    }
    set_ui_language(UiLanguage::English);
}

}  // namespace
}  // namespace orvane
