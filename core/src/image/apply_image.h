#pragma once
// Apply Image (one channel or the colour of a source blended into the active layer) and
// Calculations (two source channels blended into a new alpha channel or the selection).
#include <cstdint>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/blend/blend_mode.h"

namespace orvane {

// Apply Image's channel choices, in their option order.
enum class ApplyChannel : uint32_t { Rgb = 0, Red, Green, Blue, Gray, Transparency };

// Calculations' channel choices, in their option order.
enum class CalcChannel : uint32_t { Red = 0, Green, Blue, Gray, Transparency };

struct ApplyImageParams {
    uint32_t source = 0;  // ImageSource
    LayerId source_id;    // overrides `source` when not 0
    uint32_t channel = 0;  // ApplyChannel
    bool invert = false;
    uint32_t blend = 0;    // 0 Normal, i ≥ 1 the mode after Pass Through; past 26 Normal
    float opacity = 100.f;  // percent
};

struct CalcSource {
    uint32_t source = 0;  // ImageSource
    LayerId source_id;
    uint32_t channel = 3;  // CalcChannel, Gray by default
    bool invert = false;
};

struct CalculationsParams {
    CalcSource first;
    CalcSource second;
    uint32_t blend = 0;  // index into the Calculations list, past 8 Normal
    float opacity = 100.f;
    bool to_selection = false;  // else a new alpha channel
};

// The blend mode of an Apply Image blend index: 0 Normal, i in 1 … 26 every mode after
// Pass Through in code order, anything else Normal.
BlendMode apply_image_blend_mode(uint32_t index);

// Calculations' blend of source 1's value a with source 2's value b (Multiply, Screen,
// Overlay by b, Add, Subtract b − a, Difference, Lighten, Darken, Normal a), clamped to
// 0 … 1; an index past 8 is Normal.
float blend_channel_values_by_mode(uint32_t index, float a, float b);

// Blends the source into the active layer's opaque pixels inside the selection as one
// step "Apply Image"; alpha never changes. Fails with the source's errors first, then
// "no active layer" or the group error; nothing is recorded then.
Status apply_image(EditSession& session, const ApplyImageParams& params);

// Blends source 1 over source 2 channel-wise; the result (zeros left absent) becomes a
// new alpha channel "Alpha N" in one step "Calculations", or the selection ("Select").
Status calculations(EditSession& session, const CalculationsParams& params);

}  // namespace orvane
