#pragma once
// The command form of Box Blur, Gaussian Blur, High Pass and Unsharp Mask: the filter runs
// on the active layer through the selection as one fadeable step, and the run is kept as
// the session's last blur or sharpen filter so that Filter > Last Filter can repeat it
// with the same two values.
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// `id` one of "filter.blur.box", "filter.blur.gaussian", "filter.other.high_pass",
// "filter.sharpen.unsharp_mask"; value 1 the radius, value 2 Unsharp Mask's amount as a
// fraction (1 = 100 %, threshold 0). Any other id fails with "unknown filter <id>" and
// changes nothing. A known id is recorded in `last_quick_filter` before the layer is
// resolved, so a run that then fails ("no active layer", a group) is still the last one.
Status run_blur_sharpen_command(EditSession& session, std::string_view id, float value1, float value2);

}  // namespace orvane
