// The standard controls' fills, outlines and foregrounds by state, in windowless frames
// drawn with the interface style and painted by the software rasteriser: each kind with the
// pointer elsewhere, over it, pressed on it, its list open or holding the keyboard, and
// disabled, on every vector target.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "vector_targets.h"
#include "ui/control_states.h"
#include "ui/frame_capture.h"
#include "ui/frame_span_rows.h"
#include "ui/style.h"

namespace orvane {
namespace {

constexpr uint32_t kRestOutline = 0x3a3a3a, kHoverOutline = 0x6e6e6e, kPressOutline = 0xa0a0a0,
                   kFocusOutline = 0xebebeb;
constexpr uint32_t kRestFore = 0xc8c8c8, kHoverFore = 0xebebeb, kPressFore = 0xf5f5f5, kOpenFore = 0xebebeb;
constexpr uint32_t kOffOutline = 0x333333, kOffFore = 0xb8b8b8;
constexpr uint32_t kRestFill = 0x262626, kHoverFill = 0x3a3a3a, kPressFill = 0x505050, kOpenFill = 0x303030,
                   kOffFill = 0x161616, kFieldFill = 0x050505;

const ImVec2 kDisplay(320, 260);
const ImVec2 kElsewhere(300, 250);

// One frame's pointer: where, and whether the left button is down.
struct Pointer {
    ImVec2 at;
    bool down = false;
};

// The widgets, each at a fixed place in a host window filling the display.
enum class Kind { Button, Combo, Check, Radio, RadioOff, Slider, Field, Number };

struct Placed {
    ImVec2 at, size;  // the frame (for the check box and radio button: their square)
};

Placed place_of(Kind k) {
    switch (k) {
        case Kind::Button: return {{20, 20}, {100, 24}};
        case Kind::Combo: return {{20, 60}, {140, 0}};
        case Kind::Check: return {{20, 100}, {0, 0}};
        case Kind::Radio: return {{20, 130}, {0, 0}};
        case Kind::RadioOff: return {{200, 130}, {0, 0}};
        case Kind::Slider: return {{20, 160}, {150, 0}};
        case Kind::Field: return {{20, 200}, {150, 0}};
        case Kind::Number: return {{20, 230}, {150, 0}};
    }
    return {};
}

void draw_kind(Kind k) {
    const Placed p = place_of(k);
    ImGui::SetCursorScreenPos(p.at);
    static bool checked = true;
    static float value = 0.5f;
    static char text[32] = "abc";
    switch (k) {
        case Kind::Button: (void)ImGui::Button("Open", p.size); break;
        case Kind::Combo:
            ImGui::SetNextItemWidth(p.size.x);
            if (ImGui::BeginCombo("##combo", "Alpha")) {
                (void)ImGui::Selectable("Alpha");
                ImGui::EndCombo();
            }
            break;
        case Kind::Check: (void)ImGui::Checkbox("##check", &checked); break;
        case Kind::Radio: (void)ImGui::RadioButton("##radio", true); break;
        case Kind::RadioOff: (void)ImGui::RadioButton("##radio off", false); break;
        case Kind::Slider:
            ImGui::SetNextItemWidth(p.size.x);
            (void)ImGui::SliderFloat("##slider", &value, 0.f, 1.f, "");
            break;
        case Kind::Field:
            ImGui::SetNextItemWidth(p.size.x);
            (void)ImGui::InputText("##field", text, sizeof text);
            break;
        case Kind::Number:
            ImGui::SetNextItemWidth(p.size.x);
            (void)ImGui::DragFloat("##number", &value, 0.01f, 0.f, 1.f, "%.2f");
            break;
    }
}

// The frames of a fresh context with the interface style, the pointer of each step, the
// widget drawn inside a recording of control states; the last frame painted.
test::FramePixels frames(Kind kind, const std::vector<Pointer>& steps, bool disabled = false) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.DisplaySize = kDisplay;
    io.DeltaTime = 1.f / 60.f;
    ui::fill_interface_style(ImGui::GetStyle(), 16.f);  // frames padded by 2, as these places assume
    TextureStore store;
    EXPECT_TRUE(store.set_font_atlas(*io.Fonts).ok());
    for (const Pointer& step : steps) {
        io.MousePos = step.at;
        io.MouseDown[0] = step.down;
        ImGui::NewFrame();
        {
            const ui::ControlStates states;
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(kDisplay);
            ImGui::Begin("##host", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::BeginDisabled(disabled);
            draw_kind(kind);
            ImGui::EndDisabled();
            ImGui::End();
        }
        ImGui::Render();
    }
    test::FramePixels out;
    test::for_each_vector_target(frame_raster::span_rows_compiled_targets(), [&](int64_t) {
        auto shot = capture_frame(*ImGui::GetDrawData(), store, kDisplay.x, kDisplay.y);
        ASSERT_TRUE(shot.ok());
        if (out.rgba.empty()) out = {shot->width, shot->height, shot->rgba};
        else EXPECT_TRUE(shot->rgba == out.rgba);
    });
    ImGui::DestroyContext(ctx);
    return out;
}

// The frame's rectangle: the square of the check box and radio button, the frame height
// tall (the default font's 13 plus the padding).
ImRect frame_of(Kind k) {
    const Placed p = place_of(k);
    const float h = 13.f + 2.f * 2.f;
    const float w = (k == Kind::Check || k == Kind::Radio || k == Kind::RadioOff) ? h : p.size.x;
    return ImRect(p.at, ImVec2(p.at.x + w, p.at.y + (p.size.y > 0 ? p.size.y : h)));
}

// The outline's colour: the left edge's pixel at mid height (a radio's ring: the pixel
// of the ring's top row at its centre column, the ring's radius below the square's top).
uint32_t outline_pixel(const test::FramePixels& f, Kind k) {
    const ImRect r = frame_of(k);
    if (k == Kind::Radio || k == Kind::RadioOff) return f.at(uint32_t(r.GetCenter().x), uint32_t(r.Min.y) + 1);
    return f.at(uint32_t(r.Min.x), uint32_t(r.GetCenter().y));
}

// The foreground's pixels in the frame (for the combo: its arrow square).
size_t foreground_count(const test::FramePixels& f, Kind k, uint32_t colour) {
    ImRect r = frame_of(k);
    if (k == Kind::Combo) r.Min.x = r.Max.x - r.GetHeight();
    if (k == Kind::Radio) r.Expand(-2.f);  // inside the ring
    return f.count(colour, uint32_t(r.Min.x) + 1, uint32_t(r.Min.y) + 1, uint32_t(r.Max.x) - 1, uint32_t(r.Max.y) - 1);
}

// The fill's colour at a pixel clear of text, tick, dot and grab: the frame's left end
// (for the combo: its preview's right end and its arrow square's corner, which must agree;
// for the check box: inside its top left corner; for the radio button not chosen: its
// centre, where the chosen one shows its dot; for the text field: its right end).
uint32_t fill_pixel(const test::FramePixels& f, Kind k) {
    const ImRect r = frame_of(k);
    const uint32_t mid = uint32_t(r.GetCenter().y);
    switch (k) {
        case Kind::Combo: {
            const uint32_t preview = f.at(uint32_t(r.Max.x - r.GetHeight()) - 3, mid);
            const uint32_t square = f.at(uint32_t(r.Max.x) - 3, uint32_t(r.Min.y) + 3);
            return preview == square ? preview : 0xFF000000u;
        }
        case Kind::Check: return f.at(uint32_t(r.Min.x) + 2, uint32_t(r.Min.y) + 2);
        case Kind::RadioOff: return f.at(uint32_t(r.GetCenter().x), mid);
        case Kind::Field: return f.at(uint32_t(r.Max.x) - 4, mid);
        default: return f.at(uint32_t(r.Min.x) + 4, mid);
    }
}

ImVec2 centre_of(Kind k) { return frame_of(k).GetCenter(); }

struct Case {
    Kind kind;
    const char* name;
    const char* state;
    std::vector<Pointer> steps;
    std::optional<uint32_t> fill;  // none: the kind shows no pixel of fill alone
    uint32_t outline;
    std::optional<uint32_t> fore;  // none: the kind shows no foreground
    bool disabled = false;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    const struct {
        Kind kind;
        const char* name;
        bool fore;
        bool typed;  // a field typed into: the extreme background in every state
    } kinds[] = {{Kind::Button, "button", false, false},        {Kind::Combo, "combo box", true, false},
                 {Kind::Check, "check box", true, false},       {Kind::Radio, "radio button", true, false},
                 {Kind::RadioOff, "radio button not chosen", false, false},
                 {Kind::Slider, "slider", false, false},        {Kind::Field, "text field", false, true},
                 {Kind::Number, "number field", false, true}};
    const std::vector<Pointer> away{{kElsewhere}, {kElsewhere}};
    for (const auto& k : kinds) {
        const ImVec2 c = centre_of(k.kind);
        const auto fore = [&](uint32_t v) { return k.fore ? std::optional<uint32_t>(v) : std::nullopt; };
        // The chosen radio button's dot leaves no pixel of fill alone: the other one shows it.
        const auto fill = [&](uint32_t v, bool off = false) {
            return k.kind == Kind::Radio ? std::nullopt : std::optional<uint32_t>(k.typed && !off ? kFieldFill : v);
        };
        out.push_back({k.kind, k.name, "at rest", away, fill(kRestFill), kRestOutline, fore(kRestFore)});
        out.push_back({k.kind, k.name, "hovered", {{kElsewhere}, {c}}, fill(kHoverFill), kHoverOutline, fore(kHoverFore)});
        if (k.kind == Kind::Field) {  // a click gives it the keyboard
            out.push_back({k.kind, k.name, "holding the keyboard", {{c}, {c, true}, {c}}, fill(kFieldFill),
                           kFocusOutline, std::nullopt});
        } else {
            out.push_back(
                {k.kind, k.name, "pressed", {{c}, {c, true}}, fill(kPressFill), kPressOutline, fore(kPressFore)});
        }
        if (k.kind == Kind::Combo)  // the release opens the list
            out.push_back({k.kind, k.name, "open", {{c}, {c, true}, {c}}, fill(kOpenFill), kRestOutline, fore(kOpenFore)});
        // Disabled, under the pointer or not: the not-interactive row, opaque.
        out.push_back({k.kind, k.name, "disabled", away, fill(kOffFill, true), kOffOutline, fore(kOffFore), true});
        out.push_back({k.kind, k.name, "disabled under the pointer", {{kElsewhere}, {c}, {c, true}}, fill(kOffFill, true),
                       kOffOutline, fore(kOffFore), true});
    }
    return out;
}

TEST(ControlStates, EachKindTakesTheFillOutlineAndForegroundOfItsState) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.name) + " " + c.state);
        const test::FramePixels f = frames(c.kind, c.steps, c.disabled);
        ASSERT_EQ(f.width, uint32_t(kDisplay.x));
        if (c.fill) {
            EXPECT_EQ(fill_pixel(f, c.kind), *c.fill) << std::hex << fill_pixel(f, c.kind);
        }
        if (c.kind == Kind::Radio || c.kind == Kind::RadioOff) {
            // The ring's anti-aliased pixel: nearest to its state's outline of the four.
            const uint32_t p = outline_pixel(f, c.kind) & 0xFF;
            uint32_t nearest = 0;
            for (uint32_t o : {kRestOutline, kHoverOutline, kPressOutline, kOffOutline})
                if (nearest == 0 || std::abs(int(o & 0xFF) - int(p)) < std::abs(int(nearest & 0xFF) - int(p))) nearest = o;
            EXPECT_EQ(nearest, c.outline) << std::hex << outline_pixel(f, c.kind);
        } else {
            EXPECT_EQ(outline_pixel(f, c.kind), c.outline) << std::hex << outline_pixel(f, c.kind);
        }
        if (c.fore) {
            EXPECT_GT(foreground_count(f, c.kind, *c.fore), 0u);
            // Nothing is left in the toolkit's own colours for the tick, grab and arrow.
            for (uint32_t old : {0xebebebu, 0xb8b8b8u})
                if (old != *c.fore) {
                    EXPECT_EQ(foreground_count(f, c.kind, old), 0u) << std::hex << old;
                }
        }
    }
}

// A frame no standard control drew (an icon button in colours of its own) shows no
// outline, and nothing of the mark the style strokes as the frames' shadow is left.
TEST(ControlStates, OtherFramesShowNoOutlineAndNoMark) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = kDisplay;
    io.DeltaTime = 1.f / 60.f;
    io.Fonts->Build();
    ui::fill_interface_style(ImGui::GetStyle(), 16.f);  // frames padded by 2, as these places assume
    ImGui::NewFrame();
    ImDrawList* list = nullptr;
    {
        const ui::ControlStates states;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(kDisplay);
        ImGui::Begin("##host", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.f, 0.f, 0.f, 0.f));
        (void)ImGui::Button("##icon", ImVec2(24, 24));
        ImGui::PopStyleColor();
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.9f, 0.1f, 0.1f, 1.f));
        (void)ImGui::Button("##red", ImVec2(24, 24));
        ImGui::PopStyleColor();
        list = ImGui::GetWindowDrawList();
        ImGui::End();
    }
    size_t visible_outline = 0, visible_mark = 0;
    for (const ImDrawVert& v : list->VtxBuffer) {
        // Only the buttons' corner, not the host window's own border.
        if (v.pos.x < 4.f || v.pos.y < 4.f || v.pos.x > 100.f || v.pos.y > 100.f) continue;
        const uint32_t rgb = (v.col & 0xFF) << 16 | (v.col >> 8 & 0xFF) << 8 | (v.col >> 16 & 0xFF);
        const bool shown = (v.col >> 24) != 0;
        visible_mark += shown && rgb == ui::kFrameMarkRgb;
        visible_outline += shown && rgb == ui::kHouseControlLook.border;
    }
    EXPECT_EQ(visible_mark, 0u);
    EXPECT_EQ(visible_outline, 0u);
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace orvane
