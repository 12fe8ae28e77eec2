#pragma once
// The icon of an adjustment kind on the Adjustments panel's buttons, by the last part of
// its command id ("levels" for "layer.adjust.levels"), in one colour, around the
// rectangle's centre, never scaled. An unknown id shows the fallback picture.
#include <imgui.h>

#include <span>
#include <string_view>

namespace orvane::ui {

void draw_adjustment_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view adjustment_id, ImU32 colour);

// Every id the painter has a picture for.
std::span<const std::string_view> adjustment_icon_ids();

}  // namespace orvane::ui
