/*
 * Keeps a view's layer and filter-mask textures in step with its document.
 * refresh_layer_thumbnails collects the ids of layers and masks, marks the entries whose source
 * differs from what was remembered, renders the pictures in parallel and then uploads them one by
 * one on the calling thread. The view holds the textures and the change counter that lets an
 * unchanged document return at once.
 */
#include "panels/layer_thumbnails.h"

#include <tbb/parallel_for.h>

#include <optional>
#include <set>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "composite/thumbnails.h"
#include "platform/texture_host.h"

namespace orvane {

namespace {

// Storage order, bottom first: each layer, its mask layer, then a group's children.
void collect_thumbnail_ids(const LayerChildren& list, std::vector<LayerId>& out) {
    for (const Layer& l : list) {
        out.push_back(l.id);
        // A mask is a layer with its own id, so it gets its own entry in the same map.
        if (l.mask) out.push_back(l.mask->layer->id);
        if (const LayerChildren* children = l.children()) collect_thumbnail_ids(*children, out);
    }
}

// The mask default a mask layer's picture is drawn with (0 for any other layer).
float mask_default_of(const Document& doc, LayerId id) {
    const auto owner = doc.find_mask_owner(id);
    const Layer* owning = owner ? doc.find_layer(*owner) : nullptr;
    return owning && owning->mask ? owning->mask->default_value : 0.f;
}

// Stores the values the staleness test compares. They must be written with every new picture, or
// the next refresh would judge it by an older source.
void remember_source(DocView::LayerThumbnail& t, uint64_t revision, float mask_default,
                     const std::array<uint32_t, 2>& canvas) {
    t.canvas = canvas;
    t.revision = revision;
    t.mask_default = mask_default;
}

}  // namespace

void refresh_layer_thumbnails(DocView& view, const std::shared_ptr<platform::TextureHost>& host) {
    // During a stroke the counter is left alone, so the first call after the stroke still sees the
    // change.
    if (view.change_counter == view.thumbnails_counter || view.stroke) return;
    auto* core = view.session ? dynamic_cast<const CoreDocumentSession*>(view.session.get()) : nullptr;
    if (!core || !host) return;
    // Recorded only once a core session and a texture host are there; a call without them is tried
    // again later.
    view.thumbnails_counter = view.change_counter;
    const Document& doc = core->session().document;
    std::vector<LayerId> ids;
    collect_thumbnail_ids(doc.layers, ids);
    const std::set<LayerId> present(ids.begin(), ids.end());
    std::erase_if(view.layer_thumbnails, [&](const auto& entry) { return !present.contains(entry.first); });

    // Only layers whose tiles changed are rendered again (the same nonzero content
    // revision is the same pixels, and any write access gives a new one); the rest keep
    // their pictures. The pictures are independent: rendered side by side on the pool,
    // uploaded in order.
    const std::array<uint32_t, 2> canvas{doc.width, doc.height};
    std::vector<const Layer*> layers(ids.size());
    std::vector<uint64_t> revisions(ids.size(), 0);
    std::vector<float> mask_defaults(ids.size(), 0.f);
    // Everything counts as stale until proven current, so a layer without tiles, or one with no
    // entry yet, goes to the renderer.
    std::vector<uint8_t> stale(ids.size(), 1);
    for (size_t i = 0; i < ids.size(); ++i) {
        layers[i] = doc.find_layer(ids[i]);
        const Layer* l = layers[i];
        if (!l) continue;
        revisions[i] = l->tiles() ? l->tiles()->revision() : 0;
        mask_defaults[i] = mask_default_of(doc, ids[i]);
        const auto it = view.layer_thumbnails.find(ids[i]);
        if (!l->tiles() || it == view.layer_thumbnails.end()) continue;
        const auto& kept = it->second;
        // Tiles alone do not settle it: a new canvas size or mask default also calls for a new
        // picture while the revision stays the same.
        if (kept.canvas == canvas && kept.mask_default == mask_defaults[i] && kept.revision == revisions[i]) stale[i] = 0;
    }
    std::vector<std::optional<ThumbnailImage>> pictures(ids.size()), masks(ids.size());
    // Each task writes only its own slot of the presized vectors, so no lock is needed; the
    // document must not change until the loop returns.
    tbb::parallel_for(size_t(0), ids.size(), [&](size_t i) {
        masks[i] = render_filter_mask_thumbnail_rgba8(doc, ids[i], kFilterMaskThumbnailLimit);
        if (stale[i]) pictures[i] = render_layer_content_preview(doc, ids[i], kLayerThumbnailLimit);
    });
    const platform::TextureSampling linear{};
    // The filter masks are few and small: their pictures are made anew every time.
    view.filter_mask_thumbnails.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!masks[i] || masks[i]->width == 0 || masks[i]->height == 0) continue;
        const ThumbnailImage& m = *masks[i];
        view.filter_mask_thumbnails[ids[i]] = DocView::PictureTexture{
            platform::OwnedTexture(host, host->create(m.width, m.height, m.rgba.data(), linear)), m.width, m.height};
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!stale[i]) continue;
        auto it = view.layer_thumbnails.find(ids[i]);
        // Nothing to show, so an older picture is dropped rather than left standing for content
        // that is gone.
        if (!pictures[i] || pictures[i]->width == 0 || pictures[i]->height == 0) {
            if (it != view.layer_thumbnails.end()) view.layer_thumbnails.erase(it);
            continue;
        }
        const ThumbnailImage& p = *pictures[i];
        // With the size unchanged the texture is overwritten and its handle stays the same. A
        // first picture or a new size falls through to a new texture, which replaces the old
        // entry.
        if (it != view.layer_thumbnails.end() && it->second.width == p.width && it->second.height == p.height &&
            it->second.texture.handle()) {
            host->update(it->second.texture.handle(), 0, 0, p.width, p.height, p.rgba.data());
            remember_source(it->second, revisions[i], mask_defaults[i], canvas);
            continue;
        }
        DocView::LayerThumbnail made;
        remember_source(made, revisions[i], mask_defaults[i], canvas);
        made.texture = platform::OwnedTexture(host, host->create(p.width, p.height, p.rgba.data(), linear));
        made.width = p.width;
        made.height = p.height;
        view.layer_thumbnails[ids[i]] = std::move(made);
    }
}

}  // namespace orvane
