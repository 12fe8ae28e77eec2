// The frame's rules and the hand-drawn controls in whole toolkit frames of a bare
// context: the title's ellipses and the window's identity, the keys' answer, the pill
// button's and the check box's sizes and clicks, the OK column and the workspace list.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/choice_lists.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

// Slots in the toolkit's KeysDown array, not codes of real keys: SetUp maps the named keys onto
// them and keys_down sets them, so they only need to be distinct and inside the array.
constexpr int kEnterKey = 1, kKeypadEnterKey = 2, kEscapeKey = 3;

class DialogControls : public ::testing::Test {
protected:
    // Runs after gui_ has been constructed, so GetIO has a context to answer from; the mapping has
    // to stand before the first NewFrame reads the keys.
    void SetUp() override {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        io.KeyMap[ImGuiKey_KeyPadEnter] = kKeypadEnterKey;
        io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
    }

    // One frame with `body` in a fixed window at the top left.
    void frame(const std::function<void()>& body) {
        // NewFrame reads pointer and keys from the IO, so a test sets them before calling frame.
        // The fixed position and missing title bar keep the controls at the same coordinates from
        // frame to frame, which the clicks rely on.
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
        ImGui::SetNextWindowSize(ImVec2(600.f, 400.f));
        ImGui::Begin("controls", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
        ImGui::Render();
    }
    // Pointer at `at`, pressed, released: three frames; what `body` reported in each.
    template <class Report>
    std::vector<Report> click(ImVec2 at, const std::function<Report()>& body) {
        // Entry 0 is the pointer resting, 1 the press, 2 the release. The resting frame lets the
        // window exist under the pointer before the button goes down, and ending released lets the
        // next click start with a fresh press. Callers spell out Report because it can't be
        // deduced from a lambda.
        std::vector<Report> out;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        for (bool down : {false, true, false}) {
            io.MouseDown[0] = down;
            frame([&] { out.push_back(body()); });
        }
        return out;
    }
    void keys_down(std::initializer_list<int> keys) {
        ImGuiIO& io = ImGui::GetIO();
        // The given keys replace the whole set, so an empty list releases everything; the change
        // counts from the next frame.
        for (bool& k : io.KeysDown) k = false;
        for (int k : keys) io.KeysDown[k] = true;
    }

    test::GuiContext gui_{ImVec2(640.f, 480.f)};
};

TEST(DialogTitle, TrailingEllipsesGoAndTheIdFollowsTheStrippedTitle) {
    struct Case {
        const char* title;
        const char* stripped;
    };
    // The last byte of the ellipsis and the "B" are separate literals because B is a hex digit and
    // would otherwise be read into the escape. That case keeps its ellipsis, since it does not
    // trail.
    for (const Case& c : {Case{"New Style\xE2\x80\xA6", "New Style"}, Case{"New Style", "New Style"},
                          Case{"\xE2\x80\xA6\xE2\x80\xA6", ""}, Case{"", ""},
                          Case{"A\xE2\x80\xA6" "B", "A\xE2\x80\xA6" "B"},
                          Case{"Save As\xE2\x80\xA6\xE2\x80\xA6", "Save As"}})
        EXPECT_EQ(strip_trailing_ellipses(c.title), c.stripped) << c.title;
    EXPECT_EQ(dialog_window_id(strip_trailing_ellipses("New Style\xE2\x80\xA6")), dialog_window_id("New Style"));
    // One title ends with the other, yet they must remain two windows.
    EXPECT_NE(dialog_window_id("Orvane"), dialog_window_id("About Orvane"));
}

TEST_F(DialogControls, EnterWinsOverEscapeAndKeypadEnterCounts) {
    struct Case {
        std::initializer_list<int> keys;
        DialogAnswer answer;
    };
    for (const Case& c : {Case{{kEnterKey}, DialogAnswer::Commit}, Case{{kKeypadEnterKey}, DialogAnswer::Commit},
                          Case{{kEscapeKey}, DialogAnswer::Cancel},
                          Case{{kEnterKey, kEscapeKey}, DialogAnswer::Commit}, Case{{}, DialogAnswer::Open}}) {
        // A frame with no key down makes each case's keys newly pressed. Without it Escape from
        // the third case would still be held when the fourth presses Enter and Escape together.
        keys_down({});
        frame([] {});
        keys_down(c.keys);
        DialogAnswer got = DialogAnswer::Open;
        frame([&] { got = dialog_key_answer(); });
        EXPECT_EQ(int(got), int(c.answer));
    }
}

TEST_F(DialogControls, AButtonIsAtLeast96By24AndWidensWithItsLabel) {
    const std::string long_label = "A label long enough to pass the least width";
    ImVec2 ok, wide;
    float wide_text = 0.f;
    frame([&] {
        dialog_button(true, "OK");
        // GetItemRectSize describes the last item drawn, so each size is read before the next
        // button.
        ok = ImGui::GetItemRectSize();
        dialog_button(true, long_label);
        wide = ImGui::GetItemRectSize();
        wide_text = ImGui::CalcTextSize(long_label.c_str()).x;
    });
    EXPECT_EQ(ok.x, 96.f);
    EXPECT_EQ(ok.y, 24.f);
    // Widening starts where text plus 24 passes 96, that is above 72 px of text; a 300 px label
    // would give 324. The check makes sure the label is long enough to test that.
    ASSERT_GT(wide_text, 72.f);
    EXPECT_EQ(wide.x, wide_text + 24.f);
    EXPECT_EQ(wide.y, 24.f);
}

TEST_F(DialogControls, ADisabledButtonNeverClicks) {
    // The enabled pass proves that the point hits the button, so the disabled pass can't succeed
    // by missing it.
    for (bool enabled : {true, false}) {
        const std::vector<ControlResponse> r =
            click<ControlResponse>(ImVec2(20.f, 20.f), [&] { return dialog_button(enabled, "OK"); });
        EXPECT_EQ(r[2].clicked, enabled);
        EXPECT_FALSE(r[0].clicked || r[1].clicked);
        EXPECT_EQ(r[1].held, enabled);
    }
}

TEST_F(DialogControls, ACheckBoxFlipsOnTheClickAndReportsItInThatFrame) {
    bool value = false;
    ImVec2 size;
    const std::vector<ControlResponse> r = click<ControlResponse>(ImVec2(12.f, 14.f), [&] {
        ControlResponse got = dialog_checkbox(value, "");
        size = ImGui::GetItemRectSize();
        return got;
    });
    EXPECT_EQ(size.x, 20.f);
    EXPECT_EQ(size.y, 18.f);
    EXPECT_TRUE(r[2].changed);
    EXPECT_FALSE(r[0].changed || r[1].changed);
    // One flip over the three frames: changing on both press and release would end at false again.
    EXPECT_TRUE(value);
}

TEST_F(DialogControls, TheOkColumnAnswersOnlyForAClick) {
    // OK sits on top, the second button below it (the column's layout, drawn apart).
    ImVec2 ok_at, second_at;
    // This frame only measures. Its positions serve the clicks below because the real column
    // starts at the same place in the window; aiming 10 px inside each button leaves room for
    // small differences in spacing.
    frame([&] {
        ImGui::BeginGroup();
        dialog_button(true, "OK");
        ok_at = ImGui::GetItemRectMin();
        dialog_button(true, "Cancel");
        second_at = ImGui::GetItemRectMin();
        ImGui::EndGroup();
    });
    EXPECT_GT(second_at.y, ok_at.y + 23.f);
    struct Case {
        ImVec2 at;
        DialogAnswer answer;
    };
    for (const Case& c : {Case{ImVec2(ok_at.x + 10.f, ok_at.y + 10.f), DialogAnswer::Commit},
                          Case{ImVec2(second_at.x + 10.f, second_at.y + 10.f), DialogAnswer::Cancel},
                          Case{ImVec2(500.f, 300.f), DialogAnswer::Open}}) {
        const std::vector<DialogAnswer> r =
            click<DialogAnswer>(c.at, [] { return dialog_column_button("Cancel"); });
        EXPECT_EQ(int(r[0]), int(DialogAnswer::Open));
        EXPECT_EQ(int(r[1]), int(DialogAnswer::Open));
        EXPECT_EQ(int(r[2]), int(c.answer));
    }
}

TEST_F(DialogControls, AWorkspaceListWithoutNamesOffersAllOfThemAsZero) {
    // Starts at neither expected value, so the 0 below must have been written by the click.
    uint64_t index = 5;
    const std::vector<bool> r = click<bool>(ImVec2(20.f, 14.f), [&] {
        return workspace_choice_list({}, "All Custom Workspaces", index);
    });
    EXPECT_TRUE(r[2]);
    EXPECT_EQ(index, 0u);
    // With two names the entry for all of them is the third, value 2.
    uint64_t chosen = 0;
    // Read after the first click's frames, since the font size is set when a frame begins. The
    // entry for all follows the names, so its value equals their count: with two names it is two
    // lines down, at y 48 if a line is 17 px.
    float line = ImGui::GetTextLineHeightWithSpacing();
    (void)click<bool>(ImVec2(20.f, 14.f + 2.f * line), [&] {
        return workspace_choice_list({"One", "Two"}, "All Custom Workspaces", chosen);
    });
    EXPECT_EQ(chosen, 2u);
}

TEST(FileTypeLists, EachDialogHasItsOwnOrder) {
    // The differing first entries pin the two orders apart: one list shared by both dialogs would
    // fail here.
    EXPECT_EQ(kBatchFileTypes[0], "PNG");
    EXPECT_EQ(kImageProcessorFileTypes[0], "JPEG");
    EXPECT_EQ(kLayersToFilesTypes.size(), 4u);  // no PSD
    for (std::string_view t : kLayersToFilesTypes) EXPECT_NE(t, "PSD");
}

// The whole text is compared, so a new version or build number has to be changed here too.
TEST(AboutBox, TheVersionLineNamesTheBuild) { EXPECT_EQ(about_version_line(), "Version 0.1.0 (build 890)"); }

}  // namespace
}  // namespace orvane
