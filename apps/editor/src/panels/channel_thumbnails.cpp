/*
 * Renders a view's small channel pictures and keeps them as textures on that view. A refresh first
 * compares the change counter and alpha channel count saved last time, and returns if neither
 * moved. Otherwise it renders the composite, splits it into four colour pictures, adds the alpha
 * channels and uploads the results, reusing a texture wherever the size is unchanged.
 */
#include "panels/channel_thumbnails.h"

#include <algorithm>
#include <cmath>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "composite/thumbnails.h"
#include "platform/texture_host.h"

namespace orvane {

std::vector<ThumbnailImage> colour_channel_pictures(const ThumbnailImage& composite) {
    const size_t count = size_t(composite.width) * composite.height;
    // Starts out all 255, so alpha needs no writing later and a composite with too few bytes
    // yields plain white pictures.
    std::vector<ThumbnailImage> out(4, ThumbnailImage{composite.width, composite.height, std::vector<uint8_t>(count * 4, 255)});
    if (composite.rgba.size() < count * 4) return out;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* px = &composite.rgba[i * 4];
        const float a = float(px[3]) / 255.f;
        for (size_t c = 0; c < 3; ++c) {
            // A red of 200 at alpha 128 gives 100.4 + 127 = 227.4, stored as 227.
            const float v = float(px[c]) * a + 255.f * (1.f - a);
            const auto b = uint8_t(std::clamp(std::floor(v + 0.5f), 0.f, 255.f));
            out[0].rgba[i * 4 + c] = b;
            for (size_t k = 0; k < 3; ++k) out[1 + c].rgba[i * 4 + k] = b;
        }
    }
    return out;
}

void refresh_channel_thumbnails(DocView& view, const std::shared_ptr<platform::TextureHost>& host) {
    // The saved counter is left alone too, so the first call after the stroke sees the change.
    if (view.stroke) return;
    auto* core = view.session ? dynamic_cast<const CoreDocumentSession*>(view.session.get()) : nullptr;
    if (!core || !host) return;
    const Document& doc = core->session().document;
    if (view.channel_thumbnails_valid && view.channel_thumbnails_counter == view.change_counter &&
        view.channel_thumbnails_alpha_count == doc.channels.size())
        return;
    // Saved before rendering, so a picture that cannot be rendered is not tried again every frame,
    // only after the next change.
    view.channel_thumbnails_valid = true;
    view.channel_thumbnails_counter = view.change_counter;
    view.channel_thumbnails_alpha_count = doc.channels.size();

    std::vector<ThumbnailImage> pictures;
    if (Result<ThumbnailImage> composite = render_document_thumbnail_rgba8(doc, kChannelThumbnailLimit))
        pictures = colour_channel_pictures(*composite);
    for (size_t i = 0; i < doc.channels.size(); ++i)
        if (auto p = render_channel_thumbnail_rgba8(doc, i, kChannelThumbnailLimit)) pictures.push_back(std::move(*p));

    if (view.channel_thumbnails.size() > pictures.size()) view.channel_thumbnails.resize(pictures.size());
    const platform::TextureSampling linear{};
    for (size_t i = 0; i < pictures.size(); ++i) {
        const ThumbnailImage& p = pictures[i];
        if (i < view.channel_thumbnails.size()) {
            DocView::PictureTexture& kept = view.channel_thumbnails[i];
            // The update overwrites the full area in place, which works only while the size is the
            // same.
            if (kept.texture && kept.width == p.width && kept.height == p.height) {
                host->update(kept.texture.handle(), 0, 0, p.width, p.height, p.rgba.data());
                continue;
            }
            kept = DocView::PictureTexture{platform::OwnedTexture(host, host->create(p.width, p.height, p.rgba.data(), linear)),
                                           p.width, p.height};
            continue;
        }
        // Reached only when i equals the vector's size, so the new texture lands at index i.
        view.channel_thumbnails.push_back(
            {platform::OwnedTexture(host, host->create(p.width, p.height, p.rgba.data(), linear)), p.width, p.height});
    }
}

}  // namespace orvane
