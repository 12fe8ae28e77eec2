/*
 * Turns the active view's ruler line into one line of text and appends it to the list in
 * app.tool_input. Recording also docks the log's panel if it is not docked yet and makes it the
 * open flyout.
 */
#include "panels/measurement_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ui/number_text.h"

namespace orvane {

namespace {

constexpr const char* kSeparator = "  \xC2\xB7  ";  // two blanks, U+00B7, two blanks

std::string fixed(float v, int decimals) { return unsigned_zero_number_text(double(v), decimals); }

}  // namespace

std::string measurement_line(const ViewPoint& start, const ViewPoint& end, size_t number) {
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Degrees per radian, negated because screen y grows downwards: a line from (0, 0) to (0, -10)
    // gives atan2 = -π/2 and so reads 90.0°.
    const float angle = std::atan2(dy, dx) * -57.29578f;
    return translate("Ruler") + " " + std::to_string(number) + kSeparator + translate("Length") + " " +
           fixed(length, 1) + " px" + kSeparator + translate("Angle") + " " + fixed(angle, 1) + "\xC2\xB0" +
           kSeparator + "X " + fixed(start.x, 0) + "  Y " + fixed(start.y, 0);
}

void record_measurement(App& app) {
    const DocView* view = app.active_view();
    if (!view || !view->measure) return;
    std::vector<std::string>& log = app.tool_input.measurements;
    // The number is taken from the size before the append, so the first entry is 1 and numbering
    // starts again at 1 once the log has been emptied.
    log.push_back(measurement_line((*view->measure)[0], (*view->measure)[1], log.size() + 1));
    std::vector<PanelId>& docked = app.layout.docked;
    // Repeated recordings must not list the panel twice.
    if (std::find(docked.begin(), docked.end(), PanelId::MeasurementLog) == docked.end())
        docked.push_back(PanelId::MeasurementLog);
    app.layout.flyout = uint8_t(PanelId::MeasurementLog);
}

}  // namespace orvane
