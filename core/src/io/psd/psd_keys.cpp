/*
 * Translates between blend modes and their four-character file keys by linear search of one
 * constant table. Both directions use it, so a pair changed there takes effect for reading and
 * writing alike. An unknown key gives no value and leaves the choice to the caller, while an
 * unknown mode falls back to the normal key.
 */
#include "io/psd/psd_keys.h"

#include <algorithm>

namespace orvane {
namespace {

// Keys do not always resemble the mode names: 'div ' is ColorDodge, 'idiv' is ColorBurn and 'fdiv'
// is Divide.
constexpr std::array<PsdBlendKey, 28> kBlendKeys = {{
    {BlendMode::Normal, {'n', 'o', 'r', 'm'}},       {BlendMode::PassThrough, {'p', 'a', 's', 's'}},
    {BlendMode::Dissolve, {'d', 'i', 's', 's'}},     {BlendMode::Darken, {'d', 'a', 'r', 'k'}},
    {BlendMode::Multiply, {'m', 'u', 'l', ' '}},     {BlendMode::ColorBurn, {'i', 'd', 'i', 'v'}},
    {BlendMode::LinearBurn, {'l', 'b', 'r', 'n'}},   {BlendMode::DarkerColor, {'d', 'k', 'C', 'l'}},
    {BlendMode::Lighten, {'l', 'i', 't', 'e'}},      {BlendMode::Screen, {'s', 'c', 'r', 'n'}},
    {BlendMode::ColorDodge, {'d', 'i', 'v', ' '}},   {BlendMode::LinearDodge, {'l', 'd', 'd', 'g'}},
    {BlendMode::LighterColor, {'l', 'g', 'C', 'l'}}, {BlendMode::Overlay, {'o', 'v', 'e', 'r'}},
    {BlendMode::SoftLight, {'s', 'L', 'i', 't'}},    {BlendMode::HardLight, {'h', 'L', 'i', 't'}},
    {BlendMode::VividLight, {'v', 'L', 'i', 't'}},   {BlendMode::LinearLight, {'l', 'L', 'i', 't'}},
    {BlendMode::PinLight, {'p', 'L', 'i', 't'}},     {BlendMode::HardMix, {'h', 'M', 'i', 'x'}},
    {BlendMode::Difference, {'d', 'i', 'f', 'f'}},   {BlendMode::Exclusion, {'s', 'm', 'u', 'd'}},
    {BlendMode::Subtract, {'f', 's', 'u', 'b'}},     {BlendMode::Divide, {'f', 'd', 'i', 'v'}},
    {BlendMode::Hue, {'h', 'u', 'e', ' '}},          {BlendMode::Saturation, {'s', 'a', 't', ' '}},
    {BlendMode::Color, {'c', 'o', 'l', 'r'}},        {BlendMode::Luminosity, {'l', 'u', 'm', ' '}},
}};

}  // namespace

std::span<const PsdBlendKey> psd_blend_keys() { return kBlendKeys; }

std::optional<BlendMode> psd_blend_mode_from_key(std::string_view key) {
    // The size test must come first: std::equal takes its length from the row and would read past
    // the end of a shorter key.
    if (key.size() != 4) return std::nullopt;
    for (const PsdBlendKey& row : kBlendKeys) {
        if (std::equal(row.key.begin(), row.key.end(), key.begin())) return row.mode;
    }
    return std::nullopt;
}

std::optional<BlendMode> psd_blend_mode_from_key(std::span<const uint8_t, 4> key) {
    return psd_blend_mode_from_key(std::string_view(reinterpret_cast<const char*>(key.data()), 4));
}

std::string_view psd_key_for_blend_mode(BlendMode mode) {
    for (const PsdBlendKey& row : kBlendKeys) {
        // The view points into the static table, so it stays valid, but no terminating zero is
        // stored with the four characters.
        if (row.mode == mode) return std::string_view(row.key.data(), 4);
    }
    return "norm";
}

}  // namespace orvane
