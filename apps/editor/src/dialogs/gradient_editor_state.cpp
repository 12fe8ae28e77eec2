/*
 * Holds the editing rules for gradient stops, apart from any drawing. A press selects a mid-point
 * handle or a stop, or adds a stop; drags then move whatever is selected, and the release removes
 * a stop that was dragged away. The selection is an index into a sorted list, so each change of
 * position sorts again and stores the index the stop ends up at. Both stop lists share the same
 * templates for sorting, hit tests, removal and mid-points.
 */
#include "dialogs/gradient_editor_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "model/gradient_record.h"

namespace orvane {
namespace {

constexpr float kBarInset = 9.f;
constexpr float kBarTop = 15.f;
constexpr float kBarHeight = 30.f;
constexpr float kHandleOffset = 8.f;
constexpr float kHandleReach = 5.f;
constexpr float kStopReach = 6.f;
constexpr float kRemoveDistance = 28.f;
constexpr float kMinMid = 0.05f, kMaxMid = 0.95f;

// The total order of 32-bit floats, so that a NaN position sorts the same every time.
int32_t total_order_key(float v) {
    int32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    // Flipping all but the sign bit of a negative float reverses its order, so −2 gets a smaller
    // key than −1, and −0 comes just before +0. Comparing the floats with < would break the
    // ordering std::stable_sort requires once a NaN is present.
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

// Sorts indices rather than stops, so the pinned one can be followed. With stops at 0.5, 0.5 and 1
// and index 0 pinned, the order becomes 1, 0, 2 and the result is 1.
template <class Stop>
size_t sort_pinned(std::vector<Stop>& stops, size_t pinned) {
    std::vector<size_t> order(stops.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int32_t ka = total_order_key(stops[a].pos), kb = total_order_key(stops[b].pos);
        if (ka != kb) return ka < kb;
        return b == pinned && a != pinned;  // the pinned stop after its equals
    });
    std::vector<Stop> sorted;
    sorted.reserve(stops.size());
    // A pinned index outside the list is never met below and is returned unchanged.
    size_t at = pinned;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == pinned) at = i;
        sorted.push_back(stops[order[i]]);
    }
    stops = std::move(sorted);
    return at;
}

// Refuses to go below two stops. Removing index 1 of 4 keeps index 1, now the next stop; removing
// index 2 of 3 gives index 1.
template <class Stop>
bool remove_stop(std::vector<Stop>& stops, uint64_t& index) {
    if (stops.size() < 3 || index >= stops.size()) return false;
    stops.erase(stops.begin() + std::ptrdiff_t(index));
    index = std::min<uint64_t>(index, stops.size() - 1);
    return true;
}

// The nearest stop of the list within reach of px; the first of equals.
template <class Stop>
std::optional<size_t> nearest_stop(const std::vector<Stop>& stops, const StopsBarGeometry& bar, float px) {
    std::optional<size_t> best;
    float best_distance = 0.f;
    for (size_t i = 0; i < stops.size(); ++i) {
        const float d = std::fabs(bar.x_of(stops[i].pos) - px);
        // Written as a negation so that a stop with a NaN position is skipped too.
        if (!(d <= kStopReach)) continue;
        if (!best || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

template <class Stop>
void move_mid(std::vector<Stop>& stops, uint64_t i, float t) {
    if (i + 1 >= stops.size()) return;
    // The floor keeps the division defined when two stops share a position.
    const float span = std::max(stops[i + 1].pos - stops[i].pos, 0.0001f);
    stops[i].mid = std::clamp((t - stops[i].pos) / span, kMinMid, kMaxMid);
}

}  // namespace

size_t sort_stops_pinned(std::vector<GradientStop>& stops, size_t pinned) { return sort_pinned(stops, pinned); }
size_t sort_stops_pinned(std::vector<AlphaStop>& stops, size_t pinned) { return sort_pinned(stops, pinned); }

// Does nothing while a mid-point is selected, since its index names a segment and not a stop to
// remove.
void delete_selected_stop(GradientEditorState& state) {
    if (state.selection.kind == StopSelectionKind::Color) remove_stop(state.gradient.stops, state.selection.index);
    else if (state.selection.kind == StopSelectionKind::Opacity)
        remove_stop(state.gradient.alpha_stops, state.selection.index);
}

// For a widget from 0 to 520 px wide at y 0, the bar starts at 9, is 502 wide and runs from 15 to
// 45; x = 260 is then position 0.5.
StopsBarGeometry StopsBarGeometry::of(float x0, float y0, float x1) {
    StopsBarGeometry g;
    g.left = x0 + kBarInset;
    g.width = (x1 - x0) - 2.f * kBarInset;
    g.top = y0 + kBarTop;
    g.bottom = g.top + kBarHeight;
    return g;
}

float StopsBarGeometry::position_of(float x) const {
    const float t = (x - left) / std::max(width, 1.f);
    // std::clamp passes a NaN through, so it is turned into 0 first.
    return std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
}

std::vector<MidpointHandle> gradient_midpoint_handles(const GradientEditorState& state, const StopsBarGeometry& bar) {
    const StopSelectionKind kind = state.selection.kind;
    const bool colour = kind == StopSelectionKind::Color || kind == StopSelectionKind::ColorMid;
    const uint64_t u = state.selection.index;
    std::vector<MidpointHandle> out;
    const auto add = [&](const auto& stops) {
        for (uint64_t i : {u - 1, u}) {
            // At index 0, u − 1 wraps to the largest value; adding 1 wraps it back to 0, which
            // would pass the size check below and read outside the list.
            if (i == u - 1 && u == 0) continue;
            if (i + 1 >= stops.size()) continue;
            // Stops at 0.2 and 0.6 with a mid of 0.25 put the handle at 0.3.
            const float x = stops[i].pos + (stops[i + 1].pos - stops[i].pos) * stops[i].mid;
            out.push_back({colour ? StopSelectionKind::ColorMid : StopSelectionKind::OpacityMid, i, x,
                           colour ? bar.bottom + kHandleOffset : bar.top - kHandleOffset});
        }
    };
    if (colour) add(state.gradient.stops);
    else add(state.gradient.alpha_stops);
    return out;
}

void stops_bar_press(GradientEditorState& state, const StopsBarGeometry& bar, float px, float py) {
    state.remove_on_release = false;
    // Handles are tried first because they lie in the same areas as the stops, where a stop's hit
    // test looks at the horizontal distance only and would take the press.
    for (const MidpointHandle& h : gradient_midpoint_handles(state, bar)) {
        if (std::hypot(bar.x_of(h.x) - px, h.y - py) <= kHandleReach) {
            state.selection = {h.kind, h.index};
            return;
        }
    }
    // Clamped, so a press beyond either end of the bar adds its stop at 0 or 1.
    const float t = bar.position_of(px);
    const bool colour_area = py >= bar.bottom;
    if (!colour_area && !(py < bar.top)) return;  // on the bar itself
    Gradient& g = state.gradient;
    if (colour_area) {
        if (const std::optional<size_t> hit = nearest_stop(g.stops, bar, px)) {
            state.selection = {StopSelectionKind::Color, *hit};
            return;
        }
    } else if (const std::optional<size_t> hit = nearest_stop(g.alpha_stops, bar, px)) {
        state.selection = {StopSelectionKind::Opacity, *hit};
        return;
    }
    // Sampled from the gradient itself, so a new stop leaves the preview as it was.
    const Rgba sample =
        gradient_sample(gradient_normalized(g), t, state.foreground, state.background, int32_t(state.method));
    if (colour_area) {
        // Kind 0 stores the sampled colour itself, even when it came from a foreground or
        // background stop. The stop is appended and then sorted as the pinned one, which gives the
        // index to select.
        g.stops.push_back(GradientStop{t, 0.5f, 0, Rgb{sample.r, sample.g, sample.b}});
        state.selection = {StopSelectionKind::Color, sort_stops_pinned(g.stops, g.stops.size() - 1)};
    } else {
        g.alpha_stops.push_back(AlphaStop{t, 0.5f, sample.a});
        state.selection = {StopSelectionKind::Opacity, sort_stops_pinned(g.alpha_stops, g.alpha_stops.size() - 1)};
    }
}

void stops_bar_drag(GradientEditorState& state, const StopsBarGeometry& bar, float px, float py) {
    const float t = bar.position_of(px);
    Gradient& g = state.gradient;
    const uint64_t i = state.selection.index;
    switch (state.selection.kind) {
        case StopSelectionKind::Color:
            if (i >= g.stops.size()) return;
            // Worked out anew on each drag, so coming back within 28 px clears the mark. The
            // distance counts both ways: with the bar's bottom at 45, a colour stop is marked
            // below 73 or above 17. With two stops left nothing is marked.
            state.remove_on_release = g.stops.size() >= 3 && std::fabs(py - bar.bottom) > kRemoveDistance;
            g.stops[i].pos = t;
            state.selection.index = sort_stops_pinned(g.stops, i);
            return;
        case StopSelectionKind::Opacity:
            if (i >= g.alpha_stops.size()) return;
            // Opacity stops measure from the bar's top edge instead.
            state.remove_on_release = g.alpha_stops.size() >= 3 && std::fabs(py - bar.top) > kRemoveDistance;
            g.alpha_stops[i].pos = t;
            state.selection.index = sort_stops_pinned(g.alpha_stops, i);
            return;
        // Moving a mid-point changes no stop's position, so there is nothing to sort and the index
        // stays.
        case StopSelectionKind::ColorMid: move_mid(g.stops, i, t); return;
        case StopSelectionKind::OpacityMid: move_mid(g.alpha_stops, i, t); return;
    }
}

// The stop stays in the list, still following the pointer, until this point; the mark is cleared
// either way so it cannot carry over to the next drag.
void stops_bar_release(GradientEditorState& state) {
    if (state.remove_on_release) delete_selected_stop(state);
    state.remove_on_release = false;
}

}  // namespace orvane
