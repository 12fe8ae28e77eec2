#pragma once
// The Image > Mode conversions that keep the layer stack: Grayscale, CMYK Color, Lab
// Color and Convert to Profile rewrite every raster layer (hidden and locked ones too)
// and record the mode or profile in the information map, all as one compound step;
// and the channel split that follows the flattening of Multichannel.
#include <optional>
#include <string>

#include "base/result.h"
#include "image/colour_mode_passes.h"
#include "model/edit_session.h"

namespace orvane {

// "Grayscale": every raster layer through grayscale_pixel_pass, then "mode" Grayscale.
Status convert_to_grayscale_mode(EditSession& session);
// "CMYK Color": every raster layer except adjustment layers, then "mode" CMYK.
Status convert_to_cmyk_mode(EditSession& session);
// "Lab Color": only the record "mode" Lab.
Status convert_to_lab_mode(EditSession& session);

// "Convert to Profile": every raster layer except adjustment layers through `convert`,
// then "profile" set to `destination_name` (removed for none). The caller has already
// found that source and destination differ.
Status convert_layers_to_profile(EditSession& session, const WorkingSpaceColourFn& convert,
                                 std::optional<std::string> destination_name);

// The Multichannel steps after the flattening: "empty document" without a root layer;
// else the bottom root layer becomes three layers "Red" (Normal), "Green" and "Blue"
// (Linear Dodge) each holding its channel, the flattened layer is removed and "mode"
// becomes Multichannel, five steps committed one by one (the caller merges them).
Status split_flattened_into_channels(EditSession& session);

}  // namespace orvane
