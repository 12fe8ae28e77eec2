#pragma once
// Point lists made by formula for the icons, painted cursors and canvas overlays. Each
// generator walks an index i over first … last (both included) and returns one point
// per index, in order; an empty list when last < first. Points are in interface points,
// x to the right and y down, so 90° points straight down.
#include <imgui.h>

#include <functional>
#include <vector>

namespace orvane::ui {

// An elliptical arc from `start` to `end` degrees in max(⌈|end − start| / 10⌉, 2)
// segments (one per 10° or part of it), n + 1 points.
std::vector<ImVec2> arc_points(ImVec2 centre, float rx, float ry, float start, float end);
// The clone-stamp rosette (65 points), the polygon icon's pentagon (6) and the custom
// shape icon's star (11), in the tool icons' 20-unit design box.
std::vector<ImVec2> stamp_rosette_points();
std::vector<ImVec2> pentagon_points();
std::vector<ImVec2> star_points();
// The filled left half of the Layers panel's "adjust" icon (13 points, 16-unit box),
// from the bottom of the circle through its left to the top.
std::vector<ImVec2> half_disc_points();

// Radius 6 around the centre, i · π / 16 from the bottom (left half, over 0 … 16) when
// `left` is set, else from the top (right half).
std::vector<ImVec2> half_circle_points(ImVec2 centre, bool left, int first, int last);
// The ellipse inscribed in min … max at 2π · i / 64 (0 … 64 closes it).
std::vector<ImVec2> rect_ellipse_points(ImVec2 min, ImVec2 max, int first, int last);
// A warp mesh line: the surface at (i / 24, e) along the first parameter, else at
// (e, i / 24); `surface_on_screen` maps a parameter pair to the screen.
std::vector<ImVec2> warp_mesh_line_points(const std::function<ImVec2(float u, float v)>& surface_on_screen,
                                          float e, bool along_first, int first, int last);
// An arch 12 wide and 8 high standing on base ± 6 (0 … 12).
std::vector<ImVec2> hump_points(ImVec2 base, int first, int last);
// A smooth S from (cx − 7, cy + 7) up to (cx + 7, cy − 7) (0 … 12).
std::vector<ImVec2> s_curve_points(ImVec2 centre, int first, int last);
// A circle of radius 5 in 20 segments, centred 2 points below the centre (0 … 20).
std::vector<ImVec2> ring_points(ImVec2 centre, int first, int last);
// Radius 7 around the middle of a 24-point cursor box, from −60° in steps of 22.5°.
std::vector<ImVec2> rotate_cursor_arc_points(ImVec2 box_origin, int first, int last);
// Radius 5.5 from 27° in steps of 0.12 π (0 … 10 ends at 243°).
std::vector<ImVec2> liquify_arc_points(ImVec2 centre, int first, int last);
// 1.2 turns from radius 1 to 6.5 (0 … 24).
std::vector<ImVec2> spiral_points(ImVec2 centre, int first, int last);

}  // namespace orvane::ui
