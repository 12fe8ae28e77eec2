#pragma once
// The dialogs' sizes and colours, in one place: the frame every dialog is drawn in and
// the controls drawn by hand inside it (buttons, check boxes, group frames, menus).
// Colours are opaque 0xRRGGBB unless an alpha is given.
#include <cstdint>

namespace orvane::dialog_look {

// The frame.
inline constexpr float kBandHeight = 26.f;
inline constexpr float kBodyInset = 14.f;
inline constexpr float kWindowRounding = 10.f;
inline constexpr float kWindowOutline = 1.f;
inline constexpr uint32_t kWindowFill = 0x535353;
inline constexpr uint32_t kWindowOutlineColour = 0x383838;
inline constexpr uint32_t kBandFill = 0xD6D6D6;
inline constexpr uint32_t kTitleColour = 0x333333;
// The title is 13 px against the body's 12.5, in the body font's scale.
inline constexpr float kTitleToBodyText = 13.f / 12.5f;
inline constexpr uint32_t kBodyText = 0xEDEDED;
inline constexpr uint32_t kControlFill = 0x454545;
inline constexpr float kControlRounding = 3.f;
inline constexpr uint32_t kControlOutline = 0x6B6B6B;  // at rest, pressed and open
inline constexpr uint32_t kControlOutlineHovered = 0x8C8C8C;
inline constexpr uint32_t kFocusOutline = 0x4585D9;  // the text field holding the keyboard

// The push button and the OK column.
inline constexpr float kButtonHeight = 24.f;
inline constexpr float kButtonMinWidth = 96.f;
inline constexpr float kButtonLabelPadding = 24.f;
inline constexpr float kButtonRounding = 12.f;
inline constexpr uint32_t kButtonOutline = 0x9E9E9E;
inline constexpr uint8_t kButtonHeldAlpha = 38;
inline constexpr uint8_t kButtonHoverAlpha = 22;
inline constexpr float kDisabledFactor = 0.4f;
// Between a dialog's field column and its button column.
inline constexpr float kColumnGap = 14.f;

// The check box.
inline constexpr float kCheckHeight = 18.f;
inline constexpr float kCheckLabelOffset = 20.f;
inline constexpr float kCheckBoxInset = 1.5f;
inline constexpr float kCheckBoxHalf = 6.5f;
inline constexpr float kCheckBoxRounding = 2.f;
inline constexpr uint32_t kCheckOnFill = 0xD9D9D9;
inline constexpr uint32_t kCheckTick = 0x535353;
inline constexpr float kCheckTickWidth = 1.8f;
inline constexpr uint32_t kCheckOffOutline = 0x9E9E9E;

// The captioned group.
inline constexpr uint32_t kGroupCaption = 0xD6D6D6;
inline constexpr uint32_t kGroupOutline = 0x646464;
inline constexpr float kGroupRounding = 4.f;
inline constexpr float kGroupMargin = 8.f;

// The drop-down menus of the menu bar.
inline constexpr float kMenuMinWidth = 230.f;
inline constexpr float kMenuBottomMargin = 44.f;
inline constexpr float kMenuIdleScrollbarAlpha = 0.45f;

// The message box and the questions.
inline constexpr float kMessageWrap = 420.f;
// A longer text scrolls in a box at most this tall, and never taller than the window
// leaves with this margin above and below the message.
inline constexpr float kMessageMaxTextHeight = 480.f;
inline constexpr float kMessageMinTextHeight = 60.f;
inline constexpr float kMessageScreenMargin = 20.f;
inline constexpr float kSaveQuestionWrap = 380.f;
inline constexpr float kAnswerGap = 10.f;
inline constexpr uint32_t kMessageText = 0xEBEBEB;
inline constexpr uint32_t kSpinner = 0xC8C8C8;
inline constexpr float kWorkspaceComboWidth = 200.f;

// About.
inline constexpr float kAboutWidth = 300.f;
inline constexpr float kAboutTopGap = 6.f;
inline constexpr float kAboutNameSize = 22.f;
inline constexpr uint32_t kAboutName = 0xD6D6D6;
inline constexpr float kAboutEngineGap = 8.f;
inline constexpr uint32_t kAboutEngine = 0xB8B8B8;

// Layer Style: the list, page and button columns and the "fx" menu.
inline constexpr float kStyleListWidth = 200.f;
inline constexpr float kStylePageWidth = 300.f;
inline constexpr float kStylePageControlWidth = 160.f;
inline constexpr float kStyleColumnHeight = 460.f;
inline constexpr float kStyleSeparatorSpacing = 6.f;
inline constexpr float kStyleSubRowIndent = 18.f;
inline constexpr float kStylePageMinHeight = 200.f;
inline constexpr float kStyleNewStyleGap = 8.f;
inline constexpr uint32_t kStyleHeading = 0xD6D6D6;
inline constexpr float kStyleFxMenuWidth = 200.f;
inline constexpr uint32_t kStyleFxText = 0xE8E8E8;
inline constexpr uint32_t kStyleFxFill = 0x525252;
inline constexpr uint32_t kStyleFxHover = 0x606060;
inline constexpr uint32_t kStyleFxHeld = 0x464646;
inline constexpr uint32_t kStyleFxStroke = 0x484848;

}  // namespace orvane::dialog_look
