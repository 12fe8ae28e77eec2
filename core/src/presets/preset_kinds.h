#pragma once
// The six adjustments with Photoshop preset files: the ids they answer to, their file
// extensions, the names used in messages and the built-in presets of their dialogs.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

// A named built-in preset: the parameter values it sets, in order, over the defaults.
struct BuiltinPreset {
    std::string name;
    std::vector<std::pair<std::string, float>> values;
};

enum class PresetKind { Curves, Levels, Exposure, BlackWhite, ChannelMixer, HueSaturation };

// "layer." dropped, then "image." put before a leading "adjust."; anything else as given.
std::string normalize_adjustment_id(std::string_view id);

// The kind of a (normalised) id; none for adjustments without preset files.
std::optional<PresetKind> preset_kind_of(std::string_view id);

// "acv", "alv", "eap", "blw", "cha", "ahu"; none for other ids.
std::optional<std::string> preset_extension_for(std::string_view id);

// "Curves", "Levels", "Exposure", "Black & White", "Channel Mixer", "Hue/Saturation".
std::string_view preset_kind_name(PresetKind kind);

// The built-in presets of the id's kind, in the dialogs' order; empty for other ids.
std::vector<BuiltinPreset> preset_kind_for_adjustment(std::string_view id);

}  // namespace orvane
