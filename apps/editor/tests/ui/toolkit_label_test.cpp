// Labels made from document text: the toolkit shows the text in full (it stops at neither
// a NUL byte nor "##") and takes the ID from the stable id alone.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "ui/toolkit_label.h"

namespace orvane {
namespace {

const std::string kZws = "\xE2\x80\x8B";
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(ToolkitLabel, TextOfAnyBytesShowsInFullAndTheIdComesFromTheIdAlone) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {std::string("\0top", 4), kReplacement + "top"},
        {std::string("\0", 1), kReplacement},
        {"", ""},
        {"a##b", "a#" + kZws + "#b"},
        {"###", "#" + kZws + "#" + kZws + "#" + kZws},
        {"end#", "end#" + kZws},
        {"Layer 1", "Layer 1"},
        {std::string("x\0##\0", 5), "x" + kReplacement + "#" + kZws + "#" + kReplacement},
    };
    const ImGuiID id = ImHashStr(toolkit_label("Layer 1", "layer7").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shown_label_text(c.text), c.shown);
        const std::string label = toolkit_label(c.text, "layer7");
        EXPECT_EQ(label, c.shown + "###layer7");
        // What the toolkit draws: everything before the separator.
        EXPECT_EQ(std::string(label.c_str(), ImGui::FindRenderedTextEnd(label.c_str())), c.shown);
        EXPECT_EQ(ImHashStr(label.c_str()), id);
    }
    EXPECT_NE(ImHashStr(toolkit_label("Layer 1", "layer8").c_str()), id);
}

}  // namespace
}  // namespace orvane
