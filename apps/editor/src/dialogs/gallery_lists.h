#pragma once
// The Filter Gallery's two lists: one filter card (thumbnail and name) of the filter grid
// and one effect-layer row (eye and name) of the stack, with the name each filter shows.
#include <imgui.h>

#include <string>
#include <string_view>

#include "platform/texture_host.h"

namespace orvane {

class EditSession;

// An 88 × 86 card at the cursor: the thumbnail fitted into its 84 × 64 box (an empty
// box while there is none), framed 1 px #595959, or 2 px white for the selected filter,
// and the name fitted to the card with "…". The full name shows as its tooltip. True
// when clicked. `id` keeps the toolkit's identity apart from the name.
struct GalleryThumbnail {
    platform::TextureHandle texture = nullptr;
    uint32_t width = 0, height = 0;
};
bool gallery_effect_row(std::string_view id, const std::string& name, const GalleryThumbnail& thumbnail, bool selected);

// The name as it fits `width` at `size` px: while it has four characters or more and is
// wider, its first (length − 2) characters, trailing "…" removed, and one "…".
std::string fit_gallery_card_name(const std::string& name, float size, float width);

struct GalleryRowClicks {
    bool eye = false;  // a click within the row's left 30 px, eye drawn or not
    bool row = false;  // any click on the row
};
// A row of the full width, 26 px high, at the cursor: filled #6B6B6B when selected, the
// eye when visible, the name at 34 px; `index` is the row's identity.
GalleryRowClicks gallery_list_button(size_t index, const std::string& name, bool visible, bool selected);

}  // namespace orvane
