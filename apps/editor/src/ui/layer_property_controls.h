#pragma once
// The small controls of the Layers and Properties panels and the channel options, drawn
// from the values their owner passes and reporting back through the owner's values: the
// colour-label menu, the blend mode and channel lists, the Canvas and adjustment
// Settings rows, the transform fields and the section headers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/param_map.h"
#include "model/param_spec.h"

namespace orvane::ui {

// The twelve colour labels ("No Color" … "Fuchsia") as menu items, each in its colour,
// the current one ticked; the value picked this frame (the pop-up closes), or none.
std::optional<uint8_t> layer_color_label_menu(uint8_t current);
// A label's colour, 0xRRGGBB; 0 for "No Color" and values past the last.
uint32_t color_label_colour(uint8_t value);
// The item text: "✓ " and the label when current, else three spaces before it.
std::string color_label_item_text(uint8_t value, uint8_t current);

// Every blend mode but Pass Through (index 1), by index; a pick writes the index.
void blend_mode_choice_list(uint8_t& mode);
// "New" (0), then the alpha channels by their names as they are (1, 2, …).
void channel_choice_list(std::span<const std::string> alpha_names, uint64_t& choice);

// "W" / "H" with "<n> px", "Resolution" with the rounded resolution and "ppi".
std::string canvas_resolution_text(float resolution);
void draw_canvas_info_rows(uint32_t width, uint32_t height, float resolution);

// The right cell of a settings row: an option's label (translated; empty past the last),
// else the number (whole within 0.0001 of a whole number, else two decimals) and the unit,
// a space between them unless the unit is empty, "%" or "°".
std::string settings_row_value_text(const ParamSpec& spec, float value);
// One row per key of `values` with a labelled parameter, in key order; nothing without specs.
void draw_adjustment_settings_rows(const ParamMap& values, const std::vector<ParamSpec>* specs);

// W, H, X, Y in document pixels.
struct TransformFields {
    float width = 0.f, height = 0.f, left = 0.f, top = 0.f;
};
// A 66 × 20 drag field with " px"; ORs into `editing` while it is dragged or typed in and
// into `ended` when that ends this frame.
void px_number_field(const char* id, float& value, bool& editing, bool& ended);
void draw_transform_fields(TransformFields& fields, bool& editing, bool& ended);

// An 18-px icon of the Layers panel's painter, 2 px, then the title, both #B8B8B8.
void draw_properties_section_header(std::string_view icon, std::string_view english_title);

}  // namespace orvane::ui
