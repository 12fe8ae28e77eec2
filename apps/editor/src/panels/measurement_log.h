#pragma once
// The ruler's measurement log: "ruler.record" appends a line describing the active view's
// ruler line and opens the Measurement Log flyout. The log is kept for the run only.
#include <cstddef>
#include <string>

#include "canvas/doc_view.h"

namespace orvane {

class App;

// "Ruler 1  ·  Length 100.0 px  ·  Angle 0.0°  ·  X 10  Y 20": the line from `start` to
// `end` as log entry `number`; the angle counts upwards on screen, a zero never shows a sign.
std::string measurement_line(const ViewPoint& start, const ViewPoint& end, size_t number);

// Appends the active view's ruler line to the log, docks the Measurement Log once and
// opens its flyout. Without a document or a ruler line nothing happens.
void record_measurement(App& app);

}  // namespace orvane
