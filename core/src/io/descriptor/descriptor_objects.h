#pragma once
// The descriptor objects that appear inside many descriptors: gradients, pattern
// references and contour shapes. The writers append one item to an open descriptor.
#include <cstdint>
#include <span>
#include <string_view>

#include "io/descriptor/descriptor.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/pat/pattern_record.h"
#include "model/gradient.h"

namespace orvane {

// An "Objc" item of the class: name, form "CstS", smoothness × 4096, colour stops
// ("Clrt") and opacity stops ("TrnS"), positions × 4096 and mid-points × 100 rounded.
void write_gradient_object(DescriptorWriter& w, std::string_view key, std::string_view class_id,
                           const Gradient& gradient);

// An "Objc" item naming the pattern, with the id a pattern file gives its first pattern.
void write_pattern_object(DescriptorWriter& w, std::string_view key, std::string_view class_id,
                          std::string_view pattern_name);

// The "Ptrn" item naming the pattern with the id of the first listed pattern of that name
// (the empty text when none has it).
void write_pattern_ref(DescriptorWriter& w, std::string_view pattern_name, std::span<const PatternRecord> patterns);

// An "Objc" item of class "ShpC": the preset's name and curve (index above 10 reads as 11).
void write_contour(DescriptorWriter& w, std::string_view key, uint8_t contour_index);

// The contour preset a "ShpC" object of the key stands for: its name when it is a
// preset's, else the preset nearest its curve; 0 when the item is missing.
uint8_t descriptor_contour(std::span<const DescItem> items, std::string_view key);

}  // namespace orvane
