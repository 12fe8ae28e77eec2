#pragma once
// The published names of the Color Lookup looks: the ten built-in looks, then the looks
// loaded from files, in the order they were first loaded. The look library (which holds
// the loaded tables) publishes a new list after every registration; the registry reads
// it for the options of "look". Safe on any thread.
#include <cstddef>
#include <string>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

inline constexpr size_t kBuiltinLooks = 10;

// "Warm Film", "Cool Teal", "Teal & Orange", "Bleach Bypass", "Sepia Tone",
// "Day for Night", "Faded Matte", "High Contrast B&W", "Cross Process", "Vintage".
const std::vector<std::string>& builtin_look_names();

// The list as last published. A published list never changes.
OptionList look_names();

// Publishes the built-in names followed by the loaded looks' names.
void publish_look_names(const std::vector<std::string>& loaded);

}  // namespace orvane
