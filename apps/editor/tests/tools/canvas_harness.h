#pragma once
// The tool phase driven through the toolkit's own input record, one frame at a time, as
// the canvas frame drives it: the canvas widget submitted, its response read, the phase
// run. The App holds one white document shown at zoom 1 with no pan, so a document
// point lies at the canvas origin plus the point.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"
#include "tools/canvas_response_reader.h"
#include "tools/tool_input.h"

namespace orvane::test {

// One frame's input.
struct FrameInput {
    ViewPoint pointer;  // screen points
    bool inside_window = true;
    bool left = false;
    bool middle = false;
    bool space = false;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

class CanvasHarness : public ::testing::Test {
protected:
    static constexpr float kOriginX = 20.f, kOriginY = 30.f;
    static constexpr float kWidth = 600.f, kHeight = 420.f;
    static constexpr int kSpaceIndex = 44;

    void SetUp() override {
        ImGui::GetIO().KeyMap[ImGuiKey_Space] = kSpaceIndex;
        app.canvas.textures = textures;
        open_document(200, 150);
    }

    // Replaces the documents by one white document of this size.
    void open_document(int32_t w, int32_t h) {
        app.docs.documents.clear();
        auto made = new_document_view("doc", w, h, {1, 1, 1, 1}, 72.f);
        app.add_document(std::move(std::get<DocView>(made)));
        DocView& v = view();
        v.needs_fit = false;
        v.zoom = 1.f;
        v.pan = {0.f, 0.f};
    }

    DocView& view() { return *app.active_view(); }
    EditSession& session() { return dynamic_cast<CoreDocumentSession&>(*view().session).session(); }
    std::vector<std::string> undo_names() {
        std::vector<std::string> names;
        for (const UndoEntry& e : session().history.undo_list()) names.push_back(e.step ? e.step->name() : "");
        return names;
    }
    // The screen point of a document point at zoom 1 with no pan.
    static ViewPoint screen(float x, float y) { return {kOriginX + x, kOriginY + y}; }

    CanvasResponse frame(const FrameInput& in) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = in.inside_window ? ImVec2(in.pointer.x, in.pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = in.left;
        io.MouseDown[2] = in.middle;
        io.KeysDown[kSpaceIndex] = in.space;
        io.KeyShift = in.shift;
        io.KeyAlt = in.alt;
        io.KeyCtrl = in.ctrl;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##harness", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::SetCursorScreenPos(ImVec2(kOriginX, kOriginY));
        ImGui::InvisibleButton("##canvas_input", ImVec2(kWidth, kHeight),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                   ImGuiButtonFlags_MouseButtonMiddle);
        const CanvasResponse r = read_canvas_response(app.tool_input.canvas_dragging);
        handle_tool_input(app, CanvasRect{{kOriginX, kOriginY}, {kOriginX + kWidth, kOriginY + kHeight}}, r);
        ImGui::End();
        ImGui::EndFrame();
        return r;
    }

    // A press at `from`, `steps` moves to `to`, the release there; `during` runs after
    // every moving frame. The input's pointer and buttons are the harness's.
    template <class During>
    void drag(ViewPoint from, ViewPoint to, FrameInput keys, int steps, During during) {
        keys.pointer = from;
        keys.left = false;
        frame(keys);
        keys.left = true;
        frame(keys);
        for (int k = 1; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            keys.pointer = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            frame(keys);
            during(k, keys);
        }
        keys.left = false;
        frame(keys);
        frame(keys);
    }
    void drag(ViewPoint from, ViewPoint to, FrameInput keys = {}, int steps = 8) {
        drag(from, to, keys, steps, [](int, FrameInput&) {});
    }

    // What comes after work left pending beside the frames (a released move, an undo): the
    // frames until it lands (`land` once a frame while `pending` holds), a command, or a press
    // on the canvas (`pressed` runs between the press and its release).
    enum class Next { Frames, Command, Press };
    template <class Pending, class Land, class Pressed>
    void next_after_pending(Next next, Pending&& pending, Land&& land, Pressed&& pressed) {
        switch (next) {
            case Next::Frames:
                for (int i = 0; i < 2000 && pending(); ++i) {
                    land();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                break;
            case Next::Command: app.run_command(nullptr, "view.rulers"); break;
            case Next::Press: {
                FrameInput press;
                press.pointer = screen(100, 100);
                frame(press);  // over the canvas first
                press.left = true;
                frame(press);
                pressed();
                press.left = false;
                frame(press);
                break;
            }
        }
    }

    App app = windowed_app();
    std::shared_ptr<RecordingTextureHost> textures = std::make_shared<RecordingTextureHost>();

private:
    test::GuiContext gui_{ImVec2(640.f, 480.f)};
};

}  // namespace orvane::test
