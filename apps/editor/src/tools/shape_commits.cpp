#include "tools/shape_commits.h"

#include "app/app.h"
#include "tools/drag_rectangle.h"

namespace orvane {

Status commit_basic_shape_drag(App&, const drag::BasicShape& drag, ViewPoint end, ModifierFlags mods) {
    const Rect r = drag_rectangle(drag.start, end, (mods & kModShift) != 0, (mods & kModAlt) != 0);
    if (r.empty()) return {};
    return CoreError::message(kNotAvailableText);
}

Status commit_shape_drag(App&, const drag::Shape&, ViewPoint, ModifierFlags) {
    return CoreError::message(kNotAvailableText);
}

}  // namespace orvane
