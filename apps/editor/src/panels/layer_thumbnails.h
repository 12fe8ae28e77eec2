#pragma once
// The Layers tab's pictures of layers and masks, kept per view as textures and made
// again only after the view's document changed (never while a brush stroke runs).
#include <cstdint>
#include <memory>

namespace orvane {

struct DocView;
namespace platform {
class TextureHost;
}

// The longest side of a layer or mask picture.
inline constexpr uint32_t kLayerThumbnailLimit = 64;
// The longest side of a smart object's filter-mask picture.
inline constexpr uint32_t kFilterMaskThumbnailLimit = 40;

// Brings the view's layer pictures up to date: entries of layers gone are dropped,
// groups get none, an existing texture is written in place; each smart object with a
// filter mask gets that mask's picture.
void refresh_layer_thumbnails(DocView& view, const std::shared_ptr<platform::TextureHost>& host);

}  // namespace orvane
