#pragma once
// The choice lists the tool options open from their combo boxes: one selectable entry a
// choice, the current one marked; a pick writes the entry's value into the owner's.
// Called between the owner's BeginCombo and EndCombo. Labels are translated unless said.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::ui {

// The entries of `labels` (translated when `translated`), `current` marked; the index
// picked this frame, or -1.
int64_t choice_entries(std::span<const std::string> labels, int64_t current, bool translated = true);

// The width of a combo box that shows any of `labels` (translated when `translated`) in
// full beside its arrow, and never less than `least`: a longer translation widens the box
// instead of being cut.
float choice_box_width(std::span<const std::string> labels, float least, bool translated = true);

// The fixed lists' labels, value i for entry i.
std::span<const std::string> gradient_kind_labels();    // "Linear" … "Diamond"
std::span<const std::string> gradient_method_labels();  // "Smooth" … "Classic"
std::span<const std::string> crop_fill_labels();        // "Background (default)" …
std::span<const std::string> crop_ratio_preset_labels();
// The presets' width ÷ height: none (free) as −1, the document's own as 0.
float crop_ratio_preset_ratio(uint32_t preset);

void gradient_kind_list(int32_t& kind);
void gradient_method_list(int32_t& method);
// The options bar's own labels, in its order.
void gradient_mode_list(std::span<const std::string> labels, int32_t& mode);
// "Layer" or "Group": the flag is set for the group.
void move_auto_select_list(bool& groups);
void crop_fill_list(uint32_t& fill);
// A pick, also of the preset already chosen, empties both ratio fields and marks the crop
// options changed.
void crop_ratio_preset_list(uint32_t& preset, float& ratio_width, float& ratio_height, bool& changed);
// The names of the custom shapes (translated) and of the patterns (shown as they are).
void shape_choice_list(std::span<const std::string> names, uint32_t& shape);
void brush_texture_pattern_list(std::span<const std::string> names, int32_t& pattern);
void brush_control_list(std::span<const std::string> labels, uint8_t& control);

// The text of a crop ratio field: empty for 0, else the shortest decimal (2.5, 16).
std::string crop_ratio_field_text(double value);

}  // namespace orvane::ui
