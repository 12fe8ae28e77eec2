#include "model/vec_path.h"

namespace orvane {

bool named_point_lists_equal(const std::vector<VecPath>& a, const std::vector<VecPath>& b) {
    // Field-wise float comparison: a NaN coordinate never compares equal.
    return a == b;
}

}  // namespace orvane
