#pragma once
// The controls the dialogs draw by hand, with sizes and colours of their own whatever the
// toolkit's style: the check box, the pill push button, the OK column (OK above a second
// button), the captioned group frame, and the body of the menu bar's drop-down menus.
// Labels come translated unless said otherwise.
#include <functional>
#include <string_view>

#include "app/dialog.h"

namespace orvane {

// What a control did this frame. A click is the primary button released over it without
// a drag, or its activation by the keyboard while it has focus.
struct ControlResponse {
    bool hovered = false;
    bool clicked = false;
    bool held = false;
    bool changed = false;  // the check box flipped its value
};

// A 13 × 13 box and the label, (label width + 20) × 18 px in all; a click flips `value`.
ControlResponse dialog_checkbox(bool& value, std::string_view label);

// A pill max(label width + 24, 96) × 24 px; a disabled one never reports a click.
ControlResponse dialog_button(bool enabled, std::string_view label);

// A question's text wrapped at the questions' width (380 px), then the gap above its
// row of answers.
void dialog_question_text(std::string_view text);

// The dialogs' button column, at least 96 px wide: "OK" above the second button (English,
// "Cancel" or "Reset", translated here). OK writes Commit into `answer`, the second
// button Cancel (the second wins when both came in one frame); no click leaves it.
void dialog_ok_cancel_row(DialogAnswer& answer, std::string_view second_label = "Cancel");

// The column in a group of its own: Commit for OK, Cancel for the second button, else Open.
DialogAnswer dialog_column_button(std::string_view second_label = "Cancel");

// The usual body of a dialog with OK and Cancel: `fields` in a column, 14 px, then the
// button column, their tops aligned. The buttons' answer (the keys are the caller's).
DialogAnswer fields_and_ok_column(const std::function<void()>& fields, std::string_view second_label = "Cancel");

// The caption (English, translated here) in #D6D6D6 above a 1-px outlined frame with an
// 8-px margin that holds `contents`.
void titled_group_frame(std::string_view caption, const std::function<void()>& contents);

// A drop-down menu of the menu bar (in place of the toolkit's BeginMenu; EndMenu after
// its items when true): at least 230 px wide, ending at least 44 px above the bottom of
// the application window (below that it scrolls), its scroll bar's handle shown faintly
// while not pointed at.
bool begin_menu_body(const char* id);

// A ring of twelve dots, the brightest turning with the clock, one control high; it moves
// one dot every kSpinnerStepSeconds, the frames for which its window asks.
inline constexpr double kSpinnerStepSeconds = 1.0 / 12.0;
void dialog_spinner();

}  // namespace orvane
