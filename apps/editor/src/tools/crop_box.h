#pragma once
// The crop box's geometry, apart from any view: its ratio presets and current ratio, the
// automatic layout, the handle hit test, how far a rotated box fits the canvas, and the
// box a drag makes of the start box.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "app/crop_state.h"
#include "base/rect.h"

namespace orvane {

inline constexpr size_t kCropPresetCount = 7;

// "Ratio", "Original Ratio", "1 : 1 (Square)", … "16 : 9", by preset index.
std::string_view crop_preset_label(uint64_t preset);

// Width ÷ height: the custom ratio when both parts are above 0 (never swapped), else the
// preset's (inverted with the swap); none for the free preset.
std::optional<float> current_crop_ratio(const CropState& s, uint32_t canvas_width, uint32_t canvas_height);

// The largest box of `ratio` centred in the area, whole pixels; the area itself without a
// ratio.
CropBox centred_crop_box(float ax0, float ay0, float ax1, float ay1, std::optional<float> ratio);

// The automatic box: in `bounds` when it has a size, else over the canvas; angle 0, no
// drag, untouched.
void fit_crop_box(CropState& s, uint32_t canvas_width, uint32_t canvas_height, const std::optional<Rect>& bounds);

// The box's centre, and a document point turned by -angle about it (into the box's frame).
ViewPoint crop_box_centre(const CropBox& b);
ViewPoint crop_unrotated_point(const CropState& s, ViewPoint p);
bool crop_box_contains(const CropState& s, ViewPoint p);
// The corners top-left, top-right, bottom-right, bottom-left turned by the angle.
std::array<ViewPoint, 4> crop_box_corners(const CropBox& b, float angle);

// The handle under a document point as its sides (sx, sy), each -1, 0 or 1: squares of 9
// screen points at the corners and edge midpoints, then 6 points along the sides.
std::optional<std::pair<int, int>> hit_test_crop_handles(const CropState& s, ViewPoint p, float zoom_ratio);

// The largest scale about its centre at which the box, rotated by `angle`, keeps its
// corners within the canvas; the largest finite float when nothing limits it.
float crop_fit_scale(const CropBox& b, float angle, uint32_t canvas_width, uint32_t canvas_height);

// An angle wrapped into (-180, 180] and kept to one decimal.
float wrap_crop_angle(float degrees);

// One frame of a running drag (not the image move, which also pans the view): the box
// and angle follow document point `p`.
struct CropDragInput {
    ViewPoint p;
    bool shift = false, alt = false;
    uint32_t canvas_width = 0, canvas_height = 0;
};
void step_crop_drag(CropState& s, const CropDragInput& in);

// The end of a drag: a rotated box keeps its centre and takes whole sizes, an upright one
// whole corners, at least one pixel each way.
void normalise_crop_box(CropState& s);

}  // namespace orvane
