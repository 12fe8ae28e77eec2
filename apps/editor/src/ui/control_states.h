#pragma once
// The standard controls' outlines and foregrounds by interaction state. The toolkit strokes
// every framed control's outline in its one border colour and draws ticks, grabs and combo
// arrows in one colour each; while a `ControlStates` is alive the items the toolkit adds
// are recorded, and when it ends each button, combo box, check box, radio button, slider,
// number and text field takes the outline of its state, and its tick, dot or arrow the foreground of it: at rest, hovered,
// pressed, open (a combo's list shown) or holding the keyboard (a text field); combo boxes,
// check boxes, radio buttons and sliders take the fill of it too, fields the fields' fill,
// and a disabled control the look's not-interactive colours. Frames of other items (icon
// buttons in colours of their own, colour chips) keep the look's choice.
#include <cstddef>
#include <cstdint>

namespace orvane::ui {

// The colours one look gives the controls drawn under it (opaque 0xRRGGBB).
struct ControlLook {
    // What the toolkit was handed: the controls' fills (button at rest, hovered, pressed,
    // then frame at rest, hovered, pressed; a framed item filled in none of them is no
    // standard control), the text colour its arrows take and its border colour.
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
    // The fill by state of combo boxes, check boxes, radio buttons and sliders (buttons
    // take the toolkit's button colours, which are these), and of the fields typed into
    // (text and number fields) in every state.
    uint32_t fill_rest, fill_hovered, fill_pressed, fill_open, fill_field;
    // A disabled control drawn in the not-interactive colours, opaque; otherwise it fades by
    // the toolkit's disabled alpha.
    bool not_interactive;
    uint32_t fill_off, outline_off, fore_off;
    // A framed item that is no standard control keeps its outline (else it shows none).
    bool keep_other_outlines;
};

// Where the toolkit's colours stand in `ControlLook::fills`.
enum HandedFill { kButtonFill, kButtonHoveredFill, kButtonActiveFill, kFrameFill, kFrameHoveredFill, kFrameActiveFill };

// The interface's own look, the style's colours: the toolkit's frames at rest are handed
// the extreme background (text fields and sunken areas), the other controls' rest fill is
// put back after the fact; outlines by state, the selection stroke around the field
// holding the keyboard; a disabled control in the not-interactive row.
inline constexpr ControlLook kHouseControlLook{
    .fills = {0x262626, 0x3a3a3a, 0x505050, 0x050505, 0x3a3a3a, 0x505050},
    .text = 0xb8b8b8,
    .border = 0x4c4c4c,
    .marks = {0xebebeb},
    .outline_rest = 0x3a3a3a,
    .outline_hovered = 0x6e6e6e,
    .outline_pressed = 0xa0a0a0,
    .outline_open = 0x3a3a3a,
    .outline_focused = 0xebebeb,
    .fore_rest = 0xc8c8c8,
    .fore_hovered = 0xebebeb,
    .fore_pressed = 0xf5f5f5,
    .fore_open = 0xebebeb,
    .fill_rest = 0x262626,
    .fill_hovered = 0x3a3a3a,
    .fill_pressed = 0x505050,
    .fill_open = 0x303030,
    .fill_field = 0x050505,
    .not_interactive = true,
    .fill_off = 0x161616,
    .outline_off = 0x333333,
    .fore_off = 0xb8b8b8,
    .keep_other_outlines = false};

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
