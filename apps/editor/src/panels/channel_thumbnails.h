#pragma once
// The Channels tab's pictures, one per row: the composite flattened onto white, its red,
// green and blue as grey, then each alpha channel. Kept per view as textures and made
// again only after the document changed or its alpha channels were added or removed
// (never while a brush stroke runs).
#include <cstdint>
#include <memory>
#include <vector>

#include "model/thumbnail_image.h"

namespace orvane {

struct DocView;
namespace platform {
class TextureHost;
}

// The longest side of a channel picture.
inline constexpr uint32_t kChannelThumbnailLimit = 40;

// The four colour rows' pictures from the composite's RGBA bytes: the colour picture
// over white (C·a + 255·(1 − a), rounded), then its red, green and blue bytes as grey.
// Every picture is opaque.
std::vector<ThumbnailImage> colour_channel_pictures(const ThumbnailImage& composite);

// Brings the view's channel pictures up to date; existing textures are written in place,
// those past the number of rows are freed.
void refresh_channel_thumbnails(DocView& view, const std::shared_ptr<platform::TextureHost>& host);

}  // namespace orvane
