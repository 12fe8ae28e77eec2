#pragma once
// The process-wide gradient library: the named gradients every gradient choice offers,
// filled with the built-in set on first use, and the interned option lists of the
// parameter dialogs that choose one of them. Safe to call from any thread.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/gradient.h"
#include "model/param_spec.h"

namespace orvane {

// A copy of the whole library.
std::vector<Gradient> gradient_library_snapshot();

// Normalises each gradient and appends it, in order; returns how many were appended.
size_t append_library_gradients(std::vector<Gradient> gradients);

// Removes the gradient at the index; an index at or past the end does nothing.
void remove_library_gradient(size_t index);

// Replaces the whole list by a fresh built-in set.
void reset_gradient_library();

// Makes the given gradients, each normalised, the whole library (what loading a
// library file does once the file is read).
void replace_library_gradients(std::vector<Gradient> gradients);

// Colour k of n as a stop at k / (n − 1) (k / 1 for one or two colours), mid-point 0.5,
// kind 0: how the built-in sets, written as plain colour lists, become stops.
std::vector<GradientStop> stops_from_colors(std::span<const Rgb> colors);

// The built-in set of 52 gradients in 11 groups; does not touch the library.
std::vector<Gradient> default_gradient_library();

// The leading entries followed by the name of every library gradient, in library order.
// An equal list handed out before is returned again (the same list); every distinct
// list is kept for the rest of the process.
OptionList interned_gradient_choices(const std::vector<std::string>& leading);

}  // namespace orvane
