#pragma once
// Font family rows each followed by the word "Sample" set in that family: the previews
// are rendered by the type renderer only for rows in view, a given number a frame, and
// kept for the rest of the run per family and pixel size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/texture_host.h"

namespace orvane {

// The preview size in points of the `font_preview` setting (0 none, then 9, 11, 14, 18,
// 24; beyond 5 as 5).
float font_preview_points(uint8_t setting);

// What the family lists need to draw previews: the setting, where textures are made
// (none: no previews), the new previews this frame may still render, and whether a
// frame used them all up (the owner then asks for another frame).
struct FontPreviews {
    uint8_t setting = 0;
    platform::TextureHost* textures = nullptr;
    int budget = 12;
    bool more_wanted = false;
};

// One selectable row per family (`current` shown selected; a click sets `chosen`), each
// followed by its preview when it can be seen.
void draw_font_rows_with_samples(const std::vector<std::string>& families, const std::string& current,
                                 std::optional<std::string>& chosen, FontPreviews& previews);

// How many previews the cache holds, rendered or remembered as none.
size_t font_sample_count();

}  // namespace orvane
