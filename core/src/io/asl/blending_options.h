#pragma once
// The blending options of a layer style file's "blendOptions" object, as the parameter
// map of the dialog command "layer.style.blending_options", both ways.
#include <span>
#include <string_view>

#include "io/descriptor/descriptor.h"
#include "io/descriptor/descriptor_writer.h"
#include "model/param_map.h"

namespace orvane {

inline constexpr std::string_view kBlendingOptionsCommand = "layer.style.blending_options";

// The defaults of "layer.style.blending_options" as its entry of the operation table
// describes them; an empty map while no such entry is registered.
ParamMap default_blending_options();

// Whether the map's value of the key (else the default's, else 0) differs from the
// default (else 0) by more than 0.001.
bool param_differs(const ParamMap& values, const ParamMap& defaults, std::string_view key);

// The defaults with every item of the object that holds a usable value set over them.
ParamMap blending_options_from_descriptor(std::span<const DescItem> items, const ParamMap& defaults);

// The items of a "blendOptions" object: only those whose parameters differ from the defaults.
void write_blending_options(DescriptorWriter& w, const ParamMap& values, const ParamMap& defaults);

}  // namespace orvane
