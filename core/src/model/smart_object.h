#pragma once
// A smart object: an embedded document placed by a quad and passed through filters.
// Rendering belongs to the smart-object renderer; this is the record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixels/blend/blend_mode.h"
#include "model/document.h"
#include "model/param_map.h"
#include "pixels/rgb.h"
#include "pixels/tile_map.h"
#include "model/vec_path.h"

namespace orvane {

struct SmartFilter {
    std::string op;
    ParamMap params;
    bool enabled = true;
    Rgb foreground;
    Rgb background;
    BlendMode mode = BlendMode::Normal;
    float opacity = 1.f;
    friend bool operator==(const SmartFilter&, const SmartFilter&) = default;
};

// The quad of content w × h placed at the origin.
Quad unit_quad(float w, float h);

inline constexpr uint8_t kMaxStackMode = 4;

struct SmartObject {
    Document document;
    std::vector<SmartFilter> filters;
    std::optional<std::string> link_path;  // none = embedded
    Quad quad{};
    std::optional<MaskTiles> filter_mask;
    bool filters_enabled = true;
    bool filter_mask_enabled = true;
    uint8_t stack_mode = 0;  // 0 none, 1 mean, 2 median, 3 maximum, 4 minimum

    // A fresh smart object around a document of w × h: unit quad, no filters.
    static SmartObject from_document(Document document);

    // Stores a stack mode given by a command: values above 4 become 4.
    void set_stack_mode(uint8_t mode) { stack_mode = mode > kMaxStackMode ? kMaxStackMode : mode; }

    // The embedded document through Document::clone, the filter mask's tiles shared.
    SmartObject clone() const { return *this; }
};

}  // namespace orvane
