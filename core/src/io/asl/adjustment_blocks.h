#pragma once
// Adjustment layers in PSD layer blocks, both ways: the 17 adjustment keys read into the
// operation id and parameters of the editor's adjustment, and the adjustments that have a
// Photoshop form written as their blocks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/descriptor/descriptor.h"
#include "io/psd/psd_block.h"
#include "model/adjustment.h"
#include "model/named_value.h"

namespace orvane {

struct NotAdjustment {};
struct Unconverted {};
struct ConvertedAdjustment {
    std::string op_id;
    std::vector<NamedValue> params;
};
// NotAdjustment: a block of another kind; Unconverted: an adjustment key whose payload
// gave nothing usable; else the adjustment.
using AdjustmentBlockRead = std::variant<NotAdjustment, Unconverted, ConvertedAdjustment>;

// A Brightness/Contrast descriptor's "brightness" ("Brgh"), "contrast" ("Cntr") and
// "use_legacy" ("useLegacy"), in that order; a missing or mistyped key gives 0.
std::vector<NamedValue> read_brightness_contrast_descriptor(std::span<const DescItem> items);

// Never fails and reads nothing outside the payload.
AdjustmentBlockRead decode_psd_adjustment_block(std::string_view key, std::span<const uint8_t> payload);

// The blocks of an adjustment ("brit" then "CgEd" for brightness/contrast, else one);
// none for adjustments without a Photoshop form, a gradient map that is not Classic, or
// a gradient of more than 65,535 colour stops.
std::optional<std::vector<PsdBlock>> encode_psd_adjustment_block(const Adjustment& adjustment);

}  // namespace orvane
