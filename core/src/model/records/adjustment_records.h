#pragma once
// JSON field lists of an adjustment layer's operation, a fill layer's source and a smart
// filter. "params" is an object of numbers written in ascending byte order of its keys (a
// key given twice keeps the later value); a missing one reads as the empty map. Missing
// colours read as a black foreground (and fill colour) and a white background.
#include "model/records/gradient_records.h"
#include "model/records/record_values.h"
#include "model/adjustment.h"
#include "model/fill_source.h"
#include "model/smart_object.h"

namespace orvane {

ORVANE_JSON_RECORD(Adjustment,
                   json::required("op", &Adjustment::op),
                   json::defaulted("params", &Adjustment::params),
                   json::defaulted("foreground", &Adjustment::foreground, Rgb{0.f, 0.f, 0.f}),
                   json::defaulted("background", &Adjustment::background, Rgb{1.f, 1.f, 1.f}));

// The kind is any text; the gradient is left out while absent, the pattern while empty.
ORVANE_JSON_RECORD(FillSource,
                   json::required("kind", &FillSource::kind),
                   json::defaulted("params", &FillSource::params),
                   json::defaulted("color", &FillSource::color, Rgb{0.f, 0.f, 0.f}),
                   json::defaulted("gradient", &FillSource::gradient).skip_if_default(),
                   json::defaulted("pattern", &FillSource::pattern).skip_if_default(),
                   json::defaulted("foreground", &FillSource::foreground, Rgb{0.f, 0.f, 0.f}),
                   json::defaulted("background", &FillSource::background, Rgb{1.f, 1.f, 1.f}));

// Every key written; missing enabled, mode and opacity read as true, normal and 1.
ORVANE_JSON_RECORD(SmartFilter,
                   json::required("op", &SmartFilter::op),
                   json::defaulted("params", &SmartFilter::params),
                   json::defaulted("enabled", &SmartFilter::enabled, true),
                   json::defaulted("foreground", &SmartFilter::foreground, Rgb{0.f, 0.f, 0.f}),
                   json::defaulted("background", &SmartFilter::background, Rgb{1.f, 1.f, 1.f}),
                   json::defaulted("mode", &SmartFilter::mode, BlendMode::Normal),
                   json::defaulted("opacity", &SmartFilter::opacity, 1.f));

}  // namespace orvane
