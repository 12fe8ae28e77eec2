#pragma once
// Collecting a gradient descriptor's stops: every element of its stop list that the
// reader's converter accepts becomes a stop, in list order; rejected ones are dropped.
#include <optional>
#include <vector>

#include "io/descriptor/descriptor.h"
#include "model/gradient.h"

namespace orvane {

template <class Convert>
std::vector<GradientStop> grd_collect_color_stops(const DescValue::List& elements, Convert convert) {
    std::vector<GradientStop> out;
    for (const DescValue& e : elements)
        if (std::optional<GradientStop> s = convert(e)) out.push_back(*s);
    return out;
}

template <class Convert>
std::vector<AlphaStop> grd_collect_opacity_stops(const DescValue::List& elements, Convert convert) {
    std::vector<AlphaStop> out;
    for (const DescValue& e : elements)
        if (std::optional<AlphaStop> s = convert(e)) out.push_back(*s);
    return out;
}

}  // namespace orvane
