#pragma once
// The zoom tool's click: one preset step in (out with Alt) about the clicked point.
#include "canvas/doc_view.h"

namespace orvane {

// The clicked document point stays where it is on screen (rotation and flip aside) and
// the pan lands on whole physical pixels. The zoom stays within 0.002 … 32, and a step
// never goes the wrong way: a zoom in never lowers the zoom (a fitted 64 stays), a zoom
// out never raises it.
void zoom_click(DocView& view, ViewPoint at, bool zoom_out);

}  // namespace orvane
