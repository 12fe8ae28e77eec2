#pragma once
// The status bar's row: the active document's zoom, its size and resolution, then the
// status text.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orvane {

class DocView;

// "100%" when the zoom in percent lies within 0.005 of a whole number, else two
// decimals ("66.67%").
std::string status_zoom_text(float zoom);
// "1920 px x 1080 px (72 ppi)": the "resolution" entry rounded, 72 without a readable one.
std::string status_size_text(uint32_t width, uint32_t height, const std::map<std::string, std::string>& info);
// One row of labels; without a document only the status text.
void draw_status_bar_content(const DocView* active, std::string_view status);

}  // namespace orvane
