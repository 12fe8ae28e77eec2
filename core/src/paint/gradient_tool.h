#pragma once
// The gradient tool's release: the active raster layer filled inside the selection (the
// canvas without one) with a gradient laid out between two points, blended by a fill
// mode, as one step "Gradient". Layer locks are not consulted.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/gradient.h"
#include "paint/fill_and_stroke.h"

namespace orvane {

// 0 Linear, 1 Radial, 2 Angle, 3 Reflected, 4 Diamond; any other value draws Linear.
enum class GradientStyle : int32_t { Linear = 0, Radial = 1, Angle = 2, Reflected = 3, Diamond = 4 };

struct GradientDrag {
    float x0 = 0.f, y0 = 0.f;  // start, document pixels
    float x1 = 0.f, y1 = 0.f;  // end
    int32_t style = 0;         // a GradientStyle code
    float opacity = 1.f;       // fraction, used in 1/255 steps
    bool reverse = false;
    bool dither = false;
    int32_t method = 0;  // the interpolation code gradient_sample takes
    FillMode mode = 0;
};

// The position 0 … 1 along the gradient of the pixel whose top-left corner is (x, y),
// before reversing.
float gradient_position(const GradientDrag& drag, float x, float y);

// "no active layer"; the group error for a group. Dither adds a fixed noise of at most
// half an 8-bit level per channel that depends only on the pixel position.
Status draw_gradient(EditSession& session, const GradientDrag& drag, const Gradient& gradient);
// The same with the drag's fields one by one, in the canvas tool's order.
Status draw_gradient(EditSession& session, float x0, float y0, float x1, float y1, int32_t style, float opacity,
                     bool reverse, const Gradient& gradient, int32_t method, bool dither, FillMode mode);

}  // namespace orvane
