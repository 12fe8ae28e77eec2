#pragma once
// Typed lookups on a descriptor's items. A lookup takes the first item whose key equals
// the wanted key byte for byte; when that item's value is of another kind the lookup
// gives nothing, even if a later item of the key would fit. None of them fails.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/descriptor/descriptor.h"
#include "model/layer_style.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/rgb.h"

namespace orvane {

// The value of the first item of the key, or null.
const DescValue* descriptor_value_at(std::span<const DescItem> items, std::string_view key);

// Double, unit float or integer, as a 32-bit float.
std::optional<float> descriptor_number_at(std::span<const DescItem> items, std::string_view key);
inline std::optional<float> descriptor_number(std::span<const DescItem> items, std::string_view key) {
    return descriptor_number_at(items, key);
}
std::optional<bool> descriptor_bool_at(std::span<const DescItem> items, std::string_view key);
const std::string* descriptor_text_at(std::span<const DescItem> items, std::string_view key);
const std::string* descriptor_enum_at(std::span<const DescItem> items, std::string_view key);
const Descriptor* descriptor_object_at(std::span<const DescItem> items, std::string_view key);
const DescValue::List* descriptor_list_at(std::span<const DescItem> items, std::string_view key);

// The colour of an object item, recognised by its keys: RGB, then grey, HSB and CMYK.
std::optional<Rgb> descriptor_color(std::span<const DescItem> items, std::string_view key);

// One colour-overlay record per descriptor ("Md  ", "Clr ", "Opct"), colour choice Custom.
std::vector<Overlay> overlays_from_descriptors(std::span<const Descriptor> descriptors);

// The blend mode of an "enum" item whose value is a key of the blend-mode table; the
// default for anything else.
BlendMode descriptor_blend_mode(std::span<const DescItem> items, std::string_view key, BlendMode fallback);

// The descriptor key of a blend mode ("Nrml" for Pass Through).
std::string_view blend_mode_descriptor_key(BlendMode mode);
// The blend mode of a descriptor key; none for an unknown key.
std::optional<BlendMode> blend_mode_from_descriptor_key(std::string_view key);

}  // namespace orvane
