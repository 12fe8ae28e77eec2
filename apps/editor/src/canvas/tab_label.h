#pragma once
// The text of a document tab: its title and the view's zoom as a percentage.
#include <string>

namespace orvane {

// "100%" within 0.005 of a whole percentage, else two decimals ("33.33%").
std::string zoom_percent_text(float zoom);
// "Untitled-1 @ 50%".
std::string document_tab_text(const std::string& title, float zoom);

}  // namespace orvane
