#include "tools/quick_selection_step.h"

#include "app/app.h"

namespace orvane {

// Lands with the selection commits; until then a quick-selection dab selects nothing.
void run_quick_selection_step(App&, int32_t, int32_t, bool, bool) {}

}  // namespace orvane
