#include "dialogs/control_outlines.h"

#include "dialogs/dialog_look.h"

namespace orvane {

namespace {

namespace look = dialog_look;

constexpr ui::ControlLook kDialogControls{
    {look::kControlFill, look::kControlFill, look::kControlFill, look::kControlFill, look::kControlFill,
     look::kControlFill},
    look::kBodyText,
    look::kControlOutline,
    {ui::kHouseControlLook.marks[0]},
    look::kControlOutline,
    look::kControlOutlineHovered,
    look::kControlOutline,
    look::kControlOutline,
    look::kFocusOutline,
    ui::kHouseControlLook.fore_rest,
    ui::kHouseControlLook.fore_hovered,
    ui::kHouseControlLook.fore_pressed,
    ui::kHouseControlLook.fore_open,
    true};

}  // namespace

ControlOutlines::ControlOutlines() : states_(kDialogControls) {}

}  // namespace orvane
