#pragma once
// Guides under the pointer, points of the shape and marquee tools snapped to guides,
// bounds, layers and the grid, and moves snapped so that edges or centres meet, with
// the smart-guide lines that show it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/rect.h"
#include "canvas/doc_view.h"
#include "settings/settings.h"

namespace orvane {

// Distances in screen points.
inline constexpr float kGuidePickPoints = 4.f;
inline constexpr float kToolSnapPoints = 6.f;
inline constexpr float kMoveSnapPoints = 5.f;
inline constexpr float kSnapGridPixels = 64.f;

struct SmartGuideLine {
    bool vertical = false;
    float pos = 0.f;
    friend bool operator==(const SmartGuideLine&, const SmartGuideLine&) = default;
};

// The switches snapping reads: the saved preferences and the grid's visibility.
struct SnapSwitches {
    const ViewPrefs& prefs;
    bool show_grid = false;
};

float guide_screen_distance(const DocView& view, ViewPoint origin, ViewPoint pointer, float guide_pos, bool vertical);

struct GuideHit {
    bool hit = false;
    size_t index = 0;
};
// The nearest guide (the first of equals) and whether it lies within the pick distance;
// never a hit while guides are hidden or locked.
GuideHit hit_test_guide(const DocView& view, const ViewPrefs& prefs, ViewPoint origin, ViewPoint pointer);

// The document point of a shape, marquee or gradient drag snapped; other tools get it
// back as it was.
ViewPoint snap_tool_point(const DocView& view, const SnapSwitches& switches, const std::string& tool, ViewPoint p);

struct MoveSnapping {
    Rect start;
    std::optional<std::vector<Rect>> targets;  // none: the move does not snap
    std::vector<SmartGuideLine> lines;
};

// Gathers what a move of layers snaps to, as it begins.
void begin_move_snapping(MoveSnapping& snapping, const DocView& view, const ViewPrefs& prefs);
// The offset of a drag step, snapped; fills the lines of this step.
std::pair<int32_t, int32_t> snap_move_offset(MoveSnapping& snapping, const DocView& view, const ViewPrefs& prefs,
                                             int32_t dx, int32_t dy);

}  // namespace orvane
