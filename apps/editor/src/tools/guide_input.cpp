#include "tools/guide_input.h"

#include "app/app.h"

namespace orvane {

bool handle_guide_input(App&, const CanvasRect&, const CanvasResponse&, const std::string&) { return false; }

}  // namespace orvane
