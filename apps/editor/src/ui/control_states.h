#pragma once
// The standard controls' outlines and foregrounds by interaction state. The toolkit strokes
// every framed control's outline in its one border colour and draws ticks, grabs and combo
// arrows in one colour each; while a `ControlStates` is alive the items the toolkit adds
// are recorded, and when it ends each button, combo box, check box, radio button, slider,
// number and text field takes the outline of its state, and its tick, dot or arrow the foreground of it: at rest, hovered,
// pressed, open (a combo's list shown) or holding the keyboard (a text field). Frames of
// other items (icon buttons in colours of their own, colour chips) keep the look's choice.
#include <cstddef>
#include <cstdint>

namespace orvane::ui {

// The colours one look gives the controls drawn under it (opaque 0xRRGGBB).
struct ControlLook {
    // What the toolkit was handed: the controls' fills (a framed item filled in none of
    // them is no standard control), the text colour its arrows take and its border colour.
    uint32_t fills[6];
    uint32_t text;
    uint32_t border;
    // The tick and the radio button's dot as the toolkit draws them (a slider's grab keeps
    // the colours the panels give it).
    uint32_t marks[1];
    // The outline by state.
    uint32_t outline_rest, outline_hovered, outline_pressed, outline_open, outline_focused;
    // The foreground (tick, dot, grab, arrow) by state.
    uint32_t fore_rest, fore_hovered, fore_pressed, fore_open;
    // A framed item that is no standard control keeps its outline (else it shows none).
    bool keep_other_outlines;
};

// The interface's own look, the style's colours: fills by state (a text field's fill is
// the extreme background at rest and under the pointer alike), outlines by state, the
// selection stroke around the field holding the keyboard.
inline constexpr ControlLook kHouseControlLook{
    {0x262626, 0x3a3a3a, 0x505050, 0x050505, 0x3a3a3a, 0x505050},
    0xb8b8b8,
    0x4c4c4c,
    {0xebebeb},
    0x3a3a3a, 0x6e6e6e, 0xa0a0a0, 0x3a3a3a, 0xebebeb,
    0xc8c8c8, 0xebebeb, 0xf5f5f5, 0xebebeb,
    false};

// The frame's shadow colour the style sets: it marks the outlines the toolkit strokes
// around framed items, so that they can be found among the window's vertices.
inline constexpr uint32_t kFrameMarkRgb = 0x010203;
inline constexpr float kFrameMarkAlpha = 2.f / 255.f;

class ControlStates {
public:
    // Items added from here on are drawn in `look`'s colours. Inside a longer recording
    // (the frame's) they are painted when that one ends; otherwise when this one does.
    explicit ControlStates(const ControlLook& look = kHouseControlLook);
    ~ControlStates();
    ControlStates(const ControlStates&) = delete;
    ControlStates& operator=(const ControlStates&) = delete;

private:
    bool active_ = false;
    bool was_recording_ = false;
    const void* was_look_ = nullptr;
    size_t first_ = 0;
};

}  // namespace orvane::ui
