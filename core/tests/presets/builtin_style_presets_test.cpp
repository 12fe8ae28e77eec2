/*
 * Checks the table of ready-made layer styles: its order, its unique names and that each entry's
 * text can be decoded. Decoding gives a result that may be an error and otherwise holds an
 * optional style, empty for the text "null", so the loop checks the result first and the optional
 * second. The first and last texts are also pinned in full, including the order of their keys.
 */
#include "presets/builtin_style_presets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/records/style_text.h"

namespace orvane {
namespace {

TEST(BuiltinStylePresets, TwentyOneNamedPresetsInDisplayOrderThatAllRead) {
    const auto presets = builtin_style_presets();
    // The count must hold before the loop starts, because names is indexed up to presets.size()
    // and one preset more would read past the array.
    ASSERT_EQ(presets.size(), 21u);
    const char* const names[] = {"Drop Shadow", "Soft Glow",  "White Stroke", "Black Stroke", "Emboss",
                                 "Button",      "Gold",       "Neon",         "Inset",        "Sticker",
                                 "None",        "Chrome",     "Glass",        "Deep Shadow",  "Red Neon",
                                 "Pillow",      "Outline Glow", "Sunset Fill", "Ice",         "Stamped",
                                 "Soft Lift"};
    std::set<std::string_view> seen;
    for (size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].name, names[i]) << i;
        EXPECT_TRUE(seen.insert(presets[i].name).second) << presets[i].name;
        auto style = decode_style_text(presets[i].style_text);
        ASSERT_TRUE(style) << presets[i].name << ": " << style.error().user_message();
        EXPECT_EQ(style->has_value(), presets[i].name != "None") << presets[i].name;
        if (*style) {
            EXPECT_FALSE(**style == LayerStyle{}) << presets[i].name << " reads as no effect at all";
        }
    }
    EXPECT_EQ(presets[10].style_text, "null");
    EXPECT_EQ(presets[0].style_text,
              R"({"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.75,"angle":120,"distance":8,"spread":0,"size":10}})");
    EXPECT_EQ(presets[20].style_text,
              R"({"drop_shadow":{"blend":"multiply","color":[0,0,0],"opacity":0.35,"angle":90,"distance":3,"spread":0,"size":14}})");
}

}  // namespace
}  // namespace orvane
