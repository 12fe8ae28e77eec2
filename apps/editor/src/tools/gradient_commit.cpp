#include "tools/gradient_commit.h"

#include "app/app.h"
#include "layers/smart_objects.h"
#include "model/gradient_record.h"
#include "paint/gradient_tool.h"
#include "tools/tool_session.h"

namespace orvane {

FillMode gradient_fill_mode(uint32_t mode_index) {
    if (mode_index == 2) return kFillBehind;
    if (mode_index == 3) return kFillClear;
    const uint32_t j = mode_index < 2 ? mode_index : mode_index - 2;
    // Normal, then Dissolve onwards (Pass Through, blend code 1, is not offered).
    if (j == 0 || j >= 27) return 0;
    return FillMode(j + 1);
}

Status commit_gradient_drag(App& app, const drag::Gradient& drag, ViewPoint end) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return {};
    // A smart object's pixels are rendered from its contents: a gradient drawn into them
    // would go at its next render.
    if (auto layer = session->active_layer_id(); layer)
        if (Status editable = ensure_not_smart_object(*session, *layer); !editable) return editable;
    const auto& o = app.tool_options;
    // The gradient's colour stops may name the foreground and background colours.
    session->foreground = Rgb{app.tools.foreground[0], app.tools.foreground[1], app.tools.foreground[2]};
    session->background = Rgb{app.tools.background[0], app.tools.background[1], app.tools.background[2]};
    const Gradient gradient = o.tool_gradient ? *o.tool_gradient : builtin_basic_gradient(0);
    return draw_gradient(*session, drag.start.x, drag.start.y, end.x, end.y, o.gradient_kind, app.tool_options.paint[0],
                         o.gradient_reverse, gradient, o.gradient_method, o.gradient_dither,
                         gradient_fill_mode(app.tool_options.gradient_mode));
}

}  // namespace orvane
