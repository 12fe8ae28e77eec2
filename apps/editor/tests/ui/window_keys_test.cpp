// The window's key changes paced into frames: a key pressed and released between two
// frames is down in one frame and up in the next, so the toolkit sees its press exactly
// once, with the modifiers held when it was pressed.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "ui/window_keys.h"

namespace orvane {
namespace {

using KeyEvent = platform::WindowKeyEvent;

constexpr uint16_t kReturn = 40, kZ = 29, kA = 4, kB = 5, kLeftCtrl = 224;

KeyEvent key(uint16_t code, bool pressed, bool ctrl = false) {
    KeyEvent e;
    e.key = code;
    e.pressed = pressed;
    e.ctrl = ctrl;
    return e;
}

KeyEvent text(std::string t) {
    KeyEvent e;
    e.kind = KeyEvent::Kind::Text;
    e.text = std::move(t);
    return e;
}

std::vector<std::vector<KeyEvent>> all_frames(ui::WindowKeyPacer& pacer) {
    std::vector<std::vector<KeyEvent>> frames;
    while (pacer.pending()) frames.push_back(pacer.take_frame());
    return frames;
}

struct PacingCase {
    const char* name;
    std::vector<KeyEvent> arrived;  // in one frame
    std::vector<std::vector<KeyEvent>> frames;
};

TEST(WindowKeys, EachKeyChangesAtMostOnceAFrame) {
    const KeyEvent ctrl_down = key(kLeftCtrl, true, true), z_down = key(kZ, true, true), z_up = key(kZ, false, true),
                   ctrl_up = key(kLeftCtrl, false);
    const PacingCase cases[] = {
        {"a tap", {key(kReturn, true), key(kReturn, false)}, {{key(kReturn, true)}, {key(kReturn, false)}}},
        {"Ctrl+Z", {ctrl_down, z_down, z_up, ctrl_up}, {{ctrl_down, z_down}, {z_up, ctrl_up}}},
        {"a double tap",
         {key(kA, true), key(kA, false), key(kA, true), key(kA, false)},
         {{key(kA, true)}, {key(kA, false)}, {key(kA, true)}, {key(kA, false)}}},
        {"typing keeps each text beside its key",
         {key(kA, true), text("a"), key(kA, false), key(kB, true), text("b"), key(kB, false)},
         {{key(kA, true), text("a")}, {key(kA, false), key(kB, true), text("b")}, {key(kB, false)}}},
        {"text alone", {text("x"), text("y")}, {{text("x"), text("y")}}},
        // Ctrl's press in the frame before: Z's press and Ctrl's release arrive together.
        {"Ctrl released in the frame of Z's press", {z_down, key(kLeftCtrl, false), key(kZ, false)},
         {{z_down}, {key(kLeftCtrl, false), key(kZ, false)}}},
        {"a modifier pressed after a key waits", {key(kA, true), key(kLeftCtrl, true, true)},
         {{key(kA, true)}, {key(kLeftCtrl, true, true)}}},
    };
    for (const PacingCase& c : cases) {
        ui::WindowKeyPacer pacer;
        pacer.push(c.arrived);
        EXPECT_EQ(all_frames(pacer), c.frames) << c.name;
    }
}

TEST(WindowKeys, AHeldKeyIsReleasedInTheFrameItsReleaseArrives) {
    ui::WindowKeyPacer pacer;
    pacer.push({key(kA, true)});
    EXPECT_EQ(pacer.take_frame(), std::vector<KeyEvent>{key(kA, true)});
    EXPECT_FALSE(pacer.pending());
    EXPECT_TRUE(pacer.take_frame().empty());
    pacer.push({key(kA, false)});
    EXPECT_EQ(pacer.take_frame(), std::vector<KeyEvent>{key(kA, false)});
}

// Through the toolkit's frames: what a press and its release in one window frame give.
class WindowKeysInTheToolkit : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no settings file left behind
        io.DisplaySize = ImVec2(200, 100);
        io.DeltaTime = 1.f / 60.f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    // Runs frames until the pacer is empty and two more; counts the frames in which the
    // key counted as pressed (held-key repeats included) and whether Ctrl was held then.
    struct Seen {
        int presses = 0;
        int presses_with_ctrl = 0;
    };
    Seen run_frames(ui::WindowKeyPacer& pacer, uint16_t code) {
        Seen seen;
        for (int frame = 0; frame < 12 && (pacer.pending() || frame < 6); ++frame) {
            ui::feed_window_keys(pacer.take_frame());
            ImGui::NewFrame();
            if (ImGui::IsKeyPressed(code, true)) {
                ++seen.presses;
                if (ImGui::GetIO().KeyCtrl) ++seen.presses_with_ctrl;
            }
            ImGui::EndFrame();
        }
        return seen;
    }
    ImGuiContext* context_ = nullptr;
};

TEST_F(WindowKeysInTheToolkit, AFastTapIsPressedExactlyOnce) {
    ui::WindowKeyPacer pacer;
    pacer.push({key(kReturn, true), key(kReturn, false)});
    const Seen seen = run_frames(pacer, kReturn);
    EXPECT_EQ(seen.presses, 1);
    EXPECT_FALSE(ImGui::GetIO().KeysDown[kReturn]);
}

TEST_F(WindowKeysInTheToolkit, ZPressedAsCtrlIsReleasedKeepsCtrlForThePress) {
    ui::WindowKeyPacer pacer;
    pacer.push({key(kLeftCtrl, true, true)});
    ui::feed_window_keys(pacer.take_frame());
    ImGui::NewFrame();
    ImGui::EndFrame();
    pacer.push({key(kZ, true, true), key(kLeftCtrl, false), key(kZ, false)});
    const Seen seen = run_frames(pacer, kZ);
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.presses_with_ctrl, 1);
}

TEST_F(WindowKeysInTheToolkit, CtrlZInOneFrameIsOnePressWithCtrlHeld) {
    ui::WindowKeyPacer pacer;
    pacer.push({key(kLeftCtrl, true, true), key(kZ, true, true), key(kZ, false, true), key(kLeftCtrl, false)});
    const Seen seen = run_frames(pacer, kZ);
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.presses_with_ctrl, 1);
    EXPECT_FALSE(ImGui::GetIO().KeyCtrl) << "Ctrl is up once its release was taken";
}

}  // namespace
}  // namespace orvane
