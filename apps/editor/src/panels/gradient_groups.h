#pragma once
// The Gradients tab's groups: runs of consecutive library gradients with one group name,
// each drawn as a folding section of square previews.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/gradient.h"

namespace orvane {

struct GradientGroup {
    std::string name;
    std::vector<size_t> indices;  // into the library
    friend bool operator==(const GradientGroup&, const GradientGroup&) = default;
};

// In library order; a name that comes back after another group starts a new group.
std::vector<GradientGroup> gradient_groups(const std::vector<Gradient>& library);

struct GradientGroupsClick {
    std::optional<Gradient> clicked;
    std::optional<size_t> remove;  // library index
};

// One section per group (open at first), each gradient a 36-px square preview over a
// checkerboard in the given foreground and background, wrapped in rows; a click picks it, its context menu deletes it.
GradientGroupsClick draw_gradient_groups(const std::vector<GradientGroup>& groups, const std::vector<Gradient>& library,
                                         const std::array<float, 3>& foreground, const std::array<float, 3>& background);

}  // namespace orvane
