#pragma once
// The curve editor of Curves and Shear: a 256 × 256 canvas whose points are dragged,
// added by a press and removed by dragging them out. The curve lives in the dialog's
// values ("n", "x0" … "y13", with the channel's prefix), read every frame and written
// back when it changed, so presets, the preview and actions see plain parameters.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/op_dialog_record.h"
#include "presets/adjustment_preset_records.h"

namespace orvane {

inline constexpr size_t kCurveEditorMaxPoints = 14;

// The three ids the editor serves.
bool has_curve_editor(std::string_view op_id);
// The key prefix of the dialog's curve: "", "r", "g" or "b" by the channel (Shear "").
std::string curve_key_prefix(const OpDialog& dialog);
// Points 0 … n − 1 from prefix "x"i / "y"i (missing keys 0).
std::vector<CurvePoint> read_curve_points(const ParamMap& values, const std::string& prefix, size_t n);
// The curve the dialog's values hold now: the stored points sorted by their domain, the
// older five "p" keys of Curves' RGB channel, else the default.
std::vector<CurvePoint> dialog_curve(const OpDialog& dialog);
// Writes the count and the fourteen slots (Shear also "amount" 0); the default curve of a
// colour channel (and of Shear) is stored as count 0.
void write_curve_points(OpDialog& dialog, const std::vector<CurvePoint>& points);
// The point nearest to the pointer on screen within 8 px (ties: the lower index).
// `plot` is (left, top, right, bottom).
std::optional<size_t> nearest_curve_point(const std::vector<CurvePoint>& points, const std::array<float, 4>& plot,
                                          std::array<float, 2> pointer, bool shear);

// A press away from every point adds one at `at` (curve units, both rounded) where the
// domain has room (0 … 255, Shear 1 … 254, below 14 points, no point there); its index.
std::optional<size_t> add_curve_point(std::vector<CurvePoint>& points, CurvePoint at, bool shear);
// Point i follows the pointer `at` between its neighbours (Shear's ends stay on the top
// and bottom rows); a middle point dragged out of the box around the plot is removed:
// false then.
bool drag_curve_point(std::vector<CurvePoint>& points, size_t i, CurvePoint at, bool shear);

// The channel row (Curves), the canvas and "Default"; sets `changed` when the curve changed.
void draw_curve_editor(OpDialog& dialog);

}  // namespace orvane
