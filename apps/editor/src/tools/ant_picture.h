#pragma once
// The marching ants of one step as one picture: a window draws thousands of short lines
// as many thousand triangles every step, which a software renderer pays for each time;
// drawn here once into straight RGBA8 pixels, each step is one textured rectangle.
// Lines are a point wide and antialiased over a pixel, as the toolkit draws them, each
// over the ones before it.
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/canvas_overlays.h"

namespace orvane {

struct AntPicture {
    int x = 0, y = 0;  // framebuffer pixel of its top-left corner
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied), rows top first
};

// The segments (screen points, `scale` framebuffer pixels to a point) drawn within the
// framebuffer pixels [x0, x1) × [y0, y1); none when nothing of them lies there.
std::optional<AntPicture> draw_ant_picture(const std::vector<OverlaySegment>& segments, float scale, int x0, int y0,
                                           int x1, int y1);

}  // namespace orvane
