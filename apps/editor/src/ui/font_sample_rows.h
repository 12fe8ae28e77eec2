#pragma once
// Font family rows, each with the word "Sample" set in that family beside it: the previews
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

// One grid row per family: the selectable name (`current` shown selected; a click sets
// `chosen`), then beside it its preview when it can be seen.
void draw_font_rows_with_samples(const std::vector<std::string>& families, const std::string& current,
                                 std::optional<std::string>& chosen, FontPreviews& previews);

// The size of those rows: as wide as the widest name, the spacing and the widest preview
// made so far (at least the 60 px a preview is looked for in); a row as tall as the
// tallest preview made so far, or the name's line, or the height a preview is looked for.
struct FontRowsExtent {
    float width = 0.f, row_height = 0.f;
};
FontRowsExtent font_rows_extent(const std::vector<std::string>& families, const FontPreviews& previews);

// How many previews the cache holds, rendered or remembered as none.
size_t font_sample_count();

}  // namespace orvane
