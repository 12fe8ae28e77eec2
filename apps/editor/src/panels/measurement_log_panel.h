#pragma once
// The Measurement Log flyout: the recorded ruler measurements, oldest first, then
// "Record Measurements" and "Clear".
#include "panels/panel.h"

namespace orvane {

// "Record Measurements", enabled while the active view has a ruler line, queues
// "ruler.record"; "Clear" empties the log.
void draw_measurement_log_buttons(App& app);

class MeasurementLogPanel final : public Panel {
public:
    std::string_view id() const override { return "measurement_log"; }
    std::string_view title() const override { return "Measurement Log"; }
    void draw(App& app) override;
};

}  // namespace orvane
