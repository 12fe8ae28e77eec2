#pragma once
// Layer > Combine Shapes: the targeted pixel layers joined into the lowest of them by a
// shape operation on their alpha (unite, subtract the front shapes, intersect, exclude
// the overlap), the others deleted, as one history entry.
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// "unite", "subtract", "intersect" or "exclude" (any other word unites). A pixel takes
// the colour of the front-most layer covering it (with "subtract" the lowest layer's
// where it covers) and the combined coverage as alpha. "select two or more shape
// layers", "the layers are empty". The lowest layer becomes active.
Status combine_shapes(EditSession& session, std::string_view keyword);

}  // namespace orvane
