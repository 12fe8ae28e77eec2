/*
 * Builds one constant table of control colours by mixing the dialog look with the house look, and
 * hands it to the state object that the outlines class holds. Nothing else happens here: the
 * effect lasts as long as the instance, so it has to be a named local declared before the controls
 * it should cover; a temporary would end with its own statement.
 */
#include "dialogs/control_outlines.h"

#include "dialogs/dialog_look.h"

namespace orvane {

namespace {

namespace look = dialog_look;

// Every state keeps the dialogs' one control fill, and a disabled control fades by the
// toolkit's alpha as the dialogs' hand-drawn controls do.
constexpr ui::ControlLook kDialogControls{
    .fills = {look::kControlFill, look::kControlFill, look::kControlFill, look::kControlFill, look::kControlFill,
              look::kControlFill},
    .text = look::kBodyText,
    .border = look::kControlOutline,
    .marks = {ui::kHouseControlLook.marks[0]},
    .outline_rest = look::kControlOutline,
    .outline_hovered = look::kControlOutlineHovered,
    .outline_pressed = look::kControlOutline,
    .outline_open = look::kControlOutline,
    .outline_focused = look::kFocusOutline,
    .fore_rest = ui::kHouseControlLook.fore_rest,
    .fore_hovered = ui::kHouseControlLook.fore_hovered,
    .fore_pressed = ui::kHouseControlLook.fore_pressed,
    .fore_open = ui::kHouseControlLook.fore_open,
    .fill_rest = look::kControlFill,
    .fill_hovered = look::kControlFill,
    .fill_pressed = look::kControlFill,
    .fill_open = look::kControlFill,
    .fill_field = look::kControlFill,
    .not_interactive = false,
    .fill_off = look::kControlFill,
    .outline_off = look::kControlOutline,
    .fore_off = look::kBodyText,
    .keep_other_outlines = true};

}  // namespace

// The table has static storage, so it outlives any instance on the stack, however the member
// refers to it.
ControlOutlines::ControlOutlines() : states_(kDialogControls) {}

}  // namespace orvane
