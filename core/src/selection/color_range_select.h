#pragma once
// Select > Color Range: a new selection from the composite of the visible layers, by
// closeness to sampled colours, by colour family or by tone (color_range_weight), as one
// "Select" step ("Deselect" when nothing is chosen).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "selection/color_range_weight.h"

namespace orvane {

// Families and tones (kinds 1 … 9); kinds 0 and 10 or more measure the box around the
// colour, the foreground when none is given. Fails with "the area is too large to
// process" before compositing a canvas past the dense-buffer limit.
Status select_tonal_range(EditSession& session, const std::optional<Rgb>& colour, uint32_t kind, float fuzziness,
                          const ToneLimits& tone, bool invert);

// Closeness to the adding samples less closeness to the subtracting ones; with
// `localized`, each sample reaches range % of the canvas diagonal around its point.
// Fails with "no colour sampled" when no sample adds.
Status select_color_range_by_samples(EditSession& session, const std::vector<ColorRangeSample>& samples,
                                     float fuzziness, bool localized, float range_percent, bool invert);

// The value of field `suffix` ("r", "g", "b", "x", "y", "add") of sample point i, read
// from the key "s<i>_<suffix>"; `fallback` when the map has no such key.
float color_range_sample_param(const ParamMap& given, uint64_t index, std::string_view suffix, float fallback);

// Points 0 … count − 1 as stored; an absent colour or position is 0, an absent "add"
// adds, a stored "add" below 0.5 (or not a number) subtracts.
std::vector<ColorRangeSample> read_color_range_samples(const ParamMap& given, uint64_t count);

// The number of points "samples" asks for: 0 when absent, negative or not a number,
// else its whole part, at most 64.
uint64_t color_range_sample_count(const ParamMap& given);

// The dialog command "select.color_range": resolved parameters plus the sample list of
// the given map ("samples", s<i>_r … s<i>_add).
Status run_color_range_command(EditSession& session, const ParamMap& resolved, const ParamMap& given);

}  // namespace orvane
