#pragma once
// The effects of a "filter.gallery" parameter map: "n" effects, "e{i}" the filter's index
// into the stack list, "on{i}" its switch, "{i}.{key}" its parameters.
#include <optional>
#include <string_view>
#include <vector>

#include "model/param_map.h"
#include "ops/gallery_stack.h"

namespace orvane {

// The 42 filters an effect can name, in alphabetical order (De-Interlace is not one).
const std::vector<std::string_view>& gallery_stack_ids();

// Effect i: the filter under "e{i}" (made non-negative and truncated; none when absent or
// 42 and above), the switch "on{i}" (absent is on), the parameters "{i}.{key}" as "{key}".
std::optional<GalleryEffect> read_gallery_effect(const ParamMap& params, size_t i);
// The effects first … end − 1 that read, in order; an index that gives none is skipped.
GalleryStack collect_gallery_entries(const ParamMap& params, size_t first, size_t end);

// A stored stack brought up to date: every Grain effect of the older form gains its
// "{i}.grain" from its "{i}.type" (the rule of a lone Grain entry); nothing else changes.
void upgrade_gallery_stack_params(ParamMap& params);

// The most effects a stack holds; the ones above are never read.
inline constexpr size_t kMaxGalleryEffects = 64;

// The stack in effect order: at most kMaxGalleryEffects effects; an effect whose filter index is missing
// or 42 and above is left out; a missing switch counts as on. Never fails.
GalleryStack read_gallery_stack(const ParamMap& params);

}  // namespace orvane
