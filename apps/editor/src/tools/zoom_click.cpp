/*
 * Zooms a view one preset step and shifts the pan to hold the clicked point.
 */
#include "tools/zoom_click.h"

#include <algorithm>
#include <cmath>

#include "canvas/view_geometry.h"

namespace orvane {

void zoom_click(DocView& view, ViewPoint at, bool zoom_out) {
    const float z = view.zoom;
    float next = std::clamp(zoom_out ? zoom_out_step(z) : zoom_in_step(z), 0.002f, 32.f);
    if (zoom_out ? next > z : next < z) next = z;
    const float ppp = view.pixels_per_point;
    // With ppp 1, at.x 100 and zoom 1 to 2, the pan moves by -100.
    const float px = view.pan.x + at.x * (z - next) / ppp;
    const float py = view.pan.y + at.y * (z - next) / ppp;
    view.pan = {std::round(px * ppp) / ppp, std::round(py * ppp) / ppp};
    view.zoom = next;
}

}  // namespace orvane
