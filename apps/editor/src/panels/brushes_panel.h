#pragma once
// The Brushes flyout: rows of hard and soft round tips, then the library's sampled tips;
// a click takes the tip and, unless a painting tool is active, the brush.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sampled_brush.h"
#include "panels/panel.h"

namespace orvane {

// The tip as pixels: red, green and blue 0xEB, alpha ⌊clamp(coverage, 0, 1) × 255⌋.
std::vector<uint8_t> brush_tip_pixels(const SampledBrush& brush);
// A painting tool keeps itself when a tip is picked; any other tool gives way to the brush.
bool tool_keeps_picked_tip(std::string_view tool);
// A round tip picked: the sampled tip dropped, size and hardness (1 hard, 0 soft) set.
void pick_round_tip(App& app, float size, bool hard);
void pick_library_tip(App& app, size_t index);

class BrushesPanel final : public Panel {
public:
    std::string_view id() const override { return "brushes"; }
    std::string_view title() const override { return "Brushes"; }
    void draw(App& app) override;
};

}  // namespace orvane
