#pragma once
// The Gradient Editor's state and the rules of its stops that draw nothing: the sort that
// keeps the edited stop followed, the mid-point handles beside the selected stop, and what
// a press, a drag and its end on the stops bar do, in the bar's own geometry.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/gradient.h"

namespace orvane {

enum class StopSelectionKind : uint8_t { Color = 0, Opacity = 1, ColorMid = 2, OpacityMid = 3 };

struct StopSelection {
    StopSelectionKind kind = StopSelectionKind::Color;
    uint64_t index = 0;
    friend bool operator==(const StopSelection&, const StopSelection&) = default;
};

// 0 import a gradient file into the library, 1 export the library, 2 write its store.
enum class GradientLibraryAction : uint8_t { Import = 0, Export = 1, Save = 2 };

struct GradientEditorState {
    StopSelection selection;
    Gradient gradient;
    Rgb foreground, background;  // copies for the previews and the samples
    uint32_t method = 0;
    bool remove_on_release = false;
    std::optional<GradientLibraryAction> library_action;
};

// Sorts by position (equal positions keep their order, the pinned stop after the others)
// and gives the pinned stop's new index.
size_t sort_stops_pinned(std::vector<GradientStop>& stops, size_t pinned);
size_t sort_stops_pinned(std::vector<AlphaStop>& stops, size_t pinned);

// The selected colour or opacity stop goes when its list keeps two; the selection then
// names the stop that took its place, or the new last one.
void delete_selected_stop(GradientEditorState& state);

// The bar inside the 60-px widget (x0, y0)–(x1, y1): left edge, width, top and bottom.
struct StopsBarGeometry {
    float left = 0.f, width = 1.f, top = 0.f, bottom = 0.f;
    static StopsBarGeometry of(float x0, float y0, float x1);
    float x_of(float pos) const { return left + width * pos; }
    float position_of(float x) const;  // clamped to 0 … 1
};

struct MidpointHandle {
    StopSelectionKind kind = StopSelectionKind::ColorMid;
    uint64_t index = 0;  // the segment's first stop
    float x = 0.f;       // a gradient position
    float y = 0.f;       // px
};
// The handles of the segments beside the selected stop (or mid-point): the list's, the
// colour handles 8 px below the bar, the opacity handles 8 px above.
std::vector<MidpointHandle> gradient_midpoint_handles(const GradientEditorState& state, const StopsBarGeometry& bar);

// A press at (px, py): a handle within 5 px, else the stop nearest within 6 px in the
// area above or below the bar, else a new stop sampled from the gradient there.
void stops_bar_press(GradientEditorState& state, const StopsBarGeometry& bar, float px, float py);
// A drag to (px, py): the selected stop follows (marked to go beyond 28 px off the bar)
// or the selected mid-point moves.
void stops_bar_drag(GradientEditorState& state, const StopsBarGeometry& bar, float px, float py);
// The drag ended: a marked stop goes.
void stops_bar_release(GradientEditorState& state);

}  // namespace orvane
