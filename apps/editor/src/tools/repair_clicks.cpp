/*
 * Runs the red-eye repair at the clicked pixel with the pupil and darken tool options.
 */
#include "tools/repair_clicks.h"

#include "app/app.h"
#include "paint/red_eye_tool.h"

namespace orvane {

Status red_eye_click(App& app, EditSession& session, ClickPixel at) {
    return red_eye_tool(session, at.x, at.y, app.tool_options.red_eye_pupil,
                        app.tool_options.red_eye_darken);
}

}  // namespace orvane
